// The main window's fields as the document file reads and writes them: the controls of a field row in a
// section instance, found through the element model.
#pragma once

#include "document/document_file.h"

namespace editor {
class Form1;
}
namespace platform {
class Control;
}

namespace document {

class Form1Fields : public DocumentFields {
public:
    explicit Form1Fields(editor::Form1& form) : form_(form) {}

    bool HasField(int instance, int row) const override;
    QString Text(int instance, int row) const override;
    bool SetText(int instance, int row, const QString& text) override;
    int Check(int instance, int row) const override;
    bool SetCheck(int instance, int row, int value) override;
    QDateTime Date(int instance, int row) const override;
    bool SetDate(int instance, int row, const QDateTime& value) override;
    int GridRows(int instance, int row) const override;
    int GridCols(int instance, int row) const override;
    bool SetGridRows(int instance, int row, int rows) override;
    QString Cell(int instance, int row, int gridRow, int gridCol) const override;
    bool SetCell(int instance, int row, int gridRow, int gridCol, const QString& text, int editorKind) override;

private:
    platform::Control* Field(int instance, int row) const;
    editor::Form1& form_;
};

} // namespace document
