/*
 * Answers a mailbox session's callbacks with the wizard's windows. While the session runs,
 * showStatus() and showProgress() feed the status window and the questions are put in modal
 * prompts whose answers go back as return values. The first status also disables the wizard if
 * that is wanted, and only finish() enables it again, so each operation has to end there. Agreeing
 * to plain text or to a certificate is written into the current account and saved at once.
 */
#include "app/WizardMailboxUser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "app/MainForm.h"
#include "app/SaveSettings.h"
#include "app/StatusForm.h"
#include "net/IPSocket.h"
#include "session/SessionResults.h"
#include "ui/MailListForm.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

WizardMailboxUser::WizardMailboxUser(TmainForm& wizard) : wizard_(wizard) {}

void WizardMailboxUser::showStatus(Step step, const std::string& title, const std::string& text) {
    // Only a wizard that is enabled now is disabled, and the flag records it, so finish() never
    // enables one that something else had disabled.
    if (disablesWizard_ && !disabledWizard_ && wizard_.isEnabled()) {
        wizard_.setEnabled(false);
        disabledWizard_ = true;
    }
    // The window pointer is a QPointer and turns null when the window is destroyed; the session
    // then goes on without a status display, though the wizard is already disabled.
    if (status_ == nullptr)
        return;
    if (pictured_ != step) {
        // Any step other than connect and receive gets the delete picture.
        const QPixmap& picture = step == Step::connect   ? wizard_.connectBitmap
                                 : step == Step::receive ? wizard_.receiveBitmap
                                                         : wizard_.deleteBitmap;
        status_->setPicture(picture);
        pictured_ = step;
    }
    status_->setStatus(title, text);
    if (!status_->isVisible())
        status_->show();
    // The headers are on their way: the list window gets ready meanwhile.
    if (step == Step::receive && !listPrepared_ && wizard_.mailListForm != nullptr) {
        listPrepared_ = true;
        wizard_.mailListForm->prepareToShow();
    }
}

void WizardMailboxUser::showProgress(int position, int total) {
    if (status_ != nullptr)
        status_->setProgress(position, total);
}

void WizardMailboxUser::hideStatus() {
    // Forgetting the step makes the next showStatus() set the picture again, even for the same
    // step. The wizard stays disabled here; that ends in finish().
    pictured_.reset();
    if (status_ != nullptr)
        status_->hide();
}

void WizardMailboxUser::finish(const SessionResult& result) {
    // The next operation may prepare the list window again.
    listPrepared_ = false;
    for (const SessionNotice& notice : result.notices) {
        if (notice.kind == SessionNotice::Kind::error)
            errorBox(notice.text);
        else
            infoBox(notice.text);
    }
    // Comes after the boxes, so the wizard takes no input until the last notice has been answered.
    if (disabledWizard_) {
        wizard_.setEnabled(true);
        disabledWizard_ = false;
    }
}

std::optional<std::string> WizardMailboxUser::askPassword(const MailboxAccount&) {
    // A cancelled prompt gives nullopt, which differs from an empty password: that is returned as
    // an empty string.
    if (!wizard_.askPassword())
        return std::nullopt;
    return fromDisplay(wizard_.passWordEdit->text());
}

bool WizardMailboxUser::allowPlainText(const std::string& host) {
    const bool agreed = confirmBox(fromDisplay(
        QCoreApplication::translate("TmainForm", "The connection to %1 is not encrypted: your "
                                                 "password would be sent as plain text. Continue?")
            .arg(toDisplay(host))));
    TAccount* stored = wizard_.options.currentAccount();
    // A refusal is not stored, so the question can come again. Without a current account the
    // consent holds for this answer only, and true is still returned.
    if (agreed && stored != nullptr) {
        stored->plainTextConsent = true;
        // Kept at once, so the question is not asked again after a cancelled run.
        saveSettingsOrTell(wizard_.options, wizard_.firstTime, wizard_.SizeOnlyCheck->isChecked());
    }
    return agreed;
}

bool WizardMailboxUser::moveToTrashInstead(const std::string& server) {
    // The answer is not stored, unlike the two other consents, so each call asks anew.
    return confirmBox(fromDisplay(
        QCoreApplication::translate(
            "TmainForm",
            "%1 cannot delete mails for good safely: it does not offer UIDPLUS, and a plain "
            "EXPUNGE would also remove the mails another program marked as deleted. Move the "
            "marked mails to the trash folder instead?")
            .arg(toDisplay(server))));
}

bool WizardMailboxUser::trustCertificate(const std::string& server,
                                         const CertificateProblem& problem) {
    // The server's words are untrusted; the box shows them as plain text.
    // A pinned certificate that changed is told as such: the user trusted another one.
    const std::string opening =
        problem.changedSinceTrusted
            ? fromDisplay(QCoreApplication::translate(
                              "TmainForm", "The certificate of %1 has changed since you trusted "
                                           "it, and the new one could not be verified: ")
                              .arg(toDisplay(server)))
            : fromDisplay(QCoreApplication::translate("TmainForm",
                                                      "The certificate of %1 could not be "
                                                      "verified: ")
                              .arg(toDisplay(server)));
    // The reason and the fingerprint are joined on outside the arg() calls, so a percent sign in
    // the server's words is not taken for a placeholder.
    const bool trust = confirmBox(
        opening + problem.reason +
        fromDisplay(QCoreApplication::translate("TmainForm", "\r\rSHA-256 fingerprint:\r")) +
        problem.fingerprint +
        fromDisplay(QCoreApplication::translate(
                        "TmainForm", "\r\rOnly trust it if you have checked this fingerprint "
                                     "with your ISP. Do you want to trust this certificate for "
                                     "%1 from now on?")
                        .arg(toDisplay(server))));
    TAccount* chosen = wizard_.options.currentAccount();
    if (trust && chosen != nullptr) {
        // Replaces the fingerprint trusted before, so one certificate is pinned per account. On a
        // refusal the old one stays.
        chosen->trustedCertificate = problem.fingerprint;
        // Kept at once, so the choice survives a cancelled run.
        saveSettingsOrTell(wizard_.options, wizard_.firstTime, wizard_.SizeOnlyCheck->isChecked());
    }
    return trust;
}

void WizardMailboxUser::trace(const std::string& line) {
    wizard_.traceLine(line);
}
