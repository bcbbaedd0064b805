// Routines on file names, shell folders and the registry that several windows share: the name under
// which a document is shown, the path of a shell folder, the newest numbered copy of a file and the
// number of a copy, a four-byte registry value, the check of a typed file name for characters a file
// name may not hold, the user manual, and the viewer of a text (usually a protocol).
//
// Paths use "/" (the program runs on Linux): the parent folder is the path up to its last "/".
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace startup {

// The name under which a document file is shown. "" for an empty path. When the path's extension is
// not the project code (case aside) "." and the project code are appended to the path in place. The
// result is the base name; with baseNameFlag clear and a shell that hides extensions (HideFileExt 1)
// it is the base name, "." and the project code. Every caller sets the flag.
QString DocumentDisplayName(QString& path, bool baseNameFlag);

// Shell folder numbers that SpecialFolderPath knows.
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005; // the user's documents folder
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_PROFILE = 0x0028;
// The path of a shell folder, without a trailing "/"; "" when the desktop has none.
QString SpecialFolderPath(int folderId);

// Looks in the folder of the path for the file itself and its numbered copies ("Реестр 1 (2).qdx" for
// "Реестр 1.qdx": the base name, blanks or nothing, "(" N ")" and the same extension, case aside).
// Rewrites the path in place to the copy with the largest number, or to the file itself when there is
// none; true when the file or a copy exists. False, with the path unchanged, when the folder cannot
// be read.
bool LatestNumberedCopy(QString& path);

// The name under which a new copy of a file is written so that the earlier ones are kept: the path
// itself while neither it nor a numbered copy of it exists, else the numbered copy after the largest
// one (the base name, " (", N + 1, ")" and the extension), which LatestNumberedCopy then finds; the newest
// copy itself when the largest number leaves no next one.
QString NextNumberedCopy(const QString& path);

// The copy number of a path: the number in brackets at the end of its base name, 0 for none.
int CopyNumber(const QString& path);

// A four-byte value of the registry stand-in; 0 when the key or the value is missing.
std::int32_t RegReadDword(std::uint32_t root, const QString& keyPath, const QString& valueName);

// Checks a typed file or folder path for the characters a file name may not hold: ":", "<", ">", "|",
// "?", "*", "/", "\" and the double quote, and with brackets also "[" and "]". "/" separates folders
// and is allowed anywhere but as the last character (the root "/" alone passes); the double quote is
// allowed anywhere but first or last; ":" and "\" are never allowed. Returns the path without its
// offending characters; `offending` receives the last one found (scanning the list in its order),
// "" when there is none.
QString CheckPathChars(const QString& path, QString& offending, bool brackets);
// The character CheckPathChars refuses in a path (brackets allowed), "" when the path may be used.
QString RefusedPathCharacter(const QString& path);

// The user manual "Руководство пользователя.doc" in the program folder, opened with the program the
// desktop associates with it; a warning names the expected place when it is missing, and a message
// tells how to find it when it cannot be opened.
void OpenUserManual();
QString UserManualPath();

// What ShowTextEditor hands the viewer window.
struct TextEditorRequest {
    QString txt;          // the text
    QString sd;           // the folder
    QString sfl;          // the file name
    bool sLog = false;    // the text is a protocol
    bool sAct = false;    // the action flag
    bool sEncode = false; // the text was UTF-8
    int showMode = 0;     // 0 modeless, 1 modal (returns after the viewer has closed)
};
// The viewer installs the routine that opens a new viewer window for a request; until one is
// installed ShowTextEditor shows nothing.
using TextEditorOpener = std::function<void(const TextEditorRequest&)>;
void SetTextEditorOpener(TextEditorOpener opener);
// True once a routine is installed (the main window's start installs the viewer's).
bool TextEditorOpenerInstalled();

// Shows a text in a new viewer window. The sub-document save shows its protocol this way: the
// protocol's text, the program folder, "Протокол ошибок.txt", protocol set, UTF-8 and action clear,
// modal.
void ShowTextEditor(const QString& text, const QString& folder, const QString& fileName, bool protocol, bool utf8,
                    int showMode, bool action);

} // namespace startup
