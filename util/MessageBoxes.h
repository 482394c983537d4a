#pragma once

#include <string>

// Texts are raw bytes (often a server's words); they are shown as plain text
// and a carriage return starts a new line.

// "Confirm" with Yes, No and Cancel; true only for Yes.
bool confirmBox(const std::string& text);
// "Error" with OK.
void errorBox(const std::string& text);
// "Information" with OK.
void infoBox(const std::string& text);
