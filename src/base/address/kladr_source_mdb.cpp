// The Access file of the classifier, read through mdbtools.
#include "address/kladr_sources.h"

#include <QFile>
#include <mdbtools.h>

namespace address {

namespace {

const char* const kTables[3] = {"KLADR", "STREET", "DOMA"};
const char* const kColumns[5] = {"CODE", "NAME", "SOCR", "INDEX", "OCATD"};
// The size in bytes of each buffer in values_, also set as the bind size of the handle.
constexpr int kBind = 4096;

class MdbSource : public KladrSource {
public:
    explicit MdbSource(QString path) : path_(std::move(path)) {}
    ~MdbSource() override {
        CloseTable();
        if (mdb_) mdb_close(mdb_);
    }

    // Opens the file and checks that all three tables exist, adding their row counts to total_. On
    // failure, error names the file, and any handle opened stays in mdb_ for the destructor to
    // close.
    bool Prepare(QString& error) {
        const QString damaged =
            QStringLiteral("Файл \"") + path_ + QStringLiteral("\" поврежден или не является базой Access.");
        mdb_ = mdb_open(QFile::encodeName(path_).constData(), MDB_NOFLAGS);
        if (!mdb_ || !mdb_read_catalog(mdb_, MDB_TABLE)) {
            error = damaged;
            return false;
        }
        mdb_set_bind_size(mdb_, kBind);
        for (int t = 0; t < 3; ++t) {
            MdbTableDef* table = mdb_read_table_by_name(mdb_, const_cast<gchar*>(kTables[t]), MDB_TABLE);
            if (!table) {
                error = QStringLiteral("В файле \"") + path_ + QStringLiteral("\" нет таблицы ") +
                        QString::fromLatin1(kTables[t]) + QStringLiteral(".");
                return false;
            }
            total_ += table->num_rows;
            mdb_free_tabledef(table);
        }
        return true;
    }

    qint64 TotalRows() const override { return total_; }

    // Frees the table left by the previous call, then reads table t and binds the five columns to
    // values_[c] and lengths_[c]. t must be 0, 1 or 2, since kTables is indexed without a check.
    bool StartTable(int t, QString& error) override {
        CloseTable();
        table_ = mdb_read_table_by_name(mdb_, const_cast<gchar*>(kTables[t]), MDB_TABLE);
        if (!table_ || !mdb_read_columns(table_)) {
            error = QStringLiteral("Не удалось прочитать таблицу ") + QString::fromLatin1(kTables[t]) +
                    QStringLiteral(" файла \"") + path_ + QStringLiteral("\".");
            return false;
        }
        mdb_rewind_table(table_);
        for (int c = 0; c < 5; ++c) {
            // Cleared before binding, so each buffer starts as an empty text.
            values_[c][0] = 0;
            lengths_[c] = 0;
            if (mdb_bind_column_by_name(table_, const_cast<gchar*>(kColumns[c]), values_[c], &lengths_[c]) < 0) {
                error = QStringLiteral("В таблице ") + QString::fromLatin1(kTables[t]) + QStringLiteral(" файла \"") +
                        path_ + QStringLiteral("\" нет поля ") + QString::fromLatin1(kColumns[c]) + QStringLiteral(".");
                return false;
            }
        }
        return true;
    }

    // Each fetch fills the bound buffers. The length is clamped to 0 through kBind - 1, so a
    // reported 5000 reads 4095 bytes, and every value is trimmed. Returns false when no table is
    // open or no row is left, and never sets error.
    bool NextRow(KladrRow& row, QString&) override {
        if (!table_ || !mdb_fetch_row(table_)) return false;
        QString* out[5] = {&row.Code, &row.Name, &row.Socr, &row.Index, &row.Okato};
        for (int c = 0; c < 5; ++c)
            *out[c] = QString::fromUtf8(values_[c], qMax(0, qMin(lengths_[c], kBind - 1))).trimmed();
        return true;
    }

private:
    void CloseTable() {
        if (table_) mdb_free_tabledef(table_);
        table_ = nullptr;
    }
    QString path_;
    MdbHandle* mdb_ = nullptr;
    MdbTableDef* table_ = nullptr;
    char values_[5][kBind] = {};
    int lengths_[5] = {};
    qint64 total_ = 0;
};

} // namespace

// When Prepare fails, the source is destroyed, which closes any handle it opened, and null is
// returned.
std::unique_ptr<KladrSource> OpenMdbSource(const QString& file, QString& error) {
    auto source = std::make_unique<MdbSource>(file);
    if (!source->Prepare(error)) return nullptr;
    return source;
}

} // namespace address
