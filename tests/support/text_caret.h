// The caret and the selection of a text box or a combo's edit box, as the next key acts on them (the control's
// SelStart and SelLength) and as its view holds them (its caret and the other end of its selection), in words a
// failing test shows.
#pragma once

#include "controls/fields/combobox.h"
#include "controls/fields/textbox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace testsupport {

inline QString CaretOf(const platform::Control& control) {
    int start = -1, length = -1, caret = -1, anchor = -1;
    QWidget* view = control.View();
    if (auto* box = dynamic_cast<const platform::TextBox*>(&control)) {
        start = box->SelStart();
        length = box->SelLength();
    } else if (auto* combo = dynamic_cast<const platform::ComboBox*>(&control)) {
        start = combo->SelStart();
        length = combo->SelLength();
        if (auto* comboView = qobject_cast<QComboBox*>(view)) view = comboView->lineEdit();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(view)) {
        caret = edit->cursorPosition();
        anchor = !edit->hasSelectedText()          ? caret
                 : caret == edit->selectionStart() ? edit->selectionEnd()
                                                   : edit->selectionStart();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(view)) {
        caret = memo->textCursor().position();
        anchor = memo->textCursor().anchor();
    }
    return QStringLiteral("at %1, %2 selected; in the view at %3 from %4")
        .arg(start)
        .arg(length)
        .arg(caret)
        .arg(anchor);
}

} // namespace testsupport
