// The Qt views of a text box: a line edit for a box of one line, a plain text edit for a box of several. A view
// reaches its box through Control::ViewOwner only: a view given back to the pool serves another box.
#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform {

QLineEdit* MakeLineEditView(QWidget* parent);
QPlainTextEdit* MakeMemoView(QWidget* parent);

} // namespace platform
