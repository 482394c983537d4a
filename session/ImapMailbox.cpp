#include "session/ImapMailbox.h"

#include <algorithm>
#include <limits>

#include "mail/HeaderParser.h"
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "net/ResponseCodes.h"
#include "rules/ApplyRules.h"
#include "session/SessionTexts.h"

ImapMailbox::ImapMailbox(MailboxUser& user) : user_(user), imap_(std::make_unique<TImapSocket>()) {
    imap_->onTrace = [this](const std::string& line) { user_.trace(line); };
    imap_->DeepTrace = true;
}

ImapMailbox::~ImapMailbox() = default;

std::uint32_t ImapMailbox::uidValidity() const {
    return imap_->uidValidity();
}

std::size_t ImapMailbox::previewBytes(int lines) {
    // IMAP fetches bytes, not lines: room for that many long lines, cut after.
    return lines <= 0 ? 0 : 256 + std::size_t(lines) * 160;
}

std::string ImapMailbox::firstLines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) {
        const std::size_t lf = text.find('\n', end);
        if (lf == std::string::npos)
            return text;
        end = lf + 1;
    }
    return text.substr(0, end);
}

CheckResult ImapMailbox::check(const SessionSettings& settings) {
    settings_ = settings;
    CheckResult result;
    const MailboxAccount& account = settings_.account;
    TImapSocket& imap = *imap_;
    imap.server = account.server;
    imap.port = account.port;
    imap.account = account.user;
    imap.password = account.password;
    imap.security = account.security;
    imap.trustedFingerprint = account.trustedFingerprint;
    imap.onCertificateError = [this, server = account.server](const CertificateProblem& p) {
        return user_.trustCertificate(server, p);
    };
    imap.signIn = account.signIn;
    imap.tokenCommand = account.tokenCommand;
    imap.plainTextConsent = account.plainTextConsent;
    imap.onPlainTextConsent = [this](const std::string& host) {
        return user_.allowPlainText(host);
    };
    imap.readTimeoutMs = std::max(settings_.timeoutSeconds, 0) * 1000;
    if (account.signIn != signInOAuth2 && account.password.empty()) {
        const std::optional<std::string> given = user_.askPassword(account);
        if (!given) {
            result.ok = false;
            result.outcome = CheckResult::Outcome::noPassword;
            return result;
        }
        settings_.account.password = *given;
        imap.password = *given;
    }
    user_.showStatus(MailboxUser::Step::connect, "Connecting ...",
                     "Connecting to " + account.server + " with user id = " + account.user +
                         "... Please wait.");
    mails_.clear();
    uids_.clear();
    ruleInputs_.clear();
    try {
        imap.Login();
        imap.Select("INBOX", settings_.sizeOnly);
        const int total = int(std::min<std::int64_t>(imap.mailCount(), 1 << 30));
        const auto onMail = [&](ImapMail fetched) {
            auto mail = std::make_unique<TMail>();
            mail->msgNumber = int(mails_.size()) + 1;
            mail->size = std::int32_t(std::clamp<std::int64_t>(
                fetched.size, 0, std::numeric_limits<std::int32_t>::max()));
            if (settings_.sizeOnly) {
                mail->subject = sizeOnlySubject;
            } else {
                parseMail(fetched.header + firstLines(fetched.text, settings_.previewLines), *mail,
                          fetched.headerCut);
                if (fetched.headerCut)
                    mail->subject = headerCutMark + mail->subject;
                result.fetched.push_back(mail->msgNumber);
            }
            uids_.push_back(fetched.uid);
            mails_.push_back(std::move(mail));
            user_.showStatus(MailboxUser::Step::receive, "Retrieving ...",
                             "Retrieving header " + std::to_string(mails_.size()) + " of " +
                                 std::to_string(total) + " ... Please wait.");
            user_.showProgress(int(mails_.size()), total);
        };
        if (settings_.sizeOnly)
            imap.FetchSizes(onMail);
        else
            imap.FetchHeaders(previewBytes(settings_.previewLines), onMail);
        result.mailCount = int(mails_.size());
        for (const auto& mail : mails_)
            result.mailboxBytes += mail->size;
        // All headers came in the one FETCH.
        result.pipelined = !settings_.sizeOnly;
    } catch (const EWinSockAbort&) {
        result.tell(SessionNotice::Kind::info, loginAbortText);
        result.ok = false;
        result.outcome = CheckResult::Outcome::cancelled;
        imap.DropSession();
    } catch (const Exception& e) {
        if (imap.connected())
            imap.DropSession();
        std::string text = loginFailedText(e.message(), account.user, account.server);
        if (imap.credentialsRefused() && account.passwordSaved)
            text += savedPasswordRefusedText;
        result.tell(SessionNotice::Kind::error, text);
        result.ok = false;
        result.outcome = CheckResult::Outcome::failed;
    }
    // The server's alerts must reach the user (RFC 9051 7.1).
    for (const std::string& alert : imap.alerts())
        result.tell(SessionNotice::Kind::info, explainResponseCode("[ALERT] " + alert));
    user_.hideStatus();
    result.credentialsRefused = imap.credentialsRefused();
    if (result.ok && settings_.rules) {
        applyRules(RuleEngine(*settings_.rules), mails_, RulePass::newList, ruleInputs_);
        for (const auto& mail : mails_)
            if (!mail->ruleReason.empty())
                result.verdicts.push_back(
                    {mail->msgNumber,
                     mail->ruleMarked ? RuleVerdictKind::mark : RuleVerdictKind::keep,
                     mail->ruleReason});
    }
    return result;
}

SessionResult ImapMailbox::logout() {
    SessionResult result;
    if (!imap_->loggedIn())
        return result;
    user_.showStatus(MailboxUser::Step::connect, "Logging out ...",
                     "Logging out from " + settings_.account.server + " ...");
    try {
        imap_->Logout();
    } catch (const EWinSockAbort&) {
        imap_->DropSession();
        result.ok = false;
        result.tell(SessionNotice::Kind::info, logoutAbortText);
    } catch (const Exception& e) {
        imap_->DropSession();
        result.ok = false;
        result.tell(SessionNotice::Kind::error, e.message());
    }
    user_.hideStatus();
    return result;
}

std::uint32_t ImapMailbox::uidOf(const TMail& mail) const {
    const auto index = std::size_t(mail.msgNumber - 1);
    return mail.msgNumber >= 1 && index < uids_.size() ? uids_[index] : 0;
}

namespace {

std::uint32_t listedUid(const ImapMailbox& mailbox, const TMail& mail) {
    const std::uint32_t uid = mailbox.uidOf(mail);
    if (uid == 0 || !mailbox.connection().loggedIn())
        throw EWinSockError("The connection to the server has ended; check the mailbox again.");
    return uid;
}

} // namespace

std::string ImapMailbox::fetchMail(const TMail& mail) {
    return imap_->FetchMail(listedUid(*this, mail), mail.size);
}

// As TOP: the header, its blank line and the first lines of the text. The start
// asked for is enough for most headers; a longer one is asked again up to the bound.
std::string ImapMailbox::fetchTop(const TMail& mail, int lines, bool& cut) {
    const std::uint32_t uid = listedUid(*this, mail);
    cut = false;
    std::size_t bytes = 64 * 1024 + previewBytes(lines);
    for (;;) {
        const std::string start = imap_->FetchStart(uid, bytes);
        std::size_t end = start.find("\r\n\r\n");
        std::size_t blank = 4;
        if (end == std::string::npos) {
            end = start.find("\n\n");
            blank = 2;
        }
        if (end != std::string::npos)
            return start.substr(0, end + blank) +
                   firstLines(start.substr(end + blank), std::max(lines, 0));
        // All of a mail without a text, or a header beyond the bound.
        if (start.size() < bytes)
            return start;
        if (bytes > TImapSocket::maxHeaderBytes) {
            cut = true;
            return start.substr(0, TImapSocket::maxHeaderBytes);
        }
        bytes = TImapSocket::maxHeaderBytes + previewBytes(lines) + 1;
    }
}
