#pragma once
// Saved passwords are sealed with XChaCha20-Poly1305 under a random per-user key kept
// in the desktop keyring, or in a key file only the user can read when no keyring
// answers. Stored form: version byte, 24-byte nonce, ciphertext with its 16-byte tag.
// Form 2 binds the value to its account: the associated data holds the version, the
// user id and the server, so a value copied to another account, or an account pointed
// at another server, does not open. Form 1 (associated data: the version only) is
// still opened, and is sealed again in form 2 at the next save.
#include <string>

#include "settings/ProtectionError.h"

// What a sealed password is bound to.
std::string passwordIdentity(const std::string& userId, const std::string& popServer);

// Creates the key when there is none. Throws EProtectionError when no key can be had.
std::string protectPassword(const std::string& password, const std::string& identity = {});

struct OpenedPassword {
    bool opened = false;
    std::string password;
    // Sealed in form 1: to be sealed again.
    bool oldForm = false;
};
// Never creates a key. Not opened: another key, another account, tampered, no key.
OpenedPassword openPassword(const std::string& data, const std::string& identity);

// Empty when the data cannot be unprotected (another key, tampered, no key).
std::string unprotectPassword(const std::string& data, const std::string& identity = {});
