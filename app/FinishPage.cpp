// Page 3: what the visit achieved, and the e-mail program started at Finish.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/SaveSettings.h"
#include "net/Pop3Socket.h"
#include "ui/OptionForm.h"
#include "util/CommandLine.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"
#include "util/SystemErrorText.h"

namespace {

const char* const closingParagraph =
    "Newer versions of Velmora are published on its home page:\r"
    "https://velmora.example.org\r"
    "We would like to hear what you think of the program. Write to us at "
    "support@velmora.example.org.";
const char* const abortedText =
    "The connection has been aborted.  Your mailbox may not close properly.  It is "
    "advisable to end this program, wait for 10 min for the mail server to unlock the "
    "mailbox, before youtry again.";
const char* const noProgramText = "You have to configure at your email program first before "
                                  "you can enable this option.";
const char* const noProgramChosenText =
    "No email program is selected, so none was started. Choose one below "
    "\"Launch my favorite Email Client upon exit\" next time.";

// The label breaks lines at newlines; the program's texts use carriage returns.
QString labelText(const std::string& text) {
    QString s = toDisplay(text);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

void TmainForm::showFinishPage() {
    std::string text;
    if (launchEclientRadio->isChecked()) {
        text = closingParagraph;
    } else if (lastDeletion_.cancelled) {
        text = "The deletion was cancelled after " + std::to_string(deletedCount()) + " of " +
               std::to_string(lastDeletion_.asked) + " mail(s)." + "\r\r" + closingParagraph;
    } else if (pop3() != nullptr && pop3()->aborted()) {
        text = abortedText;
    } else if (mails().empty()) {
        text = std::string("You don't have any new mail.") + "\r\r" + closingParagraph;
    } else if (deletedCount() == 0) {
        text = std::string("You did not delete any mail.") + "\r\r" + closingParagraph;
    } else {
        text = "You have successfully deleted " + std::to_string(deletedCount()) + " mail(s)." +
               "\r\r" + closingParagraph;
    }
    FinishLabel->setText(labelText(text));
    eclientsCombo->setEnabled(LaunchEclientCheck->isChecked());
}

void TmainForm::LaunchEclientCheckClick() {
    if (LaunchEclientCheck->isChecked()) {
        if (options.eclients.empty()) {
            infoBox(noProgramText);
            if (optionForm_ != nullptr)
                optionForm_->setActiveTab(ToptionForm::programsTab);
            AdvanceButtonClick();
            if (eclientsCombo->count() > 0) {
                eclientsCombo->setCurrentIndex(0);
                // Reloading the account put its old tick back; the user asked for the launch.
                LaunchEclientCheck->setChecked(true);
            } else {
                // Runs this handler again for the cleared box.
                LaunchEclientCheck->setChecked(false);
            }
        } else if (eclientsCombo->currentIndex() < 0) {
            eclientsCombo->setCurrentIndex(0);
        }
    }
    showFinishPage();
}

void TmainForm::restartWizard() {
    toPage = welcomePage;
}

void TmainForm::storeFinishChoices() {
    TAccount* account = options.currentAccount();
    if (account == nullptr)
        return;
    account->launchEClient = LaunchEclientCheck->isChecked();
    account->eClientIndex = eclientsCombo->currentIndex();
}

void TmainForm::leaveFinishPage() {
    storeFinishChoices();
    if (LaunchEclientCheck->isChecked()) {
        const int index = eclientsCombo->currentIndex();
        if (!options.eclients.valid(index)) {
            infoBox(noProgramChosenText);
        } else {
            const TExecutable& program = options.eclients.entry(index);
            const int code = launchCommandLine(program.target, program.startIn,
                                               static_cast<uint16_t>(program.run));
            if (code != 0)
                infoBox(systemErrorText(code));
        }
    }
    // A failed save keeps the program open so that nothing is lost unnoticed.
    if (!saveSettingsOrTell(options, firstTime, SizeOnlyCheck->isChecked()))
        return;
    close();
}
