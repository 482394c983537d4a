#include "app/ProgramWindows.h"

#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "app/TraceForm.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/OptionForm.h"

ToptionForm* optionForm = nullptr;
TExTableForm* exTableForm = nullptr;
TAccountForm* accountForm = nullptr;

bool createProgramWindows() {
    // The wizard's FormCreate runs here, before any of the later windows exists.
    new TmainForm;
    if (!mainForm->started())
        return false;
    statusForm = new TStatusForm;
    mainForm->mailbox->setStatusWindow(statusForm);
    traceForm = new TTraceForm;
    // The options dialog makes the program and account dialogs it shares with
    // the rest of the program.
    optionForm = new ToptionForm;
    exTableForm = optionForm->exTableForm();
    accountForm = optionForm->accountForm();
    return true;
}

void destroyProgramWindows() {
    delete optionForm;
    optionForm = nullptr;
    exTableForm = nullptr;
    accountForm = nullptr;
    delete traceForm;
    traceForm = nullptr;
    if (mainForm != nullptr)
        mainForm->mailbox->setStatusWindow(nullptr);
    delete statusForm;
    statusForm = nullptr;
    delete mainForm;
}
