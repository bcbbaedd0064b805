// The dBase files of the classifier, read through shapelib; texts in code page 866.
#include "address/kladr_sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <shapefil.h>

#include <array>
#include <cstdio>
#include <vector>

namespace address {

namespace {

const char* const kFiles[3] = {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"};
const char* const kColumns[5] = {"CODE", "NAME", "SOCR", "INDEX", "OCATD"};

void Quiet(const char*) {}

// File access for shapelib through a buffered stream that knows its position: records are read one
// after the other, and the seek before each goes to where the stream stands already, so it is answered
// without a call to the system.
struct HookFile {
    FILE* file = nullptr;
    SAOffset position = 0;
};

HookFile* Of(SAFile file) {
    return reinterpret_cast<HookFile*>(file);
}

SAFile HookOpen(const char* name, const char* access) {
    FILE* file = std::fopen(name, access);
    if (!file) return nullptr;
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    return reinterpret_cast<SAFile>(new HookFile{file, 0});
}

SAOffset HookRead(void* buffer, SAOffset size, SAOffset count, SAFile file) {
    HookFile* f = Of(file);
    const size_t read = std::fread(buffer, size, count, f->file);
    if (read == count)
        f->position += size * count;
    else
        f->position = static_cast<SAOffset>(std::ftell(f->file));
    return read;
}

SAOffset HookWrite(void* buffer, SAOffset size, SAOffset count, SAFile file) {
    HookFile* f = Of(file);
    const size_t written = std::fwrite(buffer, size, count, f->file);
    f->position = static_cast<SAOffset>(std::ftell(f->file));
    return written;
}

SAOffset HookSeek(SAFile file, SAOffset offset, int whence) {
    HookFile* f = Of(file);
    if (whence == SEEK_SET && offset == f->position) return 0;
    const int result = std::fseek(f->file, static_cast<long>(offset), whence);
    f->position = static_cast<SAOffset>(std::ftell(f->file));
    return static_cast<SAOffset>(result);
}

SAOffset HookTell(SAFile file) {
    return Of(file)->position;
}

int HookFlush(SAFile file) {
    return std::fflush(Of(file)->file);
}

int HookClose(SAFile file) {
    HookFile* f = Of(file);
    const int result = std::fclose(f->file);
    delete f;
    return result;
}

// Each byte of code page 866 as UTF-8, and whether its character is white space.
struct Cp866Table {
    std::array<QByteArray, 256> utf8;
    std::array<bool, 256> space{};
};

const Cp866Table& Cp866() {
    static const Cp866Table table = [] {
        Cp866Table t;
        QStringDecoder decoder("IBM866");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            t.utf8[size_t(b)] = text.toUtf8();
            t.space[size_t(b)] = text.size() == 1 && text[0].isSpace();
        }
        return t;
    }();
    return table;
}

// The file of a table in a folder, its name compared without regard to case.
QString FindFile(const QString& folder, const QString& name) {
    for (const QString& entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
    return {};
}

// The length of the code of each table's records: 13 digits in KLADR, 17 in STREET, 19 in DOMA.
const int kCodeLengths[3] = {13, 17, 19};

// Checks the field descriptors of a dBase header: their lengths add up to the record length (less the
// deletion mark), and the fields the import reads are text fields of a length that can hold a value, the code
// exactly as long as the table's codes. Empty when they are sound, else the message.
QString CheckDescriptors(const QString& path, const QByteArray& header, quint32 recordLength, int table) {
    const QString damaged = QStringLiteral("Файл \"") + path + QStringLiteral("\" поврежден: ");
    quint32 sum = 1;
    QHash<QString, std::pair<char, int>> fields;
    int at = 32;
    for (; at + 32 <= header.size() && header[at] != '\x0D'; at += 32) {
        const QByteArray name = header.mid(at, 11).split('\0').value(0).trimmed().toUpper();
        const char type = header[at + 11];
        const int length = quint8(header[at + 16]);
        if (length == 0)
            return damaged + QStringLiteral("поле ") + QString::fromLatin1(name) + QStringLiteral(" имеет длину 0.");
        sum += quint32(length);
        fields.insert(QString::fromLatin1(name), {type, length});
    }
    if (at >= header.size() || header[at] != '\x0D') return damaged + QStringLiteral("описания полей не завершены.");
    for (const char* column : kColumns) {
        const auto it = fields.constFind(QString::fromLatin1(column));
        if (it == fields.cend()) continue; // told by the check of the columns
        if (it->first != 'C')
            return damaged + QStringLiteral("поле ") + QString::fromLatin1(column) +
                   QStringLiteral(" не текстовое (тип ") + QChar::fromLatin1(it->first) + QStringLiteral(").");
        if (qstrcmp(column, "CODE") == 0 && it->second != kCodeLengths[table])
            return damaged +
                   QStringLiteral("поле CODE имеет длину %1 вместо %2.").arg(it->second).arg(kCodeLengths[table]);
    }
    if (sum != recordLength)
        return damaged +
               QStringLiteral("длины полей (%1) не совпадают с длиной записи (%2).").arg(sum).arg(recordLength);
    return {};
}

// Checks the header of a dBase file: its length and record layout against the file's size, its field
// descriptors, and its code page (none given, or 866). Empty when it is sound, else the message.
QString CheckHeader(const QString& path, int table) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Не удалось открыть файл \"") + path + QStringLiteral("\".");
    const QByteArray h = f.read(32);
    auto u16 = [&h](int at) { return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8; };
    const QString damaged =
        QStringLiteral("Файл \"") + path + QStringLiteral("\" поврежден или не является файлом dBase.");
    if (h.size() < 32) return damaged;
    const quint8 version = quint8(h[0]) & 0x07;
    const quint32 records = u16(4) | (u16(6) << 16);
    const quint32 headerLength = u16(8), recordLength = u16(10);
    if (version != 3 || headerLength < 65 || (headerLength - 1) % 32 != 0 || recordLength < 2) return damaged;
    if (quint64(headerLength) + quint64(records) * recordLength > quint64(f.size())) return damaged;
    f.seek(0);
    const QString descriptors = CheckDescriptors(path, f.read(headerLength), recordLength, table);
    if (!descriptors.isEmpty()) return descriptors;
    const quint8 ldid = quint8(h[29]);
    if (ldid != 0 && ldid != 0x26 && ldid != 0x65)
        return QStringLiteral("Файл \"") + path + QStringLiteral("\" записан не в кодировке 866 (код языка ") +
               QString::number(ldid) + QStringLiteral("). Нужны файлы классификатора в кодировке 866.");
    return {};
}

class DbfSource : public KladrSource {
public:
    explicit DbfSource(QString folder) : folder_(std::move(folder)) { hooks_.Error = Quiet; }
    ~DbfSource() override { Close(); }

    bool Prepare(QString& error) {
        SASetupDefaultHooks(&hooks_);
        hooks_.Error = Quiet;
        hooks_.FOpen = HookOpen;
        hooks_.FRead = HookRead;
        hooks_.FWrite = HookWrite;
        hooks_.FSeek = HookSeek;
        hooks_.FTell = HookTell;
        hooks_.FFlush = HookFlush;
        hooks_.FClose = HookClose;
        if (!decoder_.isValid()) {
            error = QStringLiteral("Кодировка 866 недоступна.");
            return false;
        }
        for (int t = 0; t < 3; ++t) {
            paths_[t] = FindFile(folder_, QString::fromLatin1(kFiles[t]));
            if (paths_[t].isEmpty()) {
                error = QStringLiteral("В папке \"") + folder_ + QStringLiteral("\" нет файла ") +
                        QString::fromLatin1(kFiles[t]) + QStringLiteral(".");
                return false;
            }
            error = CheckHeader(paths_[t], t);
            if (!error.isEmpty()) return false;
            DBFHandle h = DBFOpenLL(QFile::encodeName(paths_[t]).constData(), "rb", &hooks_);
            if (!h) {
                error = QStringLiteral("Файл \"") + paths_[t] +
                        QStringLiteral("\" поврежден или не является файлом dBase.");
                return false;
            }
            total_ += DBFGetRecordCount(h);
            for (const char* column : kColumns) {
                if (DBFGetFieldIndex(h, column) < 0) {
                    error = QStringLiteral("В файле \"") + paths_[t] + QStringLiteral("\" нет поля ") +
                            QString::fromLatin1(column) + QStringLiteral(".");
                    DBFClose(h);
                    return false;
                }
            }
            DBFClose(h);
        }
        return true;
    }

    qint64 TotalRows() const override { return total_; }

    bool StartTable(int table, QString& error) override {
        Close();
        current_ = table;
        handle_ = DBFOpenLL(QFile::encodeName(paths_[table]).constData(), "rb", &hooks_);
        if (!handle_) {
            error = QStringLiteral("Не удалось открыть файл \"") + paths_[table] + QStringLiteral("\".");
            return false;
        }
        count_ = DBFGetRecordCount(handle_);
        for (int c = 0; c < 5; ++c) fields_[c] = DBFGetFieldIndex(handle_, kColumns[c]);
        // Where each field lies in a record: after the deletion mark, the fields in their order.
        int offset = 1;
        std::vector<std::pair<int, int>> spans;
        for (int f = 0; f < DBFGetFieldCount(handle_); ++f) {
            int width = 0;
            DBFGetFieldInfo(handle_, f, nullptr, &width, nullptr);
            spans.push_back({offset, width});
            offset += width;
        }
        for (int c = 0; c < 5; ++c) spans_[c] = spans[size_t(fields_[c])];
        record_ = 0;
        return true;
    }

    bool NextRow(KladrRow& row, QString& error) override {
        while (record_ < count_) {
            const int r = record_++;
            if (DBFIsRecordDeleted(handle_, r)) continue;
            QString* out[5] = {&row.Code, &row.Name, &row.Socr, &row.Index, &row.Okato};
            for (int c = 0; c < 5; ++c) {
                const char* text = DBFReadStringAttribute(handle_, r, fields_[c]);
                if (!text) {
                    error = QStringLiteral("Файл \"") + paths_[current_] + QStringLiteral("\" поврежден (запись ") +
                            QString::number(r + 1) + QStringLiteral(").");
                    return false;
                }
                *out[c] = QString(decoder_.decode(QByteArrayView(text))).trimmed();
            }
            return true;
        }
        return false;
    }

    // The texts NextRow gives (each field up to a NUL byte, decoded, white space trimmed), made straight
    // from the record's bytes as UTF-8.
    bool NextRowUtf8(std::array<QByteArray, 5>& values, QString& error) override {
        const Cp866Table& table = Cp866();
        while (record_ < count_) {
            const int r = record_++;
            const char* tuple = DBFReadTuple(handle_, r);
            if (!tuple) {
                error = QStringLiteral("Файл \"") + paths_[current_] + QStringLiteral("\" поврежден (запись ") +
                        QString::number(r + 1) + QStringLiteral(").");
                return false;
            }
            if (tuple[0] == '*') continue; // deleted
            for (int c = 0; c < 5; ++c) {
                const uchar* begin = reinterpret_cast<const uchar*>(tuple + spans_[c].first);
                const uchar* end = begin;
                const uchar* limit = begin + spans_[c].second;
                while (end < limit && *end != 0) ++end;
                while (begin < end && table.space[*begin]) ++begin;
                while (end > begin && table.space[*(end - 1)]) --end;
                QByteArray& out = values[size_t(c)];
                out.resize(0);
                for (const uchar* p = begin; p < end; ++p) {
                    if (*p < 0x80)
                        out.append(char(*p));
                    else
                        out.append(table.utf8[*p]);
                }
            }
            return true;
        }
        return false;
    }

private:
    void Close() {
        if (handle_) DBFClose(handle_);
        handle_ = nullptr;
    }
    QString folder_;
    QString paths_[3];
    SAHooks hooks_{};
    QStringDecoder decoder_{"IBM866"};
    DBFHandle handle_ = nullptr;
    int fields_[5] = {};
    std::pair<int, int> spans_[5] = {}; // offset and width of each of the five fields in a record
    int count_ = 0, record_ = 0, current_ = 0;
    qint64 total_ = 0;
};

} // namespace

bool KladrSource::NextRowUtf8(std::array<QByteArray, 5>& values, QString& error) {
    KladrRow row;
    if (!NextRow(row, error)) return false;
    values = {row.Code.toUtf8(), row.Name.toUtf8(), row.Socr.toUtf8(), row.Index.toUtf8(), row.Okato.toUtf8()};
    return true;
}

std::unique_ptr<KladrSource> OpenDbfSource(const QString& folder, QString& error) {
    auto source = std::make_unique<DbfSource>(folder);
    if (!source->Prepare(error)) return nullptr;
    return source;
}

std::unique_ptr<KladrSource> OpenKladrSource(const QString& path, QString& error) {
    const QFileInfo info(path);
    if (info.isDir()) return OpenDbfSource(info.absoluteFilePath(), error);
    if (!info.isFile()) {
        error = QStringLiteral("Файл \"") + path + QStringLiteral("\" не найден.");
        return nullptr;
    }
    if (info.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0)
        return OpenDbfSource(info.absolutePath(), error);
    return OpenMdbSource(info.absoluteFilePath(), error);
}

} // namespace address
