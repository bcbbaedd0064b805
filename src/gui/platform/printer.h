// Printing of simple documents through Qt Print Support: pages of a title, label-value lines and
// tables, to a printer or a PDF file chosen in the print dialog; and the joining of PDF files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPrintDialog;
class QPrinter;

namespace platform {

// One item of a printed page: a label with its value, or a table (captions and rows of cells).
struct PrintItem {
    QString Label;
    QString Value;
    bool IsTable = false;
    QStringList Captions;
    std::vector<QStringList> Rows;
};
// One printed page (a page break comes before each but the first).
struct PrintPage {
    QString Title;
    std::vector<PrintItem> Items;
};

// Where a print job goes: a PDF file when OutputFile is set, else a printer. Handed to the print
// dialog, a set OutputFile is the file it proposes (and so the folder it starts in).
struct PrintTarget {
    QString OutputFile;
    QString PrinterName;
};
// Asks the user where to print (the print dialog); false when cancelled. Tests install their own.
using PrintTargetChooser = std::function<bool(PrintTarget& target)>;
void SetPrintTargetChooser(PrintTargetChooser chooser);
bool ChoosePrintTarget(PrintTarget& target);
// The print dialog ChoosePrintTarget shows, not yet shown, for a printer; proposing the target's file.
std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, const PrintTarget& proposal);

// Prints the pages; false with a description when the printer or the file cannot be written.
bool PrintPages(const std::vector<PrintPage>& pages, const PrintTarget& target, const QString& documentName,
                QString* error);

// Joins PDF files page by page into a new file (written atomically); false with a description when a
// file cannot be read or the result cannot be written.
bool JoinPdfFiles(const QStringList& files, const QString& output, QString* error);
// The number of pages of a PDF file; -1 when it cannot be read.
int PdfPageCount(const QString& file);

} // namespace platform
