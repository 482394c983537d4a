#pragma once
// The sign-in values of an account, stored beside its other values. An account
// saved before they existed loads as Automatic, without consent or command.
#include <string>

#include "settings/Options.h"

// Values of TAccount::signIn; the POP3 client uses the same numbers.
enum SignIn : int32_t {
    signInAutomaticChoice = 0,
    signInPasswordChoice = 1,
    signInApopChoice = 2,
    signInPlainChoice = 3,
    signInScramSha256Choice = 4,
    signInScramSha1Choice = 5,
    signInOAuth2Choice = 6,
};
inline constexpr int signInCount = 7;
// The choice's text for position 0..6; empty for anything else.
const char* signInText(int signIn);
