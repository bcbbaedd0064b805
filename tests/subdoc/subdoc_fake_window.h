// A stand-in second editor for the side-file, settings and calculate routines: a small definition set
// of two sections ("Doc" with two instances, "Other" with one) and real platform controls.
#pragma once

#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/grid/flexgrid.h"
#include "controls/fields/textbox.h"
#include "subdoc/subdoc_sidefiles_port.h"

#include <QStringList>
#include <map>
#include <memory>

namespace testsupport {

// Implements SubdocPort over in-memory tables: field rows, table columns, sections with instance
// counts and presence flags, and one control per instance and row keyed by subdoc::ElementOf. The
// counters and records at the bottom (hidden, modified, statuses) let tests see what the routines
// under test did.
class FakeSubdocWindow : public subdoc::SubdocPort {
public:
    // One definition row. lines and defaultLines start equal, and list names the classifier used
    // to fill a combo.
    struct Field {
        QString section, key, kind, calc;
        int lines = 1, defaultLines = 1;
        QString list;
    };
    // One table column. Widths are percents, and -1 marks the hidden "Rows/XML" column.
    struct Column {
        QString section, table, key;
        int width, defaultWidth;
        QString editor, list;
    };

    FakeSubdocWindow() {
        // The helper gives lines and defaultLines the same starting value.
        auto field = [](QString section, QString key, QString kind, QString calc = {}, int lines = 1,
                        QString list = {}) {
            return Field{std::move(section), std::move(key), std::move(kind), std::move(calc), lines, lines,
                         std::move(list)};
        };
        fields = {
            field("Doc", "Number", "Текст"),
            field("Doc", "Input_Data/Documents/Document/Name", "Текст"),
            field("Doc", "Document/IssueOrgan&Document/DocI3:IssueOrgan", "Текст"),
            field("Doc", "Date", "Текст"),
            field("Doc", "NotXML_ИДДРеквДокумента", "Текст"),
            field("Doc", "NotXML_ИДДНаимДокумента", "Текст"),
            field("Doc", "Kind", "Комбо"),
            field("Doc", "Rows", "Таблица", "", 5),
            field("Doc", "Summary", "Текст", "1"),
            field("Doc", "Pass", "Пароль"),
            field("Doc", "Sub", "Исправить"),
            field("Doc", "МППутьПлана", "Обзор"),
            field("Other", "OtherCombo", "Комбо"),
            field("Other", "Coded", "Комбо", "", 1, "dList"),
        };
        // The XML column has width -1, and its list holds another column's key instead of a
        // classifier name.
        columns = {
            {"Doc", "Rows", "Rows/A", 30, 30, "10", ""},
            {"Doc", "Rows", "Rows/B", 40, 40, "", ""},
            {"Doc", "Rows", "Rows/XML", -1, -1, "", "NotXML_Rows/B"},
            {"Doc", "Rows", "Rows/C", 20, 20, "10", "dKinds"},
        };
        sections = {"Doc", "Other"};
        counts = {2, 1};
        // present is indexed [section][instance - 1]. "Other" has a second flag, but its count is
        // 1.
        present = {{true, true}, {true, false}};
        // Builds controls for instances 1 up to the section's count: "Doc" rows get two, "Other"
        // rows get one.
        for (int row = 0; row < FieldCount(); ++row)
            for (int n = 1; n <= counts[SectionIndex(fields[row].section)]; ++n) Make(n, row);
        // One cell combo per column, at the same index.
        for (int c = 0; c < ColumnCount(); ++c) cellCombos.push_back(std::make_unique<platform::ComboBox>("CmT"));
    }

    // The field's kind picks the control: a combo, a grid for tables, otherwise a text box.
    void Make(int instance, int row) {
        const int id = subdoc::ElementOf(instance, row);
        const QString& kind = fields[row].kind;
        if (kind == "Комбо") {
            controls[id] = std::make_unique<platform::ComboBox>("Cm1");
        } else if (kind == "Таблица") {
            auto grid = std::make_unique<platform::FlexGrid>("FG1");
            grid->SetCols(5);
            grid->SetRows(2);
            // With a grid width of 10000, 100 width units make one percent, so 3000 is 30 percent.
            grid->SetWidth(10000);
            // The columns at their default widths: 30, 40, (hidden XML), 20 percent.
            const int widths[] = {300, 3000, 4000, 1000, 2000};
            for (int c = 0; c < 5; ++c) grid->SetColWidth(c, widths[c]);
            controls[id] = std::move(grid);
        } else {
            controls[id] = std::make_unique<platform::TextBox>("Text1");
        }
    }
    // An unknown key gives row -1, which is passed on to ElementOf unchanged.
    int Id(const QString& key, int instance = 1) { return subdoc::ElementOf(instance, FieldRow(key)); }
    platform::Control* Of(const QString& key, int instance = 1) { return Element(Id(key, instance)); }
    platform::ComboBox* ComboOf(const QString& key, int instance = 1) {
        return dynamic_cast<platform::ComboBox*>(Of(key, instance));
    }
    platform::FlexGrid* GridOf(const QString& key, int instance = 1) {
        return dynamic_cast<platform::FlexGrid*>(Of(key, instance));
    }

    int FieldCount() const override { return int(fields.size()); }
    QString SectionKey(int row) const override { return fields[row].section; }
    QString FieldKey(int row) const override { return fields[row].key; }
    QString Kind(int row) const override { return fields[row].kind; }
    int Lines(int row) const override { return fields[row].lines; }
    int DefaultLines(int row) const override { return fields[row].defaultLines; }
    QString ListId(int row) const override { return fields[row].list; }
    QString CalculatedFlag(int row) const override { return fields[row].calc; }

    int ColumnCount() const override { return int(columns.size()); }
    QString ColumnSection(int c) const override { return columns[c].section; }
    QString TableKey(int c) const override { return columns[c].table; }
    QString ColumnKey(int c) const override { return columns[c].key; }
    int Width(int c) const override { return columns[c].width; }
    void SetWidth(int c, int percent) override { columns[c].width = percent; }
    int DefaultWidth(int c) const override { return columns[c].defaultWidth; }
    QString EditorKind(int c) const override { return columns[c].editor; }
    QString ColumnListId(int c) const override { return columns[c].list; }

    // Matches case-insensitively and returns the first matching row, or -1.
    int FieldRow(const QString& key) override {
        for (int row = 0; row < FieldCount(); ++row)
            if (fields[row].key.compare(key, Qt::CaseInsensitive) == 0) return row;
        return -1;
    }
    std::optional<int> FirstColumnRow(const QString& table) override {
        for (int c = 0; c < ColumnCount(); ++c)
            if (columns[c].table.compare(table, Qt::CaseInsensitive) == 0) return c;
        return std::nullopt;
    }
    // Gives the 1-based position of a column inside its table, or 0 if the table or column is
    // unknown. For ("Rows", "Rows/C") the first row is 0 and c is 3, giving 4. With no table the
    // loop starts at ColumnCount and stops at once, so *first is never read.
    int ColumnNumber(const QString& table, const QString& column) override {
        const std::optional<int> first = FirstColumnRow(table);
        for (int c = first.value_or(ColumnCount()); c < ColumnCount() && columns[c].table == columns[*first].table; ++c)
            if (columns[c].key == column) return c - *first + 1;
        return 0;
    }
    int SectionIndex(const QString& key) override {
        for (int s = 0; s < int(sections.size()); ++s)
            if (sections[s].compare(key, Qt::CaseInsensitive) == 0) return s;
        return -1;
    }
    int InstanceCount(int s) const override { return counts[s]; }
    // n is 1-based; any n outside the stored flags counts as absent.
    bool InstancePresent(int n, int s) const override {
        return n >= 1 && n <= int(present[s].size()) && present[s][n - 1];
    }
    std::vector<std::pair<QString, int>> Tabs() const override { return {{"Doc", 1}, {"Doc", 2}, {"Other", 1}}; }

    // Returns nullptr when no control was made for the id.
    platform::Control* Element(int id) override {
        const auto it = controls.find(id);
        return it == controls.end() ? nullptr : it->second.get();
    }
    // Returns nullptr for an index outside the cell combos.
    platform::ComboBox* CellCombo(int index) override {
        return index >= 0 && index < int(cellCombos.size()) ? cellCombos[index].get() : nullptr;
    }
    // -1 when there are no cell combos.
    int CellComboUpper() const override { return int(cellCombos.size()) - 1; }
    // Replaces the combo's items with two entries named after the list.
    void FillClassifier(platform::ComboBox& combo, const QString& list) override {
        combo.Clear();
        combo.AddItem(list + " 1");
        combo.AddItem(list + " 2");
    }
    int FocusedElement() override { return focused; }
    void HideCellEditors() override { ++hidden; }
    void MarkModified() override { modified = true; }
    void ShowStatus(const QString& text) override { statuses << text; }

    std::vector<Field> fields;
    std::vector<Column> columns;
    QStringList sections;
    std::vector<int> counts;
    std::vector<std::vector<bool>> present;
    std::map<int, std::unique_ptr<platform::Control>> controls;
    std::vector<std::unique_ptr<platform::ComboBox>> cellCombos;
    int focused = -1;
    int hidden = 0;
    bool modified = false;
    QStringList statuses;
};

} // namespace testsupport
