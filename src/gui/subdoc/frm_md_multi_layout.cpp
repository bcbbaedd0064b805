// The tab layout of the second editor: the window's parts, the heights of the field rows, the scroll
// range and the rows of one section instance placed in a label and a value column.
#include "platform/runtime.h"
#include "platform/units.h"
#include "subdoc/frm_md_multi.h"

#include <algorithm>
#include <cmath>

namespace subdoc {

namespace {

using K = editor::FieldKind;
constexpr int kMargin = 100;
constexpr int kTop = 100;

// Rounds to twips and clamps at zero, so a column computed as negative gives width 0.
int NonNegative(double value) {
    return std::max(0, platform::RoundTwips(value));
}
double NumberOf(const QString& value) {
    // The leading "0" means an empty value is read as "0"; "1" becomes "01" and still reads 1.
    return platform::Val(QStringLiteral("0") + value);
}
// Lines a text of a width takes in a column: a column too narrow to hold any text counts one line.
int LinesIn(int textWidth, int column) {
    // Integer division plus one: a text 2500 wide in a 1000 column takes 3 lines, and an exact
    // 2000 also counts 3.
    return column > 0 ? textWidth / column + 1 : 1;
}

} // namespace

void frmMDMulti::LayoutTab(QString& sectionKey, int& instance) {
    // 1.
    if (WindowState() == 1) return;
    const platform::Tab* selectedTab = TS1.SelectedItem();
    const int s = selectedTab ? НомерРаздела(selectedTab->Tag) : -1;
    // Rows of section s end at FirstFieldRow[s + 1], so that entry must exist.
    if (s < 0 || s + 1 >= static_cast<int>(DefsM.FirstFieldRow.size())) return;
    // A zero instance becomes 1 and is written back to the caller through the reference.
    if (instance == 0) instance = 1;

    // 2., 3. The window's parts.
    const int sw = ScaleWidth();
    const int sh = ScaleHeight();
    const bool panel = PanelShown();
    // The strip takes the height left after the margins, 400, 345 and the panel when it is shown;
    // for sh = 6000 with no panel that is 6000 - 200 - 745 = 5055.
    const int stripHeight = sh - 2 * kTop - 400 - 345 - (panel ? Frm2.Height() : 0);
    TS1.Move(kMargin, kTop + 420, std::max(0, sw - 2 * kMargin), std::max(0, stripHeight));
    Frame1.Move(2 * kMargin, kTop + 800, std::max(0, sw - 2 * kMargin - 575), std::max(0, TS1.Height() - kTop - 375));
    PlaceSideParts(panel, true);

    // 4. Columns.
    const double w = Frame1.Width();
    // The label column runs from kMargin to w * kLabelShare - kMargin; the value column starts 2 *
    // kMargin later and ends at w - kMargin.
    const double labelWidth = w * kLabelShare - 2 * kMargin;
    const double valueLeft = w * kLabelShare + kMargin;
    const double valueWidth = (1 - kLabelShare) * w - 2 * kMargin;
    const double fullWidth = w - 2 * kMargin;
    FitColumnWidths(fullWidth, false, false);

    // 5. Heights of the selected section's rows.
    const int first = DefsM.FirstFieldRow[s];
    const int end = DefsM.FirstFieldRow[s + 1];
    for (int r = first; r < end; ++r) {
        // Rows whose height is "0" are skipped and keep their previous iHtM value.
        if (iHM[r] == QStringLiteral("0")) continue;
        const int labelLines = LinesIn(platform::RoundTwips(TextWidth(sCM[r])), platform::RoundTwips(labelWidth));
        const int labelHeight = TextHeight(sCM[r]) * labelLines;
        int controlHeight = platform::RoundTwips(LayoutLines(DefsM.Kind[r], platform::Val(iHM[r])) * kLineHeight);
        if (!shm[r].isEmpty()) {
            const int hintLines = LinesIn(platform::RoundTwips(TextWidth(shm[r])), platform::RoundTwips(valueWidth));
            controlHeight += TextHeight(shm[r]) * hintLines + kHintGap;
        }
        // The row takes the taller of its control and its label; a two-line label of 240 per line
        // (480) beats a control of 300.
        iHtM[r] = QString::number(controlHeight > labelHeight ? controlHeight : labelHeight);
    }

    // 6. Scroll range: the rows that fit, counted from the end of the section.
    SetFieldScrollRange(first, end, iHtM,
                        [](const QString& height) { return platform::RoundTwips(platform::Val(height)); });

    // 7.
    bool placing = false;
    УбратьКомбо();

    // 8. The rows of the given section instance.
    const int k = НомерРаздела(sectionKey);
    // With two or more instances, an instance beyond the count shows nothing; for example instance
    // 4 of 3 is skipped, while with 0 or 1 instances any number passes.
    const bool shown = k >= 0 && k + 1 < static_cast<int>(DefsM.FirstFieldRow.size()) &&
                       !(InstancesM.Count(k) >= 2 && instance > InstancesM.Count(k));
    if (shown) {
        const int i = instance;
        const bool present = InstancesM.Present(i, k);
        int y = kFirstRowTop;
        for (int r = DefsM.FirstFieldRow[k]; r < DefsM.FirstFieldRow[k + 1]; ++r) {
            // Rows of an instance that is not present are skipped, except for instance 1 or while
            // ybratM is set.
            if (!present && i != 1 && !ybratM) continue;
            const int id = editor::ElementIdOf(i, r);
            if (k != s) {
                placing = false;
            } else if (r == DefsM.FirstFieldRow[s] + VS1.Value()) {
                placing = !nadomneM;
            }
            if (placing) {
                PlaceRow(r, id, y, present, labelWidth, valueLeft, valueWidth, fullWidth);
                y += platform::RoundTwips(platform::Val(iHtM[r])) + kRowGap;
            }
            // Placing stops for the rest of the section once y passes the frame's height; the row
            // that crossed the height has already been placed.
            if (y > Frame1.Height()) placing = false;
            if (placing) LastPlacedElement = id;
            const K kind = DefsM.Kind[r];
            // The field the user is in keeps the keys out of view.
            const bool page = k == s && !nadomneM;
            if (platform::Control* field = Элемент(id, 0)) {
                if (kind == K::Исправить) {
                    field->SetVisible(false);
                } else if (kind != K::Расчет && kind != K::ТекстН) {
                    ShowRowControl(field, placing, page);
                }
            }
            if (platform::Control* label = Элемент(id, 1)) label->SetVisible(placing);
            if (!shm[r].isEmpty()) {
                if (platform::Control* hint = Элемент(id, 2)) hint->SetVisible(placing);
            }
            const bool hasButton =
                kind == K::Обзор || kind == K::Шрифт || kind == K::Цвет || kind == K::Исправить || kind == K::Выбор;
            if (hasButton) ShowRowControl(Элемент(id, 3), placing, page);
        }
    }

    // 10.
    ApplyKindPersonal();
    УбратьКомбо();
    FitColumnWidths(-1, false, false);
}

void frmMDMulti::PlaceRow(int r, int id, int y, bool present, double labelWidth, double valueLeft, double valueWidth,
                          double fullWidth) {
    const K kind = DefsM.Kind[r];
    // redM reading 1 marks the row read-only.
    const bool readOnly = NumberOf(redM[r]) == 1;
    const int rowHeight = platform::RoundTwips(platform::Val(iHtM[r]));
    const int lines = platform::RoundTwips(LayoutLines(kind, platform::Val(iHM[r])) * kLineHeight);
    const int x = platform::RoundTwips(valueLeft);
    const int vw = platform::RoundTwips(valueWidth);
    platform::Control* label = Элемент(id, 1);
    if (label) {
        label->Move(kMargin, y, NonNegative(labelWidth), std::max(0, rowHeight));
        // A read-only label is always disabled; otherwise it follows whether the instance is
        // present.
        label->SetEnabled(readOnly ? false : present);
    }
    platform::Control* field = Элемент(id, 0);
    platform::Control* button = Элемент(id, 3);
    switch (kind) {
    case K::Разделитель:
        PlaceSeparator(field, label, y, x, platform::RoundTwips(labelWidth), platform::RoundTwips(fullWidth));
        break;
    case K::Таблица:
        PlaceGrid(field, y, NonNegative(fullWidth), lines, present, false);
        break;
    case K::Комбо:
        if (field) {
            // A combo keeps its own height and takes only the value column's width.
            field->Move(x, y, std::max(0, vw), field->Height());
            field->SetEnabled(readOnly ? false : present);
        }
        break;
    case K::Дата:
        if (field) {
            // A date field is no wider than kDateWidth, even in a wider column.
            field->Move(x, y, std::max(0, std::min(vw, kDateWidth)), std::max(0, lines));
            field->SetEnabled(readOnly ? false : present);
        }
        break;
    case K::ГалочкаДа:
    case K::ГалочкаНет:
        if (field) {
            // Check boxes are moved only, so they keep their size.
            field->Move(x, y);
            field->SetEnabled(readOnly ? false : present);
        }
        break;
    case K::Обзор:
    case K::Шрифт:
    case K::Цвет:
    case K::Исправить:
    case K::Выбор:
        // The field gives up kButtonWidth at the right end of the value column, and the button
        // fills that space.
        if (field) field->Move(x, y, std::max(0, vw - kButtonWidth), std::max(0, lines));
        if (button) button->Move(x + vw - kButtonWidth, y, kButtonWidth, std::max(0, lines));
        if (kind == K::Выбор) {
            // The text is filled by the choice alone; the button that makes the choice stays usable.
            if (field) {
                field->SetLocked(true);
                field->SetEnabled(false);
            }
            if (button) button->SetEnabled(present);
        } else {
            if (field) field->SetEnabled(present);
            if (button) button->SetEnabled(present);
        }
        break;
    case K::Расчет:
    case K::ТекстН:
        break;
    default:
        if (field) {
            field->Move(x, y, std::max(0, vw), std::max(0, lines));
            // A read-only field is locked but keeps its enabled state; any other field is enabled
            // only when the instance is present.
            if (readOnly) {
                field->SetLocked(true);
            } else {
                field->SetEnabled(present);
            }
        }
        break;
    }
    if (!shm[r].isEmpty()) {
        if (platform::Control* hint = Элемент(id, 2)) {
            // The hint sits kHintGap below the control's lines and takes the rest of the row's
            // height.
            hint->Move(x, y + lines + kHintGap, std::max(0, vw), std::max(0, rowHeight - lines - kHintGap));
            hint->SetEnabled(present);
        }
    }
}

} // namespace subdoc
