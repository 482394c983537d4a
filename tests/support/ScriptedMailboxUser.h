#pragma once
// A mailbox session's user played from a script: every status, question and
// trace line is recorded; questions take their scripted answers in order (none
// left: the password is refused, plain text and certificates are not allowed).
// cancelWhen() presses Cancel as the status window would: the abort arrives
// with the session's next wait, not inside the call.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/MailboxUser.h"

class MailboxSession;

class ScriptedMailboxUser : public MailboxUser {
public:
    struct Status {
        Step step;
        std::string title;
        std::string text;
    };
    enum class Question { password, plainText, certificate, moveToTrash };
    struct Asked {
        Question question;
        std::string about; // the user id, the server, or the certificate's reason
    };

    // The session Cancel reaches (set once the session exists).
    void setSession(MailboxSession* session) { session_ = session; }

    void answerPassword(std::optional<std::string> password) {
        passwords_.push_back(std::move(password));
    }
    void answerPlainText(bool yes) { plainText_.push_back(yes); }
    void answerCertificate(bool yes) { certificates_.push_back(yes); }
    void answerMoveToTrash(bool yes) { moveToTrash_.push_back(yes); }
    // Cancel the first time a status matches (once).
    void cancelWhen(std::function<bool(const Status&)> when) { cancelWhen_ = std::move(when); }
    void cancelAtText(const std::string& prefix);

    const std::vector<Status>& statuses() const { return statuses_; }
    const std::vector<Asked>& asked() const { return asked_; }
    const std::vector<std::string>& traceLines() const { return trace_; }
    bool statusShown() const { return shown_; }
    int hides() const { return hides_; }
    int progressCalls() const { return progress_; }
    // Trace lines of the client's commands ("POP3: " + prefix), in order.
    int sent(const std::string& prefix) const;
    bool traced(const std::string& text) const;
    void clearTrace() { trace_.clear(); }

    void showStatus(Step step, const std::string& title, const std::string& text) override;
    void showProgress(int position, int total) override;
    void hideStatus() override;
    std::optional<std::string> askPassword(const MailboxAccount& account) override;
    bool allowPlainText(const std::string& server) override;
    bool trustCertificate(const std::string& server, const CertificateProblem& problem) override;
    bool moveToTrashInstead(const std::string& server) override;
    void trace(const std::string& line) override;

private:
    MailboxSession* session_ = nullptr;
    std::deque<std::optional<std::string>> passwords_;
    std::deque<bool> plainText_;
    std::deque<bool> certificates_;
    std::deque<bool> moveToTrash_;
    std::function<bool(const Status&)> cancelWhen_;
    std::vector<Status> statuses_;
    std::vector<Asked> asked_;
    std::vector<std::string> trace_;
    bool shown_ = false;
    int hides_ = 0;
    int progress_ = 0;
};
