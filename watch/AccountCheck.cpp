#include "watch/AccountCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/SignIn.h"
#include "mime/HeaderText.h"
#include "net/Pop3Socket.h"
#include "session/MailboxSession.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

namespace {

// Whether the text carries the RFC 2449 response code, in any case.
bool hasResponseCode(const std::string& text, const std::string& code) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find("[" + code) != std::string::npos;
}

// The LOGIN-DELAY capability's seconds (RFC 2449 6.8: "LOGIN-DELAY 900", perhaps
// "USER" after it); 0 when not announced. Server text: bounded to a day.
int loginDelayOf(const std::vector<std::string>& capabilities) {
    for (const std::string& line : capabilities) {
        if (!hasResponseCode("[" + line, "LOGIN-DELAY") || line.size() < 12)
            continue;
        const std::string rest = line.substr(11);
        const long seconds = std::strtol(rest.c_str(), nullptr, 10);
        return int(std::clamp(seconds, 0L, 24L * 3600L));
    }
    return 0;
}

std::string noticeText(const SessionResult& result) {
    std::string text;
    for (const SessionNotice& notice : result.notices) {
        if (!text.empty())
            text += "\n";
        text += notice.text;
    }
    return text;
}

} // namespace

int accountIndex(const TOptions& options, const std::string& name) {
    for (int i = 0; i < options.accounts.count(); ++i)
        if (options.accounts[i].name == name)
            return i;
    return -1;
}

bool canCheckUnattended(const TAccount& account) {
    if (account.signIn == signInOAuth2)
        return !account.tokenCommand.empty();
    return account.savePassword && (!account.password.empty() || !account.storedPassword.empty());
}

CheckFailure failureOf(const CheckResult& result, int socketError, bool askedQuestion) {
    if (result.ok)
        return CheckFailure::none;
    if (result.credentialsRefused)
        return CheckFailure::password;
    if (askedQuestion)
        return CheckFailure::question;
    const std::string text = noticeText(result);
    if (hasResponseCode(text, "LOGIN-DELAY"))
        return CheckFailure::loginDelay;
    // The resolver's codes (net/WinSockErrorText.cpp): no network more often than not.
    if (socketError >= 11001 && socketError <= 11004)
        return CheckFailure::lookup;
    return CheckFailure::server;
}

AccountCheck checkStoredAccount(MailboxUser& user, const TOptions& options, int index,
                                const QString& cacheDir, bool askedQuestion,
                                MailboxSession** running) {
    TOptions opened = options;
    opened.defaultAccount = index;
    openSavedPassword(opened);
    const TAccount& account = *opened.currentAccount();

    AccountCheck check;
    MailboxSession session(user);
    SessionSettings settings = sessionSettings(account, opened, cacheDir);
    // The wizard's "size only" is a choice of its own visit; a check wants the headers.
    settings.sizeOnly = false;
    check.account = settings.account;
    check.timeoutSeconds = settings.timeoutSeconds;
    if (running != nullptr)
        *running = &session;
    check.result = session.retrieveHeaders(settings);
    if (running != nullptr)
        *running = nullptr;
    const TPop3Socket& pop3 = session.connection();
    check.outcome.failure = failureOf(check.result, pop3.lastError(), askedQuestion);
    check.outcome.message = noticeText(check.result);
    check.outcome.loginDelaySeconds = loginDelayOf(pop3.capabilityLines());
    if (check.result.outcome == CheckResult::Outcome::noPassword)
        check.outcome.failure = CheckFailure::password;
    if (!check.result.ok)
        return check;
    // The session's ids serve POP3 (UIDL) and IMAP (UIDs) alike; empty without them.
    const UniqueIds& ids = session.scanIds();
    check.uniqueIds = !ids.empty();
    for (const auto& mail : session.mails()) {
        CheckedMail out;
        out.number = mail->msgNumber;
        const auto at = std::size_t(mail->msgNumber - 1);
        out.uid = mail->msgNumber > 0 && at < ids.size() ? std::string(ids[at]) : std::string();
        out.size = mail->size;
        out.date = mail->date;
        out.from = mailFromDisplayText(*mail);
        out.subject = mailSubjectDisplayText(*mail);
        out.marked = mail->ruleMarked;
        out.reason = mail->ruleReason;
        check.mails.push_back(std::move(out));
    }
    // QUIT: nothing is marked by this check, so nothing is deleted.
    const SessionResult logout = session.logoutMailbox();
    if (!logout.ok) {
        // The list is read; a failed log-out changes nothing on the server.
        check.result.notices.insert(check.result.notices.end(), logout.notices.begin(),
                                    logout.notices.end());
    }
    return check;
}
