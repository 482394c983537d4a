/*
 * Plays the mailbox session's user: what the session shows, asks and traces goes into lists the
 * test reads later, and a question is logged before its answer queue is looked at, so a refused
 * one still shows in asked(). The answer queues are independent of one another. A matching status
 * posts one abort to the session given by setSession().
 */
#include "tests/support/ScriptedMailboxUser.h"

#include <QMetaObject>

#include <algorithm>

#include "net/IPSocket.h"
#include "session/MailboxSession.h"

// rfind() from position 0 can match only at the start, so this is a starts-with test; it replaces
// a condition set earlier.
void ScriptedMailboxUser::cancelAtText(const std::string& prefix) {
    cancelWhen([prefix](const Status& s) { return s.text.rfind(prefix, 0) == 0; });
}

int ScriptedMailboxUser::sent(const std::string& prefix) const {
    return int(std::count_if(trace_.begin(), trace_.end(), [&](const std::string& l) {
        return l.rfind("POP3: " + prefix, 0) == 0;
    }));
}

bool ScriptedMailboxUser::traced(const std::string& text) const {
    return std::any_of(trace_.begin(), trace_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void ScriptedMailboxUser::showStatus(Step step, const std::string& title, const std::string& text) {
    shown_ = true;
    statuses_.push_back({step, title, text});
    // Without a session the condition is neither tried nor used up, so setSession() must come
    // before the status that should cancel.
    if (cancelWhen_ && session_ != nullptr && cancelWhen_(statuses_.back())) {
        cancelWhen_ = nullptr;
        // Posted, as the status window's Cancel is: it lands in the next wait.
        MailboxSession* session = session_;
        // The session is the context object as well, so Qt drops the posted abort if the session
        // is destroyed before it runs.
        QMetaObject::invokeMethod(
            session, [session] { session->abort(); }, Qt::QueuedConnection);
    }
}

void ScriptedMailboxUser::showProgress(int, int) {
    ++progress_;
}

void ScriptedMailboxUser::hideStatus() {
    shown_ = false;
    ++hides_;
}

std::optional<std::string> ScriptedMailboxUser::askPassword(const MailboxAccount& account) {
    asked_.push_back({Question::password, account.user});
    // An empty queue and a scripted nullopt both refuse, but the latter uses up its entry.
    if (passwords_.empty())
        return std::nullopt;
    std::optional<std::string> answer = passwords_.front();
    passwords_.pop_front();
    return answer;
}

bool ScriptedMailboxUser::allowPlainText(const std::string& server) {
    asked_.push_back({Question::plainText, server});
    if (plainText_.empty())
        return false;
    const bool yes = plainText_.front();
    plainText_.pop_front();
    return yes;
}

bool ScriptedMailboxUser::moveToTrashInstead(const std::string& server) {
    asked_.push_back({Question::moveToTrash, server});
    if (moveToTrash_.empty())
        return false;
    const bool yes = moveToTrash_.front();
    moveToTrash_.pop_front();
    return yes;
}

bool ScriptedMailboxUser::trustCertificate(const std::string&, const CertificateProblem& problem) {
    asked_.push_back({Question::certificate, problem.reason});
    if (certificates_.empty())
        return false;
    const bool yes = certificates_.front();
    certificates_.pop_front();
    return yes;
}

void ScriptedMailboxUser::trace(const std::string& line) {
    trace_.push_back(line);
}
