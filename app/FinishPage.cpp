// Page 3: what the visit achieved, and the e-mail program started at Finish.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/SaveSettings.h"
#include "session/MailboxSession.h"
#include "session/RemovedStore.h"
#include "ui/OptionForm.h"
#include "ui/RemovedForm.h"
#include "util/CommandLine.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"
#include "util/SystemErrorText.h"

namespace {

// QT_TRANSLATE_NOOP only marks these texts for translation under the "TmainForm" context;
// showFinishPage looks up the translation when it builds the label, so the constants hold the
// source text.
const char* const closingParagraph =
    QT_TRANSLATE_NOOP("TmainForm", "Newer versions of Velmora are published on its home page:\r"
                                   "https://velmora.example.org\r"
                                   "We would like to hear what you think of the program. Write "
                                   "to us at support@velmora.example.org.");
const char* const abortedText = QT_TRANSLATE_NOOP(
    "TmainForm", "The connection has been aborted.  Your mailbox may not close properly.  It is "
                 "advisable to end this program, wait for 10 min for the mail server to unlock "
                 "the mailbox, before youtry again.");
// No lock to wait for: an IMAP server lets the next session in at once.
const char* const imapAbortedText = QT_TRANSLATE_NOOP(
    "TmainForm", "The connection has been aborted.  You can check the mailbox again at once: "
                 "an IMAP server does not keep it locked.");
const char* const noProgramText =
    QT_TRANSLATE_NOOP("TmainForm", "You have to configure at your email program first before "
                                   "you can enable this option.");
const char* const noProgramChosenText =
    QT_TRANSLATE_NOOP("TmainForm", "No email program is selected, so none was started. Choose "
                                   "one below \"Launch my favorite Email Client upon exit\" "
                                   "next time.");

// The label breaks lines at newlines; the program's texts use carriage returns.
QString labelText(const std::string& text) {
    QString s = toDisplay(text);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Finds the box layout that directly contains the widget, searching nested layouts depth first.
// indexOf() sees only a layout's own items, hence the recursion. Items that are widgets or spacers
// give a null layout, which the first test ends. The result is also null when the widget sits in a
// layout that is no box.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* widget) {
    if (layout == nullptr)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// The way to the kept copies, below the finish text (made once, with the page).
void addRemovedButton(TmainForm* wizard, QLabel* finishLabel,
                      const std::function<std::optional<TExecutable>()>& program) {
    // showFinishPage calls this each time it runs, so the object name set below is what keeps a
    // second button from being added.
    if (finishLabel->parentWidget()->findChild<QPushButton*>(QStringLiteral("removedButton")))
        return;
    QBoxLayout* box = layoutHolding(finishLabel->parentWidget()->layout(), finishLabel);
    if (box == nullptr)
        return;
    auto* button =
        new QPushButton(QCoreApplication::translate("TmainForm", "Recently Remo&ved..."));
    button->setObjectName(QStringLiteral("removedButton"));
    // Inserting into the layout gives the button the page as its parent, which then owns it and
    // lets findChild() see it next time.
    box->insertWidget(box->indexOf(finishLabel) + 1, button, 0, Qt::AlignLeft);
    // The callback is copied and called only on a click, so the form gets the program selected at
    // that moment, not the one selected when the page was built.
    QObject::connect(button, &QPushButton::clicked, wizard, [wizard, program] {
        RemovedForm form(RemovedStore::defaultRoot(), wizard);
        form.setMailProgram(program());
        form.exec();
    });
}

} // namespace

// Builds the label from the state of the visit; the first case that fits wins, so the order of the
// tests matters. It can be called again whenever a choice on the page changes, since it starts
// from an empty text each time.
void TmainForm::showFinishPage() {
    addRemovedButton(this, FinishLabel, [this]() -> std::optional<TExecutable> {
        const int index = eclientsCombo->currentIndex();
        // With nothing selected the combo box gives -1, which is no valid entry, so the form is
        // told there is no program.
        if (!options.eclients.valid(index))
            return std::nullopt;
        return options.eclients.entry(index);
    });
    std::string text;
    const std::string closing = tr(closingParagraph).toStdString();
    if (launchEclientRadio->isChecked()) {
        text = closing;
    } else if (lastDeletion_.cancelled) {
        // The plural count is the number asked for, and %1 is the number done: 4 deleted out of 10
        // reads "after 4 of 10". Standing ahead of the aborted case, this text is shown even if
        // the session was aborted as well.
        text = tr("The deletion was cancelled after %1 of %n mail(s).", nullptr,
                  static_cast<int>(lastDeletion_.asked))
                   .arg(deletedCount())
                   .toStdString() +
               "\r\r" + closing;
    } else if (session_ && session_->aborted()) {
        // The advice depends on the protocol of the visit. The closing paragraph is left out here,
        // so this text has no "\r\r" in it.
        text = tr(session_->imapVisit() ? imapAbortedText : abortedText).toStdString();
    } else if (mails().empty()) {
        text = tr("You don't have any new mail.").toStdString() + "\r\r" + closing;
    } else if (deletedCount() == 0) {
        text = tr("You did not delete any mail.").toStdString() + "\r\r" + closing;
    } else {
        text = tr("You have successfully deleted %n mail(s).", nullptr,
                  static_cast<int>(deletedCount()))
                   .toStdString() +
               "\r\r" + closing;
    }
    // The copies sentence goes in front of the first blank line, between the result and the
    // closing paragraph: "deleted 3", copies, closing. The aborted text has no blank line, so
    // there it is added at the end.
    if (!launchEclientRadio->isChecked() && lastDeletion_.copied > 0)
        text.insert(text.find("\r\r") == std::string::npos ? text.size() : text.find("\r\r"),
                    "\r\r" + tr("Copies of %n mail(s) were kept in %1. Recently Removed shows "
                                "them.",
                                nullptr, lastDeletion_.copied)
                                 .arg(QString::fromStdString(lastDeletion_.copiesFolder))
                                 .toStdString());
    FinishLabel->setText(labelText(text));
    eclientsCombo->setEnabled(LaunchEclientCheck->isChecked());
}

void TmainForm::LaunchEclientCheckClick() {
    if (LaunchEclientCheck->isChecked()) {
        if (options.eclients.empty()) {
            infoBox(noProgramText);
            // The tab is chosen before AdvanceButtonClick runs; afterwards the combo box shows
            // whether there is now a program to select.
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
            // A ticked box without a selection takes the first program. An existing selection is
            // left alone.
            eclientsCombo->setCurrentIndex(0);
        }
    }
    // Refreshes the text and enables or disables the combo box to match the tick.
    showFinishPage();
}

void TmainForm::restartWizard() {
    toPage = welcomePage;
}

// Copies the page's choices into the current account in memory only; leaveFinishPage saves them.
// Without a selection the stored index is -1.
void TmainForm::storeFinishChoices() {
    TAccount* account = options.currentAccount();
    if (account == nullptr)
        return;
    account->launchEClient = LaunchEclientCheck->isChecked();
    account->eClientIndex = eclientsCombo->currentIndex();
}

void TmainForm::leaveFinishPage() {
    // Has to come before the save below, or the launch choices of this visit would not be in the
    // saved settings.
    storeFinishChoices();
    if (LaunchEclientCheck->isChecked()) {
        const int index = eclientsCombo->currentIndex();
        // The box can be ticked with nothing selected; the user is told, and leaving goes on.
        if (!options.eclients.valid(index)) {
            infoBox(noProgramChosenText);
        } else {
            const TExecutable& program = options.eclients.entry(index);
            const int code = launchCommandLine(program.target, program.startIn,
                                               static_cast<uint16_t>(program.run));
            // A failed start is only reported. The settings are still saved and the window still
            // closes.
            if (code != 0)
                infoBox(systemErrorText(code));
        }
    }
    // A failed save keeps the program open so that nothing is lost unnoticed.
    if (!saveSettingsOrTell(options, firstTime, SizeOnlyCheck->isChecked()))
        return;
    close();
}
