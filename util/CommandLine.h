#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True for the ASCII letters A-Z and a-z only.
bool isAlpha(char c);

// Appends the words of text to list: double quotes group, a carriage return
// ends the text, a blank after a blank, tab or one of ()<>@,;:\".[] joins.
void splitCommandLine(const std::string& text, std::vector<std::string>& list);

// Starts the program named by the first word of target with the other words
// as its arguments; 0 on success, else the system error code of the failure.
int launchCommandLine(const std::string& target, const std::string& workDir,
                      std::uint16_t showMode);
