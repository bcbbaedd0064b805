// Qualified electronic signature of files: a detached CMS signature (DER) by GOST R 34.10-2012 with the
// GOST R 34.11-2012 hash, written beside its file as the file's name followed by ".sig", and its check.
//
// The GOST algorithms come from OpenSSL's GOST engine, in the program's module "gost_crypto", loaded once
// on first use; without it nothing is
// signed or checked (no other algorithm stands in) and GostUnavailableReason() says why. The key is a
// PKCS#12 container (".pfx", ".p12") or a PEM file with the key and its certificate (the certificate
// may also lie beside it with the same name and the extension ".crt", ".cer" or ".pem"). The password
// is passed in, used and never kept. Every failure is a reason text for the user, never an exception.
#pragma once

#include "gost_crypto/gost_crypto_module.h"

#include <QString>
#include <memory>

namespace sign {

// Empty when GOST signing is available on this machine; otherwise what is missing, for the user.
QString GostUnavailableReason();
// Tests: behave as when the engine is missing (true) or as the machine is (false).
void SimulateGostMissing(bool missing);

// The signer's certificate (CertificateInfo) and the outcome of a check (CheckResult) are described as
// the module fills them (gost_crypto/gost_crypto_module.h).

// A key opened from its container with its certificate; closed when destroyed.
class SigningKey {
public:
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // Opens the container with the password. Null, with the reason in `error`, when GOST is not
    // available, the file cannot be read, the password is wrong, the container holds no GOST R
    // 34.10-2012 key or no certificate of that key, or the certificate is expired or not yet valid.
    static std::unique_ptr<SigningKey> Open(const QString& containerPath, const QString& password, QString* error);

    const CertificateInfo& Certificate() const { return info_; }

    // Signs a file: its detached signature with the certificate included, written atomically as
    // file + ".sig" (replacing one that is there). False, with the reason, when the file cannot be read
    // or the signature cannot be made or written; an existing signature is then left as it was.
    bool SignFile(const QString& file, QString* error) const;

private:
    struct Parts;
    explicit SigningKey(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
    CertificateInfo info_;
};

// Checks the detached signature in signaturePath against the content in file: that the signature is
// CMS, is made by GOST, and matches the bytes of the file. The signer's certificate is taken from the
// signature; whether a trusted centre issued it is not checked here.
CheckResult CheckFileSignature(const QString& file, const QString& signaturePath);

} // namespace sign
