/*
 * Form1 caption, XML-parameter and path-setting members that do nothing; СколькоМинут gives 0.
 */
#include "editor/form1.h"

namespace editor {

void Form1::ЗаголовокОкна() {}
void Form1::запомнитьПараметрыXML() {}
void Form1::ApplyOnePathSetting(bool moveName) {
    (void)moveName;
}
int Form1::СколькоМинут() {
    return 0;
}

} // namespace editor
