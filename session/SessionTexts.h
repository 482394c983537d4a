#pragma once
// Texts of a check that both protocols' paths show, each in one place. They are marked for
// translation in the context "MailboxSession"; sessionText gives one in the user's language.
#include <QCoreApplication>

#include <string>

#include "net/NetText.h"

inline constexpr const char* sizeOnlySubject = "[Only size information is valid]";
inline constexpr const char* headerCutMark = "[Header too large, only its start was fetched] ";
inline constexpr const char* loginAbortText = QT_TRANSLATE_NOOP(
    "MailboxSession",
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.");
inline constexpr const char* savedPasswordRefusedText = QT_TRANSLATE_NOOP(
    "MailboxSession",
    "\r\rThe saved password was refused: check the user id and password under 'change existing "
    "settings'. You will be asked for the password at the next check.");
inline constexpr const char* logoutAbortText =
    QT_TRANSLATE_NOOP("MailboxSession", "Aborted while logging out");

// A text of the program's in the user's language, as bytes for the results.
inline std::string sessionText(const char* source) {
    return QCoreApplication::translate("MailboxSession", source).toStdString();
}

inline std::string loginFailedText(const std::string& details, const std::string& user,
                                   const std::string& server) {
    return fillText(
        QCoreApplication::translate(
            "MailboxSession",
            "Sorry,  I am not able to login. \r\rDetails: %1\r\rUser id: %2, server: %3."),
        {details, user, server});
}
