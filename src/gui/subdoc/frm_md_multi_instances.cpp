// Section instances of the second editor: adding, deleting and emptying an instance, the offer to add
// an instance on its tab, the tabs' hints and undo.
#include "document/section_decisions.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

#include <QDate>
#include <QDateTime>

namespace subdoc {

namespace {

using startup::CaptionNumber;

// The status texts shared by the refusals to add or to delete a section.
const QString kNotAdded = QStringLiteral("Невозможно добавить раздел.");
const QString kNotDeleted = QStringLiteral("Раздел не был удален.");
const QString kMandatory = QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.");

} // namespace

void frmMDMulti::ДобавитьРаздел(QString& key, bool& quiet) {
    // 1.
    if (TS1.Count() >= document::kMaxTabs) {
        // quiet silences only this message; the refusals below always show theirs.
        if (!quiet)
            platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                            "количество разделов: 255."),
                             platform::vbExclamation);
        return;
    }
    // 2., 3. The section of the selected tab.
    const platform::Tab* selected = TS1.SelectedItem();
    const QString tag = selected ? selected->Tag : QString();
    // The caller's empty key is filled with the selected tab's tag, so the caller learns which
    // section was used.
    if (key.isEmpty()) key = tag;
    int s = -1;
    for (int i = 0; i < DefsM.SectionCount(); ++i) {
        if (DefsM.SectionKeys[i] == tag) {
            s = i;
            break;
        }
    }
    // A selected tab whose tag matches no section, or no selected tab at all, adds nothing and
    // shows no message.
    if (s < 0) return;
    const bool multiple = DefsM.SectionMultiple[s];
    // 4. to 8.
    const document::AddDecision d = document::DecideAdd(InstancesM, 0, s, multiple, CaptionNumber(selected));
    if (d.refusal == document::AddRefusal::SingleInstance) {
        Status(kNotAdded);
        platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в "
                                        "одном экземпляре."),
                         platform::vbExclamation);
        return;
    }
    if (d.refusal == document::AddRefusal::TooManyInstances) {
        Status(kNotAdded);
        platform::MsgBox(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                        "количество экземпляров раздела: ") +
                             QString::number(document::kMaxInstances) + QLatin1Char('.'),
                         platform::vbExclamation);
        return;
    }
    // Refusals other than the two above return without any message.
    if (d.refusal != document::AddRefusal::None) return;
    InstancesM.SetCount(s, d.count);
    InstancesM.SetPresent(d.instance, s, true);
    // 9.
    if (d.count > 1 && d.besidePresent) {
        nadomneM = true;
        LayoutTab(CurrentTabKey, CurrentTabInstance);
        nadomneM = false;
        BuildControls(true, s);
    } else {
        ОткрытьСписки(true, s);
    }
    // 10. The instance added is the one shown and filled, also when it takes the number of an instance
    // deleted before.
    CurrentTabInstance = d.instance;
    LayoutTab(CurrentTabKey, CurrentTabInstance);
    // 11.
    NoSaveM = true;
    ЗаголовокОкна();
    Status(QStringLiteral("Раздел был добавлен."));
    // 12. The tab of the instance added.
    platform::Tab* target = nullptr;
    // The tabs are searched from the last to the first; a tab with no caption number counts as
    // instance 1 through std::max.
    for (int t = TS1.Count(); t >= 1 && !target; --t) {
        platform::Tab* tab = TS1.Item(t);
        if (tab && tab->Tag == tag && std::max(1, CaptionNumber(tab)) == d.instance) target = tab;
    }
    if (target) {
        // bezvoprM is held true only around the selection and is then restored, so an outer
        // setting survives.
        const bool before = bezvoprM;
        bezvoprM = true;
        TS1.SetSelectedItem(target);
        bezvoprM = before;
    }
}

void frmMDMulti::УдалитьРаздел() {
    // 1.
    const platform::Tab* selected = TS1.SelectedItem();
    // With no tab selected s is -1; a tab with no caption number, or one of 0, counts as instance
    // 1.
    const int s = selected ? НомерРаздела(selected->Tag) : -1;
    int n = CaptionNumber(selected);
    if (n <= 0) n = 1;
    // 2.
    if (!InstancesM.Present(n, s)) {
        platform::MsgBox(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."),
                         platform::vbExclamation);
        Status(kNotDeleted);
        return;
    }
    // 3.
    const bool another = InstancesM.AnotherPresent(s, n);
    const bool multiple = DefsM.SectionMultiple[s];
    const bool mandatory = DefsM.SectionMandatory[s];
    // The user is asked before the mandatory check, so a mandatory section is refused only after a
    // "Yes".
    if (platform::MsgBox(QStringLiteral("Удалить текущий раздел?"), platform::vbYesNo | platform::vbExclamation) !=
        platform::vbYes)
        return;
    if (mandatory && !another) {
        platform::MsgBox(kMandatory, platform::vbExclamation);
        Status(kNotDeleted);
        return;
    }
    // The last present instance of a multiple section is not removed: it is emptied, unmarked and
    // laid out with ybratM set, which makes LayoutTab go through the rows of an instance that is
    // not present.
    if (multiple && InstancesM.Count(s) >= 1 && !another) {
        // 4. The last present instance: emptied and unmarked; its tab stays.
        InstancesM.SetPresent(n, s, false);
        очиститьВкладку(CurrentTabKey, CurrentTabInstance);
        ybratM = true;
        LayoutTab(CurrentTabKey, CurrentTabInstance);
        ybratM = false;
        NoSaveM = true;
        ЗаголовокОкна();
        Status(QStringLiteral("Раздел удален."));
        return;
    }
    // 5. The instance and its tab go.
    nadomneM = true;
    очиститьВкладку(CurrentTabKey, CurrentTabInstance);
    LayoutTab(CurrentTabKey, CurrentTabInstance);
    nadomneM = false;
    InstancesM.SetPresent(n, s, false);
    BuildControls(true, -1);
    // The current instance moves back by one, for example from 3 to 2; from 1 it becomes 0, which
    // LayoutTab turns back into 1 through its reference parameter.
    CurrentTabInstance -= 1;
    LayoutTab(CurrentTabKey, CurrentTabInstance);
    NoSaveM = true;
    ЗаголовокОкна();
    Status(QStringLiteral("Раздел удален."));
    // The last tab of the current section is selected, searching from the end of the strip.
    for (int t = TS1.Count(); t >= 1; --t) {
        platform::Tab* tab = TS1.Item(t);
        if (tab && tab->Tag == CurrentTabKey) {
            TS1.SetSelectedItem(tab);
            break;
        }
    }
}

// Empties every field of the section key in the given instance; the element id is (instance - 1) *
// 1000 + row, for example 1007 for row 7 of instance 2.
void frmMDMulti::очиститьВкладку(const QString& key, int instance) {
    for (int i = 0; i < DefsM.FieldCount(); ++i) {
        if (sRM[i] != key) continue;
        int row = НомерЗакладки(sIM[i]);
        // A field with no tab row of its own falls back to its definition index.
        if (row < 0) row = i;
        const int id = (instance - 1) * 1000 + row;
        const QString& kind = sEM[i];
        // Captions, separators and check boxes have no content to clear and are skipped.
        if (kind == QStringLiteral("Надпись") || kind == QStringLiteral("Разделитель") ||
            kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет"))
            continue;
        platform::Control* c = Элемент(id, 0);
        if (!c) continue;
        if (kind == QStringLiteral("Таблица")) {
            // Only a grid that still holds data is cleared.
            if (!startup::GridIsEmpty(c)) ОчиститьТаблицу(c);
        } else if (kind == QStringLiteral("Дата")) {
            if (auto* picker = dynamic_cast<platform::DatePicker*>(c)) ResetDate(*picker, id);
        } else {
            c->SetText(QString());
        }
    }
}

// Sets the date to today at midnight and drops the id from userDatesM_, so the date no longer
// counts as one the user entered.
void frmMDMulti::ResetDate(platform::DatePicker& picker, int id) {
    picker.SetDateValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    userDatesM_.erase(id);
}

void frmMDMulti::UndoEdit() {
    startup::UndoActiveControl(ActiveControl());
}

// Only an instance of a section the window has is offered.
void frmMDMulti::OfferOptionalSection(int section, int instance) {
    if (section < 0 || section >= DefsM.SectionCount()) return;
    if (instance <= 0) instance = 1;
    // An instance that is already present needs no offer.
    if (InstancesM.Present(instance, section)) return;
    // The offer is made only while the setting reads "1"; Cancel below writes "0" and so ends all
    // later offers, while "No" changes nothing.
    if (settings::keys::QNewPart().Read() != QStringLiteral("1")) return;
    const int answer = platform::MsgBox(
        QStringLiteral("Этот раздел не является обязательным в документе и заполняется по мере необходимости. Раздел "
                       "необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем вводить его "
                       "содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это сообщение."),
        platform::vbYesNoCancel | platform::vbInformation);
    if (answer == platform::vbYes) {
        QString key;
        bool quiet = false;
        // ДобавитьРаздел works on the selected tab's section; the arguments of this method only
        // decide whether to ask.
        ДобавитьРаздел(key, quiet);
    } else if (answer == platform::vbCancel) {
        settings::keys::QNewPart().Write(QStringLiteral("0"));
    }
}

// Each tab, counted from 1, gets the title of the section whose key equals its tag as its tooltip;
// a tab with no matching section keeps its old tooltip.
void frmMDMulti::SetTabToolTips() {
    for (int t = 1; t <= TS1.Count(); ++t) {
        platform::Tab* tab = TS1.Item(t);
        for (int s = 0; s < DefsM.SectionCount(); ++s) {
            if (DefsM.SectionKeys[s] == tab->Tag) {
                tab->SetToolTipText(DefsM.SectionTitles[s]);
                break;
            }
        }
    }
}

void frmMDMulti::Ch_GotFocus(int) {}

} // namespace subdoc
