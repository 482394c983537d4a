// The wizard's side of the visit to the mailbox: it hands the account page's
// entries to the session and asks for the password; the session does the rest.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/HeaderCache.h"
#include "app/MainForm.h"
#include "net/Pop3Socket.h"
#include "settings/SettingsStore.h"
#include "settings/SignInSettings.h"
#include "ui/PassForm.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

MailboxAccount TmainForm::checkedAccount() {
    MailboxAccount account;
    account.server = fromDisplay(popServerEdit->text());
    account.port = fromDisplay(portEdit->text());
    account.user = fromDisplay(userIDEdit->text());
    account.security =
        securityCombo->currentIndex() < 0 ? securityNone : securityCombo->currentIndex();
    const TAccount* current = options.currentAccount();
    account.trustedFingerprint = current != nullptr ? current->trustedCertificate : std::string();
    const std::string server = account.server;
    account.onCertificateError = [this, server](const CertificateProblem& problem) {
        // The server's words are untrusted; the box shows them as plain text.
        // A pinned certificate that changed is told as such: the user trusted another one.
        const std::string opening =
            problem.changedSinceTrusted
                ? fromDisplay(tr("The certificate of %1 has changed since you trusted it, and "
                                 "the new one could not be verified: ")
                                  .arg(toDisplay(server)))
                : "The certificate of " + server + " could not be verified: ";
        const bool trust = confirmBox(
            opening + problem.reason + "\r\rSHA-256 fingerprint:\r" + problem.fingerprint +
            "\r\rOnly trust it if you have checked this fingerprint with your ISP. Do you "
            "want to trust this certificate for " +
            server + " from now on?");
        TAccount* chosen = options.currentAccount();
        if (trust && chosen != nullptr) {
            chosen->trustedCertificate = problem.fingerprint;
            // Kept at once, so the choice survives a cancelled run.
            try {
                saveSettings(options, firstTime, SizeOnlyCheck->isChecked());
            } catch (const Exception& e) {
                errorBox(e.message());
            }
        }
        return trust;
    };
    prepareSignIn(account);
    return account;
}

// The sign-in method and its question; kept apart from the certificate's so it moves as one.
void TmainForm::prepareSignIn(MailboxAccount& account) {
    const TAccount* current = options.currentAccount();
    account.signIn = std::max(signInCombo->currentIndex(), 0);
    account.tokenCommand = current != nullptr ? current->tokenCommand : std::string();
    account.plainTextConsent = current != nullptr && current->plainTextConsent;
    account.onPlainTextConsent = [this](const std::string& host) {
        const bool agreed = confirmBox("The connection to " + host +
                                       " is not encrypted: your password would be sent as "
                                       "plain text. Continue?");
        TAccount* stored = options.currentAccount();
        if (agreed && stored != nullptr) {
            stored->plainTextConsent = true;
            // Kept at once, so the question is not asked again after a cancelled run.
            try {
                saveSettings(options, firstTime, SizeOnlyCheck->isChecked());
            } catch (const Exception& e) {
                errorBox(e.message());
            }
        }
        return agreed;
    };
}

bool TmainForm::retrieveHeaders() {
    mailbox->previewLines = options.previewLines;
    mailbox->timeoutSeconds = options.serverTimeout;
    MailboxAccount account = checkedAccount();
    account.passwordSaved = !passWordEdit->text().isEmpty() && SavePasswordCheck->isChecked();
    const bool result = mailbox->retrieveHeaders(account, SizeOnlyCheck->isChecked());
    // A refused password is not tried again without asking: the next check prompts.
    if (!result && pop3->credentialsRefused())
        forgetRefusedPassword(account.passwordSaved);
    return result;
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
    try {
        saveSettings(options, firstTime, SizeOnlyCheck->isChecked());
    } catch (const Exception& e) {
        errorBox(e.message());
    }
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
    pop3->password = fromDisplay(passWordEdit->text());
    return result;
}

bool TmainForm::deleteSelectedMails() {
    return mailbox->deleteSelectedMails();
}

void TmainForm::logoutMailbox() {
    mailbox->logoutMailbox();
}

bool TmainForm::retrieveMail(TMail& mail) {
    return mailbox->retrieveMail(mail);
}

bool TmainForm::retrieveMailTop(TMail& mail, int lines) {
    return mailbox->retrieveMailTop(mail, lines);
}

void TmainForm::pruneHeaderCaches() {
    std::vector<std::string> identities;
    for (int i = 0; i < options.accounts.count(); ++i) {
        const TAccount& account = options.accounts[i];
        identities.push_back(
            HeaderCache::identityOf(account.userId, account.popServer, account.port));
    }
    HeaderCache::prune(mailbox->cacheDir, identities);
}
