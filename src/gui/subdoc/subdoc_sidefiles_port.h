// What the side files, the settings-store range and the calculate command of the second editor need of
// its window: the definition rows, the lookups, the section instances and the controls. The window gives
// it through a small adapter; tests give it through a fake. Element ids are (instance - 1) * 1000 + field
// row.
//
// The routines over it (each the body of the window member of the same purpose):
// - SaveSizeFile (СохранитьНастройки), LoadColumnWidths (ЗагрузитьНастройкиТаблиц);
// - SaveFieldLists (СохранитьСписки), SaveColumnLists (СохранитьСпискиТаблиц), LoadFieldLists
//   (ОткрытьСписки), LoadColumnLists (ОткрытьСпискиТаблиц);
// - StoreSheet (СохранитьЛист), LoadSheet (ЗагрузитьЛист);
// - Calculate (Расчет).
// A side file that cannot be written says so in the status bar; the routines return false then.
#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class ComboBox;
class Control;
} // namespace platform

namespace subdoc {

class SubdocPort {
public:
    virtual ~SubdocPort() = default;

    // Field rows (sRM, sIM, sEM, iHM, iHrM, idCSM, iCcM).
    virtual int FieldCount() const = 0;
    virtual QString SectionKey(int row) const = 0;
    virtual QString FieldKey(int row) const = 0;
    virtual QString Kind(int row) const = 0;
    virtual int Lines(int row) const = 0;
    virtual int DefaultLines(int row) const = 0;
    virtual QString ListId(int row) const = 0;
    virtual QString CalculatedFlag(int row) const = 0;

    // Column rows (sZtM, sRtM, sItM, iWtM, iWtStartM, ICmm, idCSTM); widths in percent, -1 not kept.
    virtual int ColumnCount() const = 0;
    virtual QString ColumnSection(int column) const = 0;
    virtual QString TableKey(int column) const = 0;
    virtual QString ColumnKey(int column) const = 0;
    virtual int Width(int column) const = 0;
    // Sets a column's width read from the size file; the window also starts its columns from it.
    virtual void SetWidth(int column, int percent) = 0;
    virtual int DefaultWidth(int column) const = 0;
    virtual QString EditorKind(int column) const = 0;
    virtual QString ColumnListId(int column) const = 0;

    // Lookups: НомерЗакладки, НомерНачальныйТаблицы (none: no column row), НомерГрафы, НомерРаздела.
    virtual int FieldRow(const QString& key) = 0;
    virtual std::optional<int> FirstColumnRow(const QString& tableKey) = 0;
    virtual int ColumnNumber(const QString& tableKey, const QString& columnKey) = 0;
    virtual int SectionIndex(const QString& sectionKey) = 0;

    // Section instances.
    virtual int InstanceCount(int section) const = 0;
    virtual bool InstancePresent(int instance, int section) const = 0;
    // The tabs in their order: the section key (Tag) and the instance number of each (1 for a caption
    // without digits).
    virtual std::vector<std::pair<QString, int>> Tabs() const = 0;

    // Controls: a field's control (Элемент, part 0); an in-cell list of a list column (CmT) by index and the
    // highest index; a classifier list into a combo (ЗаполнитьСправочник).
    virtual platform::Control* Element(int elementId) = 0;
    virtual platform::ComboBox* CellCombo(int index) = 0;
    virtual int CellComboUpper() const = 0;
    virtual void FillClassifier(platform::ComboBox& combo, const QString& listId) = 0;

    // The commands' side: the element of the focused field (FGIndexM for an in-cell editor, -1 for a
    // control that is no field), hiding the in-cell editors, marking the window modified, the status bar.
    virtual int FocusedElement() = 0;
    virtual void HideCellEditors() = 0;
    virtual void MarkModified() = 0;
    virtual void ShowStatus(const QString& text) = 0;
};

inline int ElementOf(int instance, int row) {
    return (instance - 1) * 1000 + row;
}

bool SaveSizeFile(SubdocPort& window);
void LoadColumnWidths(SubdocPort& window);

bool SaveFieldLists(SubdocPort& window);
bool SaveColumnLists(SubdocPort& window);
void LoadFieldLists(SubdocPort& window, bool oneInstance, int section);
void LoadColumnLists(SubdocPort& window);

void StoreSheet(SubdocPort& window, const QString& sectionKey, const QString& firstKey, const QString& lastKey);
void LoadSheet(SubdocPort& window, const QString& sectionKey, const QString& firstKey, const QString& lastKey);

void Calculate(SubdocPort& window);

} // namespace subdoc
