// The calculate command of the main editor: by the key of the focused field it finds the KLADR
// classifier, fills the table of files for the ZIP archive, copies the rows of the other document
// table, numbers the sheets of the contents fields, or explains the page counts.
#pragma once

#include <QString>
#include <QStringList>

namespace editor {
class Form1;
}

namespace document {

void Расчет(editor::Form1& form);

// The places where the KLADR classifier is looked for, in order; the first existing file is taken.
QStringList KladrCalculationCandidates();

} // namespace document
