// The schema browser FrmSH: shows the XSD schema of the electronic document as a tree (schema_tree.h)
// read from the main schema file "STD_NaturalObjects.xsd" in the XML folder and the other XSD files
// beside it (schema_files.h), with a hint frame that explains the marks. The user searches the tree
// (Ctrl+F, F3), copies a node's path (F2), name (F4) or text (Ctrl+Insert), and jumps from a node to the
// main editor's field or table column whose XML path is the node's path (F12). The window reads the
// main editor and moves its view (tab, scroll position, focus, grid selection); it never writes a value.
//
// Loading: a missing main file gives "Файл XSD-схемы не найден: " followed by the path looked for, and the window
// unloads itself; so does a schema without the root element, after "Не найден корневой элемент схемы:
// STD_NaturalObjects", and a schema refused for its size, after the message naming its file: no empty window is
// left. Files of the folder that cannot be read, and locations outside the folder that the schema names (nothing is
// fetched from the network), are named in one message.
#pragma once

#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/textbox.h"
#include "controls/bars/toolbar.h"
#include "controls/fields/treeview.h"
#include "schema/schema_files.h"
#include "schema/schema_tree.h"

namespace editor {
class Form1;
}

namespace schema {

class FrmSH : public platform::Form {
public:
    // The main editor whose status bar, tabs and fields the window reads (may be null in tests of the
    // tree alone).
    explicit FrmSH(editor::Form1* mainWindow);
    ~FrmSH() override;

    platform::ImageList imlToolbarIcons;
    platform::Toolbar Toolbar1;
    platform::TreeView TreeView1;
    platform::Frame Frm22;
    platform::TextBox Text1;

    int verPKP = 0;
    QString SchemaPath;
    QString SchemaName;
    QString RootElementName;
    bool SchemaMissing = false;
    // The schema files, each parsed once for the index and the tree; let go once the tree stands.
    SchemaDocuments Documents;
    SchemaIndex Index;
    TreeCounters Counters;
    QString SchemaNamespace;

    // The legend of the marks.
    static QString LegendText();

    void Toolbar1_ButtonClick(const QString& key);
    void TreeView1_KeyDown(int index, int& keyCode, int& shift);
    // The jump to the main editor's field or column of the selected node's path.
    void GoToEditorField();

    // Reads the enumeration comments and namespace prefixes; sets SchemaMissing when the main file is
    // missing.
    void ЗагрузитьСправочники();
    // Builds the tree from the main schema file; false (the reason said) when there is none to show.
    bool ЗагрузитьСхемуВСЮ();

    // The search (Ctrl+F asks for a text, F3 goes on).
    void FindNode(platform::TreeView& tree);
    void FindNextNode();
    QString SearchText;
    int SearchIndex = 0;
    platform::TreeView* SearchTree = nullptr;

private:
    void Form_Load();
    void Form_Resize();
    // The text to the clipboard, shown in an input box to read and copy, and to the clipboard again.
    void CopyText(const QString& text, const QString& prompt);
    void SetMainStatus(const QString& text);
    void SelectFound(platform::Node* node);

    editor::Form1* main_ = nullptr;
    QStringList skipped_;
};

// The "Открыть XSD-схему" command of the main window: one modeless schema browser; opening it again
// brings the open one to the front. The window that unloads itself is let go.
void ShowSchemaBrowser(editor::Form1& mainWindow);
// The open schema browser, or null.
FrmSH* OpenSchemaBrowser();
// Unloads and deletes the browser (at the end of the program, and in tests).
void CloseSchemaBrowser();

} // namespace schema
