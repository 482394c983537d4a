#pragma once
// Keeps the settings model and the wizard's two values in the settings key
// "\Software\Quorvane\Velmora\2.0" with its sub-keys "Accounts" and "Programs".
#include <string>
#include <vector>

#include "settings/Options.h"

inline constexpr const char* settingsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0";
inline constexpr const char* accountsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\Accounts";
inline constexpr const char* programsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\Programs";
inline constexpr const char* mailListKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\MailList";

// Creates the settings key with its first-start values when it does not exist.
void writeFirstTimeDefaults();

// Fills options and the two wizard values. A required value that cannot be read stops
// the load with ERegistryException; what was read before it stays. A defaultAccount
// outside the accounts reads as 0, an eClientIndex outside the programs clears the
// account's launch flag.
void loadSettings(TOptions& options, bool& firstTime, bool& sizeOnly);

// Writes everything in one commit; throws ERegistryException (put data error), or
// Exception when a password cannot be protected, and then nothing is written.
void saveSettings(const TOptions& options, bool firstTime, bool sizeOnly);

// Start-up: writeFirstTimeDefaults then loadSettings. A read error does not stop the
// program: what was read is kept and the error is returned among the problems. With no
// account loaded firstTime is set, so the wizard sets one up. Returns every
// text the user must be told once (show each with errorBox), including those of
// takeSettingsProblems().
std::vector<std::string> loadSettingsAtStartup(TOptions& options, bool& firstTime, bool& sizeOnly);

// Problems met by the store since the last call (a settings file kept aside because
// it could not be parsed, a key file refused); each is reported once.
std::vector<std::string> takeSettingsProblems();
void reportSettingsProblem(const std::string& text);
