#include "app/ProgramWindows.h"

#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "app/TraceForm.h"
#include "ui/OptionForm.h"

bool ProgramWindows::create() {
    // The wizard's FormCreate runs here, before any of the later windows exists.
    wizard_ = new TmainForm;
    if (!wizard_->started())
        return false;
    status_ = new TStatusForm;
    wizard_->setStatusWindow(status_);
    traceForm = new TTraceForm;
    // The options dialog makes the program and account dialogs it shares with
    // the rest of the program.
    options_ = new ToptionForm;
    wizard_->setOptionForm(options_);
    help_ = new HelpWindow;
    wizard_->setHelpWindow(help_);
    return true;
}

ProgramWindows::~ProgramWindows() {
    if (wizard_ != nullptr) {
        wizard_->setHelpWindow(nullptr);
        wizard_->setOptionForm(nullptr);
    }
    delete help_;
    delete options_;
    delete traceForm;
    traceForm = nullptr;
    if (wizard_ != nullptr)
        wizard_->setStatusWindow(nullptr);
    delete status_;
    delete wizard_;
}
