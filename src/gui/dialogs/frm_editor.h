// The viewer frmEditor: shows one text, a protocol or an XML electronic document, in a large editable
// text box. It finds text (Ctrl+F, F3), shows the caret's line, makes the font larger or smaller,
// undoes, marks a changed text with " *" in the caption, and for an XML document checks it (well-formed,
// and valid against the schema of its root element found in the XML folder), signs it and packs it into
// the ZIP archive with the document's attached files. Each use makes a new
// window; the opener sets txt, sd, sfl, sLog, sAct and sEncode and shows it.
//
// The file commands: "New" starts an empty text, "Open" reads a chosen file, "Save" writes the text to
// sd/sfl through a temporary file and a rename, "Сохранить как..." to a chosen file. An XML document is
// written in the encoding its declaration names (UTF-8 or windows-1251; UTF-8 when it names none or there
// is no declaration), and the save is refused with a message when the declaration names an encoding the
// viewer cannot write or the text holds a character that encoding lacks. A plain text keeps the encoding
// it was read in: a save that would write it otherwise (a character Windows-1251 lacks; Windows-1251 bytes
// that would be read back as UTF-8) asks first. A byte-order mark is kept while the file is written in the
// encoding it was read in, and each line keeps its own line break (CR LF, LF or CR). Bytes that are not the
// UTF-8 their mark or declaration names are read in Windows-1251, so that none is lost: a file whose
// declaration names no encoding is written in Windows-1251 again; any other is told on opening, and its save
// asks before it writes the file in another encoding than it was read in.
// A modified text asks before it is closed or replaced.
#pragma once

#include "controls/form.h"
#include "controls/fields/imagelist.h"
#include "controls/bars/statusbar.h"
#include "controls/fields/textbox.h"
#include "controls/bars/toolbar.h"
#include "dialogs/viewer_text.h"

#include <functional>

namespace dialogs {

class frmEditor : public platform::Form {
public:
    frmEditor();
    ~frmEditor() override;

    platform::ImageList ImageList1;
    platform::Toolbar Toolbar1;
    platform::TextBox Text1;
    platform::StatusBar SB1;

    // Public properties, set by the opener before the window loads.
    QString txt;          // the text shown, and the reference of the modified marker
    bool sLog = false;    // a protocol: the XML-only buttons are hidden
    QString sd;           // folder of the shown file
    QString sfl;          // file name of the shown file
    bool sAct = false;    // kept, not read
    QString sOpPath;      // takes sd at load
    bool sEncode = false; // the text came from UTF-8 bytes (and is saved so)

    int StrUtils_GetCountSubStrings(const QString& text, const QString& substring, int start = 1) const;
    // Saves the text into the file; true when it was saved.
    bool СохранитьФайл(const QString& path);
    // Sets the caption to the shown file's path.
    void Заголовок();
    // A new, empty text (asks first when the shown one is modified).
    void Создать();
    // Asks for a file and opens it (asks first when the shown text is modified).
    void Открыть();
    // Reads a file into the viewer; false, with a message and the shown text untouched, when the file
    // cannot be shown (missing, unreadable, too large, binary).
    bool ОткрытьФайл(const QString& path);
    // Shows or hides the XML-only buttons by whether the file is well-formed XML.
    void itsXml(const QString& path);
    // The question to save: returns the message box's answer; `saved` tells whether the text was saved.
    int СохранитьСпросить(bool& saved);
    // Saves under a name the user chooses; true when saved.
    bool СохранитьКак();

    void НайтиТекст(bool ask);
    void ПоказатьСтроку();
    void РазмерШрифта(bool larger);
    void UndoEdit();
    // Checks the shown XML and shows what was found.
    void ПроверитьДокумент();
    // Signs the shown electronic document, or makes its ZIP archive, through the installed command; a
    // modified text is saved first (after the question to save).
    void ПодписатьДокумент();
    void СоздатьZip();
    void Печать();

    // The path of the shown file (sd and sfl joined); "" for a new text.
    QString FilePath() const;
    bool Modified() const { return modified_; }
    QString LastSearch() const { return lastSearch_; }

private:
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int& keyCode, int& shift);
    void Form_QueryUnload(int& cancel);
    void Text1_Change();
    void RunButton(const QString& key);
    void ShowXmlButtons(bool shown);
    // Shows or hides the XML-only buttons by whether the bytes are well-formed XML.
    void ShowXmlKind(const QByteArray& bytes);
    void SetStatus(const QString& text);
    // How the text is written into the file: in the encoding its declaration names, the XML default, or
    // as the file was read.
    SaveEncoding SaveEncodingOf(const QString& text) const;
    void ShowText(const QString& text);
    // True when the shown text may be replaced (not modified, or saved or dropped after asking).
    bool MayReplaceText();

    QString lastSearch_;
    bool modified_ = false;
    QByteArray breaks_; // the line breaks of txt as its file holds them, written back line by line
    bool bom_ = false;  // the file began with a UTF-8 byte-order mark, written back on save
    // The file was read in Windows-1251 because its bytes are not UTF-8 while its declaration names no
    // encoding: written in Windows-1251 again while the declaration names none.
    bool keepAnsi_ = false;
    // The file was read in another encoding than the one its save writes (its mark or declaration names
    // one its bytes are not in): told when it is opened, asked before the save writes it otherwise.
    bool notAsRead_ = false;
    bool loading_ = false;
};

// The routines that sign a shown electronic document and build its ZIP archive (the main window
// installs them); each answers the text of its outcome for the viewer's status bar. Until one is
// installed the viewer's "keySign" or "keyZip" stays hidden.
using ViewerFileCommand = std::function<QString(const QString& xmlPath)>;
void SetViewerZipCommand(ViewerFileCommand command);
const ViewerFileCommand& ViewerZip();
void SetViewerSignCommand(ViewerFileCommand command);
const ViewerFileCommand& ViewerSign();

// The XML folder of the program ("xml" and the project code under the program folder).
QString XmlFolderPath();
// The schema file in the XML folder whose target namespace and global elements take a document
// element; "" when there is none.
QString FindSchemaFor(const QString& folder, const QString& rootName, const QString& rootNamespace);

} // namespace dialogs
