// The field or cell the user is typing in while an output (a save, the auto-save, the XML, the archive, a
// signature, printing) reads the document: the output reads its value as leaving it would make it, and
// nothing changes on screen. After the document file was written so, leaving the field later marks the
// document modified only when it gives another value than the one written.
#include "editor/engine/edit_engine.h"

#include <QScopedValueRollback>
#include <utility>

namespace editor::engine {

EditEngine::LeavingAfterOutput::LeavingAfterOutput(EditEngine& engine, const platform::Control* field, int row, int col)
    : engine_(engine), where_(field), row_(row), col_(col), unmodified_(!engine.ctx_.flags.NoSave) {}

EditEngine::LeavingAfterOutput::~LeavingAfterOutput() {
    Written& written = engine_.written_;
    if (!where_ || written.where != where_ || written.row != row_ || written.col != col_) return;
    const Written was = std::exchange(written, Written{});
    if (!unmodified_ || !engine_.ctx_.flags.NoSave) return;
    // A cell's leaving normalises its whole table: every text of it must be as written.
    if (const auto* grid = dynamic_cast<const platform::FlexGrid*>(where_)) {
        if (GridTexts(*grid) != was.texts) return;
    } else if (where_->Text() != was.value) {
        return;
    }
    engine_.ctx_.flags.NoSave = false;
    if (engine_.hooks_.caption) engine_.hooks_.caption();
}

QString EditEngine::CellTextAsLeft(platform::FlexGrid& grid) {
    const int c = grid.Col();
    QString text = grid.Text();
    // The editors that put their value into the cell only when it is left.
    for (int index = 1; index <= 3; ++index) {
        const platform::ImageCombo* combo = ctx_.pictureCombos.at(index);
        if (combo && combo->Visible() && combo->Text() != textOnEntry_) text = combo->Text();
    }
    const platform::ComboBox& related = ctx_.relatedRows;
    if (related.Visible() && (related.Text() != textOnEntry_ || related.ListIndex() != indexOnEntry_)) {
        int named = -1;
        text = RelatedRowsValue(c, named);
    }
    if (!KeepsCellText(grid, c)) text = TextM_AsLeft(text);
    return RoundedCellText(CellFormat(FGIndex, c), text);
}

FieldStandIn EditEngine::StandInField(platform::Control& field, int id, FieldSet set) {
    FieldStandIn standIn;
    QString left;
    auto* combo = dynamic_cast<platform::ComboBox*>(&field);
    auto* box = dynamic_cast<platform::TextBox*>(&field);
    switch (set) {
    case FieldSet::Text:
        if (!box) return standIn;
        left = Text_AsLeft(id, box->Text());
        break;
    case FieldSet::TextM:
        if (!box) return standIn;
        left = TextM_AsLeft(box->Text());
        break;
    case FieldSet::Cm:
        if (!combo) return standIn;
        left = Cm_AsLeft(id, *combo);
        break;
    }
    if (left == field.Text()) return standIn;
    if (box) box->StandInForOutput(left);
    if (combo) combo->StandInForOutput(left);
    standIn.field = &field;
    standIn.left = left;
    return standIn;
}

FieldStandIn EditEngine::StandInCell() {
    FieldStandIn standIn;
    const int row = FieldRowOf(FGIndex);
    if (row < 0 || ClassifyFieldKind(ctx_.defs.sE[row]) != FieldKind::Table) return standIn;
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid || grid->Row() == 0 || FGIndex != placedGrid_ || grid->Row() != placedRow_ || grid->Col() != placedCol_)
        return standIn;
    const int r = grid->Row(), c = grid->Col();
    const QString left = CellTextAsLeft(*grid);
    std::vector<CellText> asLeft;
    if (left != grid->Text()) asLeft.push_back({r, c, left});
    for (CellText& cell : RoundedCells(*grid, FGIndex))
        if (cell.row != r || cell.col != c) asLeft.push_back(std::move(cell));
    if (asLeft.empty()) return standIn;
    const QScopedValueRollback busy(ctx_.flags.Busy, true);
    for (const CellText& cell : asLeft) {
        standIn.typed.push_back({cell.row, cell.col, grid->TextMatrix(cell.row, cell.col)});
        grid->SetTextMatrix(cell.row, cell.col, cell.text);
    }
    standIn.grid = grid;
    standIn.row = r;
    standIn.col = c;
    standIn.asLeft = std::move(asLeft);
    return standIn;
}

void EditEngine::EndStandIn(const FieldStandIn& standIn, bool written) {
    if (auto* box = dynamic_cast<platform::TextBox*>(standIn.field)) box->StandInForOutput(std::nullopt);
    if (auto* combo = dynamic_cast<platform::ComboBox*>(standIn.field)) combo->StandInForOutput(std::nullopt);
    QStringList texts;
    if (standIn.grid) {
        texts = GridTexts(*standIn.grid);
        // The cells hold what was typed and pasted again, as the open editor shows it, until the cell is left.
        const QScopedValueRollback busy(ctx_.flags.Busy, true);
        for (size_t i = 0; i < standIn.asLeft.size(); ++i) {
            const CellText& left = standIn.asLeft[i];
            if (standIn.grid->TextMatrix(left.row, left.col) == left.text)
                standIn.grid->SetTextMatrix(left.row, left.col, standIn.typed[i].text);
        }
    }
    if (!written) return;
    if (standIn.field)
        written_ = {standIn.field, -1, -1, standIn.left, {}};
    else if (standIn.grid)
        written_ = {standIn.grid, standIn.row, standIn.col, {}, texts};
}

void EditEngine::ForgetControl(const platform::Control* control) {
    if (control && written_.where == control) written_ = {};
}

} // namespace editor::engine
