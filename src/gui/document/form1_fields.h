// The main window's fields as the document file reads and writes them: the controls of a field row in a
// section instance, found through the element model.
#pragma once

#include "document/document_file.h"

namespace editor {
class Form1;
class OutputReading;
} // namespace editor
namespace platform {
class Control;
}

namespace document {

// The fields as an output reads them: only while an output scope of the window is open.
class Form1Fields : public DocumentFields {
public:
    Form1Fields(editor::Form1& form, const editor::OutputReading&) : form_(form) {}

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

protected:
    explicit Form1Fields(editor::Form1& form) : form_(form) {}

private:
    platform::Control* Field(int instance, int row) const;
    editor::Form1& form_;
};

// The fields as opening a document fills them. The values go in; what the filling needs to know of a field
// it asks through the fields it is handed, and nothing reads the values out of these.
class Form1FieldsToFill final : public Form1Fields {
public:
    explicit Form1FieldsToFill(editor::Form1& form) : Form1Fields(form) {}

private:
    using Form1Fields::Cell;
    using Form1Fields::Check;
    using Form1Fields::Date;
    using Form1Fields::GridRows;
    using Form1Fields::Text;
};

} // namespace document
