/*
 * ResetForm leaves the form as it is. СохранитьСпросить returns 0, never Cancel, so its callers
 * always go on.
 */
#include "editor/form1.h"

namespace editor {

void Form1::ResetForm() {}

int Form1::СохранитьСпросить() {
    return 0;
}

} // namespace editor
