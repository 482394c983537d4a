#pragma once
// Connection security of an account: what the settings store and the POP3 client
// both mean by `security`.
#include <cstdint>

enum Security : int32_t {
    securityNone = 0,     // plain POP3
    securityStartTls = 1, // STLS before USER, never a fall-back to plain
    securitySslTls = 2,   // TLS from the first byte
};
inline constexpr int securityCount = 3;
