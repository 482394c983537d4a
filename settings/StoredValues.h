#pragma once
// Every value the settings file holds for the wizard, the options, an account, a
// program and the rules, described once: its name, type, default and the member it
// lives in. The store loads and saves through these tables, so a value cannot be saved
// under one name and read under another.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "settings/Options.h"
#include "settings/StoredDefaults.h"
class Registry;
#include "settings/SignInSettings.h"

// The wizard's two values, kept in the main key beside the options.
struct WizardValues {
    bool firstTime = true;
    bool sizeOnly = false;
};

// How a value that is missing or unusable is read.
enum class ValueRead {
    // Stops the load with the registry's read error; in a damaged list it takes the
    // default, so every entry there loads.
    required,
    // Takes the default silently: the main key's values and those added later.
    lenient,
};

// The member a value lives in; monostate for the one the store reads and writes by
// its own code (an account's password).
template <class T>
using StoredMember =
    std::variant<std::monostate, std::string T::*, int32_t T::*, bool T::*, double T::*>;

template <class T> struct StoredValue {
    const char* name;
    StoredMember<T> member;
    ValueRead read = ValueRead::required;
    int32_t number = 0;    // default of an integer, or of a flag (0 or 1)
    const char* text = ""; // default of a string
    // Default of a number with a fraction, stored as text ("5.5") without the locale.
    double real = 0;
    int32_t limit = 0; // when set, an integer outside 0..limit-1 reads as the default
    // Found in a list's key, the value tells that its entry exists (the sign-in values
    // came later and do not).
    bool marksEntry = true;
    // Written with its default when the first start creates the main key.
    bool firstStart = false;
};

// Names the store's own code uses besides the tables.
inline constexpr const char* firstTimeName = "firstTime";
inline constexpr const char* savePasswordName = "savePassword";
inline constexpr const char* passwordName = "password";

// The main key, in the order written, around its two counts (written between them).
inline const StoredValue<WizardValues> wizardValues[] = {
    {.name = firstTimeName,
     .member = &WizardValues::firstTime,
     .read = ValueRead::lenient,
     .number = 1,
     .firstStart = true},
    {.name = "sizeOnly",
     .member = &WizardValues::sizeOnly,
     .read = ValueRead::lenient,
     .firstStart = true},
};
inline const StoredValue<TOptions> optionValues[] = {
    {.name = "defaultAccount",
     .member = &TOptions::defaultAccount,
     .read = ValueRead::lenient,
     .firstStart = true},
    {.name = "enableAutoLogin",
     .member = &TOptions::enableAutoLogin,
     .read = ValueRead::lenient,
     .firstStart = true},
    {.name = "enableTrace",
     .member = &TOptions::enableTrace,
     .read = ValueRead::lenient,
     .firstStart = true},
    {.name = "previewLines",
     .member = &TOptions::previewLines,
     .read = ValueRead::lenient,
     .number = storedDefault::previewLines,
     .firstStart = true},
    {.name = "language", .member = &TOptions::language, .read = ValueRead::lenient},
    {.name = "serverTimeout",
     .member = &TOptions::serverTimeout,
     .read = ValueRead::lenient,
     .number = storedDefault::serverTimeout},
    // Kept copies of deleted mails.
    {.name = "keepRemovedCopies",
     .member = &TOptions::keepRemovedCopies,
     .read = ValueRead::lenient,
     .number = 1},
    {.name = "removedSizeLimitKb",
     .member = &TOptions::removedSizeLimitKb,
     .read = ValueRead::lenient,
     .number = TOptions::defaultRemovedSizeLimitKb},
    {.name = "removedKeepDays",
     .member = &TOptions::removedKeepDays,
     .read = ValueRead::lenient,
     .number = TOptions::defaultRemovedKeepDays},
    {.name = "removedTotalMb",
     .member = &TOptions::removedTotalMb,
     .read = ValueRead::lenient,
     .number = TOptions::defaultRemovedTotalMb},
};

// Each account's values, named with its position ("name0"), in the order written.
inline const StoredValue<TAccount> accountValues[] = {
    {.name = "name", .member = &TAccount::name},
    {.name = "userId", .member = &TAccount::userId},
    {.name = "popServer", .member = &TAccount::popServer},
    {.name = savePasswordName, .member = &TAccount::savePassword},
    {.name = passwordName, .member = std::monostate()},
    {.name = "launchEClient", .member = &TAccount::launchEClient},
    {.name = "eClientIndex", .member = &TAccount::eClientIndex},
    {.name = "port", .member = &TAccount::port, .read = ValueRead::lenient, .text = "110"},
    {.name = "security",
     .member = &TAccount::security,
     .read = ValueRead::lenient,
     .number = securityNone,
     .limit = securityCount},
    {.name = "trustedCertificate",
     .member = &TAccount::trustedCertificate,
     .read = ValueRead::lenient},
    {.name = "signIn",
     .member = &TAccount::signIn,
     .read = ValueRead::lenient,
     .number = signInAutomatic,
     .limit = signInCount,
     .marksEntry = false},
    {.name = "plainTextConsent",
     .member = &TAccount::plainTextConsent,
     .read = ValueRead::lenient,
     .marksEntry = false},
    {.name = "tokenCommand",
     .member = &TAccount::tokenCommand,
     .read = ValueRead::lenient,
     .marksEntry = false},

    // The background check; an interval out of range reads as the default.
    {.name = "watchInBackground",
     .member = &TAccount::backgroundCheck,
     .read = ValueRead::lenient,
     .marksEntry = false},
    {.name = "watchInterval",
     .member = &TAccount::checkInterval,
     .read = ValueRead::lenient,
     .number = TAccount::defaultCheckInterval,
     .limit = TAccount::maxCheckInterval + 1,
     .marksEntry = false},

    // Files from before IMAP have no protocol: their accounts are POP3.
    {.name = "protocol",
     .member = &TAccount::protocol,
     .read = ValueRead::lenient,
     .number = protocolPop3,
     .limit = protocolCount,
     .marksEntry = false},
    // IMAP's "Delete for good" instead of the move to the trash folder; off unless chosen.
    {.name = "imapDeleteForGood",
     .member = &TAccount::deleteForGood,
     .read = ValueRead::lenient,
     .marksEntry = false},
    // IMAP's folder to check; files without it check INBOX.
    {.name = "imapFolder",
     .member = &TAccount::imapFolder,
     .read = ValueRead::lenient,
     .marksEntry = false},
};

// Each program's values, named like the accounts'.
inline const StoredValue<TExecutable> programValues[] = {
    {.name = "name", .member = &TExecutable::name},
    {.name = "target", .member = &TExecutable::target},
    {.name = "startIn", .member = &TExecutable::startIn},
    {.name = "run", .member = &TExecutable::run},
};

// The rules' own values, in the sub-key "Rules" (settings/RuleSettings.h); their lists
// are written around them.
inline const StoredValue<Rules> ruleOptionValues[] = {
    {.name = "spamFlag", .member = &Rules::spamFlag, .read = ValueRead::lenient},
    {.name = "spamStatus", .member = &Rules::spamStatus, .read = ValueRead::lenient},
    {.name = "spamScore", .member = &Rules::spamScore, .read = ValueRead::lenient},
    {.name = "spamScoreThreshold",
     .member = &Rules::spamScoreThreshold,
     .read = ValueRead::lenient,
     .real = storedDefault::spamScoreThreshold},
    {.name = "rspamdAction", .member = &Rules::rspamdAction, .read = ValueRead::lenient},
    {.name = "rspamdScore", .member = &Rules::rspamdScore, .read = ValueRead::lenient},
    {.name = "rspamdScoreThreshold",
     .member = &Rules::rspamdScoreThreshold,
     .read = ValueRead::lenient,
     .real = storedDefault::rspamdScoreThreshold},
    {.name = "dmarcFail", .member = &Rules::dmarcFail, .read = ValueRead::lenient},
};

// Each user rule's values, named with its position ("ruleField0"), in the order written.
// A rule without its field ends the list; one whose test or action this version does
// not know is left out (settings/RuleSettings.cpp).
inline constexpr const char* ruleFieldName = "ruleField";
inline const StoredValue<UserRule> userRuleValues[] = {
    {.name = "ruleEnabled", .member = &UserRule::enabled, .read = ValueRead::lenient, .number = 1},
    {.name = ruleFieldName, .member = &UserRule::field, .read = ValueRead::lenient},
    {.name = "ruleTest",
     .member = &UserRule::test,
     .read = ValueRead::lenient,
     .number = ruleContains},
    {.name = "ruleText", .member = &UserRule::text, .read = ValueRead::lenient},
    {.name = "ruleSizeLimit", .member = &UserRule::sizeLimit, .read = ValueRead::lenient},
    {.name = "ruleAction",
     .member = &UserRule::action,
     .read = ValueRead::lenient,
     .number = ruleMark},
};

// The mail list window's layout, in its own key (mailListKeyPath).
struct MailListLayout {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 563; // outer size
    int32_t height = 374;
    bool extendedSelect = false;
    bool showReason = true;
    int32_t sortColumn = -1; // -1: the server's order
    bool sortDescending = false;
};
// One column's values; the column's stem ("Column3") goes before each name.
struct MailListColumnLayout {
    int32_t width = 0;
    int32_t position = -1; // place from the left; -1: where the column table puts it
};
// Read in this order, each applied before the next is read: the bounds, the widths of
// the columns the first version stored, the selection mode. A missing or damaged one
// ends the reading; the values after these came later and are read leniently.
inline const StoredValue<MailListLayout> mailListBoundsValues[] = {
    {.name = "left", .member = &MailListLayout::left},
    {.name = "top", .member = &MailListLayout::top},
    {.name = "width", .member = &MailListLayout::width},
    {.name = "height", .member = &MailListLayout::height},
};
inline const StoredValue<MailListLayout> mailListModeValues[] = {
    {.name = "extendedSelect", .member = &MailListLayout::extendedSelect},
    {.name = "showReason",
     .member = &MailListLayout::showReason,
     .read = ValueRead::lenient,
     .number = 1},
    {.name = "sortColumn",
     .member = &MailListLayout::sortColumn,
     .read = ValueRead::lenient,
     .number = -1},
    {.name = "sortDescending",
     .member = &MailListLayout::sortDescending,
     .read = ValueRead::lenient},
};
// A width is required for the columns of the first version only; a later column's
// missing width reads as its first width (the caller's default).
inline const StoredValue<MailListColumnLayout> mailListColumnValues[] = {
    {.name = "Width", .member = &MailListColumnLayout::width},
    {.name = "Position",
     .member = &MailListColumnLayout::position,
     .read = ValueRead::lenient,
     .number = -1},
};
inline std::string columnValueName(const char* stem, const StoredValue<MailListColumnLayout>& v) {
    return std::string(stem) + v.name;
}

// The rules of new settings (written by the first start): the server's
// verdicts that a filter writes only for mail it calls spam are on. A stored file reads
// a missing switch as off (ruleOptionValues), as it was stored before the switch existed.
inline Rules newSettingsRules() {
    Rules r;
    r.spamFlag = true;
    r.spamStatus = true;
    r.rspamdAction = true;
    return r;
}

// The name of the i-th entry's value in a list ("friend0", "accountName2").
inline std::string numbered(const char* name, int i) {
    return name + std::to_string(i);
}

// Reads the value stored under name into its member of object. In a damaged list
// (damaged set) a required value that cannot be read takes its default.
template <class T>
void readStoredValue(const Registry& reg, const StoredValue<T>& v, const std::string& name,
                     T& object, bool damaged);
// The stored form of a value as a type letter ('s' string, 'i' integer) and the data.
template <class T>
std::pair<char, std::string> storedForm(const StoredValue<T>& v, const T& object);
// Writes the value's default (the first start).
template <class T> void writeStoredDefault(Registry& reg, const StoredValue<T>& v);
// Writes the member's value under name.
template <class T>
void writeStoredValue(Registry& reg, const StoredValue<T>& v, const std::string& name,
                      const T& object);
