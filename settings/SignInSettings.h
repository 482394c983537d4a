#pragma once
// The sign-in values of an account, stored beside its other values. An account
// saved before they existed loads as Automatic, without consent or command.
#include <string>

#include "base/SignIn.h"
#include "settings/Options.h"

// The choice's text for position 0..6; empty for anything else.
// Marked for translation in the context "Settings".
const char* signInText(int signIn);
