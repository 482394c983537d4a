#pragma once
// A wizard started on its own settings folder, with every message box answered
// from a script.
#include <memory>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include "app/ProgramWindows.h"
#include "settings/Options.h"
#include "tests/support/ScriptedPrompter.h"

class TStatusForm;
class TmainForm;

class WizardFixture {
public:
    // The program's translations for LANGUAGE are installed as at the program's start; the C
    // locale reads as English, with its plural forms.
    explicit WizardFixture(const QString& language = QStringLiteral("C"));
    ~WizardFixture();

    // Settings written before the start, as a previous run would have saved them.
    void saveBeforeStart(const TOptions& options, bool firstTime, bool sizeOnly = false);
    // Creates the program's windows as the program block does; the wizard is shown.
    TmainForm* start(bool show = true);
    void stop();
    // Loads what is stored now.
    TOptions stored(bool* firstTime = nullptr, bool* sizeOnly = nullptr) const;
    // The settings file's bytes (empty when there is none).
    std::string settingsFile() const;

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<ProgramWindows> windows;
    TmainForm* form = nullptr;
};

// The status window of the running wizard.
TStatusForm* statusWindow();

// One account of a returning user.
TOptions oneAccount(const std::string& server = "127.0.0.1", const std::string& port = "110",
                    const std::string& user = "jane", const std::string& password = "");
// The wizard's account page filled as the user would have it.
void fillAccount(TmainForm* f, const std::string& host, const std::string& port,
                 const std::string& user, const std::string& password);
// A loopback port on which nothing listens.
std::string closedPort();
