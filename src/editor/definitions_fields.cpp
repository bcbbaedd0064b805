// The built-in field rows of the main editor.
#include "editor/definitions.h"

namespace editor {

QString FieldDefinitionLiteral() {
    return QString();
}

} // namespace editor
