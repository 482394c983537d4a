#pragma once
// What one visit to a mailbox is built from: where and how to log in, and the
// options that shape the check. Taken whole at the start of a check and kept
// for the deletion, the viewer's fetches and the log-out of that visit.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "settings/Rules.h"
#include "settings/StoredDefaults.h"

struct TAccount;
struct TOptions;

struct MailboxAccount {
    std::string server;
    std::string port = "110";
    std::string user;
    // Empty: asked for (MailboxUser::askPassword) unless the sign-in takes a token.
    std::string password;
    int security = 0; // base/Security.h
    // The password came from the settings, not from the prompt of this run.
    bool passwordSaved = false;
    std::string trustedFingerprint;
    // Sign-in (net/Pop3Auth.h): method, OAuth2 token command, plain text agreed to before.
    int signIn = 1;
    std::string tokenCommand;
    bool plainTextConsent = false;
    // Which protocol reads the mailbox (MailProtocol of settings/Options.h).
    int protocol = 0;
    // IMAP: marked mails are deleted for good by UID, not moved to the trash folder.
    bool deleteForGood = false;
    // IMAP: the folder checked (UTF-8 as typed); empty: INBOX.
    std::string imapFolder;
};

struct SessionSettings {
    MailboxAccount account;
    // Sizes only: no header is fetched (nor taken from the cache).
    bool sizeOnly = false;
    // The first TOPs in the sign-in's write on a check without cache. Off: on a
    // small mailbox the TOPs beyond it are refused, and servers end sessions (or
    // block addresses) after a run of refused commands; it saves a round trip
    // only where the whole mailbox fits in the first window.
    bool topsWithSignIn = false;
    // The same with as many TOPs as mails the last check of this account counted
    // (remembered beside the header cache), never more than the TOP window. When
    // the mailbox has fewer now, the TOPs beyond it are refused, but a NOOP after
    // every 16 keeps a run of refusals short (TPop3Socket::firstTopsRun).
    bool topsFromLastCount = true;
    int previewLines = storedDefault::previewLines;
    // Seconds a silent server is waited for; 0 waits until Cancel.
    int timeoutSeconds = storedDefault::serverTimeout;
    // Folder of the header cache; empty: no cache.
    QString cacheDir;
    // Folder of the account's kept copies of deleted mails (RemovedStore); empty:
    // mails are deleted without a copy. A mail larger than removedSizeLimit
    // keeps its header and first lines only.
    QString removedDir;
    std::int64_t removedSizeLimit = 2 * 1024 * 1024;
    // Judged once the headers are in (RulePass::newList); none: the marks stay as they are.
    std::optional<Rules> rules;
    // NOOP at this interval while the list is open; servers end idle sessions
    // after ten minutes or more (RFC 1939 3).
    int keepAliveMs = 4 * 60 * 1000;
    // A session idle this long is checked with NOOP before mails are deleted.
    int probeAfterIdleMs = 30 * 1000;
};

// The stored account as the session logs in with it, with the options' preview
// lines, time-out, rules and the header cache folder.
SessionSettings sessionSettings(const TAccount& account, const TOptions& options,
                                const QString& cacheDir);
