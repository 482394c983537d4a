// The wizard's visit to the mailbox: log in and read the headers, delete the
// marked mails, log out, and fetch one mail again for the viewer.
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "mail/HeaderParser.h"
#include "net/Pop3Socket.h"
#include "settings/SettingsStore.h"
#include "ui/PassForm.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

namespace {

const char* const sizeOnlySubject = "[Only size information is valid]";
const char* const loginAbortText =
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.";
const char* const deleteAbortText = "You have aborted the deletion activity. Some emails may "
                                    "have already been deleted. Click OK to restart the Wizard.";
const char* const logoutAbortText = "Aborted while logging out";

std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

} // namespace

void TmainForm::showStatus(const QPixmap& picture, const std::string& title,
                           const std::string& text) {
    if (statusForm == nullptr)
        return;
    statusForm->setPicture(picture);
    statusForm->setStatus(title, text);
}

void TmainForm::startOperation(const QPixmap& picture, const std::string& title,
                               const std::string& text, bool disableWizard) {
    showStatus(picture, title, text);
    if (statusForm != nullptr)
        statusForm->show();
    if (disableWizard)
        setEnabled(false);
}

void TmainForm::endOperation(bool enableWizard) {
    if (statusForm != nullptr)
        statusForm->hide();
    if (enableWizard)
        setEnabled(true);
}

void TmainForm::prepareSecurity(const std::string& server) {
    pop3->security =
        securityCombo->currentIndex() < 0 ? securityNone : securityCombo->currentIndex();
    const TAccount* account = options.currentAccount();
    pop3->trustedFingerprint = account != nullptr ? account->trustedCertificate : std::string();
    pop3->onCertificateError = [this, server](const TCertificateProblem& problem) {
        // The server's words are untrusted; the box shows them as plain text.
        const bool trust = confirmBox(
            "The certificate of " + server + " could not be verified: " + problem.reason +
            "\r\rSHA-256 fingerprint:\r" + problem.fingerprint +
            "\r\rOnly trust it if you have checked this fingerprint with your ISP. Do you "
            "want to trust this certificate for " +
            server + " from now on?");
        TAccount* current = options.currentAccount();
        if (trust && current != nullptr) {
            current->trustedCertificate = problem.fingerprint;
            // Kept at once, so the choice survives a cancelled run.
            try {
                saveSettings(options, firstTime, SizeOnlyCheck->isChecked());
            } catch (const Exception& e) {
                errorBox(e.message());
            }
        }
        return trust;
    };
}

bool TmainForm::retrieveHeaders() {
    bool result = true;
    deletedCount = 0;
    const std::string server = fromDisplay(popServerEdit->text());
    const std::string user = fromDisplay(userIDEdit->text());
    startOperation(connectBitmap, "Connecting ...",
                   "Connecting to " + server + " with user id = " + user + "... Please wait.",
                   true);
    try {
        pop3->server = server;
        pop3->port = fromDisplay(portEdit->text());
        pop3->account = user;
        prepareSecurity(server);
        if (!askPassword()) {
            endOperation(true);
            return false;
        }
        pop3->Login();
        mails.clear();
        for (int i = 1; i <= pop3->mailCount(); ++i) {
            auto mail = std::make_unique<TMail>();
            mail->msgNumber = i;
            mail->size = pop3->MailSize(i);
            mail->subject = sizeOnlySubject;
            mails.push_back(std::move(mail));
        }
        if (!SizeOnlyCheck->isChecked()) {
            const int count = static_cast<int>(mails.size());
            for (int p = 1; p <= count; ++p) {
                const std::string text =
                    format("Retrieving header %d of %d ... Please wait.", p, pop3->mailCount());
                // The picture is the same for every header; drawing it once keeps a large
                // mailbox's scan fast.
                if (p == 1)
                    showStatus(receiveBitmap, "Retrieving ...", text);
                else if (statusForm != nullptr)
                    statusForm->setStatus("Retrieving ...", text);
                if (statusForm != nullptr)
                    statusForm->setProgress(p, pop3->mailCount());
                parseMail(pop3->Top(p, options.previewLines),
                          *mails[static_cast<std::size_t>(p - 1)]);
            }
        }
    } catch (const EWinSockAbort&) {
        infoBox(loginAbortText);
        result = false;
        if (pop3->loggedIn()) {
            try {
                pop3->Logout();
            } catch (const std::exception&) {
                // Already told about the abort; nothing may escape into the event loop.
            }
        }
    } catch (const EWinSockError& e) {
        errorBox("Sorry,  I am not able to login. \r\rDetails: " + e.message());
        result = false;
    } catch (const std::exception&) {
        // The records built so far stand: the scan counts as done.
    }
    endOperation(true);
    return result;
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
    bool result = true;
    int first = 0;
    for (const auto& mail : mails) {
        if (mail->markedForDeletion) {
            first = mail->msgNumber;
            break;
        }
    }
    startOperation(deleteBitmap, "Deleting ...",
                   "Deleting message " + std::to_string(first) + " ...", true);
    try {
        deletedCount = 0;
        for (const auto& mail : mails) {
            if (!mail->markedForDeletion)
                continue;
            showStatus(deleteBitmap, "Deleting ...",
                       "Deleting message " + std::to_string(mail->msgNumber) + " ...");
            pop3->Delete(mail->msgNumber);
            ++deletedCount;
        }
    } catch (const EWinSockAbort&) {
        infoBox(deleteAbortText);
        result = false;
    } catch (const EWinSockError& e) {
        errorBox(e.message());
        result = false;
    } catch (...) {
        endOperation(true);
        throw;
    }
    endOperation(true);
    return result;
}

void TmainForm::logoutMailbox() {
    try {
        pop3->Logout();
    } catch (const EWinSockAbort&) {
        infoBox(logoutAbortText);
    } catch (const EWinSockError& e) {
        errorBox(e.message());
    }
}

namespace {
const char* const fetchFailedText =
    "Sorry, I am having problem retrieving the message you've requested. \r\rDetails: ";

// A failed fetch of one mail ends the session, so a later deletion cannot act
// on a connection in an unknown state.
void reportFetchFailure(const std::exception& e, TPop3Socket& pop3) {
    const auto* own = dynamic_cast<const Exception*>(&e);
    infoBox(fetchFailedText + (own != nullptr ? own->message() : std::string(e.what())));
    if (pop3.loggedIn()) {
        try {
            pop3.Logout();
        } catch (const std::exception&) {
            // The fetch already failed; a failed QUIT adds nothing for the user.
        }
    }
}
} // namespace

bool TmainForm::retrieveMail(TMail& mail) {
    bool result = true;
    startOperation(receiveBitmap, "Retrieving ...",
                   format("Retrieving mail %d ... Please wait.", mail.msgNumber), false);
    try {
        const std::string text = pop3->Retrieve(mail.msgNumber);
        mail.source = text;
        parseMail(text, mail);
    } catch (const std::exception& e) {
        reportFetchFailure(e, *pop3);
        result = false;
    }
    endOperation(false);
    return result;
}

bool TmainForm::retrieveMailTop(TMail& mail, int lines) {
    bool result = true;
    startOperation(receiveBitmap, "Retrieving ...",
                   format("Retrieving mail %d ... Please wait.", mail.msgNumber), false);
    try {
        const std::string text = pop3->Top(mail.msgNumber, lines);
        parseMail(text, mail);
    } catch (const std::exception& e) {
        reportFetchFailure(e, *pop3);
        result = false;
    }
    endOperation(false);
    return result;
}
