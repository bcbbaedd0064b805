// The module "gost_crypto": GOST keys, signatures and their checks by OpenSSL with its GOST engine, and
// the descriptions it fills. The program's own side (sign/gost_signature.h) holds what it shows and writes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace sign {

// The signer's certificate as the user reads it.
struct CertificateInfo {
    QString Subject; // the common name of the owner (the whole subject when it has none)
    QDateTime NotBefore;
    QDateTime NotAfter;
};

// The outcome of checking one signature.
struct CheckResult {
    bool Valid = false;     // the signature is sound and matches the content
    CertificateInfo Signer; // filled when the signature names its signer's certificate
    QString Reason;         // why it is not valid
};

} // namespace sign

extern "C" {

// Empties `reason` when the GOST engine works on this machine; otherwise sets what is missing.
void ZelentarGostUnavailableReason(QString* reason);

// A key opened from its container with the password, its certificate described in `info`; null, with
// the reason for the user in `error`, as sign::SigningKey::Open says. Closed by ZelentarGostCloseKey.
void* ZelentarGostOpenKey(const QString& containerPath, const QString& password, sign::CertificateInfo* info,
                          QString* error);
void ZelentarGostCloseKey(void* key);

// The detached signature (DER) of the file by the key, with the certificate included; false, with the
// reason, when the file cannot be read or the signature cannot be made.
bool ZelentarGostSign(const void* key, const QString& file, QByteArray* signature, QString* error);

// Checks the detached signature against the file, as sign::CheckFileSignature says.
void ZelentarGostCheck(const QString& file, const QString& signaturePath, sign::CheckResult* result);
}
