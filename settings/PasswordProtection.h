#pragma once
// Saved passwords are sealed with XChaCha20-Poly1305 under a random per-user key kept
// in the desktop keyring, or in a key file only the user can read when no keyring
// answers. Stored form: version byte, 24-byte nonce, ciphertext with its 16-byte tag.
#include <string>

#include "mail/Exception.h"

class EProtectionError : public Exception {
public:
    using Exception::Exception;
};

// Creates the key when there is none. Throws EProtectionError when no key can be had.
std::string protectPassword(const std::string& password);

// Empty when the data cannot be unprotected (another key, tampered, no key).
std::string unprotectPassword(const std::string& data);
