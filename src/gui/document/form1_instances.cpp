// Section instances and the tab strip of the main window: the tab change, the field area's scroll bar,
// adding, deleting and clearing an instance, and the offer to add an optional one.
#include "editor/form1.h"

#include "document/instance_state.h"
#include "document/section_decisions.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"

#include <QDate>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace editor {

namespace {

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

using startup::CaptionNumber;

// Every data cell of the grid is empty.
bool GridDataEmpty(const platform::FlexGrid& grid) {
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c)
            if (!grid.TextMatrix(r, c).isEmpty()) return false;
    return true;
}

const QString kNotAdded = QStringLiteral("Невозможно добавить раздел.");
const QString kNotDeleted = QStringLiteral("Раздел не был удален.");

} // namespace

// The tab strip is about to change its tab: remember where the tab being left was scrolled to.
void Form1::TS1_BeforeClick() {
    const platform::Tab* tab = TS1.SelectedItem();
    if (!tab) return;
    int n = CaptionNumber(tab);
    if (n <= 0) n = 1;
    document::Instances().SetScroll(n, НомерРаздела(tab->Tag), VS1.Value());
}

void Form1::TS1_Click() {
    auto& layout = Layout();
    auto& state = document::Instances();
    const auto& d = Defs();

    УбратьКомбо();
    HideBrowseButtons();
    layout.nadomne = 0;
    layout.ybrat = -1;

    const platform::Tab* tab = TS1.SelectedItem();
    const QString tag = tab ? tab->Tag : QString();
    int n = CaptionNumber(tab);

    // Hide the instance shown so far.
    if (VS1.Value() != 0) {
        {
            const ScopedFlag hidden(layout.nadomne, -1, 0);
            LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
            VS1.SetValue(0);
        }
    }
    if (!layout.CurrentTabKey.isEmpty() && layout.CurrentTabKey != tag) {
        LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
    } else if (tag == layout.CurrentTabKey && (n == 0 ? 1 : n) != layout.CurrentTabInstance) {
        {
            const ScopedFlag hidden(layout.nadomne, -1, 0);
            LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
        }
    }

    // Show the selected instance, at its remembered scroll position.
    tab = TS1.SelectedItem();
    const QString key = tab ? tab->Tag : QString();
    const int s = НомерРаздела(key);
    n = CaptionNumber(tab);
    VS1.SetMin(0);
    VS1.SetMax(d.FieldCount());
    if (key != layout.CurrentTabKey || state.Scroll(n, s) == 0) {
        if (n == 0) n = 1;
        // The scroll bar's change lays out the instance shown so far: hidden, as another instance of the
        // same section must not stay on the screen under the new one.
        const int remembered = state.Scroll(n, s);
        if (remembered <= VS1.Max()) {
            {
                const ScopedFlag hidden(layout.nadomne, -1, 0);
                VS1.SetValue(remembered);
            }
        }
        if (s >= 0 && s < static_cast<int>(d.SectionTitles.size())) Frame1.SetCaption(d.SectionTitles[s]);
        QString shownKey = key;
        int shown = n;
        LayoutTab(shownKey, shown);
        layout.CurrentTabKey = key;
        layout.CurrentTabInstance = n;
    } else {
        const int remembered = state.Scroll(n, s);
        if (remembered <= VS1.Max()) {
            layout.CurrentTabKey = key;
            layout.CurrentTabInstance = n;
            VS1.SetValue(remembered);
        }
    }

    layout.ybrat = -1;
    if (s >= 0 && !state.Present(n == 0 ? 1 : n, s) && bezvopr == 0) OfferOptionalSection(s, n);
    // A tab the user chose on the strip leaves the focus there, as a desktop tab control does: the arrow
    // keys go on choosing tabs and Tab goes into the fields. A tab chosen by a command gives it to its first
    // field; keys typed next never go into a field of another tab or the document's name, so a tab whose
    // fields take no input (a section not added) leaves it on the strip.
    if (TS1.ChosenByUser() || !FocusFirstField()) {
        if (TS1.Visible()) TS1.SetFocus();
    }
}

void Form1::VS1_Change() {
    auto& layout = Layout();
    LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
}

void Form1::ДобавитьРаздел(const QString& sectionKey, bool quiet) {
    auto& layout = Layout();
    auto& state = document::Instances();
    const auto& d = Defs();

    QString key = sectionKey;
    if (key.isEmpty() && TS1.SelectedItem()) key = TS1.SelectedItem()->Tag;

    // The section's last tab: it becomes the selected one, without the offer to add.
    platform::Tab* lastTab = nullptr;
    for (int i = TS1.Count(); i >= 1 && !lastTab; --i) {
        platform::Tab* tab = TS1.Item(i);
        if (tab && tab->Tag == key) lastTab = tab;
    }
    auto selectLastTab = [&] {
        if (!lastTab) return;
        const QScopedValueRollback noOffer(bezvopr, -1);
        TS1.SetSelectedItem(lastTab);
    };

    int s = -1;
    for (int i = 0; i < d.SectionCount(); ++i) {
        if (d.SectionKeys[i] == key) {
            s = i;
            break;
        }
    }
    const bool multiple = s >= 0 && s < static_cast<int>(d.SectionMultiple.size()) && d.SectionMultiple[s];
    const platform::Tab* shownTab = lastTab ? lastTab : TS1.SelectedItem();
    const document::AddDecision decision =
        document::DecideAdd(state, TS1.Count(), s, multiple, CaptionNumber(shownTab));

    if (decision.refusal == document::AddRefusal::TooManyTabs) {
        if (!quiet)
            platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                            "количество разделов: 255."),
                             platform::vbExclamation);
        return;
    }
    // Already selected, the tab is already laid out: selecting it again would lay it out twice.
    if (lastTab != TS1.SelectedItem()) selectLastTab();
    switch (decision.refusal) {
    case document::AddRefusal::NoSuchSection:
        return;
    case document::AddRefusal::SingleInstance:
        ShowStatus(*this, kNotAdded);
        platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только "
                                        "в одном экземпляре."),
                         platform::vbExclamation);
        return;
    case document::AddRefusal::TooManyInstances:
        ShowStatus(*this, kNotAdded);
        platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                        "количество экземпляров раздела: ") +
                             QString::number(document::kMaxInstances) + QLatin1Char('.'),
                         platform::vbExclamation);
        return;
    default:
        break;
    }

    state.SetCount(s, decision.count);
    state.SetPresent(decision.instance, s, true);

    if (decision.count > 1 && decision.besidePresent) {
        {
            const ScopedFlag hidden(layout.nadomne, -1, 0);
            LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
        }
        BuildControls(true, s);
    } else if (Routines.ОткрытьСписки) {
        Routines.ОткрытьСписки(true, s);
    }

    // The new instance's tab, made by the building above, is the section's last. Selecting it lays
    // the new instance out, so it is laid out here only when there is no such tab.
    lastTab = nullptr;
    for (int i = TS1.Count(); i >= 1 && !lastTab; --i) {
        platform::Tab* tab = TS1.Item(i);
        if (tab && tab->Tag == key) lastTab = tab;
    }
    layout.CurrentTabInstance = decision.instance;
    if (!lastTab) LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
    Flags().NoSave = true;
    ЗаголовокОкна();
    ShowStatus(*this, QStringLiteral("Раздел был добавлен."));
    selectLastTab();
}

void Form1::УдалитьРаздел(const QString& sectionKey) {
    auto& layout = Layout();
    auto& state = document::Instances();
    const auto& d = Defs();
    const bool silent = !sectionKey.isEmpty();

    if (silent) {
        for (int i = TS1.Count(); i >= 1; --i) {
            platform::Tab* tab = TS1.Item(i);
            if (tab && tab->Tag == sectionKey) {
                const QScopedValueRollback noOffer(bezvopr, -1);
                TS1.SetSelectedItem(tab);
                break;
            }
        }
    }

    const platform::Tab* tab = TS1.SelectedItem();
    if (!tab) return;
    const int s = НомерРаздела(tab->Tag);
    if (s < 0 || s >= d.SectionCount()) return;
    int n = CaptionNumber(tab);
    if (n == 0) n = 1;

    auto refuse = [&](const QString& message) {
        if (!silent) platform::MsgBox(message, platform::vbExclamation);
        ShowStatus(*this, kNotDeleted);
    };
    auto confirmed = [&] {
        return silent || platform::MsgBox(QStringLiteral("Удалить текущий раздел?"),
                                          platform::vbYesNo + platform::vbExclamation) == platform::vbYes;
    };
    const QString mandatoryRefusal = QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.");

    const document::DeleteDecision decision =
        document::DecideDelete(state, s, n, d.SectionMultiple[s], d.SectionMandatory[s]);
    if (decision.action == document::DeleteAction::OnlyAdd) {
        refuse(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."));
        return;
    }

    layout.ybrat = 0;
    if (!confirmed()) return;
    if (decision.mandatoryRefusal) {
        refuse(mandatoryRefusal);
        return;
    }
    if (decision.action == document::DeleteAction::EmptyLast) {
        // The last present instance: its fields are emptied and its tab stays.
        state.SetPresent(n, s, false);
        очиститьВкладку(layout.CurrentTabKey, layout.CurrentTabInstance);
        {
            const ScopedFlag absentToo(layout.ybrat, -1, 0);
            LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
        }
        Flags().NoSave = true;
        ЗаголовокОкна();
        ShowStatus(*this, QStringLiteral("Раздел удален."));
        return;
    }
    {
        const ScopedFlag hidden(layout.nadomne, -1, 0);
        очиститьВкладку(layout.CurrentTabKey, layout.CurrentTabInstance);
        LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
    }
    state.SetPresent(n, s, false);
    // An instance without a tab gives its controls back.
    const std::vector<int> shown = state.ShownInstances(s);
    if (std::find(shown.begin(), shown.end(), n) == shown.end()) UnloadInstance(s, n);
    BuildControls(true, -1);

    layout.CurrentTabInstance -= 1;
    LayoutTab(layout.CurrentTabKey, layout.CurrentTabInstance);
    Flags().NoSave = true;
    ЗаголовокОкна();
    ShowStatus(*this, QStringLiteral("Раздел удален."));

    for (int i = TS1.Count(); i >= 1; --i) {
        platform::Tab* last = TS1.Item(i);
        if (last && last->Tag == layout.CurrentTabKey) {
            TS1.SetSelectedItem(last);
            break;
        }
    }
}

void Form1::очиститьВкладку(const QString& sectionKey, int instance) {
    const auto& d = Defs();
    if (instance <= 0) instance = 1;
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.sR[row] != sectionKey) continue;
        const int id = ElementIdOf(instance, row);
        const FieldKind kind = d.Kind[row];
        if (IsCheckKind(kind) || kind == FieldKind::Разделитель || kind == FieldKind::Надпись ||
            kind == FieldKind::Расчет)
            continue;
        platform::Control* control = Элемент(id, 0);
        if (!control) continue;
        if (kind == FieldKind::Дата) {
            if (auto* picker = dynamic_cast<platform::DatePicker*>(control)) picker->SetDate(QDate::currentDate());
        } else if (kind == FieldKind::Таблица) {
            auto* grid = dynamic_cast<platform::FlexGrid*>(control);
            if (grid && !GridDataEmpty(*grid)) ОчиститьТаблицу(grid);
        } else {
            control->SetText(QString());
        }
    }
}

void Form1::OfferOptionalSection(int section, int& instance) {
    if (instance <= 0) instance = 1;
    if (document::Instances().Present(instance, section)) return;
    if (settings::keys::QNewPart().Read() != QLatin1String("1")) return;
    const int answer = platform::MsgBox(
        QStringLiteral("Этот раздел не является обязательным в документе и заполняется по мере необходимости. "
                       "Раздел необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем "
                       "вводить его содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это "
                       "сообщение."),
        platform::vbYesNoCancel + platform::vbInformation + platform::vbDefaultButton1);
    if (answer == platform::vbYes) {
        ДобавитьРаздел(QString(), false);
    } else if (answer == platform::vbCancel) {
        settings::keys::QNewPart().Write(QStringLiteral("0"));
    }
}

} // namespace editor
