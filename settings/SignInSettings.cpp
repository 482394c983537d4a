/*
 * Gives the source text of a sign-in choice by its position; QT_TRANSLATE_NOOP only marks the
 * texts, so translating them is left to the caller.
 */
#include "settings/SignInSettings.h"

#include <QtGlobal>

namespace {

// The size comes from signInCount, not from the list, so a choice added there without a text here
// leaves a null pointer in its place.
constexpr const char* texts[signInCount] = {
    QT_TRANSLATE_NOOP("Settings", "Automatic"),
    QT_TRANSLATE_NOOP("Settings", "Password (USER/PASS)"),
    QT_TRANSLATE_NOOP("Settings", "APOP"),
    QT_TRANSLATE_NOOP("Settings", "SASL PLAIN"),
    QT_TRANSLATE_NOOP("Settings", "SCRAM-SHA-256"),
    QT_TRANSLATE_NOOP("Settings", "SCRAM-SHA-1"),
    QT_TRANSLATE_NOOP("Settings", "OAuth2"),
};

} // namespace

const char* signInText(int signIn) {
    return signIn >= 0 && signIn < signInCount ? texts[signIn] : "";
}
