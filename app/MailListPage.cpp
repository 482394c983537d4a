// Page 2: the user marks mails in the selection window; the marked ones are
// deleted, and the wizard always goes on to the finish page.
#include <exception>

#include "app/MainForm.h"
#include "app/SaveSettings.h"
#include "net/Pop3Socket.h"
#include "rules/AddressList.h"
#include "rules/ApplyRules.h"
#include "session/MailboxSession.h"
#include "ui/MailListForm.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

void TmainForm::runMailListPage() {
    std::string failure;
    // What the rules read of each mail, taken by the session as the headers
    // arrived: showing the list and a change of the rules then only judge.
    RuleInputs& ruleInputs = session_->ruleInputs();
    // "Always keep / mark mails from this sender": the lists change at once,
    // the open list is marked again and the settings are saved, so the choice
    // holds even when the wizard is cancelled afterwards.
    const QMetaObject::Connection senderRules = connect(
        mailListForm, &TmailListForm::senderRuleRequested, this,
        [this, &ruleInputs](const std::string& address, bool keep) {
            if (address.empty())
                return;
            mailListForm->getMailList();
            addSenderToRules(options.rules, address, keep);
            const RuleEngine engine(options.rules);
            applyRules(engine, mails(), RulePass::rulesChanged, ruleInputs);
            mailListForm->marksChanged();
            if (!keep) {
                // Friends win over blocked senders: say so rather than seem to do nothing.
                const AddressList friends(options.rules.friends);
                const int entry = friends.match(address);
                if (entry >= 0)
                    infoBox(tr("Mails from %1 stay unmarked: the friend entry %2 covers them, "
                               "and friends are never marked.")
                                .arg(toDisplay(address), toDisplay(friends.entry(entry)))
                                .toStdString());
            }
            saveSettingsOrTell(options, firstTime, sizeOnly());
        });
    try {
        hide();
        // The check's rules have pre-marked the list; the user confirms (or
        // changes) every mark as before.
        // The size first: setMailList writes the description once.
        mailListForm->mailboxSize = static_cast<std::int32_t>(checkedMailboxBytes_);
        mailListForm->setMailList(mails());
        mailListForm->loadLayout();
        if (mailListForm->exec() == QDialog::Accepted) {
            // The window works on this same list; this copies its marks into it.
            mailListForm->getMailList();
            if (mailListForm->selectedCount() != 0)
                deleteSelectedMails();
        }
        mailListForm->saveLayout();
    } catch (const Exception& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    disconnect(senderRules);
    // Runs in every case: the mailbox is closed and the wizard goes on.
    logoutMailbox();
    show();
    NextButtonClick();
    // Qt cannot carry the error further up, so it is shown here.
    if (!failure.empty())
        errorBox(failure);
}
