// The caption of the second editor with its unsaved mark, and the question to save before it closes.
#include "platform/prompter.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

void frmMDMulti::ЗаголовокОкна() {
    SetCaption(NoSaveM ? formname + QStringLiteral(" *") : formname);
}

// DialogResult becomes true only through a save into the opener: an answer No drops the changes and
// tells the opener that nothing was saved.
QVariant frmMDMulti::СохранитьСпросить() {
    if (!NoSaveM) return {};
    Status(QStringLiteral("Сведения не сохранены!"));
    int answer = platform::MsgBox(QStringLiteral("Сведения не были сохранены. Сохранить?"),
                                  platform::vbYesNoCancel | platform::vbExclamation);
    if (answer == platform::vbYes) {
        bool saved = false;
        SaveToOwner(false, saved);
        if (!saved) answer = platform::vbCancel;
    }
    if (answer == platform::vbYes) editor::Dialogs().DialogResult = true;
    Status(QStringLiteral("Готово."));
    return answer;
}

} // namespace subdoc
