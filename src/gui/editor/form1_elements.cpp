/*
 * Maps ElementIds to the main window's field controls and back, with small helpers over those
 * controls. Элемент splits an id into its set, index and definition row and asks the engine for
 * the control of the wanted part, except that part 0 of a "Расчет" row is a hidden StoredTextCell
 * whose text lives in Calculations() under the same id. ЭлементНомер turns a control back into its
 * id, and the other members read first-instance fields by key, clear and renumber grids, and pick
 * in-cell combos.
 */
#include "editor/definitions.h"
#include "editor/engine/field_set_controls.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"

namespace editor {

namespace {

// The stand-in control of a field of kind "Расчет": its text is the stored text of its ElementId.
class StoredTextCell : public platform::Control {
public:
    // Hidden from the start, and CreateView gives no widget, so the cell only carries text to and
    // from the store.
    explicit StoredTextCell(int elementId) : Control(QStringLiteral("Расчет")), id_(elementId) { visible_ = false; }
    QString TypeName() const override { return QStringLiteral("StoredText"); }
    QString Text() const override { return Calculations().Text(id_); }
    bool SetText(const QString& text) override { return Calculations().SetText(id_, text); }

protected:
    QWidget* CreateView(QWidget*) override { return nullptr; }

private:
    int id_;
};

} // namespace

// The row number is used as the ElementId, which addresses instance 1 because set 1's ids start at
// 0. An unknown key (negative row) gives null.
platform::Control* Form1::FirstInstanceField(const char* key) {
    const int row = НомерЗакладки(QString::fromUtf8(key));
    return row < 0 ? nullptr : Элемент(row, 0);
}

bool Form1::FieldTicked(const char* key, bool missing) {
    const platform::Control* box = FirstInstanceField(key);
    return box ? box->Value() != 0 : missing;
}

QString Form1::FirstInstanceText(const char* key, const OutputReading&) {
    const platform::Control* field = FirstInstanceField(key);
    return field ? field->Text() : QString();
}

bool Form1::FieldTicked(const char* key, const OutputReading&, bool missing) {
    return FieldTicked(key, missing);
}

// Null for ids the store does not hold; otherwise one cell per id is made on first use and kept in
// calculationCells_, which owns it.
platform::Control* Form1::StoredTextCell(int elementId) {
    if (!CalculationStore::Holds(elementId)) return nullptr;
    auto& cell = calculationCells_[elementId];
    if (!cell) cell = std::make_unique<editor::StoredTextCell>(elementId);
    return cell.get();
}

platform::Control* Form1::Элемент(int elementId, int part) {
    if (elementId < 0) return nullptr;
    const ElementAddress a = AddressOfElement(elementId);
    const Definitions& d = Defs();
    const bool rowKnown = a.Row < static_cast<int>(d.Kind.size());
    const FieldKind kind = rowKnown ? d.Kind[a.Row] : FieldKind::Unknown;
    // Unknown rows and table rows set Flags().tbl as a side effect of the lookup.
    if (!rowKnown || kind == FieldKind::Таблица) Flags().tbl = true;
    if (part == 0 && kind == FieldKind::Расчет) return StoredTextCell(elementId);
    const bool oneLine = rowKnown && (kind == FieldKind::ТекстН || d.Lines[a.Row] == 1);
    return engine::FieldControl(*this, a.Set, a.Index, kind, part, oneLine);
}

bool Form1::IsArrayElement(const platform::Control* control) const {
    auto it = arrayLookup_.find(control->Name);
    return it != arrayLookup_.end() && it->second(control->Index) == control;
}

// Gives -1 for null, or for a control that is not the array's own at its Index. The set number k
// comes from the name's last digit 1 to 9, and anything else means set 10: a name ending in "3"
// with Index 42 gives 2*30000+42 = 60042.
int Form1::ЭлементНомер(const platform::Control* control) const {
    if (!control || !IsArrayElement(control)) return -1;
    const QString& name = control->Name;
    int k = 10;
    if (!name.isEmpty()) {
        const QChar last = name.back();
        if (last >= QLatin1Char('1') && last <= QLatin1Char('9')) k = last.unicode() - '0';
    }
    return (k - 1) * 30000 + control->Index;
}

void Form1::ОчиститьТаблицу(platform::Control* control) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(control);
    if (!grid) return;
    // Rows are removed from the bottom up so the remaining indices do not shift; row 0 and row 1
    // stay, and row 1 is emptied below.
    for (int r = grid->Rows() - 1; r >= 2; --r) grid->RemoveItem(r);
    for (int c = 1; c <= grid->Cols() - 1; ++c) {
        const ScopedFlag busy(Flags().Busy, true, false);
        grid->SetTextMatrix(1, c, QString());
        grid->SetRow(1);
        grid->SetCol(c);
        grid->SetCellPicture(QPixmap());
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
}

void Form1::ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId) {
    const int rows = grid.Rows();
    if (rows >= 2) {
        for (int r = 1; r < rows; ++r) grid.SetTextMatrix(r, 0, QString::number(r));
    }
    elementId = ЭлементНомер(&grid);
}

// Kinds 1 to 3 take ICm1's entry, and kind 10 takes the column's CmT entry when columnRow fits 16
// bits; any other kind, or a missing entry, falls back to CmU2.
platform::Control* Form1::GetCellCombo(int kind, int columnRow) {
    platform::Control* chosen = nullptr;
    if (kind >= 1 && kind <= 3) {
        chosen = ICm1.at(kind);
    } else if (kind == 4 || kind == 5) {
        chosen = &CmU2;
    } else if (kind == 10 && columnRow >= -32768 && columnRow <= 32767) {
        chosen = CmT.at(columnRow);
    }
    if (!chosen) return &CmU2;
    return chosen;
}

platform::CommandButton* Form1::BrowseButtonByIndex(int index) {
    return Cmd[1].at(index);
}

} // namespace editor
