/*
 * Builds the editor's on-screen controls from the definition tables. CreateField turns one
 * definition row into the control its FieldKind calls for, then adds a caption label and an
 * optional hint, all placed on Frame1. Tab indices come from a counter that the caller passes
 * through every field. BuildControls runs the field pass through CreateFields, then appends grid
 * columns, either for every section or for one section. It then rebuilds the tab strip and, last,
 * calls the list-opening routines that are installed, so those routines find the controls and
 * columns already made.
 */
#include "dialogs/classifier_filler.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/size_file_read.h"
#include "editor/engine/edit_rules.h"
#include "editor/engine/field_set_controls.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "platform/units.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Back color of fields whose iCc value reads as 1.
constexpr long kCalculatedBackColor = 0xC0FFFF;

// The number read from "0" followed by a definition value.
double NumberOf(const QString& value) {
    // The value is read with a "0" put in front of it, so "5" is read from "05".
    return platform::Val(QStringLiteral("0") + value);
}

// Both Исправить kinds get the fixed caption "Заполнить"; any other kind name gets three dots
// appended, so a kind "X" reads "X...".
QString ButtonCaption(const QString& kind) {
    if (kind == QStringLiteral("Исправить") || kind == QStringLiteral("ИсправитьОКАТО"))
        return QStringLiteral("Заполнить");
    return kind + QStringLiteral("...");
}

} // namespace

// Returns without creating anything when the element's set lies outside 1 to 10, the range the
// control arrays are indexed by. tabCounter goes up once for each control placed with a tab
// position, so fields built one after another get rising tab indices; labels, hints and lines take
// none.
void Form1::CreateField(int row, int elementId, int& tabCounter) {
    const Definitions& d = Defs();
    const ElementAddress a = AddressOfElement(elementId);
    if (a.Set < 1 || a.Set > 10) return;
    const FieldKind kind = d.Kind[row];
    const bool readOnly = d.Mode[row] == 1;
    // Only an iCc that reads as 1 gives the calculated color; every other value keeps the window
    // background.
    const long backColor = NumberOf(d.iCc[row]) == 1 ? kCalculatedBackColor : platform::vbWindowBackground;
    auto place = [&](platform::Control& c, bool tabPosition) {
        // A field's controls have views only while they are on the screen.
        c.SetReleasesHiddenView(true);
        // The control is moved only when its container differs, so a control already on Frame1 is
        // left where it is.
        if (c.Container() != &Frame1) c.SetContainer(&Frame1);
        if (tabPosition) c.SetTabIndex(tabCounter++);
    };
    auto button = [&] {
        // MakeElement may give null; then no button is made and no tab index is used.
        platform::CommandButton* b = engine::MakeElement(Cmd[a.Set], a.Index);
        if (!b) return;
        place(*b, true);
        b->SetCaption(ButtonCaption(d.sE[row]));
        // Mode 1 makes the field read-only, which disables its button.
        b->SetEnabled(!readOnly);
    };

    if (IsTextKind(kind)) {
        // ТекстН is always one line; the other text kinds use the multi-line array unless Lines is
        // exactly 1.
        const bool oneLine = kind == FieldKind::ТекстН || d.Lines[row] == 1;
        platform::TextBox* t = engine::MakeElement(oneLine ? Text[a.Set] : TextM[a.Set], a.Index);
        if (t) {
            place(*t, true);
            const bool limited =
                kind == FieldKind::Текст || kind == FieldKind::ТекстДата || kind == FieldKind::ИсправитьОКАТО;
            // Only these three kinds take a length limit, and only when kolSimv holds text.
            if (limited && !d.kolSimv[row].isEmpty()) t->SetMaxLength(static_cast<int>(NumberOf(d.kolSimv[row])));
            t->SetText(QString());
            t->SetBackColor(backColor);
            // These two kinds keep their text box hidden, and their caption is blanked below.
            if (kind == FieldKind::Исправить || kind == FieldKind::ТекстН) t->SetVisible(false);
        }
        // The button is made after the text box, so it takes the next tab index.
        if (IsBrowseKind(kind)) button();
    } else if (IsCheckKind(kind)) {
        if (platform::CheckBox* c = engine::MakeElement(Ch[a.Set], a.Index)) {
            place(*c, true);
            // ГалочкаДа starts ticked; every other check kind starts clear.
            c->SetValue(kind == FieldKind::ГалочкаДа ? 1 : 0);
            c->SetEnabled(!readOnly);
        }
    } else if (kind == FieldKind::Комбо) {
        if (platform::ComboBox* c = engine::MakeElement(Cm[a.Set], a.Index)) {
            place(*c, true);
            // Tag keeps kolSimv as a whole number in text, or "-1" when kolSimv is empty.
            c->Tag = d.kolSimv[row].isEmpty() ? QStringLiteral("-1")
                                              : QString::number(static_cast<qint64>(platform::Val(d.kolSimv[row])));
            // What the user puts into the edit field is held to the same length.
            c->SetMaxLength(std::max(0, engine::LengthLimit(d.kolSimv[row])));
            c->SetText(QString());
            c->SetBackColor(backColor);
            // The list is filled from a classifier only when the row names one in idCS.
            if (!d.idCS[row].isEmpty()) dialogs::FillClassifierCombo(*c, d.idCS[row], QString());
            c->SetEnabled(!readOnly);
        }
    } else if (IsDateKind(kind)) {
        if (platform::DatePicker* p = engine::MakeElement(DT[a.Set], a.Index)) {
            place(*p, true);
            // Дата starts at today's midnight with format 1; every other date kind starts at the
            // current moment with format 2.
            if (kind == FieldKind::Дата) {
                p->SetFormat(1);
                p->SetDateValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
            } else {
                p->SetFormat(2);
                p->SetDateValue(QDateTime::currentDateTime());
            }
            p->SetEnabled(!readOnly);
        }
    } else if (kind == FieldKind::Таблица) {
        if (platform::FlexGrid* g = engine::MakeElement(FG[a.Set], a.Index)) {
            place(*g, true);
            NoteGridToFit(elementId);
            int id = -1;
            ПронумероватьСтроки(*g, id);
            g->SetBackColor(backColor);
            g->SetEnabled(!readOnly);
        }
    } else if (kind == FieldKind::Разделитель) {
        // A separator line takes no tab position.
        if (platform::Line* l = engine::MakeElement(Line[a.Set], a.Index)) place(*l, false);
    }

    // Every kind, Надпись included, gets a caption label at the same index as its control.
    if (platform::Label* caption = engine::MakeElement(Label[a.Set], a.Index)) {
        place(*caption, false);
        const bool noCaption = kind == FieldKind::Исправить || kind == FieldKind::ТекстН;
        caption->SetCaption(noCaption ? QString() : d.sC[row]);
        caption->SetAlignment(kind == FieldKind::Надпись ? 2 : 0);
    }
    // The hint label is made only when sh holds text, and it is disabled along with a read-only
    // field.
    if (!d.sh[row].isEmpty()) {
        if (platform::Label* hint = engine::MakeElement(LabelH[a.Set], a.Index)) {
            place(*hint, false);
            hint->SetCaption(d.sh[row]);
            hint->SetEnabled(!readOnly);
        }
    }
    // A grid spans both columns over its caption label, which stays behind it.
    if (kind == FieldKind::Таблица) {
        if (platform::Label* caption = Label[a.Set].at(a.Index)) caption->ZOrder(1);
    }
}

// Appends one column at the right end and names it in header row 0 from sCt. Its width is set only
// when iWt is numeric; otherwise the column keeps its default. Column 0 is reset on every call, so
// it ends the same whatever the column count. With baseWidth 5000 and a share of 20, the new
// column gets 1000 twips and column 0 gets 500. The fixed text is drawn in the button-shadow color
// for an instance that is not present.
void Form1::AddGridColumn(platform::FlexGrid& grid, int columnRow, bool present, float baseWidth) {
    const Definitions& d = Defs();
    grid.SetCols(grid.Cols() + 1);
    const int col = grid.Cols() - 1;
    grid.SetTextMatrix(0, col, d.sCt[columnRow]);
    if (platform::IsNumeric(d.iWt[columnRow]))
        grid.SetColWidth(col,
                         platform::RoundTwips(static_cast<double>(baseWidth) * ColumnShare(d.iWt[columnRow]) / 100.0));
    grid.SetColWidth(0, platform::RoundTwips(static_cast<double>(baseWidth) / 10.0));
    grid.SetForeColorFixed(present ? platform::vbButtonText : platform::vbButtonShadow);
    grid.SetFixedCols(1);
}

int Form1::SectionIndexOf(const QString& sectionKey) {
    return НомерРаздела(sectionKey);
}

void Form1::BuildControls(bool oneSection, int section) {
    Definitions& d = Defs();
    const document::SectionInstanceState& state = document::Instances();
    // The room the iWt shares are taken of: the scale width less two fixed margins.
    const float baseWidth = static_cast<float>(ScaleWidth()) - 400.0f - 575.0f;
    const dialogs::ClassifierItemsReuse reuse;
    // FirstFieldRow[section + 1] ends the section's rows, so a section is valid only when that
    // entry exists too.
    const bool oneValid = oneSection && section >= 0 && section + 1 < static_cast<int>(d.FirstFieldRow.size());

    // A. Field controls.
    CreateFields(d, state, oneSection, section, oneValid ? state.Count(section) : 0);

    // B. Grid columns. A grid that had its columns before this call keeps them as they are.
    const QString kMinusOne = QStringLiteral("-1");
    ColumnsBefore columnsBefore;
    // On a full build every column definition is visited in order, so each grid gets its columns
    // left to right in definition order, once for every shown instance of its section.
    if (!oneSection) {
        for (int c = 0; c < d.ColumnCount(); ++c) {
            const int r = НомерЗакладки(d.sRt[c]);
            if (r < 0) continue;
            const int s = НомерРаздела(d.sR[r]);
            // Columns whose iWt is "-1" get no grid column; the one-section branch below skips
            // them too.
            if (s < 0 || d.iWt[c] == kMinusOne) continue;
            for (int j : state.ShownInstances(s)) {
                auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(ElementIdOf(j, r), 0));
                // Whether instance j is present in section s decides the color of the header text.
                if (grid && columnsBefore.TakesColumns(grid)) AddGridColumn(*grid, c, state.Present(j, s), baseWidth);
            }
        }
        // B3. One list editor per list column, serving every instance.
        for (int c = 0; c < d.ColumnCount(); ++c) {
            // Only list columns (ColumnEditor 10) get an editor combo, indexed by the column
            // number; numbers above 32767 get none.
            if (d.iWt[c] == kMinusOne || d.ColumnEditor[c] != 10 || c > 32767) continue;
            if (platform::ComboBox* editorCombo = engine::MakeElement(CmT, c)) {
                editorCombo->SetVisible(false);
                editorCombo->SetText(QString());
            }
        }
    } else if (section >= 0 && section + 1 < static_cast<int>(d.FirstFieldRow.size())) {
        // Only the grid of the instance numbered Count(section) gets columns here.
        const int n = state.Count(section);
        const int widthBoxRow = НомерЗакладки(QStringLiteral("МПШиринаГраф"));
        const platform::Control* widthBox = widthBoxRow >= 0 ? Элемент(widthBoxRow, 0) : nullptr;
        // Widths are carried over only when the МПШиринаГраф box exists and holds a non-zero
        // value.
        const bool keepWidths = widthBox && widthBox->Value() != 0;
        for (int r = d.FirstFieldRow[section]; r < d.FirstFieldRow[section + 1]; ++r) {
            if (d.Kind[r] != FieldKind::Таблица) continue;
            auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(ElementIdOf(n, r), 0));
            if (!grid || !columnsBefore.TakesColumns(grid)) continue;
            // Starts at the grid's first column definition and stops at the first one of another
            // field, so a grid's column definitions must stand together in the tables.
            for (int c = НомерНачальныйТаблицы(d.sI[r], false).value_or(0); c < d.ColumnCount() && d.sRt[c] == d.sI[r];
                 ++c) {
                if (d.iWt[c] == kMinusOne) continue;
                // Runs before the column is added, and only from the second instance on.
                if (keepWidths && n >= 2) KeepEarlierColumnWidth(*grid, r, n, section, state, d.iWt[c]);
                AddGridColumn(*grid, c, state.Present(n, section), baseWidth);
            }
        }
    }

    // C. Tab strip.
    RebuildTabs(document::TabsForState(d, state));

    // D. Remembered values of the combos; E. lists of the list editors.
    if (!oneSection || section >= 0) {
        // Skipped only for a single-section build with a negative section; an uninstalled routine
        // is not called.
        if (Routines.ОткрытьСписки) Routines.ОткрытьСписки(oneSection, section);
    }
    // Table lists are opened only on a full build.
    if (!oneSection && Routines.ОткрытьСпискиТаблиц) Routines.ОткрытьСпискиТаблиц();
}

} // namespace editor
