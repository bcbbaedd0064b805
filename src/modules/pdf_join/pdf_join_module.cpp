/*
 * Joins PDF files page by page into a new file and counts a file's pages with qpdf, turning the
 * library's exceptions into return codes.
 */
#include "pdf_join/pdf_join_module.h"

#include <QFile>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

extern "C" {

int ZelentarPdfJoin(const QStringList& files, const QString& target, QString* reason) {
    // step counts the files already read. An exception while reading file i returns i, and one
    // while writing returns files.size().
    int step = 0;
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper into(joined);
        // The library keeps the file names it is given: they live until the joined file is written.
        std::vector<QByteArray> names;
        names.reserve(static_cast<size_t>(files.size()));
        // The source documents stay alive until the write, because the pages added from them are
        // copied from their objects only when the joined file is written.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const QString& file : files) {
            auto source = std::make_unique<QPDF>();
            names.push_back(QFile::encodeName(file));
            source->processFile(names.back().constData());
            // With false, each page is appended after those already added.
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) into.addPage(page, false);
            sources.push_back(std::move(source));
            ++step;
        }
        const QByteArray targetName = QFile::encodeName(target);
        QPDFWriter writer(joined, targetName.constData());
        writer.write();
    } catch (const std::exception& e) {
        if (reason) *reason = QString::fromLocal8Bit(e.what());
        return step;
    }
    return -1;
}

// Any exception while reading gives -1.
int ZelentarPdfPageCount(const QString& file) {
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(file).constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}
}
