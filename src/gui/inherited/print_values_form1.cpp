// The calculated print values over the main window's fields and its calculation store.

#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "inherited/print_values.h"
#include "settings/settings_fields.h"

namespace inherited {

namespace {

// Fields of the first section instance, where a field's ElementId is its definition row, as an output reads them.
class Form1Fields : public PrintValueFields {
public:
    Form1Fields(editor::Form1& form, const editor::OutputReading&) : form_(form) {}

    QString Value(const QString& key) override {
        const int row = editor::НомерЗакладки(key);
        if (row < 0) return {};
        const platform::Control* control = form_.Элемент(row, 0);
        const auto& kinds = editor::Defs().sE;
        if (!control || row >= static_cast<int>(kinds.size())) return {};
        return settings::StoredFieldText(control, kinds[row]);
    }
    QString Stored(const QString& key) override {
        const int row = editor::НомерЗакладки(key);
        return row < 0 ? QString() : editor::Calculations().Text(row);
    }
    void Store(const QString& key, const QString& text) override {
        const int row = editor::НомерЗакладки(key);
        if (row >= 0) editor::Calculations().SetText(row, text);
    }

private:
    editor::Form1& form_;
};

} // namespace

void ComputePrintValues(editor::Form1& form, int engineerOnly, const editor::OutputReading& reading) {
    Form1Fields fields(form, reading);
    ComputePrintValues(fields, engineerOnly);
}

} // namespace inherited
