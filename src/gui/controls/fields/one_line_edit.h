// A one-line edit box that is no text box's or combo's of the program (the input box of the input dialogs, the edit
// box of a picture combo) takes a text as theirs do. A text put in at once (by the paste keys, the edit menu, the
// middle button's paste of the selection, a drop) is joined into one line as a whole before it goes in (OneLine), and
// so is the text of an input method; a text of nothing but line breaks changes nothing, and a drop of it is refused,
// so that the source of a move keeps it. A drag or a drop from another program is only ever answered as a copy
// (AnswerOtherProgram). A drag's visit that puts nothing in leaves the caret and the selection as it found them.
#pragma once

class QLineEdit;
class QWidget;

namespace platform {

// Makes the edit box take a text as above, from now on. `view`: the view of the control the box belongs to (a
// combo's, whose keys and menu it takes for the box), whose window is told what became of a text put in at once
// (TextPasted, NothingPasted) as a text box's is; null: the box is no control's, and nothing is told.
void TakeTextsAsOneLine(QLineEdit& edit, QWidget* view = nullptr);

} // namespace platform
