// Printing of simple documents through Qt Print Support: pages of a title, label-value lines, headings
// and tables, to a printer or a PDF file chosen in the print dialog; and the joining of PDF files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

// One item of a printed page: a label with its value, a table (captions and rows of cells, under its label when
// it has one), or a heading (its label; a line across the page when the label is empty).
struct PrintItem {
    QString Label;
    QString Value;
    bool IsTable = false;
    bool IsHeading = false;
    QStringList Captions;
    std::vector<QStringList> Rows;
};
// One printed page (a page break comes before each but the first).
struct PrintPage {
    QString Title;
    std::vector<PrintItem> Items;
};

// Where a print job goes: a PDF file when OutputFile is set, else a printer. ChoosePrintTarget takes OutputFile
// as the file it proposes for a PDF (the printer stays selected) and gives back the file chosen, or "" for a printer.
struct PrintTarget {
    QString OutputFile;
    QString PrinterName;
    // The levels of OutputFile's folder that the print dialog made and that stay for the print, outermost first.
    QStringList MadeFolders = {};
};
// Asks the user where to print (the print dialog); false when cancelled. The missing folders of the proposed file
// are made for the dialog and removed again after it (empty ones only) unless the user prints into a file in them;
// those stay in MadeFolders, for RemoveMadeFolders after a print that fails. Tests install their own.
using PrintTargetChooser = std::function<bool(PrintTarget& target)>;
void SetPrintTargetChooser(PrintTargetChooser chooser);
bool ChoosePrintTarget(PrintTarget& target);
// After a print that failed: the folders the print dialog made for it are removed again, the empty ones only,
// deepest first, as after a dialog closed without a print.
void RemoveMadeFolders(PrintTarget& target);

// Prints the pages; false with a description when the printer or the file cannot be written.
bool PrintPages(const std::vector<PrintPage>& pages, const PrintTarget& target, const QString& documentName,
                QString* error);
// For tests: every print into a file fails as a file that cannot be written does.
void SimulatePrintIntoFileFailing(bool failing);

// Joins PDF files page by page into a new file (written atomically); false with a description when a
// file cannot be read or the result cannot be written.
bool JoinPdfFiles(const QStringList& files, const QString& output, QString* error);
// The number of pages of a PDF file; -1 when it cannot be read.
int PdfPageCount(const QString& file);

} // namespace platform
