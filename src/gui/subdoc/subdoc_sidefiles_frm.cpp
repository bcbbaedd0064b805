// The second editor's side files, settings-store range and calculate command: the window's members over
// the routines of subdoc_sidefiles_port.h, through an adapter of the window.
#include "platform/runtime.h"
#include "editor/engine/edit_engine.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_sidefiles_port.h"

#include <cmath>

namespace subdoc {

namespace {

// The in-cell editors are not field controls; when one has focus, FocusedElement falls back to the
// last entered grid.
bool IsCellEditor(const platform::Control* c) {
    static const QStringList names{"CmU2", "ICm1", "txtEdit", "CmT"};
    return c && names.contains(c->Name);
}

// Only "-1" (after trimming) keeps the "not kept" marker. Other text is rounded to the nearest
// integer with halves going to even, so "12.5" gives 12 and "33.6" gives 34.
int Percent(const QString& text) {
    if (text.trimmed() == QStringLiteral("-1")) return -1;
    return static_cast<int>(std::nearbyint(platform::Val(text)));
}

// Maps the port onto the window's parallel definition arrays. It holds a reference, so each window
// member builds one on its stack and drops it when that member returns.
class WindowPort : public SubdocPort {
public:
    explicit WindowPort(frmMDMulti& f) : f_(f) {}

    int FieldCount() const override { return f_.DefsM.FieldCount(); }
    QString SectionKey(int row) const override { return f_.sRM[row]; }
    QString FieldKey(int row) const override { return f_.sIM[row]; }
    QString Kind(int row) const override { return f_.sEM[row]; }
    // The line count is parsed with Val and truncated toward zero.
    int Lines(int row) const override { return static_cast<int>(platform::Val(f_.iHM[row])); }
    int DefaultLines(int row) const override { return static_cast<int>(platform::Val(f_.iHrM[row])); }
    QString ListId(int row) const override { return f_.idCSM[row]; }
    QString CalculatedFlag(int row) const override { return f_.iCcM[row]; }

    int ColumnCount() const override { return f_.DefsM.ColumnCount(); }
    QString ColumnSection(int c) const override { return f_.sZtM[c]; }
    QString TableKey(int c) const override { return f_.sRtM[c]; }
    QString ColumnKey(int c) const override { return f_.sItM[c]; }
    int Width(int c) const override { return Percent(f_.iWtM[c]); }
    void SetWidth(int c, int percent) override {
        // The width read becomes the column's starting width, so that fitting the columns to their
        // starting widths keeps it.
        f_.iWtM[c] = QString::number(percent);
        f_.iWtStartM[c] = f_.iWtM[c];
    }
    // Prefers the built-in width captured before the size file was applied. Past the end of that
    // list it falls back to the starting width, which SetWidth may already have overwritten.
    int DefaultWidth(int c) const override {
        const auto index = static_cast<size_t>(c);
        return Percent(index < f_.BuiltInWidthsM.size() ? f_.BuiltInWidthsM[index] : f_.iWtStartM[c]);
    }
    QString EditorKind(int c) const override { return f_.ICmm[c]; }
    QString ColumnListId(int c) const override { return f_.idCSTM[c]; }

    int FieldRow(const QString& key) override { return f_.НомерЗакладки(key); }
    std::optional<int> FirstColumnRow(const QString& tableKey) override { return f_.НомерНачальныйТаблицы(tableKey); }
    int ColumnNumber(const QString& tableKey, const QString& columnKey) override {
        return f_.НомерГрафы(tableKey, columnKey);
    }
    int SectionIndex(const QString& sectionKey) override { return f_.НомерРаздела(sectionKey); }

    int InstanceCount(int section) const override { return f_.InstancesM.Count(section); }
    bool InstancePresent(int instance, int section) const override { return f_.InstancesM.Present(instance, section); }
    std::vector<std::pair<QString, int>> Tabs() const override {
        std::vector<std::pair<QString, int>> tabs;
        // Tab items are 1-based, and missing items are skipped.
        for (int i = 1; i <= f_.TS1.Count(); ++i)
            if (const platform::Tab* tab = f_.TS1.Item(i)) tabs.emplace_back(tab->Tag, TabInstance(tab->Caption()));
        return tabs;
    }

    platform::Control* Element(int elementId) override { return f_.Элемент(elementId, 0); }
    platform::ComboBox* CellCombo(int index) override {
        // Index 0 is the template list; negative indices give null.
        if (index == 0) return &f_.CmT.Template();
        return index > 0 ? f_.CmT.at(index) : nullptr;
    }
    int CellComboUpper() const override { return f_.CmT.UBound(); }
    void FillClassifier(platform::ComboBox& combo, const QString& listId) override {
        f_.ЗаполнитьСправочник(combo, listId);
    }

    int FocusedElement() override {
        // Without a focused field the target is the grid whose cell was entered last, if there is one.
        const platform::Control* focused = f_.ActiveControl();
        if (focused && !IsCellEditor(focused)) return f_.ЭлементНомер(focused);
        // Returns FGIndexM only when that element is actually a grid, otherwise -1.
        return dynamic_cast<const platform::FlexGrid*>(f_.Элемент(f_.FGIndexM, 0)) ? f_.FGIndexM : -1;
    }
    void HideCellEditors() override { f_.УбратьКомбо(); }
    void MarkModified() override {
        f_.NoSaveM = true;
        f_.ЗаголовокОкна();
    }
    void ShowStatus(const QString& text) override { f_.Status(text); }

private:
    frmMDMulti& f_;
};

} // namespace

void frmMDMulti::СохранитьНастройки() {
    WindowPort port(*this);
    SaveSizeFile(port);
}

// Lists are saved first, then table lists, then settings. The results are ignored here; a failure
// shows only in the status bar.
void frmMDMulti::SaveSideFiles() {
    СохранитьСписки();
    СохранитьСпискиТаблиц();
    СохранитьНастройки();
}

void frmMDMulti::ЗагрузитьНастройкиТаблиц() {
    // The definitions were built afresh: their widths are the built-in defaults.
    BuiltInWidthsM = iWtStartM;
    WindowPort port(*this);
    LoadColumnWidths(port);
}

void frmMDMulti::СохранитьСписки() {
    WindowPort port(*this);
    SaveFieldLists(port);
}

void frmMDMulti::СохранитьСпискиТаблиц() {
    WindowPort port(*this);
    SaveColumnLists(port);
}

void frmMDMulti::ОткрытьСписки(bool oneSection, int section) {
    WindowPort port(*this);
    LoadFieldLists(port, oneSection, section);
}

void frmMDMulti::ОткрытьСпискиТаблиц() {
    WindowPort port(*this);
    LoadColumnLists(port);
}

void frmMDMulti::СохранитьЛист(const QString& sectionKey, const QString& firstKey, QString& lastKey) {
    WindowPort port(*this);
    StoreSheet(port, sectionKey, firstKey, lastKey);
}

void frmMDMulti::ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, QString& lastKey) {
    WindowPort port(*this);
    LoadSheet(port, sectionKey, firstKey, lastKey);
}

void frmMDMulti::Расчет() {
    // The calculation reads the table of the cell the user is typing in as leaving the cell makes it; the
    // current cell takes the keys typed after it.
    const editor::engine::EditEngine::EnterCellAfter after(Editing());
    // The cell is committed before the port is built, so Calculate sees its value.
    Editing().LeaveCellInUse();
    WindowPort port(*this);
    Calculate(port);
}

} // namespace subdoc
