#include "settings/PasswordProtection.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/SettingsStore.h"

namespace {

constexpr unsigned char blobVersion = 1;
constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == passwordKeySize);

void initSodium() {
    if (sodium_init() < 0)
        throw EProtectionError("The encryption library could not be started.");
}

// Binds the version byte to the ciphertext so it cannot be swapped.
const unsigned char* aad() {
    return &blobVersion;
}

} // namespace

std::string protectPassword(const std::string& password) {
    initSodium();
    const auto key = TKeyStore::key(true);
    if (!key || key->size() != passwordKeySize)
        throw EProtectionError("No key is available to protect the saved password.");
    std::string blob(1 + nonceSize + password.size() + tagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = blobVersion;
    randombytes_buf(out + 1, nonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + 1 + nonceSize, &written, reinterpret_cast<const unsigned char*>(password.data()),
        password.size(), aad(), 1, nullptr, out + 1,
        reinterpret_cast<const unsigned char*>(key->data()));
    blob.resize(1 + nonceSize + written);
    return blob;
}

namespace {

std::optional<std::string> openWith(const std::string& data, const std::string& key) {
    if (key.size() != passwordKeySize)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t cipherSize = data.size() - 1 - nonceSize;
    std::vector<unsigned char> plain(cipherSize);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainSize, nullptr, in + 1 + nonceSize, cipherSize, aad(), 1, in + 1,
            reinterpret_cast<const unsigned char*>(key.data())) != 0)
        return std::nullopt;
    std::string password(reinterpret_cast<const char*>(plain.data()), plainSize);
    sodium_memzero(plain.data(), plain.size());
    return password;
}

} // namespace

std::string unprotectPassword(const std::string& data) {
    if (data.size() < 1 + nonceSize + tagSize || static_cast<unsigned char>(data[0]) != blobVersion)
        return {};
    std::optional<std::string> key;
    try {
        initSodium();
        key = TKeyStore::key(false);
    } catch (const EProtectionError& e) {
        reportSettingsProblem(e.message());
        return {};
    }
    if (key) {
        if (auto password = openWith(data, *key))
            return *password;
    }
    // A keyring that answered only after the key file had been made (a slow first-time
    // prompt) holds another key; what was sealed with the file's key stays readable.
    if (key && TKeyStore::configuredBackend() == TKeyBackend::automatic) {
        try {
            if (const auto fileKey = TKeyStore::readKeyFile(keyFilePath());
                fileKey && *fileKey != *key) {
                if (auto password = openWith(data, *fileKey))
                    return *password;
            }
        } catch (const EProtectionError&) {
        }
    }
    return {};
}
