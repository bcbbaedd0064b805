// The second editor's form builder: the controls of every field row of the built section instances,
// the grid columns, the in-cell list editors and the tab strip.
#include "editor/engine/edit_rules.h"
#include "editor/engine/field_set_controls.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "platform/units.h"
#include "subdoc/frm_md_multi.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace subdoc {

namespace {

using K = editor::FieldKind;
// The back colour of a field whose iCcM entry reads 1; every other field keeps the window
// background.
constexpr long kCalculatedBackColor = 0xC0FFFF;

// The leading "0" turns an empty entry into "0" and "1" into "01" before Val reads it; the
// read-only and colour flags below compare the result with 1.
double NumberOf(const QString& value) {
    return platform::Val(QStringLiteral("0") + value);
}

} // namespace

// Makes the controls of one field row in field set a.Set at index a.Index, chosen by the row's
// kind, and adds its caption and hint labels; nothing is made when the set lies outside 1..10 or
// the row is past the field table. Every focusable control takes the next value of tabCounter.
void frmMDMulti::CreateField(int row, int elementId, int& tabCounter) {
    const editor::ElementAddress a = editor::AddressOfElement(elementId);
    if (a.Set < 1 || a.Set > 10 || row >= DefsM.FieldCount()) return;
    const K kind = DefsM.Kind[row];
    const QString& word = sEM[row];
    const bool readOnly = NumberOf(redM[row]) == 1;
    const long backColor = NumberOf(iCcM[row]) == 1 ? kCalculatedBackColor : platform::vbWindowBackground;
    // Moves a control into Frame1 only when it is not there yet; the tab index is taken and then
    // counted on, so the tab order follows the order of creation (a text box before its button).
    auto place = [&](platform::Control& c, bool tabPosition) {
        if (c.Container() != &Frame1) c.SetContainer(&Frame1);
        if (tabPosition) c.SetTabIndex(tabCounter++);
    };
    const bool textKind = kind == K::Текст || kind == K::ТекстДата || kind == K::Пароль || kind == K::Обзор ||
                          kind == K::Шрифт || kind == K::Цвет || kind == K::Исправить || kind == K::Выбор ||
                          kind == K::ТекстН;
    if (textKind) {
        // IsOneLineBox picks the box from Text or from the multi-line TextM, by the kind and the
        // row's line count.
        const bool oneLine = IsOneLineBox(kind, DefsM.Lines[row]);
        if (platform::TextBox* t = editor::engine::MakeElement(oneLine ? Text[a.Set] : TextM[a.Set], a.Index)) {
            place(*t, true);
            t->SetText(QString());
            t->SetBackColor(backColor);
            if (kind == K::Текст || kind == K::ТекстДата) {
                const QString& rule = kolSimvM[row];
                // An empty length rule leaves the largest length; otherwise Val of the rule, e.g.
                // "20" gives 20.
                t->SetMaxLength(rule.isEmpty() ? 32767 : static_cast<int>(platform::Val(rule)));
            } else if (kind == K::Пароль) {
                t->SetPasswordChar(QStringLiteral("*"));
            } else if (kind == K::Исправить || kind == K::ТекстН) {
                // These kinds keep a hidden box; their caption is cleared below, so only the
                // "Заполнить" button shows.
                t->SetVisible(false);
                t->SetMaxLength(32767);
            }
        }
        const bool browse = kind == K::Обзор || kind == K::Шрифт || kind == K::Цвет;
        if (browse || kind == K::Исправить || kind == K::Выбор) {
            if (platform::CommandButton* b = editor::engine::MakeElement(Cmd[a.Set], a.Index)) {
                place(*b, true);
                if (kind == K::Исправить) {
                    b->SetCaption(QStringLiteral("Заполнить"));
                } else if (kind == K::Выбор) {
                    b->SetCaption(QStringLiteral("Выбрать..."));
                } else {
                    // A browse button reads the row's word with "...", e.g. "Шрифт...".
                    b->SetCaption(word + QStringLiteral("..."));
                }
                // The choice stays open over a read-only field: it is the only way to fill it.
                b->SetEnabled(kind == K::Выбор || !readOnly);
            }
        }
    } else if (kind == K::ГалочкаДа || kind == K::ГалочкаНет) {
        if (platform::CheckBox* c = editor::engine::MakeElement(Ch[a.Set], a.Index)) {
            place(*c, true);
            // ГалочкаДа starts ticked and ГалочкаНет unticked.
            c->SetValue(kind == K::ГалочкаДа ? 1 : 0);
            c->SetEnabled(!readOnly);
        }
    } else if (kind == K::Комбо) {
        if (platform::ComboBox* c = editor::engine::MakeElement(Cm[a.Set], a.Index)) {
            place(*c, true);
            const QString& rule = kolSimvM[row];
            // The Tag keeps the length rule as whole-number text, "-1" when there is none.
            c->Tag = rule.isEmpty() ? QStringLiteral("-1") : QString::number(static_cast<qint64>(platform::Val(rule)));
            // What the user puts into the edit field is held to the same length.
            c->SetMaxLength(std::max(0, editor::engine::LengthLimit(rule)));
            c->SetText(QString());
            c->SetBackColor(backColor);
            // The list is filled only when the row names a classifier in idCSM.
            if (!idCSM[row].isEmpty()) ЗаполнитьСправочник(*c, idCSM[row]);
            c->SetEnabled(!readOnly);
        }
    } else if (kind == K::Дата) {
        if (platform::DatePicker* p = editor::engine::MakeElement(DT[a.Set], a.Index)) {
            place(*p, true);
            p->SetFormat(1);
            // ResetDate shows today and drops the field from the dates the user set.
            ResetDate(*p, elementId);
            p->SetEnabled(!readOnly);
        }
    } else if (kind == K::Таблица) {
        if (platform::FlexGrid* g = editor::engine::MakeElement(FG[a.Set], a.Index)) {
            place(*g, true);
            int id = -1;
            // The grid's rows are numbered from -1; columns come later, in BuildControls.
            ПронумероватьСтроки(*g, id);
            g->SetBackColor(backColor);
            g->SetEnabled(!readOnly);
        }
    } else if (kind == K::Разделитель) {
        if (platform::Line* l = editor::engine::MakeElement(Line[a.Set], a.Index)) place(*l, false);
    }

    if (platform::Label* caption = editor::engine::MakeElement(Label[a.Set], a.Index)) {
        place(*caption, false);
        // Надпись rows are centred (alignment 2); the caption of a table is sent behind with
        // ZOrder(1).
        caption->SetCaption(kind == K::Исправить || kind == K::ТекстН ? QString() : sCM[row]);
        caption->SetAlignment(kind == K::Надпись ? 2 : 0);
        if (kind == K::Таблица) caption->ZOrder(1);
    }
    // A hint label is made only for a row with hint text.
    if (!shm[row].isEmpty()) {
        if (platform::Label* hint = editor::engine::MakeElement(LabelH[a.Set], a.Index)) {
            place(*hint, false);
            hint->SetCaption(shm[row]);
            hint->SetEnabled(!readOnly);
        }
    }
}

// Appends one column with its header from sCtM and a width that is a share of baseWidth in
// hundredths: iWtM "25" with baseWidth 9025 gives about 2256 twips. Column 0 is set to a tenth of
// baseWidth on every call, and the fixed text is greyed when the instance is absent.
void frmMDMulti::AddGridColumn(platform::FlexGrid& grid, int columnRow, bool present, double baseWidth) {
    grid.SetCols(grid.Cols() + 1);
    const int col = grid.Cols() - 1;
    grid.SetTextMatrix(0, col, sCtM[columnRow]);
    grid.SetColWidth(col, std::max(0, platform::RoundTwips(platform::Val(iWtM[columnRow]) * baseWidth / 100.0)));
    grid.SetColWidth(0, std::max(0, platform::RoundTwips(baseWidth / 10.0)));
    grid.SetForeColorFixed(present ? platform::vbButtonText : platform::vbButtonShadow);
    grid.SetFixedCols(1);
}

int frmMDMulti::SectionIndexOf(const QString& sectionKey) {
    return НомерРаздела(sectionKey);
}

void frmMDMulti::BuildControls(bool oneSection, int section) {
    // The usable width of a grid: ScaleWidth less 975 twips, e.g. 10000 gives 9025.
    const float baseWidth = static_cast<float>(ScaleWidth()) - 400.0f - 575.0f;
    const QString kMinusOne = QStringLiteral("-1");
    // The one-section build reads FirstFieldRow[section + 1] as the end of the section, so section
    // + 1 must be inside the table.
    const bool oneValid = oneSection && section >= 0 && section + 1 < static_cast<int>(DefsM.FirstFieldRow.size());

    // Field pass.
    CreateFields(DefsM, InstancesM, oneSection, section, oneValid ? std::max(1, InstancesM.Count(section)) : 0);

    // Column pass: a grid that had columns before this call keeps them.
    ColumnsBefore hadColumns;
    // Full build: each column row finds its table's field row r and that row's section s, and goes
    // to the grid of every shown instance; a width of "-1" skips the column and its list editor.
    if (!oneSection) {
        for (int c = 0; c < DefsM.ColumnCount(); ++c) {
            if (iWtM[c] == kMinusOne) continue;
            const int r = НомерЗакладки(sRtM[c]);
            // A table that is not found gives s = -1: no grid gets the column, but its list editor
            // is still made.
            const int s = r < 0 ? -1 : НомерРаздела(sRM[r]);
            if (s >= 0) {
                for (int j : InstancesM.ShownInstances(s)) {
                    auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(editor::ElementIdOf(j, r), 0));
                    if (grid && hadColumns.TakesColumns(grid))
                        AddGridColumn(*grid, c, InstancesM.Present(j, s), baseWidth);
                }
            }
            // A column whose ICmm reads 10 gets a hidden in-cell list from CmT, only for indexes
            // up to 32767.
            if (platform::Val(ICmm[c]) == 10 && c <= 32767) {
                if (platform::ComboBox* list = editor::engine::MakeElement(CmT, c)) {
                    list->SetVisible(false);
                    list->SetText(QString());
                }
            }
        }
    } else if (oneValid) {
        // One section: only its last instance n (at least 1) gets columns.
        const int n = std::max(1, InstancesM.Count(section));
        bool keepWidths = false;
        if (editor::Form1* main = editor::MainForm()) {
            // When the main window's "МПШиринаГраф" box is ticked, from the second instance on
            // each column keeps its width from the earlier instance.
            const int boxRow = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
            const platform::Control* box = boxRow >= 0 ? main->Элемент(boxRow, 0) : nullptr;
            keepWidths = box && box->Value() != 0;
        }
        // Only rows of this section whose word is "Таблица" are grids.
        for (int r = DefsM.FirstFieldRow[section]; r < DefsM.FirstFieldRow[section + 1]; ++r) {
            if (sEM[r] != QStringLiteral("Таблица")) continue;
            auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(editor::ElementIdOf(n, r), 0));
            if (!grid || !hadColumns.TakesColumns(grid)) continue;
            // The column rows of a table lie together from НомерНачальныйТаблицы and end at the
            // first row of another table; a table with no start gives ColumnCount, so no column is
            // added.
            for (int c = НомерНачальныйТаблицы(sIM[r]).value_or(DefsM.ColumnCount());
                 c < DefsM.ColumnCount() && sRtM[c] == sIM[r]; ++c) {
                if (iWtM[c] == kMinusOne) continue;
                if (keepWidths && n >= 2) KeepEarlierColumnWidth(*grid, r, n, section, InstancesM, iWtM[c]);
                AddGridColumn(*grid, c, InstancesM.Present(n, section), baseWidth);
            }
        }
    }

    // The grids that took their columns now are numbered again, so that their sub-document columns get
    // their marking colour.
    for (int k = 1; k <= 10; ++k) {
        for (platform::FlexGrid& grid : FG[k]) {
            // Only the grids that took columns in this call are renumbered.
            if (!hadColumns.TookColumns(&grid)) continue;
            int id = -1;
            ПронумероватьСтроки(grid, id);
        }
    }

    // Tab strip: the tabs that already stand where they belong stay.
    RebuildTabs(document::TabsForState(DefsM, InstancesM));

    // Remembered values, list editors, hints.
    ОткрытьСписки(oneSection, section);
    // The remembered column lists are opened only in a full build.
    if (!oneSection) ОткрытьСпискиТаблиц();
    SetTabToolTips();
}

} // namespace subdoc
