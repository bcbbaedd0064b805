// Signing files with a GOST R 34.10-2012 test key and checking the signatures: the signature itself
// (checked also by the openssl command line), the keys and signature files that are refused, and the
// commands over a small document with attached files with their protocol.
#include "support/form1_fixture.h"

#include "platform/settings_store.h"
#include "sign/gost_signature.h"
#include "sign/test_keys.h"
#include "sign/sign_command.h"
#include "startup/protocol.h"
#include "xml/export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace sign;

using namespace signtest;

// Tests of the key and signature functions over a fresh environment, with GOST support reported
// present at the start.
class SignatureTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        SimulateGostMissing(false);
    }
    // The helper uses EXPECT rather than ASSERT, so a failure prints the error and returns null,
    // and the caller asserts on the result.
    std::unique_ptr<SigningKey> OpenKey(const QString& path, const QString& password = QString::fromUtf8(kPassword)) {
        QString error;
        auto key = SigningKey::Open(path, password, &error);
        EXPECT_TRUE(key) << error.toStdString();
        return key;
    }
};

TEST_F(SignatureTest, SignedFileChecksValidAndFailsAfterOneByteChanges) {
    REQUIRE_GOST();
    const QString file = HomePath() + QStringLiteral("/документ.xml");
    Write(file, "<a>данные</a>\r\n");
    auto key = OpenKey(Keys().pfx);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Certificate().Subject, QStringLiteral("Иванов Иван Иванович"));
    QString error;
    // Signing must not leave the .sig.tmp file behind, only the .sig.
    ASSERT_TRUE(key->SignFile(file, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".sig.tmp")));

    CheckResult r = CheckFileSignature(file, file + QStringLiteral(".sig"));
    EXPECT_TRUE(r.Valid) << r.Reason.toStdString();
    EXPECT_EQ(r.Signer.Subject, QStringLiteral("Иванов Иван Иванович"));
    EXPECT_LT(r.Signer.NotBefore, r.Signer.NotAfter);

    // The outside witness: the openssl command line accepts the detached signature over the same bytes.
    QString out;
    // -binary keeps the CRLF bytes as they are instead of translating line ends, and -noverify
    // skips the certificate chain check, so only the signature over the content is judged.
    EXPECT_TRUE(RunOpenssl({"cms", "-engine", "gost", "-verify", "-binary", "-inform", "DER", "-in",
                            file + QStringLiteral(".sig"), "-content", file, "-noverify", "-out", "/dev/null"},
                           &out))
        << out.toStdString();
    // The digest is GOST R 34.11-2012 (256 bits) and the certificate travels in the signature.
    EXPECT_TRUE(RunOpenssl({"cms", "-engine", "gost", "-cmsout", "-print", "-inform", "DER", "-in",
                            file + QStringLiteral(".sig"), "-noout"},
                           &out));
    EXPECT_TRUE(out.contains(QStringLiteral("algorithm: GOST R 34.11-2012 with 256 bit hash"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("signatureAlgorithm: \n          algorithm: GOST R 34.10-2012")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("certificates:"))) << out.toStdString();

    QByteArray bytes = Read(file);
    // Bytes 0 to 2 are "<a>", so index 3 is the first byte of the text. The check then fails, yet
    // the signer can still be read from the signature.
    bytes[3] = 'X';
    Write(file, bytes);
    r = CheckFileSignature(file, file + QStringLiteral(".sig"));
    EXPECT_FALSE(r.Valid);
    EXPECT_TRUE(r.Reason.contains(QStringLiteral("не соответствует файлу"))) << r.Reason.toStdString();
    EXPECT_EQ(r.Signer.Subject, QStringLiteral("Иванов Иван Иванович"));
}

TEST_F(SignatureTest, PemKeyWithItsCertificateSignsToo) {
    REQUIRE_GOST();
    const QString file = HomePath() + QStringLiteral("/scan.pdf");
    // A 100000-byte binary file signed with the PEM key and its certificate, with an empty
    // password.
    Write(file, QByteArray(100000, '\x01'));
    auto key = OpenKey(Keys().pem, QString());
    ASSERT_TRUE(key);
    QString error;
    ASSERT_TRUE(key->SignFile(file, &error)) << error.toStdString();
    EXPECT_TRUE(CheckFileSignature(file, file + QStringLiteral(".sig")).Valid);
}

TEST_F(SignatureTest, KeysThatCannotSignAreRefusedWithTheReason) {
    REQUIRE_GOST();
    const QString notAKey = HomePath() + QStringLiteral("/not-a-key.pfx");
    Write(notAKey, "plain text");
    struct Case {
        QString path, password, reason;
    };
    // Four refusals, each with its own reason: a wrong password, an RSA key, a file that is not a
    // container, and a path that does not exist.
    const Case cases[] = {
        {Keys().pfx, QStringLiteral("не тот"), QStringLiteral("неверный пароль")},
        {Keys().rsaPem, QString(), QStringLiteral("не является ключом ГОСТ Р 34.10-2012")},
        {notAKey, QString(), QStringLiteral("не является контейнером PKCS#12")},
        {HomePath() + QStringLiteral("/нет.pfx"), QString(), QStringLiteral("не может быть прочитан")},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(SigningKey::Open(c.path, c.password, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST_F(SignatureTest, SignatureFilesThatAreNoSignaturesAreReported) {
    REQUIRE_GOST();
    const QString file = HomePath() + QStringLiteral("/a.xml");
    Write(file, "<a/>");
    Write(file + QStringLiteral(".sig"), "not a CMS structure");
    CheckResult r = CheckFileSignature(file, file + QStringLiteral(".sig"));
    EXPECT_FALSE(r.Valid);
    EXPECT_TRUE(r.Reason.contains(QStringLiteral("не является подписью CMS")));
    // A signature path that does not exist is reported as not found, rather than as not being CMS.
    r = CheckFileSignature(file, HomePath() + QStringLiteral("/b.xml.sig"));
    EXPECT_TRUE(r.Reason.contains(QStringLiteral("файл подписи не найден")));
}

TEST_F(SignatureTest, WithoutTheEngineNothingIsSigned) {
    SimulateGostMissing(true);
    QString error;
    EXPECT_FALSE(SigningKey::Open(Keys().pfx, QString::fromUtf8(kPassword), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("недоступна"))) << error.toStdString();
    // With support missing, the check fails even on paths that exist. GOST support is turned back
    // on afterwards for the tests that follow.
    EXPECT_FALSE(CheckFileSignature(HomePath(), HomePath()).Valid);
    SimulateGostMissing(false);
}
