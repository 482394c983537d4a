#include "app/MailboxSession.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "app/HeaderCache.h"
#include "app/StatusForm.h"
#include "mail/HeaderParser.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "util/MessageBoxes.h"

namespace {

const char* const sizeOnlySubject = "[Only size information is valid]";
const char* const headerCutMark = "[Header too large, only its start was fetched] ";
const char* const loginAbortText =
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.";
const char* const deleteAbortText =
    "You have aborted the deletion activity. %d of the %d marked mail(s) were deleted before it "
    "stopped. Click OK to go on to the finish page.";
const char* const savedPasswordRefusedText =
    "\r\rThe saved password was refused: check the user id and password under 'change existing "
    "settings'. You will be asked for the password at the next check.";
const char* const logoutAbortText = "Aborted while logging out";
const char* const fetchFailedText =
    "Sorry, I am having problem retrieving the message you've requested. \r\rDetails: ";
const char* const lostWithoutIdsText =
    "The connection to the server was lost while the list was open, and this server cannot "
    "name its mails by a unique id (it has no UIDL). After a new login the same numbers may "
    "belong to other mails, so no mail was deleted. Check the mailbox again to delete them.";

std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

} // namespace

MailboxSession::MailboxSession(QWidget* wizard) : wizard_(wizard) {
    keepAliveTimer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { keepAlive(); });
}

MailboxSession::~MailboxSession() = default;

void MailboxSession::showStatus(const QPixmap& picture, const std::string& title,
                                const std::string& text) {
    if (status_ == nullptr)
        return;
    status_->setPicture(picture);
    status_->setStatus(title, text);
}

void MailboxSession::startOperation(const QPixmap& picture, const std::string& title,
                                    const std::string& text, bool disableWizard) {
    busy_ = true;
    showStatus(picture, title, text);
    if (status_ != nullptr)
        status_->show();
    if (disableWizard && wizard_ != nullptr)
        wizard_->setEnabled(false);
}

void MailboxSession::endOperation(bool enableWizard) {
    if (status_ != nullptr)
        status_->hide();
    if (enableWizard && wizard_ != nullptr)
        wizard_->setEnabled(true);
    busy_ = false;
    idle_.start();
}

bool MailboxSession::retrieveHeaders(const MailboxAccount& account, bool sizeOnly) {
    keepAliveTimer_.stop();
    deletedCount = 0;
    missingCount = 0;
    scanIds_.clear();
    pop3->server = account.server;
    pop3->port = account.port;
    pop3->account = account.user;
    pop3->security = account.security;
    pop3->trustedFingerprint = account.trustedFingerprint;
    pop3->onCertificateError = account.onCertificateError;
    pop3->signIn = account.signIn;
    pop3->tokenCommand = account.tokenCommand;
    pop3->plainTextConsent = account.plainTextConsent;
    pop3->onPlainTextConsent = account.onPlainTextConsent;
    // Asked before anything says "Connecting": nothing waits behind the prompt. An
    // OAuth2 sign-in takes a token from its command instead of a password.
    if (account.signIn != signInOAuth2 && askPassword && !askPassword())
        return false;
    applyTimeout();
    cacheIdentity_ = HeaderCache::identityOf(account.user, account.server, account.port);
    bool result = true;
    startOperation(connectPicture, "Connecting ...",
                   "Connecting to " + account.server + " with user id = " + account.user +
                       "... Please wait.",
                   true);
    try {
        pop3->Login();
        ruleInputs.clear();
        mails.clear();
        for (int i = 1; i <= pop3->mailCount(); ++i) {
            auto mail = std::make_unique<TMail>();
            mail->msgNumber = i;
            mail->size = pop3->MailSize(i);
            if (sizeOnly)
                mail->subject = sizeOnlySubject;
            mails.push_back(std::move(mail));
        }
        scanIds_ = pop3->f_UidList;
        if (!sizeOnly)
            scanHeaders();
    } catch (const EWinSockAbort&) {
        endOperation(false);
        infoBox(loginAbortText);
        result = false;
        if (pop3->loggedIn())
            quit(true);
        else if (pop3->connected())
            pop3->DropSession();
    } catch (const Exception& e) {
        // A refusal, a silent server, or a reply that cannot be read ("+OK x y"):
        // nothing more can be done on this connection, the server need not wait.
        if (pop3->connected())
            pop3->DropSession();
        endOperation(false);
        std::string text = "Sorry,  I am not able to login. \r\rDetails: " + e.message() +
                           "\r\rUser id: " + account.user + ", server: " + account.server + ".";
        if (pop3->credentialsRefused() && account.passwordSaved)
            text += savedPasswordRefusedText;
        errorBox(text);
        result = false;
    }
    endOperation(true);
    if (result && !mails.empty() && pop3->loggedIn())
        keepAliveTimer_.start(keepAliveMs);
    return result;
}

void MailboxSession::scanHeaders() {
    const int count = static_cast<int>(mails.size());
    ruleInputs.reserve(mails.size());
    const bool cached = !cacheDir.isEmpty() && pop3->hasUniqueIds();
    HeaderCache cache(cacheDir, cacheIdentity_, previewLines, trace);
    if (cached)
        cache.load();
    // Mails of the cache first, the rest in one (pipelined) batch, all in order.
    std::vector<int> wanted;
    std::vector<TMail*> targets;
    int shown = 0;
    const auto progress = [&](int position) {
        const std::string text =
            format("Retrieving header %d of %d ... Please wait.", position, pop3->mailCount());
        // The picture is the same for every header; drawing it once keeps a large
        // mailbox's scan fast.
        if (shown++ == 0)
            showStatus(receivePicture, "Retrieving ...", text);
        else if (status_ != nullptr)
            status_->setStatus("Retrieving ...", text);
        if (status_ != nullptr)
            status_->setProgress(position, pop3->mailCount());
    };
    int fromCache = 0;
    for (int p = 1; p <= count; ++p) {
        TMail& mail = *mails[std::size_t(p - 1)];
        // A mail without an id of its own (none, or one the server repeated) is fetched.
        const std::string uid = cached ? pop3->uniqueId(p) : std::string();
        const std::string* text = uid.empty() ? nullptr : cache.find(uid, mail.size);
        if (text != nullptr) {
            traceCuts(mail.msgNumber, parseMail(*text, mail));
            ruleInputs.of(mail);
            ++fromCache;
        } else {
            wanted.push_back(p);
            targets.push_back(&mail);
        }
    }
    if (cached && trace)
        trace("CACHE: " + std::to_string(fromCache) + " headers from the cache, " +
              std::to_string(wanted.size()) + " to fetch.");
    progress(wanted.empty() ? count : wanted.front());
    pop3->TopMany(wanted, previewLines, [&](std::size_t i, std::string text, bool cut) {
        // Says which header is awaited now, as before each command one at a time.
        if (i + 1 < wanted.size())
            progress(wanted[i + 1]);
        TMail& mail = *targets[i];
        traceCuts(mail.msgNumber, parseMail(text, mail, cut));
        if (cut)
            mail.subject = headerCutMark + mail.subject;
        ruleInputs.of(mail);
    });
    if (cached)
        saveCache();
}

// What the header reader left out of a hostile mail is said, never silent.
void MailboxSession::traceCuts(int number, const ParseCuts& cuts) const {
    if (cuts.any() && trace)
        trace("MAIL: mail # " + std::to_string(number) + ": " + parseCutsText(cuts));
}

void MailboxSession::saveCache() {
    std::vector<HeaderCacheEntry> entries;
    entries.reserve(mails.size());
    for (const auto& mail : mails) {
        const std::string uid = pop3->uniqueId(mail->msgNumber);
        if (uid.empty())
            continue;
        // A header cut short is fetched again next time rather than kept so.
        if (mail->subject.rfind(headerCutMark, 0) == 0)
            continue;
        entries.push_back({uid, mail->size, mail->source});
    }
    HeaderCache(cacheDir, cacheIdentity_, previewLines, trace).save(entries);
}

void MailboxSession::keepAlive() {
    // A command of an operation may be waiting for its reply right now.
    if (busy_ || !pop3 || !pop3->loggedIn())
        return;
    pop3->KeepAlive();
    idle_.start();
}

// The session may have ended meanwhile: the server's idle limit, a new network.
bool MailboxSession::sessionUsable() {
    if (!pop3->loggedIn() || !pop3->connected())
        return false;
    if (idle_.isValid() && idle_.elapsed() < probeAfterIdleMs)
        return true;
    return pop3->Probe(10000);
}

// After a new login a mail is the marked one only when both its id and its size
// are what the scan saw; ids a server repeated are empty and match nothing. A mail
// that does not match is left on the server, never guessed at.
std::vector<int> MailboxSession::markedNumbers(bool reconnected) {
    std::vector<int> numbers;
    std::unordered_map<std::string, int> now;
    if (reconnected)
        for (int n = 1; n <= int(pop3->f_UidList.size()); ++n)
            if (!pop3->uniqueId(n).empty())
                now.emplace(pop3->uniqueId(n), n);
    for (const auto& mail : mails) {
        if (!mail->markedForDeletion)
            continue;
        if (!reconnected) {
            numbers.push_back(mail->msgNumber);
            continue;
        }
        const std::size_t index = std::size_t(mail->msgNumber - 1);
        const std::string id = index < scanIds_.size() ? scanIds_[index] : std::string();
        const auto it = id.empty() ? now.end() : now.find(id);
        if (it != now.end() && pop3->listedSize(it->second) == mail->size) {
            numbers.push_back(it->second);
            continue;
        }
        ++missingCount;
        if (!trace)
            continue;
        if (id.empty())
            trace("SESSION: mail # " + std::to_string(mail->msgNumber) +
                  " had no id of its own at the scan; it is not deleted after the new login.");
        else if (it == now.end())
            trace("SESSION: mail # " + std::to_string(mail->msgNumber) + " (id " + id +
                  ") is not on the server under its id now; it is not deleted.");
        else
            trace("SESSION: mail # " + std::to_string(mail->msgNumber) + " (id " + id +
                  ") is now mail # " + std::to_string(it->second) +
                  " of another size; it is not deleted.");
    }
    return numbers;
}

bool MailboxSession::deleteSelectedMails() {
    keepAliveTimer_.stop();
    applyTimeout();
    bool result = true;
    deletedCount = 0;
    missingCount = 0;
    deletionCancelled = false;
    int total = 0;
    for (const auto& mail : mails)
        total += mail->markedForDeletion ? 1 : 0;
    deletionTotal = total;
    const auto progress = [&](int done) {
        showStatus(deletePicture, "Deleting ...",
                   format("Deleting mail %d of %d ...", std::min(done + 1, total), total));
        if (status_ != nullptr)
            status_->setProgress(done, total);
    };
    startOperation(deletePicture, "Deleting ...", format("Deleting mail %d of %d ...", 1, total),
                   true);
    try {
        bool reconnected = false;
        if (!sessionUsable()) {
            if (scanIds_.empty()) {
                endOperation(false);
                errorBox(lostWithoutIdsText);
                endOperation(true);
                return false;
            }
            if (trace)
                trace("SESSION: lost while the list was open; logging in again to delete by "
                      "unique id.");
            showStatus(connectPicture, "Connecting ...",
                       "Connecting to " + pop3->server + " with user id = " + pop3->account +
                           "... Please wait.");
            pop3->Login();
            if (!pop3->hasUniqueIds())
                throw EWinSockError(lostWithoutIdsText);
            reconnected = true;
        }
        const std::vector<int> numbers = markedNumbers(reconnected);
        if (missingCount > 0 && trace)
            trace("SESSION: " + std::to_string(missingCount) +
                  " marked mails could not be found again on the server.");
        progress(0);
        pop3->DeleteMany(numbers, [&](std::size_t) {
            ++deletedCount;
            progress(deletedCount);
        });
    } catch (const EWinSockAbort&) {
        endOperation(false);
        deletionCancelled = true;
        char text[512];
        std::snprintf(text, sizeof text, deleteAbortText, deletedCount, total);
        infoBox(text);
        result = false;
        // No further DELE: QUIT now commits those the server has marked.
        quit(true);
    } catch (const EWinSockError& e) {
        endOperation(false);
        errorBox(e.message());
        result = false;
    } catch (...) {
        endOperation(true);
        throw;
    }
    endOperation(true);
    if (missingCount > 0)
        infoBox(tr("%n marked mail(s) could not be found again on the server and were not "
                   "deleted.",
                   nullptr, missingCount)
                    .toStdString());
    return result;
}

void MailboxSession::applyTimeout() {
    pop3->readTimeoutMs = timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0;
}

void MailboxSession::logoutMailbox() {
    quit(false);
}

void MailboxSession::quit(bool afterAbort) {
    keepAliveTimer_.stop();
    if (!pop3->loggedIn() || !pop3->connected()) {
        pop3->DropSession();
        return;
    }
    applyTimeout();
    if (afterAbort)
        pop3->readTimeoutMs = 2000;
    startOperation(connectPicture, "Logging out ...", "Logging out from " + pop3->server + " ...",
                   true);
    try {
        pop3->Logout();
    } catch (const EWinSockAbort&) {
        pop3->DropSession();
        endOperation(false);
        infoBox(logoutAbortText);
    } catch (const EWinSockTimeout&) {
        // The QUIT was sent; a server that does not answer it is not waited for.
        pop3->DropSession();
        if (!afterAbort) {
            endOperation(false);
            errorBox(std::string("Cannot logout properly. (Reason: ") +
                     TIPSocket::timeoutText(pop3->readTimeoutMs) + ")");
        }
    } catch (const EWinSockError& e) {
        pop3->DropSession();
        if (!afterAbort) {
            endOperation(false);
            errorBox(e.message());
        }
    }
    applyTimeout();
    endOperation(true);
}

// A failed fetch of one mail ends the session, so a later deletion cannot act
// on a connection in an unknown state.
bool MailboxSession::fetchFailed(const std::exception& e) {
    const auto* own = dynamic_cast<const Exception*>(&e);
    endOperation(false);
    infoBox(fetchFailedText + (own != nullptr ? own->message() : std::string(e.what())));
    if (pop3->loggedIn()) {
        try {
            pop3->readTimeoutMs = 2000;
            pop3->Logout();
        } catch (const std::exception&) {
            // The fetch already failed; a failed QUIT adds nothing for the user.
            pop3->DropSession();
        }
        applyTimeout();
    }
    return false;
}

// One mail fetched again for the viewer, the record updated in place.
bool MailboxSession::fetchInto(TMail& mail, bool whole, int lines) {
    applyTimeout();
    bool result = true;
    startOperation(receivePicture, "Retrieving ...",
                   format("Retrieving mail %d ... Please wait.", mail.msgNumber), false);
    try {
        bool cut = false;
        const std::string text =
            whole ? pop3->Retrieve(mail.msgNumber) : pop3->Top(mail.msgNumber, lines, &cut);
        if (whole)
            mail.source = text;
        // A mail without a Subject has none; the size-only mark is not its subject,
        // nor is the cut mark of the scan (set again below if this text is cut too).
        if (mail.subject == sizeOnlySubject)
            mail.subject.clear();
        if (mail.subject.rfind(headerCutMark, 0) == 0)
            mail.subject.erase(0, std::string(headerCutMark).size());
        traceCuts(mail.msgNumber, parseMail(text, mail, cut));
        if (cut)
            mail.subject = headerCutMark + mail.subject;
    } catch (const std::exception& e) {
        result = fetchFailed(e);
    }
    endOperation(false);
    return result;
}

bool MailboxSession::retrieveMail(TMail& mail) {
    return fetchInto(mail, true, 0);
}

bool MailboxSession::retrieveMailTop(TMail& mail, int lines) {
    return fetchInto(mail, false, lines);
}
