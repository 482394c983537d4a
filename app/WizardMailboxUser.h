#pragma once
// The wizard's side of the mailbox session: the status window shows each step
// (its Cancel reaches the session through the wizard), the password prompt and
// the message boxes ask the questions, and the results' notices become boxes.
#include <QPointer>

#include <optional>

#include "app/StatusForm.h"
#include "session/MailboxUser.h"

struct SessionResult;
class TmainForm;

class WizardMailboxUser : public MailboxUser {
public:
    explicit WizardMailboxUser(TmainForm& wizard);

    void setStatusWindow(TStatusForm* window) { status_ = window; }
    TStatusForm* statusWindow() const { return status_; }
    // Whether the wizard is disabled while the status shows; not for the viewer's
    // fetches (the wizard is hidden then).
    void setDisablesWizard(bool on) { disablesWizard_ = on; }
    // Tells the result's notices in their order, then enables the wizard again.
    void finish(const SessionResult& result);

    void showStatus(Step step, const std::string& title, const std::string& text) override;
    void showProgress(int position, int total) override;
    void hideStatus() override;
    std::optional<std::string> askPassword(const MailboxAccount& account) override;
    bool allowPlainText(const std::string& server) override;
    bool trustCertificate(const std::string& server, const CertificateProblem& problem) override;
    bool moveToTrashInstead(const std::string& server) override;
    void trace(const std::string& line) override;

private:
    TmainForm& wizard_;
    QPointer<TStatusForm> status_;
    bool disablesWizard_ = true;
    bool disabledWizard_ = false;
    // The picture shown since the status window appeared: drawn once per step,
    // which keeps a large mailbox's scan fast.
    std::optional<Step> pictured_;
    // The list window was made ready during this operation's waits.
    bool listPrepared_ = false;
};
