#pragma once
// The in-memory settings: accounts, e-mail client programs and the options.
// Strings hold raw bytes as typed or stored; conversion happens at the widgets.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Security.h"
#include "base/SignIn.h"
#include "settings/EntryList.h"
#include "settings/Rules.h"
#include "settings/StoredDefaults.h"

// The security choice's text for position 0..2 ("None", "STARTTLS (STLS)",
// "SSL/TLS"); empty for anything else.
// Marked for translation in the context "Settings".
const char* securityText(int security);

// Which protocol reads an account's mailbox (stored with it, same numbers).
enum MailProtocol : int32_t { protocolPop3 = 0, protocolImap = 1 };
inline constexpr int protocolCount = 2;

struct TAccount {
    std::string name;
    std::string userId;
    std::string password;
    std::string popServer;
    // A new account is secure from the start: POP3 over TLS on 995. An account stored
    // without these values loads as it was stored (settings/StoredValues.h).
    std::string port = "995";
    bool savePassword = false;
    bool launchEClient = false;
    int32_t eClientIndex = 0;
    int32_t security = securitySslTls;
    // SHA-256 fingerprint (text) of a server certificate the user chose to trust.
    std::string trustedCertificate;
    // The saved password as stored, sealed (settings/PasswordProtection.h); empty when
    // none is. It travels with the account, so a saved password that cannot be opened
    // now (a locked keyring) is kept as it is by every save until it can be opened or
    // the user types a new one. Kept up to date by saveSettings.
    mutable std::string storedPassword;
    // Sign-in (settings/SignInSettings.h): method, the user's agreement to send the
    // password over an unencrypted connection, and the OAuth2 token command.
    int32_t signIn = signInAutomatic;
    bool plainTextConsent = false;
    std::string tokenCommand;

    // Checked in the background (watch/CheckScheduler.h) every checkInterval minutes;
    // only with a saved password.
    bool backgroundCheck = false;
    int32_t checkInterval = defaultCheckInterval;
    static constexpr int32_t defaultCheckInterval = 15;
    static constexpr int32_t minCheckInterval = 1;
    static constexpr int32_t maxCheckInterval = 24 * 60;

    // POP3 unless chosen; an account stored without it is POP3.
    int32_t protocol = protocolPop3;
    // IMAP only: the marked mails are deleted for good (\Deleted + UID EXPUNGE)
    // instead of moved to the server's trash folder.
    bool deleteForGood = false;
    // IMAP only: the folder checked, as the user typed it (UTF-8, the server's
    // hierarchy delimiter); empty: INBOX.
    std::string imapFolder;
};

struct TExecutable {
    std::string name;
    std::string target;
    std::string startIn;
    int32_t run = 0;
};

using TAccounts = EntryList<TAccount>;
using TExecutables = EntryList<TExecutable>;

struct TOptions {
    TAccounts accounts;
    TExecutables eclients;
    bool enableAutoLogin = false;
    bool enableTrace = false;
    int32_t previewLines = storedDefault::previewLines;
    int32_t defaultAccount = 0;
    // Seconds a server may stay silent before a wait gives up; 0 waits until Cancel.
    int32_t serverTimeout = defaultServerTimeout;
    static constexpr int32_t defaultServerTimeout = storedDefault::serverTimeout;
    Rules rules;
    // The language of the windows ("de", "en", "fr"), empty for the desktop's; taken at the
    // next start.
    std::string language;

    // Kept copies of deleted mails: on or off, the size above which only the
    // header and the first lines are kept, and how long and how much is kept
    // (0: no limit).
    bool keepRemovedCopies = true;
    int32_t removedSizeLimitKb = defaultRemovedSizeLimitKb;
    int32_t removedKeepDays = defaultRemovedKeepDays;
    int32_t removedTotalMb = defaultRemovedTotalMb;
    static constexpr int32_t defaultRemovedSizeLimitKb = 2048;
    static constexpr int32_t defaultRemovedKeepDays = 30;
    static constexpr int32_t defaultRemovedTotalMb = 500;

    // The account at defaultAccount, or nullptr while there is none.
    TAccount* currentAccount();
    const TAccount* currentAccount() const;
};

inline constexpr const char* defaultAccountName = "Default Account";

// Before the account page is copied into the model: on the first start (firstTime
// set, or no account at all) appends "Default Account" and clears firstTime.
// Returns the current account (defaultAccount is moved to 0 when it names none).
TAccount& prepareCurrentAccount(TOptions& options, bool& firstTime);

// Position of the first account that launches the program at programIndex, or -1.
int findAccountUsingProgram(const TAccounts& accounts, int programIndex);

// The program at position programIndex has been removed: accounts naming it lose
// their launch flag and get index 0; accounts naming a program behind it are
// renumbered so they still name the same program.
void clearProgramReferences(TAccounts& accounts, int programIndex);

// Asked before removing a program that an account launches; true removes it.
// Gets the program's current position, its display string and the first such account.
using ConfirmProgramRemoval =
    std::function<bool(int position, const std::string& program, const TAccount& account)>;

// Removes the programs at the given positions (positions before the removal began, any
// order, duplicates ignored), applying clearProgramReferences to each removal. A program
// that an account launches is removed only when confirm says so (no confirm: removed).
// Returns the old positions actually removed, ascending.
std::vector<int> removePrograms(TExecutables& programs, TAccounts& accounts,
                                std::vector<int> positions,
                                const ConfirmProgramRemoval& confirm = {});
