#include "editor/form1.h"

namespace editor {

void Form1::СоздатьФайл() {}

} // namespace editor
