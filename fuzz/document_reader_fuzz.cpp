// Fuzz target: the document file reader, from bytes to the section-instance state and a set of fields.
#include "document/document_file.h"
#include "document/instance_state.h"
#include "editor/definitions.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <map>

namespace {

// Every field reports present; texts and grid row counts are kept in hashes keyed by i * 1000 + r
// (i 3, r 2 gives 3002), other setters accept and drop their values, and other getters return
// defaults.
class Sink : public document::DocumentFields {
public:
    bool HasField(int, int) const override { return true; }
    QString Text(int i, int r) const override { return texts.value(i * 1000 + r); }
    bool SetText(int i, int r, const QString& t) override {
        texts.insert(i * 1000 + r, t);
        return true;
    }
    int Check(int, int) const override { return 0; }
    bool SetCheck(int, int, int) override { return true; }
    QDateTime Date(int, int) const override { return {}; }
    bool SetDate(int, int, const QDateTime&) override { return true; }
    // A grid never set reports 2 rows; every grid reports 8 columns.
    int GridRows(int i, int r) const override { return rows.value(i * 1000 + r, 2); }
    int GridCols(int, int) const override { return 8; }
    bool SetGridRows(int i, int r, int n) override {
        rows.insert(i * 1000 + r, n);
        return true;
    }
    QString Cell(int, int, int, int) const override { return {}; }
    bool SetCell(int, int, int, int, const QString&, int) override { return true; }
    QHash<int, QString> texts;
    QHash<int, int> rows;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Definitions are built once per process, on the first input, and reused by all later inputs.
    static const bool ready = [] {
        editor::BuildDefinitions();
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const editor::Definitions& defs = editor::Defs();
    const document::ParsedDocument doc = document::ParseDocument(bytes, defs);
    // Input the parser marks unreadable ends here, before any state is touched.
    if (!doc.Readable) return 0;
    document::SectionInstanceState state;
    state.Reset(defs);
    // The parser's skip report is copied so ApplySections and ApplyValues add to it, and Message
    // is built from the combined report.
    document::SkipReport skipped = doc.Skipped;
    document::ApplySections(doc, defs, state, skipped);
    Sink sink;
    // Values go into the Sink, and WriteDocument then reads them back from it to write the
    // document again.
    document::ApplyValues(doc, defs, state, sink, skipped);
    document::RasterTable rasters;
    document::ApplyRasters(doc, rasters, "/app", true);
    (void)document::WriteDocument(defs, state, rasters, sink);
    (void)skipped.Message();
    return 0;
}
