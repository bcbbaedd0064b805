// The window caption, the snapshot of the XML-export parameters and the auto-save interval: the small
// rules that keep the main window's caption and the "Настройки" fields of the document in step.
#pragma once

#include <QString>

namespace editor {
struct Definitions;
}

namespace settings {

// The six export parameters, taken from the fields of "Настройки"; false or empty until the first
// refresh, every refresh overwrites all six.
struct XmlExportParameters {
    bool XmlUniqueFileName = false; // "МПГУИД"
    QString XmlFilePrefix;          // "МПXMLПрефикс"
    QString XmlFileDate;            // "МПXMLДата"
    QString XmlRecipientCode;       // "МПXMLПолучатель", as its code in "dRegions"
    QString XmlSenderCode;          // "МПXMLОтправитель"
    bool XmlDateInFileName = false; // "МПXMLДатаУказ"
};

// The one program-wide snapshot.
XmlExportParameters& XmlParameters();

// The short product name: the text after the first ":" of the application title, trimmed ("Зелентарь").
QString ProductName();
// The version as major.minor.revision.
QString VersionText();

// The caption of the main window: the last component of the document name followed by "* - " while
// the document is modified and " - " while it is not (nothing when the name is blank), then the product
// name, a blank and the version.
QString WindowCaptionText(const QString& documentName, bool modified);

// The code of the "dRegions" row that a text names (by its code, text, "code - text" or, without
// regard to case, "text (code)"); the text itself when no row matches. An empty text stays empty.
QString RecipientCode(const editor::Definitions& defs, const QString& text);

// The auto-save interval in minutes from the text of "МПАвтоФайл": its leading number, rounded to a
// whole number (halves to even), at most 60; 0 for an empty text, no number or a negative one.
int MinutesFromText(const QString& text);

} // namespace settings
