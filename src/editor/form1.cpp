#include "editor/form1.h"

namespace editor {

Form1::Form1() : platform::Form(QStringLiteral("Form1")) {}

Form1::~Form1() = default;

} // namespace editor
