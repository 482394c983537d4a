#pragma once
// Sign-in method of an account: what the settings store and the POP3 client both
// mean by `signIn`.
#include <cstdint>

enum SignIn : int32_t {
    signInAutomatic = 0, // the strongest the server offers
    signInPassword = 1,  // USER and PASS
    signInApop = 2,
    signInPlain = 3, // SASL PLAIN
    signInScramSha256 = 4,
    signInScramSha1 = 5,
    signInOAuth2 = 6,
};
inline constexpr int signInCount = 7;
