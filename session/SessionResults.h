#pragma once
// What the operations of a mailbox session report: values, never boxes. The
// notices are the program's own texts, in the order they arose; whoever drives
// the session tells them as its user expects (boxes, notifications, stderr).
#include <cstdint>
#include <string>
#include <vector>

#include "rules/RuleEngine.h"

struct SessionNotice {
    // info: a cancel or a note the user should read; error: a failure.
    enum class Kind { info, error };
    Kind kind = Kind::info;
    std::string text;
    bool operator==(const SessionNotice&) const = default;
};

struct SessionResult {
    bool ok = true;
    std::vector<SessionNotice> notices;

    void tell(SessionNotice::Kind kind, std::string text) {
        notices.push_back({kind, std::move(text)});
    }
};

// The rules' verdict on one mail of the check (a mail without one is not listed).
struct MailVerdict {
    int msgNumber = 0;
    RuleVerdictKind kind = RuleVerdictKind::none;
    std::string reason;
    bool operator==(const MailVerdict&) const = default;
};

struct CheckResult : SessionResult {
    enum class Outcome {
        done,
        // The password was asked for and not given: nothing was connected.
        noPassword,
        cancelled,
        failed
    };
    Outcome outcome = Outcome::done;
    // The server refused the user id or the password.
    bool credentialsRefused = false;
    int mailCount = 0;
    // The mailbox's bytes: STAT's count (POP3), the mails' sizes together (IMAP).
    std::int64_t mailboxBytes = 0;
    // Message numbers whose header came from the cache, and those fetched now.
    std::vector<int> fromCache;
    std::vector<int> fetched;
    // The headers were fetched pipelined (else one command at a time).
    bool pipelined = false;
    std::vector<MailVerdict> verdicts;
};

struct DeletionResult : SessionResult {
    // Marked mails, those the server deleted, those it refused or that were
    // not reached because the deletion failed, and those not found again after
    // a new login (left on the server).
    int asked = 0;
    int deleted = 0;
    int refused = 0;
    int notFoundAgain = 0;
    bool cancelled = false;
    // The session had been lost and a new login found the mails by unique id.
    bool reconnected = false;
    // Kept copies (session/RemovedStore.h): the marked mails copied before their
    // DELE, those left on the server because no copy of them could be made, and
    // the folder the copies went to (empty: copies are off).
    int copied = 0;
    int keptOnServer = 0;
    std::string copiesFolder;
};
