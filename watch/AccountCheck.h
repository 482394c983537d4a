#pragma once
// One check of a stored account without a window: its saved password opened, the
// headers read through a session of its own (with the header cache and the rules),
// then the log-out. Nothing is deleted. The background watch and the command line
// both check this way, each with its own MailboxUser.
#include <QString>

#include <string>
#include <vector>

#include "session/SessionResults.h"
#include "session/SessionSettings.h"
#include "watch/CheckScheduler.h"

class MailboxSession;
class MailboxUser;
struct TAccount;
struct TOptions;

// One mail as the check found it: sender and subject decoded for display (UTF-8), the
// unique id and the rules' reason as they are.
struct CheckedMail {
    int number = 0;
    // Empty when the server gave none (no UIDL, or an id it repeated).
    std::string uid;
    int size = 0;
    // Days since 30 December 1899, local time (mail/Mail.h); 0 when unreadable.
    double date = 0;
    std::string from;
    std::string subject;
    // The rules' verdict: marked for deletion, and why (empty: no rule spoke).
    bool marked = false;
    std::string reason;
};

struct AccountCheck {
    CheckResult result;
    CheckOutcome outcome;
    std::vector<CheckedMail> mails;
    // The server gave unique ids (UIDL).
    bool uniqueIds = false;
    // What the check signed in with (the saved password opened), and its time-out.
    MailboxAccount account;
    int timeoutSeconds = 0;
};

// The position of the account with this name; -1 when there is none.
int accountIndex(const TOptions& options, const std::string& name);

// Whether the account can log in without asking: a saved password (or a token command).
bool canCheckUnattended(const TAccount& account);

// Checks the account of options at position index. A question the user declined
// (certificate, plain text) must be reported by the user as such: `askedQuestion`
// tells the outcome so.
// While it runs, *running (when given) is its session, so that it can be stopped.
AccountCheck checkStoredAccount(MailboxUser& user, const TOptions& options, int index,
                                const QString& cacheDir, bool askedQuestion = false,
                                MailboxSession** running = nullptr);

// The check's failure kind from its result: lookup, refused password, LOGIN-DELAY, other.
CheckFailure failureOf(const CheckResult& result, int socketError, bool askedQuestion);
