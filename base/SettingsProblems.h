#pragma once
// Problems the settings store meets while it reads or protects the settings (a file
// kept aside because it could not be parsed, a key file refused), queued until the
// program can tell the user; each text is reported once.
#include <string>
#include <vector>

// Problems met since the last call, oldest first.
std::vector<std::string> takeSettingsProblems();
void reportSettingsProblem(const std::string& text);
