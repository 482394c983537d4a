#pragma once
// The long-lived windows of the program, each reachable through one reference.
class TAccountForm;
class TExTableForm;
class ToptionForm;

extern ToptionForm* optionForm;
extern TExTableForm* exTableForm;
extern TAccountForm* accountForm;

// Creates the windows in their fixed order (the wizard first, as the main window)
// and returns false when the wizard could not start.
bool createProgramWindows();
// Frees them in reverse order.
void destroyProgramWindows();
