// The built-in table columns of the main editor.
#include "editor/definitions.h"

namespace editor {

QString ColumnDefinitionLiteral() {
    return QString();
}

} // namespace editor
