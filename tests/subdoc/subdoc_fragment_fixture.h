// A small sub-document of the section "Document" over free-standing controls: every field kind the
// fragment knows (text, list, date text, date, check box, attribute, multi-line text, address, nested
// value), a table of attributes and a table of nested values with its print column. Controls are made
// on first use, one per ElementId, as a window's element lookup gives them.
#pragma once

#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/fields/datepicker.h"
#include "controls/grid/flexgrid.h"
#include "controls/fields/textbox.h"
#include "subdoc/subdoc_fragment_model.h"

#include <map>
#include <memory>
#include <set>

namespace testsupport {

// Owns a SubdocModel and binds its instanceCount, instancePresent and control callbacks to this
// object. Those lambdas capture this, so the fixture must outlive every use of the model and must
// not be copied or moved.
class SubdocModelFixture {
public:
    subdoc::SubdocModel model;
    // Instance numbers that count as present; only instance 1 at start.
    std::set<int> present{1};
    int count = 1;
    std::map<int, std::unique_ptr<platform::Control>> controls;
    // Four parallel lists: entry i of each gives one classifier item's list id, code, text and
    // flag.
    QStringList ids, codes, texts, flags;

    explicit SubdocModelFixture(bool multiple = false) {
        using subdoc::ColumnDef;
        using subdoc::FieldDef;
        const QString s = QStringLiteral("Document");
        auto field = [&](const char* key, const char* kind, const char* list = "", const char* required = "") {
            FieldDef f;
            f.section = s;
            f.key = QString::fromUtf8(key);
            // Every label is the key prefixed with "! ".
            f.label = QStringLiteral("! ") + f.key;
            f.kind = QString::fromUtf8(kind);
            f.list = QString::fromUtf8(list);
            f.required = QString::fromUtf8(required);
            model.fields.push_back(f);
        };
        // Row 0 is a separator with an empty key, so the real fields start at row 1.
        field("", "Разделитель");
        field("NotXML_СДНаимДокумента", "Текст");
        field("Document/Name", "Текст", "", "1");
        field("Document/Kind", "Комбо", "dKinds");
        field("Document/Date", "ТекстДата");
        field("Document/Issued", "Дата");
        field("Document/Original", "ГалочкаДа");
        field("Document/Number/@Value", "Текст");
        field("Document/Note", "Текст");
        field("Document/Location", "Исправить", "Адрес");
        field("Document/AppliedFiles", "Таблица");
        field("Document/Docs", "Таблица");
        auto column = [&](const char* table, const char* key, const char* kind, const char* list,
                          const char* required = "") {
            ColumnDef c;
            c.table = QString::fromUtf8(table);
            c.key = QString::fromUtf8(key);
            c.caption = c.key;
            c.editorKind = QString::fromUtf8(kind);
            c.list = QString::fromUtf8(list);
            c.required = QString::fromUtf8(required);
            model.columns.push_back(c);
        };
        column("Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Kind", "10", "dKinds", "1");
        column("Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/@Name", "10", "dVibrat", "1");
        column("Document/AppliedFiles", "Document/AppliedFiles/AppliedFile/Text", "", "");
        // In the Docs table the print column names the list Applied_Document, and the next
        // column's list is that print column's key.
        column("Document/Docs", "NotXML_Document/Docs/Doc/Applied_Document/XMLText", "20", "Applied_Document");
        column("Document/Docs", "Document/Docs/Doc/Applied_Document", "",
               "NotXML_Document/Docs/Doc/Applied_Document/XMLText", "1");
        ids << "dKinds"
            << "dKinds"
            << "dOther";
        codes << "001"
              << "002"
              << "9";
        texts << "Паспорт"
              << "Договор"
              << "Иное";
        flags << ""
              << "1"
              << "";
        // The classifiers are passed as the four parallel lists, so they must stay the same
        // length.
        model.classifiers = {ids, codes, texts, flags};
        model.sectionKey = s;
        model.sectionCaption = QStringLiteral("Документ");
        model.sectionMultiple = multiple;
        model.instanceCount = [this] { return count; };
        model.instancePresent = [this](int e) { return present.count(e) > 0; };
        model.control = [this](int id) { return Control(id); };
    }

    // Returns the cached control for id, or makes one from the kind of row id % 1000. This matches
    // Field, which encodes the instance as (instance - 1) * 1000 + row. A row past the field count
    // gives nullptr.
    platform::Control* Control(int id) {
        auto found = controls.find(id);
        if (found != controls.end()) return found->second.get();
        const int row = id % 1000;
        if (row >= model.FieldCount()) return nullptr;
        const QString kind = model.fields[row].kind;
        std::unique_ptr<platform::Control> c;
        if (kind == QStringLiteral("Комбо")) {
            c = std::make_unique<platform::ComboBox>();
        } else if (kind == QStringLiteral("Дата")) {
            // Set to today so the picker holds a date from the start.
            auto picker = std::make_unique<platform::DatePicker>();
            picker->SetDate(QDate::currentDate());
            c = std::move(picker);
        } else if (kind.startsWith(QStringLiteral("Галочка"))) {
            c = std::make_unique<platform::CheckBox>();
        } else if (kind == QStringLiteral("Таблица")) {
            auto grid = std::make_unique<platform::FlexGrid>();
            const QString key = model.fields[row].key;
            int columns = 0;
            // One grid column per model column whose table equals this field's key, plus column 0.
            // AppliedFiles has three such columns, so its grid gets 4.
            for (const auto& col : model.columns) columns += col.table == key;
            grid->SetCols(columns + 1);
            grid->SetRows(2);
            c = std::move(grid);
        } else {
            c = std::make_unique<platform::TextBox>(QString(), true);
        }
        // Kept in the map, so later calls with the same id return the same control.
        return controls.emplace(id, std::move(c)).first->second.get();
    }

    platform::Control* Field(const char* key, int instance = 1) {
        return Control((instance - 1) * 1000 + model.FieldRow(QString::fromUtf8(key)));
    }
    platform::FlexGrid* Grid(const char* key, int instance = 1) {
        return dynamic_cast<platform::FlexGrid*>(Field(key, instance));
    }
    // Data goes from row 1 and column 1, leaving row 0 and column 0 for headings. The row count is
    // set to the number of data rows plus one.
    void SetRows(const char* key, const std::vector<QStringList>& rows, int instance = 1) {
        platform::FlexGrid* g = Grid(key, instance);
        g->SetRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < rows[r].size(); ++c) g->SetTextMatrix(r + 1, c + 1, rows[r][c]);
    }
};

} // namespace testsupport
