// The GOST engine is reached through OpenSSL's engine interface, which OpenSSL 3 marks deprecated but
// still carries; the engine is what Debian ships for these algorithms.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "gost_crypto/gost_crypto_module.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace {

using sign::CertificateInfo;
using sign::CheckResult;

// A unique_ptr whose deleter calls the given OpenSSL free function, so every early return below
// releases what was already made.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, Deleter<T, Free>>;
using Bio = Owned<BIO, BIO_free_all>;
using Cms = Owned<CMS_ContentInfo, CMS_ContentInfo_free>;
using Pkey = Owned<EVP_PKEY, EVP_PKEY_free>;
using Cert = Owned<X509, X509_free>;
using Store = Owned<X509_STORE, X509_STORE_free>;
using P12 = Owned<PKCS12, PKCS12_free>;

// The stack owns its certificates: sk_X509_pop_free frees each certificate and then the stack.
void FreeCerts(STACK_OF(X509) * certs) {
    sk_X509_pop_free(certs, X509_free);
}
using Certs = Owned<STACK_OF(X509), FreeCerts>;

// The outcome of the single attempt to load the GOST engine; an empty reason means the engine
// works.
struct EngineState {
    bool tried = false;
    ENGINE* engine = nullptr;
    QString reason;
};

EngineState& Engine() {
    static EngineState state;
    // tried is set before loading, so a failed load is not retried for the rest of the process.
    if (!state.tried) {
        state.tried = true;
        ENGINE_load_dynamic();
        ENGINE* e = ENGINE_by_id("gost");
        if (!e) {
            state.reason = QStringLiteral("не найден модуль ГОСТ для OpenSSL (пакет libengine-gost-openssl)");
        } else if (!ENGINE_init(e)) {
            ENGINE_free(e);
            state.reason = QStringLiteral("модуль ГОСТ для OpenSSL не запускается");
        } else {
            // Made the default for all methods, so the key, CMS and digest calls below reach the
            // GOST algorithms through it.
            ENGINE_set_default(e, ENGINE_METHOD_ALL);
            state.engine = e; // kept for the life of the program
        }
        // Leaves no loading errors in the queue for a later SslError to report.
        ERR_clear_error();
    }
    return state;
}

// The last OpenSSL error as text, the queue emptied.
QString SslError() {
    // The most recent error is the one reported; all earlier ones are dropped with the queue.
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (!code) return QString();
    const char* reason = ERR_reason_error_string(code);
    return reason ? QString::fromUtf8(reason) : QStringLiteral("ошибка OpenSSL %1").arg(code);
}

QDateTime AsnTime(const ASN1_TIME* time) {
    struct tm t {};
    if (!time || !ASN1_TIME_to_tm(time, &t)) return QDateTime();
    // struct tm counts years from 1900 and months from 0, so both are shifted; the time is read as
    // UTC.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}

QString NameText(X509_NAME* name) {
    if (!name) return QString();
    // The common name is preferred; ASN1_STRING_to_UTF8 allocates the buffer, which OPENSSL_free
    // releases.
    const int at = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (at >= 0) {
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
        if (n >= 0) {
            QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
            OPENSSL_free(utf8);
            if (!text.trimmed().isEmpty()) return text.trimmed();
        }
    }
    Bio out(BIO_new(BIO_s_mem()));
    // Without a usable common name the whole subject is printed as RFC 2253, with ESC_MSB cleared
    // so non-ASCII characters stay UTF-8 instead of being escaped.
    X509_NAME_print_ex(out.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long n = BIO_get_mem_data(out.get(), &data);
    return QString::fromUtf8(data, static_cast<int>(n));
}

CertificateInfo InfoOf(X509* cert) {
    CertificateInfo info;
    if (!cert) return info;
    info.Subject = NameText(X509_get_subject_name(cert));
    info.NotBefore = AsnTime(X509_get0_notBefore(cert));
    info.NotAfter = AsnTime(X509_get0_notAfter(cert));
    return info;
}

// Only GOST R 34.10-2012 keys of 256 or 512 bits are accepted.
bool IsGostKey(const EVP_PKEY* key) {
    const int id = EVP_PKEY_get_base_id(key);
    return id == NID_id_GostR3410_2012_256 || id == NID_id_GostR3410_2012_512;
}

// Reads the digest algorithm of one signer; only GOST R 34.11-2012 with 256 or 512 bits passes.
bool IsGostDigest(const X509_ALGOR* digest) {
    if (!digest) return false;
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, digest);
    const int id = OBJ_obj2nid(object);
    return id == NID_id_GostR3411_2012_256 || id == NID_id_GostR3411_2012_512;
}

Bio OpenFile(const QString& path) {
    return Bio(BIO_new_file(QFile::encodeName(path).constData(), "rb"));
}

// PEM password callback with the password's bytes as user data; a password longer than OpenSSL's
// buffer is cut to the buffer size.
int PasswordCallback(char* buffer, int size, int, void* data) {
    const QByteArray& password = *static_cast<const QByteArray*>(data);
    const int n = std::min(size, static_cast<int>(password.size()));
    std::memcpy(buffer, password.constData(), static_cast<size_t>(n));
    return n;
}

// Wipes the bytes of a password copy.
struct Wiped {
    QByteArray bytes;
    ~Wiped() { OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size())); }
};

// What an opened key handle holds; it is handed out as void* and deleted by ZelentarGostCloseKey.
// The chain may be empty.
struct Key {
    Pkey key;
    Cert cert;
    Certs chain;
};

} // namespace

extern "C" {

void ZelentarGostUnavailableReason(QString* reason) {
    *reason = Engine().reason;
}

void* ZelentarGostOpenKey(const QString& containerPath, const QString& password, CertificateInfo* info,
                          QString* error) {
    // Every failure clears the error queue, and parts frees whatever was read so far.
    auto fail = [&](const QString& reason) -> void* {
        ERR_clear_error();
        if (error) *error = reason;
        return nullptr;
    };
    const QString missing = Engine().reason;
    if (!missing.isEmpty()) return fail(QStringLiteral("подпись по ГОСТ на этом компьютере недоступна: ") + missing);
    Bio in = OpenFile(containerPath);
    if (!in) return fail(QStringLiteral("файл ключа не может быть прочитан"));
    Wiped secret{password.toUtf8()};
    auto parts = std::make_unique<Key>();
    const QString suffix = QFileInfo(containerPath).suffix().toLower();
    // The file kind is chosen by its suffix alone, case aside: pfx or p12 is PKCS#12, and anything
    // else is read as PEM.
    if (suffix == QStringLiteral("pfx") || suffix == QStringLiteral("p12")) {
        P12 p12(d2i_PKCS12_bio(in.get(), nullptr));
        if (!p12) return fail(QStringLiteral("файл не является контейнером PKCS#12"));
        // The MAC is checked before parsing, so a wrong password is told apart from a damaged
        // container.
        if (!PKCS12_verify_mac(p12.get(), secret.bytes.constData(), static_cast<int>(secret.bytes.size())))
            return fail(QStringLiteral("неверный пароль"));
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        STACK_OF(X509)* chain = nullptr;
        if (!PKCS12_parse(p12.get(), secret.bytes.constData(), &key, &cert, &chain))
            return fail(QStringLiteral("контейнер не читается: ") + SslError());
        parts->key.reset(key);
        parts->cert.reset(cert);
        parts->chain.reset(chain);
    } else {
        parts->key.reset(PEM_read_bio_PrivateKey(in.get(), nullptr, PasswordCallback, &secret.bytes));
        if (!parts->key) return fail(QStringLiteral("неверный пароль или в файле нет закрытого ключа"));
        // Rewinds the file so that a certificate stored after the key in the same PEM file can be
        // found.
        BIO_reset(in.get());
        parts->cert.reset(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
        const QFileInfo info(containerPath);
        // Without one, files beside the container with the same complete base name are tried in
        // order; for "key.pem" that is "key.crt", then "key.cer", and "key.pem" itself is skipped.
        for (const char* ext : {".crt", ".cer", ".pem"}) {
            if (parts->cert) break;
            const QString beside = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(ext);
            if (beside == containerPath) continue;
            if (Bio c = OpenFile(beside)) parts->cert.reset(PEM_read_bio_X509(c.get(), nullptr, nullptr, nullptr));
        }
    }
    // The checks run in order (key present, GOST type, certificate present, certificate matching
    // the key, not expired, already valid), so the first failure is the one reported.
    if (!parts->key) return fail(QStringLiteral("в контейнере нет закрытого ключа"));
    if (!IsGostKey(parts->key.get()))
        return fail(QStringLiteral("ключ в контейнере не является ключом ГОСТ Р 34.10-2012"));
    if (!parts->cert) return fail(QStringLiteral("в контейнере нет сертификата ключа"));
    if (!X509_check_private_key(parts->cert.get(), parts->key.get()))
        return fail(QStringLiteral("сертификат в контейнере выдан не для этого ключа"));
    // A negative result means notAfter lies before the current time.
    if (X509_cmp_current_time(X509_get0_notAfter(parts->cert.get())) < 0)
        return fail(
            QStringLiteral("срок действия сертификата истек ") +
            AsnTime(X509_get0_notAfter(parts->cert.get())).toLocalTime().toString(QStringLiteral("dd.MM.yyyy")));
    if (X509_cmp_current_time(X509_get0_notBefore(parts->cert.get())) > 0)
        return fail(QStringLiteral("срок действия сертификата еще не начался"));
    ERR_clear_error();
    if (info) *info = InfoOf(parts->cert.get());
    // The handle is released to the caller only after every check has passed.
    return parts.release();
}

void ZelentarGostCloseKey(void* key) {
    delete static_cast<Key*>(key);
}

// key must be a handle from ZelentarGostOpenKey; the engine is not checked again here.
bool ZelentarGostSign(const void* key, const QString& file, QByteArray* signature, QString* error) {
    const Key* parts = static_cast<const Key*>(key);
    auto fail = [&](const QString& reason) {
        ERR_clear_error();
        if (error) *error = reason;
        return false;
    };
    Bio in = OpenFile(file);
    if (!in) return fail(QStringLiteral("файл не может быть прочитан"));
    // CMS_DETACHED leaves the content out of the signature. CMS_BINARY signs the bytes as they
    // are, without newline translation, so the signature matches the file's exact bytes. The chain
    // goes in with the signer's certificate.
    Cms cms(CMS_sign(parts->cert.get(), parts->key.get(), parts->chain.get(), in.get(), CMS_DETACHED | CMS_BINARY));
    if (!cms) return fail(QStringLiteral("подпись не сформирована: ") + SslError());
    Bio out(BIO_new(BIO_s_mem()));
    // The DER is written to a memory BIO and copied out before the BIO is freed.
    if (i2d_CMS_bio(out.get(), cms.get()) != 1) return fail(QStringLiteral("подпись не сформирована: ") + SslError());
    char* data = nullptr;
    const long n = BIO_get_mem_data(out.get(), &data);
    *signature = QByteArray(data, static_cast<int>(n));
    return true;
}

void ZelentarGostCheck(const QString& file, const QString& signaturePath, CheckResult* checked) {
    CheckResult& result = *checked;
    // The result is reset first, so Valid stays false unless the last step is reached.
    result = CheckResult();
    auto fail = [&](const QString& reason) {
        ERR_clear_error();
        result.Reason = reason;
    };
    const QString missing = Engine().reason;
    if (!missing.isEmpty()) return fail(QStringLiteral("подпись по ГОСТ на этом компьютере недоступна: ") + missing);
    Bio sig = OpenFile(signaturePath);
    if (!sig) return fail(QStringLiteral("файл подписи не найден или не может быть прочитан"));
    Bio content = OpenFile(file);
    if (!content) return fail(QStringLiteral("подписанный файл не найден или не может быть прочитан"));
    Cms cms(d2i_CMS_bio(sig.get(), nullptr));
    // Only signed-data CMS is accepted.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return fail(QStringLiteral("файл подписи не является подписью CMS"));
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    if (sk_CMS_SignerInfo_num(signers) < 1) return fail(QStringLiteral("в файле подписи нет подписей"));
    Certs certs(CMS_get1_certs(cms.get()));
    for (int i = 0; i < sk_CMS_SignerInfo_num(signers); ++i) {
        CMS_SignerInfo* si = sk_CMS_SignerInfo_value(signers, i);
        // The signer described is the first certificate inside the CMS that matches any signer
        // info.
        for (int k = 0; certs && k < sk_X509_num(certs.get()); ++k)
            if (CMS_SignerInfo_cert_cmp(si, sk_X509_value(certs.get(), k)) == 0 && result.Signer.Subject.isEmpty())
                result.Signer = InfoOf(sk_X509_value(certs.get(), k));
        X509_ALGOR* digest = nullptr;
        CMS_SignerInfo_get0_algs(si, nullptr, nullptr, &digest, nullptr);
        // Every signer must use a GOST R 34.11-2012 digest; a single other digest rejects the
        // whole signature.
        if (!IsGostDigest(digest)) return fail(QStringLiteral("подпись сделана не по ГОСТ Р 34.11-2012"));
    }
    if (result.Signer.Subject.isEmpty()) return fail(QStringLiteral("в подписи нет сертификата подписавшего"));
    Store store(X509_STORE_new());
    // The store is empty and CMS_NO_SIGNER_CERT_VERIFY is set, so the certificate chain is not
    // verified; only the signatures are checked against the content's bytes, read as binary as
    // when signing.
    if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) !=
        1)
        return fail(QStringLiteral("подпись не соответствует файлу (файл изменен после подписания или подпись "
                                   "относится к другому файлу)"));
    ERR_clear_error();
    result.Valid = true;
}
}
