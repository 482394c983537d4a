#pragma once
// The per-user 256-bit key that protects saved passwords. It lives in the desktop
// keyring (Secret Service or KWallet) when one answers within a short wait (1 s,
// VELMORA_KEYRING_TIMEOUT_MS), else in keyFilePath(), created atomically with mode
// 0600. The keyring is asked only when a password is needed, and never when the
// session bus is missing or silent (settings/SessionBus.h). VELMORA_KEY_BACKEND=file forces the
// key file, VELMORA_KEY_BACKEND=keyring forbids it.
#include <QString>
#include <optional>
#include <string>

#include "settings/ProtectionError.h"

enum class KeyBackend { automatic, keyring, keyFile };

inline constexpr std::size_t passwordKeySize = 32;

class KeyStore {
public:
    // The backend from VELMORA_KEY_BACKEND.
    static KeyBackend configuredBackend();

    // The key, created when missing and create is set. nullopt when there is none and
    // none was to be created. Throws EProtectionError with a clear text when the key
    // file is unsafe or no key can be stored.
    static std::optional<std::string> key(bool create);

    // The key when it can be had without asking the keyring (cached, or the key file
    // when no keyring is to be asked); nullopt otherwise. Never creates one.
    static std::optional<std::string> availableKey();

    // Forgets the key held in memory and what is known about the keyring and the bus
    // (the config dir, backend or environment changed).
    static void reset();

    // Key file backend on its own.
    static std::optional<std::string> readKeyFile(const QString& path);
    static std::string createKeyFile(const QString& path);

    // Keyring backend on its own; nullopt when the keyring did not answer in time or
    // failed. found tells an answered "no such entry" apart.
    static std::optional<std::string> readKeyring(bool& found, int timeoutMs);
    static bool writeKeyring(const std::string& key, int timeoutMs);
    static bool deleteKeyring(int timeoutMs);

    // True once the keyring has been asked (or given up on) in this run.
    static bool keyringAsked();
};
