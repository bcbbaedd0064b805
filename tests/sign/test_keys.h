// The GOST test key and certificate of the signing tests, made once per test program with the openssl
// command line and its GOST engine; a test skips with the reason when the engine is missing.
#pragma once

#include "sign/gost_signature.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace signtest {

// The password the PKCS#12 file is exported with, kept as UTF-8 bytes and turned into a QString
// with fromUtf8 where openssl gets it, so its non-ASCII letters come through.
inline const char kPassword[] = "Пароль-1";

// The test key and certificate, made once with the openssl command line and its GOST engine.
struct TestKeys {
    QTemporaryDir dir;
    // pfx holds key and certificate for the password; pem holds the key followed by the
    // certificate; rsaPem holds an RSA key. failure stays empty when all were made, and otherwise
    // holds the reason tests skip with.
    QString pfx, pem, rsaPem, failure;
    QString Path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
};

// Runs openssl with a 60-second limit. A timeout returns false without filling output; otherwise
// output gets standard output followed by standard error. Success needs a normal exit with code 0.
inline bool RunOpenssl(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000)) return false;
    if (output) *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline TestKeys& Keys() {
    // The lambda runs on the first call only, so every test shares one set of files. When the
    // engine is missing, the paths stay empty.
    static TestKeys* keys = [] {
        auto* k = new TestKeys;
        if (!sign::GostUnavailableReason().isEmpty()) {
            k->failure = QStringLiteral("the GOST engine is not installed: ") + sign::GostUnavailableReason();
            return k;
        }
        const QString key = k->Path("key.pem"), cert = k->Path("cert.pem");
        k->pfx = k->Path("signer.pfx");
        k->pem = k->Path("signer-with-cert.pem");
        k->rsaPem = k->Path("rsa.pem");
        QString out;
        // The && chain stops at the first step that fails, and out then holds that step's output
        // for the failure text.
        const bool made =
            RunOpenssl(
                {"genpkey", "-engine", "gost", "-algorithm", "gost2012_256", "-pkeyopt", "paramset:A", "-out", key},
                &out) &&
            RunOpenssl({"req", "-engine", "gost", "-new", "-x509", "-utf8", "-key", key, "-out", cert, "-days", "365",
                        "-subj", QStringLiteral("/CN=Иванов Иван Иванович/O=Проверка")},
                       &out) &&
            RunOpenssl({"pkcs12", "-engine", "gost", "-export", "-inkey", key, "-in", cert, "-out", k->pfx, "-passout",
                        QStringLiteral("pass:") + QString::fromUtf8(kPassword)},
                       &out) &&
            RunOpenssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", k->rsaPem}, &out);
        if (!made) {
            k->failure = QStringLiteral("openssl could not make the test key: ") + out;
            return k;
        }
        QFile joined(k->pem);
        joined.open(QIODevice::WriteOnly);
        // The key is written before the certificate, in the order of this list.
        for (const QString& part : {key, cert}) {
            QFile f(part);
            f.open(QIODevice::ReadOnly);
            joined.write(f.readAll());
        }
        return k;
    }();
    return *keys;
}

// Calls Keys(), so the first test using the macro makes the files; when failure is set, the test
// is skipped and the reason is printed.
#define REQUIRE_GOST()                                                                                                 \
    if (!Keys().failure.isEmpty()) GTEST_SKIP() << Keys().failure.toStdString()

inline QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed open records a fatal failure and returns from Write only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace signtest
