/*
 * Turns pages of titles, label-value lines, headings and tables into one HTML text that
 * QTextDocument prints to a printer or a PDF file. It also lets the user choose the target in
 * QPrintDialog, unless a chooser has been installed, and joins PDF files through the "pdf_join"
 * module. ChoosePrintTarget uses ProposedFolder to make the missing folders of the proposed file
 * for the dialog; when the dialog closes, the empty ones not needed for the PDF are removed. The
 * ones kept go back in PrintTarget::MadeFolders so that RemoveMadeFolders can undo them after a
 * failed PrintPages. The installed chooser and the failure switch for tests are file-level state
 * shared by every call.
 */
#include "platform/printer.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>

#include "pdf_join/pdf_join_module.h"
#include "platform/modules.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

// Function-local static, made on first use and shared by SetPrintTargetChooser and
// ChoosePrintTarget; while it holds no function, the Qt print dialog is used.
PrintTargetChooser& Chooser() {
    static PrintTargetChooser chooser;
    return chooser;
}

// "\r\n" is replaced before "\n" so that a Windows line end gives one break, not two: "a\r\nb"
// becomes "a<br>b".
QString Escaped(const QString& text) {
    QString t = text.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

// Items are checked in order heading, plain line, table, so IsHeading wins over IsTable. Every
// page but the first starts its title with a CSS page break.
QString PageHtml(const PrintPage& page, bool breakBefore) {
    QString html = breakBefore ? QStringLiteral("<h2 style=\"page-break-before: always\">") : QStringLiteral("<h2>");
    html += Escaped(page.Title) + QStringLiteral("</h2>");
    for (const PrintItem& item : page.Items) {
        if (item.IsHeading) {
            html += item.Label.isEmpty() ? QStringLiteral("<hr>")
                                         : QStringLiteral("<h3>") + Escaped(item.Label) + QStringLiteral("</h3>");
            continue;
        }
        if (!item.IsTable) {
            html += QStringLiteral("<p><b>") + Escaped(item.Label) + QStringLiteral(":</b> ") + Escaped(item.Value) +
                    QStringLiteral("</p>");
            continue;
        }
        // The header row is written even when Captions is empty, and each row keeps as many cells
        // as it has, whatever the number of captions.
        if (!item.Label.isEmpty()) html += QStringLiteral("<p><b>") + Escaped(item.Label) + QStringLiteral("</b></p>");
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
        for (const QString& caption : item.Captions)
            html += QStringLiteral("<th>") + Escaped(caption) + QStringLiteral("</th>");
        html += QStringLiteral("</tr>");
        for (const QStringList& row : item.Rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row) html += QStringLiteral("<td>") + Escaped(cell) + QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

} // namespace

// Replaces any earlier chooser; an empty function brings back the print dialog.
void SetPrintTargetChooser(PrintTargetChooser chooser) {
    Chooser() = std::move(chooser);
}

namespace {

// The print dialog takes a file only in a folder that exists: it tries the file before it closes. The levels of the
// proposed file's folder that are missing are made for the dialog, and removed again after it, empty ones only and
// deepest first, unless a PDF is printed into them.
class ProposedFolder {
public:
    // Walks up from the folder to the first level that exists, prepending each missing one so the
    // list runs outermost first; the parent == level test ends the walk at a root that does not
    // exist. Example: for /a/b/c/f.pdf with only /a present, missing is /a/b, /a/b/c. Only levels
    // that are folders after mkpath are recorded, so nothing is removed that was not made here.
    explicit ProposedFolder(const QString& proposedFile) {
        if (proposedFile.isEmpty()) return;
        const QString folder = QFileInfo(proposedFile).absolutePath();
        QStringList missing;
        for (QString level = folder; !QFileInfo::exists(level);) {
            missing.prepend(level);
            const QString parent = QFileInfo(level).path();
            if (parent == level) break;
            level = parent;
        }
        QDir().mkpath(folder);
        for (const QString& level : missing)
            if (QFileInfo(level).isDir()) made_ << level;
    }
    ProposedFolder(const ProposedFolder&) = delete;
    ProposedFolder& operator=(const ProposedFolder&) = delete;
    // Deepest first, so each parent is already empty when its turn comes; rmdir fails on a folder
    // that is not empty, so one the user put a file in stays.
    ~ProposedFolder() {
        for (auto level = made_.crbegin(); level != made_.crend(); ++level)
            if (!Holds(*level)) QDir().rmdir(*level); // only when empty
    }
    // The file a PDF is printed into ("" for a printer): the levels made that hold it stay, and are given back.
    QStringList PrintInto(const QString& file) {
        // Keeps the made levels that are the PDF's folder or above it. Example: with /a/b and
        // /a/b/c made, printing into /a/b/x.pdf keeps /a/b, and the destructor removes /a/b/c if
        // it is empty.
        printedFolder_ = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
        QStringList kept;
        for (const QString& level : made_)
            if (Holds(level)) kept << level;
        return kept;
    }

private:
    // The added '/' stops "/a/bc" from counting as inside "/a/b"; an empty printedFolder_, as
    // after printing to a printer, holds nothing.
    bool Holds(const QString& level) const {
        return !printedFolder_.isEmpty() &&
               (printedFolder_ == level || printedFolder_.startsWith(level + QLatin1Char('/')));
    }
    QStringList made_; // the levels made, outermost first
    QString printedFolder_;
};

} // namespace

// An installed chooser skips both the dialog and the making of folders. ProposedFolder is
// destroyed on each return, after PrintInto on accept, so a cancelled dialog removes every empty
// level it made.
bool ChoosePrintTarget(PrintTarget& target) {
    if (Chooser()) return Chooser()(target);
    QPrinter printer(QPrinter::HighResolution);
    if (!target.OutputFile.isEmpty()) {
        // The proposed file name, with the printer still selected: a ".pdf" name alone would select the file.
        printer.setOutputFileName(target.OutputFile);
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    ProposedFolder folder(target.OutputFile);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    // An empty OutputFile sends PrintPages down its printer branch.
    target.OutputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    target.PrinterName = printer.printerName();
    target.MadeFolders = folder.PrintInto(target.OutputFile);
    return true;
}

// Deepest first for the same reason as in ProposedFolder; clearing makes a second call do nothing.
void RemoveMadeFolders(PrintTarget& target) {
    for (auto level = target.MadeFolders.crbegin(); level != target.MadeFolders.crend(); ++level)
        QDir().rmdir(*level); // only when empty
    target.MadeFolders.clear();
}

namespace {
// Test switch shared by all later prints until reset.
bool printIntoFileFailing = false;
} // namespace

void SimulatePrintIntoFileFailing(bool failing) {
    printIntoFileFailing = failing;
}

// For a file, the folder must exist and an existing file must be writable before printing. For a
// printer, an empty name keeps Qt's default, and an invalid printer fails before any HTML is
// built.
bool PrintPages(const std::vector<PrintPage>& pages, const PrintTarget& target, const QString& documentName,
                QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!target.OutputFile.isEmpty()) {
        const QFileInfo info(target.OutputFile);
        if (printIntoFileFailing || !info.absoluteDir().exists() || (info.exists() && !info.isWritable())) {
            if (error)
                *error = QStringLiteral("Файл \"") + target.OutputFile + QStringLiteral("\" не может быть записан.");
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.OutputFile);
    } else {
        if (!target.PrinterName.isEmpty()) printer.setPrinterName(target.PrinterName);
        if (!printer.isValid()) {
            if (error) *error = QStringLiteral("Принтер недоступен.");
            return false;
        }
    }
    QString html = QStringLiteral("<html><body>");
    // i > 0 puts the page break before every page but the first.
    for (size_t i = 0; i < pages.size(); ++i) html += PageHtml(pages[i], i > 0);
    html += QStringLiteral("</body></html>");
    QTextDocument doc;
    doc.setHtml(html);
    // QTextDocument::print returns nothing, so the file check below is the only sign that the PDF
    // was written.
    doc.print(&printer);
    if (!target.OutputFile.isEmpty() && !QFileInfo(target.OutputFile).isFile()) {
        if (error) *error = QStringLiteral("Файл \"") + target.OutputFile + QStringLiteral("\" не был записан.");
        return false;
    }
    return true;
}

// The join returns a negative value on success, else the index of the input it could not read, or
// a value of at least files.size() when the output failed. Example: with three files, 1 names the
// second file and 3 names the output. The result is written to output + ".part" first, so a failed
// join leaves the old output as it was.
bool JoinPdfFiles(const QStringList& files, const QString& output, QString* error) {
    QString missing;
    auto join = ZELENTAR_MODULE_FUNCTION("pdf_join", ZelentarPdfJoin, &missing);
    if (!join) {
        if (error) *error = QStringLiteral("Соединение файлов PDF недоступно: ") + missing + QLatin1Char('.');
        return false;
    }
    const QString temporary = output + QStringLiteral(".part");
    QString reason;
    const int failed = join(files, temporary, &reason);
    if (failed >= 0) {
        QFile::remove(temporary);
        // What failed, in the program's words; the library's own text follows it in brackets.
        const QString step = failed < files.size()
                                 ? QStringLiteral("Файл \"") + files[failed] +
                                       QStringLiteral("\" не может быть прочитан как документ PDF")
                                 : QStringLiteral("Файл \"") + output + QStringLiteral("\" не может быть записан");
        if (error) *error = step + QStringLiteral(" (") + reason + QStringLiteral(").");
        return false;
    }
    // QFile::rename does not replace an existing file, so the old output is removed first.
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        QFile::remove(temporary);
        if (error) *error = QStringLiteral("Файл \"") + output + QStringLiteral("\" не может быть записан.");
        return false;
    }
    return true;
}

int PdfPageCount(const QString& file) {
    auto count = ZELENTAR_MODULE_FUNCTION("pdf_join", ZelentarPdfPageCount, nullptr);
    // A module that cannot be loaded also gives -1.
    return count ? count(file) : -1;
}

} // namespace platform
