/*
 * Wraps the "gost_crypto" module. Each operation looks up its function with
 * ZELENTAR_MODULE_FUNCTION and calls it, and a failed lookup or an unavailable engine ends as a
 * reason text. Open and CheckFileSignature first ask GostUnavailableReason. A SigningKey owns the
 * module's opaque key handle inside Parts, and the Parts destructor passes that handle to the
 * module's close function. SimulateGostMissing sets a file-level flag that replaces the module's
 * answer with a fixed reason.
 */
#include "sign/gost_signature.h"

#include "gost_crypto/gost_crypto_module.h"
#include "platform/filesystem.h"
#include "platform/modules.h"

namespace sign {

namespace {

bool simulateMissing = false;

} // namespace

QString GostUnavailableReason() {
    // While the flag is set, the module is not consulted at all.
    if (simulateMissing) return QStringLiteral("не найден модуль ГОСТ для OpenSSL (пакет libengine-gost-openssl)");
    QString reason;
    // The reason string is passed to the lookup as its error target, and again to the function
    // when the lookup succeeds.
    auto engine = ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostUnavailableReason, &reason);
    if (engine) engine(&reason);
    return reason;
}

void SimulateGostMissing(bool missing) {
    simulateMissing = missing;
}

// The key as the module keeps it, closed with it.
struct SigningKey::Parts {
    void* key = nullptr;
    ~Parts() {
        // The close function is looked up at destruction, with no error target, and is given
        // whatever handle the Parts holds.
        if (auto close = ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostCloseKey, nullptr)) close(key);
    }
};

SigningKey::SigningKey(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
SigningKey::~SigningKey() = default;

std::unique_ptr<SigningKey> SigningKey::Open(const QString& containerPath, const QString& password, QString* error) {
    const QString missing = GostUnavailableReason();
    if (!missing.isEmpty()) {
        if (error) *error = QStringLiteral("подпись по ГОСТ на этом компьютере недоступна: ") + missing;
        return nullptr;
    }
    auto open = ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostOpenKey, error);
    if (!open) return nullptr;
    CertificateInfo info;
    // Parts is made before the open call, so the handle is owned by a unique_ptr the moment open
    // returns it.
    auto parts = std::make_unique<Parts>();
    parts->key = open(containerPath, password, &info, error);
    if (!parts->key) return nullptr;
    // The constructor is private, so make_unique cannot reach it; plain new inside the member
    // function can.
    std::unique_ptr<SigningKey> key(new SigningKey(std::move(parts)));
    // The certificate info that open filled is copied in after the key is built.
    key->info_ = info;
    return key;
}

bool SigningKey::SignFile(const QString& file, QString* error) const {
    auto sign = ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostSign, error);
    if (!sign) return false;
    QByteArray signature;
    // Nothing is written until signing succeeds, so on a signing failure any existing ".sig" stays
    // as it was.
    if (!sign(parts_->key, file, &signature, error)) return false;
    if (!platform::WriteFileAtomically(file + QStringLiteral(".sig"), signature)) {
        if (error) *error = QStringLiteral("файл подписи не может быть записан");
        return false;
    }
    return true;
}

CheckResult CheckFileSignature(const QString& file, const QString& signaturePath) {
    CheckResult result;
    const QString missing = GostUnavailableReason();
    if (!missing.isEmpty()) {
        result.Reason = QStringLiteral("подпись по ГОСТ на этом компьютере недоступна: ") + missing;
        return result;
    }
    // result.Reason serves as the lookup's error target. When the lookup fails, the check is not
    // called and the result keeps its default fields.
    auto check = ZELENTAR_MODULE_FUNCTION("gost_crypto", ZelentarGostCheck, &result.Reason);
    if (check) check(file, signaturePath, &result);
    return result;
}

} // namespace sign
