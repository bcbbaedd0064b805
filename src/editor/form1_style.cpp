/*
 * Cell painting and line-number lookup for Form1; painting changes nothing and the lookup gives -1
 * for every name.
 */
#include "editor/form1.h"

namespace editor {

void Form1::ПокраситьЯчейку(platform::Control* grid, int row, int col) {
    (void)grid;
    (void)row;
    (void)col;
}

int Form1::ЛинияЧисло(const QString& name, bool lineType) {
    (void)name;
    (void)lineType;
    return -1;
}

} // namespace editor
