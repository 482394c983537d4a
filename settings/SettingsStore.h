#pragma once
// Keeps the settings model and the wizard's two values in the settings key
// "\Software\Quorvane\Velmora\2.0" with its sub-keys "Accounts" and "Programs".
#include <string>
#include <vector>

#include "base/SettingsProblems.h"
#include "settings/Options.h"

inline constexpr const char* settingsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0";
inline constexpr const char* accountsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\Accounts";
inline constexpr const char* programsKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\Programs";
inline constexpr const char* mailListKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\MailList";

// Creates the settings key with its first-start values when it does not exist, judged
// under the file's lock: a key another copy created meanwhile is left as it is.
void writeFirstTimeDefaults();

// Fills options and the two wizard values. A required value that cannot be read stops
// the load with ERegistryException; what was read before it stays. A defaultAccount
// outside the accounts reads as 0, an eClientIndex outside the programs clears the
// account's launch flag.
// A file whose counts are missing, unreadable or smaller than the entries it holds
// (cut short by a full disk, say) is damaged: every entry there is loaded, whatever
// of it is unreadable taking its default, a copy of the file is kept, the user is told
// (takeSettingsProblems) and the counts of what was found are written back.
// Saved passwords are opened here only when that needs no wait for the keyring; the
// others stay sealed in TAccount::storedPassword until openSavedPassword.
void loadSettings(TOptions& options, bool& firstTime, bool& sizeOnly);

// The language the options chose, read before the settings are loaded (empty for the
// desktop's, and when the file cannot be read: the load reports that).
std::string storedLanguage();

// Writes in one commit what differs from what this copy of the program loaded or last
// saved; under the file's lock every other value is taken from the file as it is now,
// so changes another running copy saved meanwhile are kept. A saved password that was
// never opened is kept as stored; one that is new, changed, whose account's user id or
// server changed, or that is in the old sealed form is sealed for its account. Accounts
// removed from the list lose their stored password. Throws ERegistryException (put data
// error), or Exception when a password cannot be protected, and then nothing is written.
void saveSettings(const TOptions& options, bool firstTime, bool sizeOnly);

// Before the current account's password is needed (its page is shown, it connects):
// opens its saved password if not done yet, asking the keyring (short wait). Returns
// the problems to tell the user once (a locked keyring), as takeSettingsProblems.
std::vector<std::string> openSavedPassword(TOptions& options);

// Start-up: removes temporary files a killed save left, then writeFirstTimeDefaults
// and loadSettings. A read error does not stop the
// program: what was read is kept and the error is returned among the problems. With no
// account loaded firstTime is set, so the wizard sets one up. Returns every
// text the user must be told once (show each with errorBox), including those of
// takeSettingsProblems().
std::vector<std::string> loadSettingsAtStartup(TOptions& options, bool& firstTime, bool& sizeOnly);
