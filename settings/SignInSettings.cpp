/*
 * Looks up a sign-in number's text by direct index, so the table must keep the enum's order.
 */
#include "settings/SignInSettings.h"

namespace {

constexpr const char* texts[signInCount] = {
    "Automatic",     "Password (USER/PASS)", "APOP",   "SASL PLAIN",
    "SCRAM-SHA-256", "SCRAM-SHA-1",          "OAuth2",
};

} // namespace

const char* signInText(int signIn) {
    return signIn >= 0 && signIn < signInCount ? texts[signIn] : "";
}
