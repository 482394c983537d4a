#include "settings/SignInSettings.h"

#include "settings/Registry.h"

namespace {

constexpr const char* texts[signInCount] = {
    "Automatic",     "Password (USER/PASS)", "APOP",  "SASL PLAIN",
    "SCRAM-SHA-256", "SCRAM-SHA-1",          "OAuth2",
};

std::string numbered(const char* name, int i) {
    return name + std::to_string(i);
}

} // namespace

const char* signInText(int signIn) {
    return signIn >= 0 && signIn < signInCount ? texts[signIn] : "";
}

void loadSignInSettings(const TRegistry& reg, TAccount& account, int i) {
    // Added later than the rest: anything unusable reads as the default.
    account.signIn = reg.readInteger(numbered("signIn", i), signInAutomaticChoice);
    if (account.signIn < 0 || account.signIn >= signInCount)
        account.signIn = signInAutomaticChoice;
    account.plainTextConsent = reg.readBool(numbered("plainTextConsent", i), false);
    const std::string command = numbered("tokenCommand", i);
    if (reg.getDataType(command) == TRegDataType::rdString)
        account.tokenCommand = reg.readString(command);
}
