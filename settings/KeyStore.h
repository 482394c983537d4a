#pragma once
// The per-user 256-bit key that protects saved passwords. It lives in the desktop
// keyring (Secret Service or KWallet) when one answers within a bounded wait, else in
// keyFilePath(), created atomically with mode 0600. VELMORA_KEY_BACKEND=file forces the
// key file, VELMORA_KEY_BACKEND=keyring forbids it.
#include <QString>
#include <optional>
#include <string>

#include "settings/PasswordProtection.h"

enum class TKeyBackend { automatic, keyring, keyFile };

inline constexpr std::size_t passwordKeySize = 32;

class TKeyStore {
public:
    // The backend from VELMORA_KEY_BACKEND.
    static TKeyBackend configuredBackend();

    // The key, created when missing and create is set. nullopt when there is none and
    // none was to be created. Throws EProtectionError with a clear text when the key
    // file is unsafe or no key can be stored.
    static std::optional<std::string> key(bool create);

    // Forgets the key held in memory (the config dir or backend changed).
    static void reset();

    // Key file backend on its own.
    static std::optional<std::string> readKeyFile(const QString& path);
    static std::string createKeyFile(const QString& path);

    // Keyring backend on its own; nullopt when the keyring did not answer in time or
    // failed. found tells an answered "no such entry" apart.
    static std::optional<std::string> readKeyring(bool& found, int timeoutMs);
    static bool writeKeyring(const std::string& key, int timeoutMs);
    static bool deleteKeyring(int timeoutMs);
};
