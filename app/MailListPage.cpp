// Page 2: the user marks mails in the selection window; the marked ones are
// deleted, and the wizard always goes on to the finish page.
#include <exception>

#include "app/MainForm.h"
#include "net/Pop3Socket.h"
#include "ui/MailListForm.h"
#include "util/MessageBoxes.h"

void TmainForm::runMailListPage() {
    std::string failure;
    try {
        hide();
        mailListForm->setMailList(mails);
        mailListForm->mailboxSize = static_cast<std::int32_t>(pop3->mailboxSize());
        mailListForm->updateDescription();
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
    // Runs in every case: the mailbox is closed and the wizard goes on.
    logoutMailbox();
    show();
    NextButtonClick();
    // Qt cannot carry the error further up, so it is shown here.
    if (!failure.empty())
        errorBox(failure);
}
