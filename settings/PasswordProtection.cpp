/*
 * Seals passwords for storage and opens them again with XChaCha20-Poly1305, using the key KeyStore
 * supplies. A sealed blob is one version byte, the nonce, then the ciphertext with its tag.
 * protectPassword writes form 2, which is bound to an account identity, while openPassword also
 * reads form 1, which is not. The identity given on opening must equal the one used for sealing,
 * or the tag check fails. Sealing throws when it has no key; opening reports a key error and
 * returns a result that is not marked opened.
 */
#include "settings/PasswordProtection.h"
#include "settings/SettingsText.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "base/SettingsProblems.h"
#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"

namespace {

constexpr unsigned char oldBlobVersion = 1;
constexpr unsigned char blobVersion = 2;
constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == passwordKeySize);

void initSodium() {
    if (sodium_init() < 0)
        throw EProtectionError(
            SettingsText::tr("The encryption library could not be started.").toStdString());
}

// Binds the version byte to the ciphertext so it cannot be swapped, and in form 2
// the account it belongs to.
std::string associatedData(unsigned char version, const std::string& identity) {
    std::string aad(1, static_cast<char>(version));
    // Form 1 authenticates the version byte alone, so the identity must stay out here or old blobs
    // would no longer open.
    if (version >= 2)
        aad += identity;
    return aad;
}

std::optional<std::string> openWith(const std::string& data, const std::string& key,
                                    const std::string& aad) {
    if (key.size() != passwordKeySize)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    // The caller has checked the minimum length; a shorter blob would wrap this unsigned
    // subtraction. An 8-byte password is stored in 1 + 24 + 8 + 16 = 49 bytes, which leaves 24
    // here, tag included. The text is therefore cut to plainSize below.
    const std::size_t cipherSize = data.size() - 1 - nonceSize;
    std::vector<unsigned char> plain(cipherSize);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainSize, nullptr, in + 1 + nonceSize, cipherSize,
            reinterpret_cast<const unsigned char*>(aad.data()), aad.size(), in + 1,
            reinterpret_cast<const unsigned char*>(key.data())) != 0)
        return std::nullopt;
    std::string password(reinterpret_cast<const char*>(plain.data()), plainSize);
    sodium_memzero(plain.data(), plain.size());
    return password;
}

} // namespace

// The user "ab" on server "c" gives "2:ab1:c", while "a" on "bc" gives "1:a2:bc". Changing this
// format would make stored form 2 blobs unreadable.
std::string passwordIdentity(const std::string& userId, const std::string& popServer) {
    // Lengths first, so no pair of texts can stand for another.
    return std::to_string(userId.size()) + ':' + userId + std::to_string(popServer.size()) + ':' +
           popServer;
}

std::string protectPassword(const std::string& password, const std::string& identity) {
    initSodium();
    const auto key = KeyStore::key(true);
    if (!key || key->size() != passwordKeySize)
        throw EProtectionError(
            SettingsText::tr("No key is available to protect the saved password.").toStdString());
    const std::string aad = associatedData(blobVersion, identity);
    std::string blob(1 + nonceSize + password.size() + tagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = blobVersion;
    // A new nonce for each sealing, as one must not repeat under the same key. It is not secret
    // and travels in the blob for opening.
    randombytes_buf(out + 1, nonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + 1 + nonceSize, &written, reinterpret_cast<const unsigned char*>(password.data()),
        password.size(), reinterpret_cast<const unsigned char*>(aad.data()), aad.size(), nullptr,
        out + 1, reinterpret_cast<const unsigned char*>(key->data()));
    blob.resize(1 + nonceSize + written);
    return blob;
}

OpenedPassword openPassword(const std::string& data, const std::string& identity) {
    OpenedPassword result;
    if (data.size() < 1 + nonceSize + tagSize)
        return result;
    const auto version = static_cast<unsigned char>(data[0]);
    if (version != blobVersion && version != oldBlobVersion)
        return result;
    const std::string aad = associatedData(version, identity);
    std::optional<std::string> key;
    try {
        initSodium();
        // Opening never creates a key, since a new one could not open an existing blob. Having
        // none is not an error here and leads on to the key file attempt.
        key = KeyStore::key(false);
    } catch (const EProtectionError& e) {
        reportSettingsProblem(e.message());
        return result;
    }
    std::optional<std::string> password;
    if (key)
        password = openWith(data, *key, aad);
    // A keyring that answered only after the key file had been made (a slow first-time
    // prompt, or locked at the time) holds another key; what was sealed with the file's
    // key stays readable.
    if (!password && KeyStore::configuredBackend() == KeyBackend::automatic) {
        try {
            // An identical key is not tried again, as it has just failed. A key file that cannot
            // be used leaves the password unopened.
            if (const auto fileKey = KeyStore::readKeyFile(keyFilePath());
                fileKey && (!key || *fileKey != *key))
                password = openWith(data, *fileKey, aad);
        } catch (const EProtectionError&) {
        }
    }
    if (password) {
        result.opened = true;
        result.password = std::move(*password);
        result.oldForm = version == oldBlobVersion;
    }
    return result;
}

std::string unprotectPassword(const std::string& data, const std::string& identity) {
    // Drops the opened flag; callers that must tell a failure from an empty password need
    // openPassword.
    return openPassword(data, identity).password;
}
