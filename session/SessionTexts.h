#pragma once
// Texts of a check that both protocols' paths show, each in one place.
#include <string>

inline constexpr const char* sizeOnlySubject = "[Only size information is valid]";
inline constexpr const char* headerCutMark = "[Header too large, only its start was fetched] ";
inline constexpr const char* loginAbortText =
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.";
inline constexpr const char* savedPasswordRefusedText =
    "\r\rThe saved password was refused: check the user id and password under 'change existing "
    "settings'. You will be asked for the password at the next check.";
inline constexpr const char* logoutAbortText = "Aborted while logging out";

inline std::string loginFailedText(const std::string& details, const std::string& user,
                                   const std::string& server) {
    return "Sorry,  I am not able to login. \r\rDetails: " + details + "\r\rUser id: " + user +
           ", server: " + server + ".";
}
