#pragma once
// Everything a mailbox session needs from the person it works for: what it
// shows while it waits, and the questions it cannot answer itself. The wizard
// answers with its status window and message boxes, tests with a script; a
// background check or the command line answer in their own way. Failures are
// not told here: they come back in the operation's result (SessionResults.h).
#include <optional>
#include <string>

struct CertificateProblem;
struct MailboxAccount;

class MailboxUser {
public:
    // Which kind of work a status belongs to (the wizard shows a picture for each).
    enum class Step { connect, receive, remove };

    virtual ~MailboxUser() = default;

    // The running step; the first one of an operation makes the status visible.
    // Texts may carry a server's words (untrusted bytes).
    virtual void showStatus(Step step, const std::string& title, const std::string& text) = 0;
    // Progress of a long step, 0..total.
    virtual void showProgress(int position, int total) = 0;
    // The operation is over (also before its result is told).
    virtual void hideStatus() = 0;

    // The password for this account, asked before anything connects; nullopt
    // when the user declined (nothing is connected then).
    virtual std::optional<std::string> askPassword(const MailboxAccount& account) = 0;
    // Whether the password may go to server unencrypted.
    virtual bool allowPlainText(const std::string& server) = 0;
    // Whether a certificate that failed verification is trusted from now on.
    virtual bool trustCertificate(const std::string& server, const CertificateProblem& problem) = 0;
    // An IMAP account that deletes for good, on a server that cannot do it
    // safely (no UIDPLUS): whether the marked mails go to its trash folder
    // instead. No (also for a user who cannot be asked) deletes nothing.
    virtual bool moveToTrashInstead(const std::string& server) {
        static_cast<void>(server);
        return false;
    }

    // One trace line (the client's conversation and the session's own notes).
    virtual void trace(const std::string& line) = 0;
};
