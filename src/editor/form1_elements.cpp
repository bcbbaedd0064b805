/*
 * Looks up an element's control by id and part, and an element's number from its control; here
 * these give null and -1.
 */
#include "editor/form1.h"

namespace editor {

platform::Control* Form1::Элемент(int elementId, int part) {
    (void)elementId;
    (void)part;
    return nullptr;
}

int Form1::ЭлементНомер(const platform::Control* control) const {
    if (!control) return -1;
    return -1;
}

} // namespace editor
