#pragma once
// The long-lived windows of the program. The program block owns them and hands each
// window the others it uses; the wizard and the trace window keep their own global
// references (the status window and the trace sink reach them through those).
class HelpWindow;
class TStatusForm;
class TmainForm;
class ToptionForm;

class ProgramWindows {
public:
    ProgramWindows() = default;
    // Frees the windows in reverse order.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Creates the windows in their fixed order (the wizard first, as the main window)
    // and returns false when the wizard could not start.
    bool create();

    TmainForm* wizard() const { return wizard_; }
    TStatusForm* statusWindow() const { return status_; }
    ToptionForm* optionForm() const { return options_; }
    HelpWindow* helpWindow() const { return help_; }

private:
    TmainForm* wizard_ = nullptr;
    TStatusForm* status_ = nullptr;
    ToptionForm* options_ = nullptr;
    HelpWindow* help_ = nullptr;
};
