// The wizard's side of the visit to the mailbox: it hands the account page's
// entries and the options to the session, and tells what came back.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/MainForm.h"
#include "app/SaveSettings.h"
#include "app/WizardMailboxUser.h"
#include "net/Pop3Socket.h"
#include "session/HeaderCache.h"
#include "session/MailboxSession.h"
#include "settings/SettingsStore.h"
#include "settings/SignInSettings.h"
#include "ui/PassForm.h"
#include "util/DisplayText.h"

SessionSettings TmainForm::checkSettings() {
    SessionSettings settings;
    MailboxAccount& account = settings.account;
    account.server = fromDisplay(popServerEdit->text());
    account.port = fromDisplay(portEdit->text());
    account.user = fromDisplay(userIDEdit->text());
    account.password = fromDisplay(passWordEdit->text());
    account.passwordSaved = !passWordEdit->text().isEmpty() && SavePasswordCheck->isChecked();
    account.security =
        securityCombo->currentIndex() < 0 ? securityNone : securityCombo->currentIndex();
    account.protocol = std::max(protocolCombo->currentIndex(), 0);
    const TAccount* current = options.currentAccount();
    account.trustedFingerprint = current != nullptr ? current->trustedCertificate : std::string();
    // The IMAP account's own choices, which the account page does not show.
    if (current != nullptr) {
        account.imapFolder = current->imapFolder;
        account.deleteForGood = current->deleteForGood;
    }
    prepareSignIn(account);
    settings.sizeOnly = SizeOnlyCheck->isChecked();
    settings.previewLines = options.previewLines;
    settings.timeoutSeconds = options.serverTimeout;
    settings.cacheDir = cacheDir_;
    settings.rules = options.rules;
    // The kept copies as the stored account would have them.
    TAccount typed;
    typed.userId = account.user;
    typed.popServer = account.server;
    typed.port = account.port;
    const SessionSettings stored = sessionSettings(typed, options, cacheDir_);
    settings.removedDir = stored.removedDir;
    settings.removedSizeLimit = stored.removedSizeLimit;
    return settings;
}

// The sign-in method and its earlier consent; kept apart from the certificate's so it moves as one.
void TmainForm::prepareSignIn(MailboxAccount& account) {
    const TAccount* current = options.currentAccount();
    account.signIn = std::max(signInCombo->currentIndex(), 0);
    account.tokenCommand = current != nullptr ? current->tokenCommand : std::string();
    account.plainTextConsent = current != nullptr && current->plainTextConsent;
}

bool TmainForm::retrieveHeaders() {
    lastDeletion_ = DeletionResult();
    const SessionSettings settings = checkSettings();
    user_->setDisablesWizard(true);
    const CheckResult result = session_->retrieveHeaders(settings);
    checkedMailboxBytes_ = result.mailboxBytes;
    user_->finish(result);
    // A refused password is not tried again without asking: the next check prompts.
    if (!result.ok && result.credentialsRefused)
        forgetRefusedPassword(settings.account.passwordSaved);
    return result.ok;
}

// The account page is filled again from the account at the next check (and a
// saved password opened again from its sealed form), so the password goes from
// all three.
void TmainForm::forgetRefusedPassword(bool saved) {
    passWordEdit->clear();
    TAccount* current = options.currentAccount();
    if (current == nullptr)
        return;
    current->password.clear();
    current->storedPassword.clear();
    if (!saved)
        return;
    // Kept at once: a saved password that was refused is not used by the next start either.
    saveSettingsOrTell(options, firstTime, SizeOnlyCheck->isChecked());
}

bool TmainForm::askPassword() {
    bool result = true;
    if (passWordEdit->text().isEmpty()) {
        TPassForm prompt(this);
        if (prompt.exec() == QDialog::Accepted) {
            passWordEdit->setText(toDisplay(prompt.password()));
            SavePasswordCheck->setChecked(prompt.savePassword());
            storeAccountPage();
        } else {
            result = false;
        }
    }
    if (pop3() != nullptr)
        pop3()->password = fromDisplay(passWordEdit->text());
    return result;
}

bool TmainForm::deleteSelectedMails() {
    user_->setDisablesWizard(true);
    lastDeletion_ = session_->deleteSelectedMails();
    user_->finish(lastDeletion_);
    return lastDeletion_.ok;
}

void TmainForm::logoutMailbox() {
    user_->setDisablesWizard(true);
    user_->finish(session_->logoutMailbox());
}

bool TmainForm::retrieveMail(TMail& mail) {
    user_->setDisablesWizard(false);
    const SessionResult result = session_->retrieveMail(mail);
    user_->finish(result);
    return result.ok;
}

bool TmainForm::retrieveMailTop(TMail& mail, int lines) {
    user_->setDisablesWizard(false);
    const SessionResult result = session_->retrieveMailTop(mail, lines);
    user_->finish(result);
    return result.ok;
}

TMails& TmainForm::mails() {
    return session_ ? session_->mails() : noMails_;
}

TPop3Socket* TmainForm::pop3() const {
    return session_ ? &session_->connection() : nullptr;
}

void TmainForm::pruneHeaderCaches() {
    ::pruneHeaderCaches(cacheDir_, options);
}
