#include "session/MailboxSession.h"

#include <malloc.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "mail/HeaderParser.h"
#include "net/ImapFolderName.h"
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "net/Pop3Socket.h"
#include "rules/ApplyRules.h"
#include "session/HeaderCache.h"
#include "session/ImapMailbox.h"
#include "session/RememberedCapabilities.h"
#include "session/RemovedStore.h"
#include "session/SessionTexts.h"
#include "settings/Options.h"

namespace {

// An IMAP check's ids are its UIDs as text, written by the session itself.
std::uint32_t uidOf(std::string_view id) {
    std::uint32_t uid = 0;
    std::from_chars(id.data(), id.data() + id.size(), uid);
    return uid;
}

const char* const deleteAbortText = QT_TRANSLATE_NOOP(
    "MailboxSession",
    "You have aborted the deletion activity. %d of the %d marked mail(s) were deleted before it "
    "stopped. Click OK to go on to the finish page.");
const char* const fetchFailedText = QT_TRANSLATE_NOOP(
    "MailboxSession",
    "Sorry, I am having problem retrieving the message you've requested. \r\rDetails: ");
const char* const lostWithoutIdsText = QT_TRANSLATE_NOOP(
    "MailboxSession",
    "The connection to the server was lost while the list was open, and this server cannot "
    "name its mails by a unique id (it has no UIDL). After a new login the same numbers may "
    "belong to other mails, so no mail was deleted. Check the mailbox again to delete them.");

std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// What both protocols' deletions tell of the mails that stayed on the server.
// A copying run cut off before any mail left the server: every mail is still
// there, so none of the copies stands for a deleted mail.
void dropUnfinishedCopies(const std::vector<QString>& written, std::size_t marked,
                          DeletionResult& result) {
    for (const QString& path : written)
        QFile::remove(path);
    result.copied = 0;
    result.keptOnServer = int(marked);
}

void tellLeftOnServer(DeletionResult& result, int total, bool copiesInterrupted) {
    if (!result.ok && !result.cancelled)
        result.refused = total - result.deleted - result.notFoundAgain - result.keptOnServer;
    if (copiesInterrupted && !result.cancelled)
        result.tell(SessionNotice::Kind::error,
                    MailboxSession::tr("No mail was deleted: the connection ended while copies "
                                       "of the marked mails were made, so all %n of them were "
                                       "left on the server.",
                                       nullptr, result.keptOnServer)
                        .toStdString());
    if (result.notFoundAgain > 0)
        result.tell(SessionNotice::Kind::info,
                    MailboxSession::tr("%n marked mail(s) could not be found again on the server "
                                       "and were not deleted.",
                                       nullptr, result.notFoundAgain)
                        .toStdString());
}

std::string largeCopyNote(std::int64_t limit, std::int64_t size, int lines) {
    return MailboxSession::tr("Larger than %1 KB (%2 bytes): only the header and the first %3 "
                              "body lines were kept.")
        .arg(limit / 1024)
        .arg(size)
        .arg(lines)
        .toStdString();
}

std::string keptOnServerText(int count, const std::string& firstError) {
    return MailboxSession::tr("%n marked mail(s) were kept on the server because no copy of them "
                              "could be made: %1",
                              nullptr, count)
        .arg(QString::fromStdString(firstError))
        .toStdString();
}

std::string copyingText(int done, int total) {
    return MailboxSession::tr("Keeping a copy of mail %1 of %2 ...")
        .arg(std::min(done + 1, total))
        .arg(total)
        .toStdString();
}

} // namespace

SessionSettings sessionSettings(const TAccount& stored, const TOptions& options,
                                const QString& cacheDir) {
    SessionSettings settings;
    MailboxAccount& account = settings.account;
    account.server = stored.popServer;
    account.port = stored.port;
    account.user = stored.userId;
    account.password = stored.password;
    account.security = stored.security;
    account.passwordSaved = !stored.password.empty() && stored.savePassword;
    account.trustedFingerprint = stored.trustedCertificate;
    account.signIn = stored.signIn;
    account.tokenCommand = stored.tokenCommand;
    account.plainTextConsent = stored.plainTextConsent;
    account.protocol = stored.protocol;
    account.deleteForGood = stored.deleteForGood;
    account.imapFolder = stored.imapFolder;
    settings.previewLines = options.previewLines;
    settings.timeoutSeconds = options.serverTimeout;
    settings.cacheDir = cacheDir;
    settings.rules = options.rules;
    if (options.keepRemovedCopies)
        settings.removedDir = RemovedStore(RemovedStore::defaultRoot())
                                  .accountDir(RemovedStore::accountFolderName(
                                      stored.userId, stored.popServer, stored.port));
    settings.removedSizeLimit = std::int64_t(std::max(options.removedSizeLimitKb, 1)) * 1024;
    return settings;
}

MailboxSession::MailboxSession(MailboxUser& user, QObject* parent)
    : QObject(parent), user_(user), pop3_(std::make_unique<TPop3Socket>()) {
    // Every line goes to the user's trace; whoever replaces the client's sink
    // gets the session's own lines too.
    pop3_->onTrace = [this](const std::string& line) { user_.trace(line); };
    pop3_->DeepTrace = true;
    keepAliveTimer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { keepAlive(); });
    // Late enough that the list has been painted first.
    cacheTimer_.setSingleShot(true);
    cacheTimer_.setInterval(300);
    connect(&cacheTimer_, &QTimer::timeout, this, [this] { writeCache(); });
    // Fires inside the sign-in's first wait (a nested event loop).
    preloadTimer_.setSingleShot(true);
    preloadTimer_.setInterval(0);
    connect(&preloadTimer_, &QTimer::timeout, this, [this] {
        if (!cache_ || cache_->identity() != cacheIdentity_)
            return;
        try {
            cache_->load();
            // Parsed now too; the scan takes the records whose id and size still stand.
            cache_->takeAll([this](const std::string& uid, std::int64_t size, std::string text) {
                auto mail = std::make_unique<TMail>();
                mail->size = std::int32_t(size);
                const ParseCuts cuts = parseMail(std::move(text), *mail);
                preparsed_[uid] = {std::move(mail), cuts};
            });
            cachePreloaded_ = true;
        } catch (const std::exception&) {
            // Read again after the sign-in, where a failure is reported.
            preparsed_.clear();
        }
    });
}

MailboxSession::~MailboxSession() {
    writeCache();
}

void MailboxSession::trace(const std::string& line) const {
    if (pop3_->onTrace)
        pop3_->onTrace(line);
}

void MailboxSession::showStatus(MailboxUser::Step step, const std::string& title,
                                const std::string& text) {
    busy_ = true;
    user_.showStatus(step, title, text);
}

void MailboxSession::endOperation() {
    if (busy_)
        user_.hideStatus();
    busy_ = false;
    idle_.start();
}

void MailboxSession::abort() {
    pop3_->Abort();
    if (imap_)
        imap_->connection().Abort();
}

bool MailboxSession::imapVisit() const {
    return imap_ != nullptr && settings_.account.protocol == protocolImap;
}

bool MailboxSession::aborted() const {
    return imapVisit() ? imap_->connection().aborted() : pop3_->aborted();
}

CheckResult MailboxSession::retrieveHeaders(const SessionSettings& settings) {
    keepAliveTimer_.stop();
    writeCache();
    settings_ = settings;
    // Until a scan gives them again, no ids: a deletion must not act on old ones.
    const UniqueIds lastIds = std::move(scanIds_);
    scanIds_.clear();
    if (settings_.account.protocol == protocolImap)
        return checkImap(lastIds);
    // The IMAP check's folder state does not stand for a POP3 scan's records.
    imapValidity_ = 0;
    CheckResult result;
    const MailboxAccount& account = settings_.account;
    pop3_->server = account.server;
    pop3_->port = account.port;
    pop3_->account = account.user;
    pop3_->password = account.password;
    pop3_->security = account.security;
    pop3_->trustedFingerprint = account.trustedFingerprint;
    pop3_->onCertificateError = [this, server = account.server](const CertificateProblem& p) {
        return user_.trustCertificate(server, p);
    };
    pop3_->signIn = account.signIn;
    pop3_->tokenCommand = account.tokenCommand;
    pop3_->plainTextConsent = account.plainTextConsent;
    pop3_->onPlainTextConsent = [this](const std::string& host) {
        return user_.allowPlainText(host);
    };
    // Asked before anything says "Connecting": nothing waits behind the prompt. An
    // OAuth2 sign-in takes a token from its command instead of a password.
    if (account.signIn != signInOAuth2 && account.password.empty()) {
        const std::optional<std::string> given = user_.askPassword(account);
        if (!given) {
            result.ok = false;
            result.outcome = CheckResult::Outcome::noPassword;
            return result;
        }
        settings_.account.password = *given;
        pop3_->password = *given;
    }
    applyTimeout();
    cacheIdentity_ = HeaderCache::identityOf(account.user, account.server, account.port);
    showStatus(MailboxUser::Step::connect,
               sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Connecting ...")),
               fillText(tr("Connecting to %1 with user id = %2... Please wait."),
                        {account.server, account.user}));
    std::unordered_map<std::string, std::unique_ptr<TMail>> held;
    // Without a cache or records from the last check every header is fetched: the
    // first ones go out with the sign-in.
    const bool nothingKept =
        (settings_.cacheDir.isEmpty() ||
         !QFileInfo::exists(HeaderCache::filePath(settings_.cacheDir, cacheIdentity_))) &&
        (mails_.empty() || scanIdentity_ != cacheIdentity_ || scanLines_ != settings_.previewLines);
    const RememberedCapabilities::Key serverKey{account.server, account.port, account.security};
    const auto traceSink = [this](const std::string& line) { trace(line); };
    const RememberedCapabilities::Record known =
        RememberedCapabilities::recall(settings_.cacheDir, serverKey, traceSink);
    pop3_->rememberedCapabilities = known.capabilities;
    // As many first TOPs as mails the last check of this user saw (within the TOP
    // window); a guess only when asked for.
    pop3_->firstTops = {};
    const int lastCount = known.mailsOf(account.user);
    if (!settings_.sizeOnly && nothingKept) {
        if (settings_.topsFromLastCount && lastCount > 0)
            pop3_->firstTops = {std::min(pop3_->topWindow, std::size_t(lastCount)),
                                settings_.previewLines};
        else if (settings_.topsWithSignIn)
            pop3_->firstTops = {std::min(pop3_->topWindow, TPop3Socket::defaultFirstTops),
                                settings_.previewLines};
    }
    // A new run's cache file is read while the sign-in waits for the server:
    // the file needs no ids, and the list's texts are then at hand when UIDL is in.
    const bool heldPossible =
        !mails_.empty() && scanIdentity_ == cacheIdentity_ && scanLines_ == settings_.previewLines;
    cachePreloaded_ = false;
    if (!settings_.sizeOnly && !nothingKept && !heldPossible && !settings_.cacheDir.isEmpty()) {
        useCache();
        preloadTimer_.start();
    }
    int counted = -1;
    try {
        pop3_->Login();
        preloadTimer_.stop();
        counted = pop3_->mailCount();
        ruleInputs_.clear();
        held = takeHeldRecords(lastIds);
        mails_.clear();
        scanStamps_.clear();
        for (int i = 1; i <= pop3_->mailCount(); ++i) {
            auto mail = std::make_unique<TMail>();
            mail->msgNumber = i;
            mail->size = pop3_->MailSize(i);
            if (settings_.sizeOnly)
                mail->subject = sizeOnlySubject;
            mails_.push_back(std::move(mail));
        }
        result.mailCount = int(mails_.size());
        result.mailboxBytes = pop3_->mailboxSize();
        // Kept once, in one block: the client reads them again only at its next login.
        scanIds_ = UniqueIds(pop3_->f_UidList);
        std::vector<std::string>().swap(pop3_->f_UidList);
        scanLines_ = -1;
        if (!settings_.sizeOnly)
            scanHeaders(result, held);
    } catch (const EWinSockAbort&) {
        endOperation();
        result.tell(SessionNotice::Kind::info, sessionText(loginAbortText));
        result.ok = false;
        result.outcome = CheckResult::Outcome::cancelled;
        if (pop3_->loggedIn())
            quit(true, result);
        else if (pop3_->connected())
            pop3_->DropSession();
    } catch (const Exception& e) {
        // A refusal, a silent server, or a reply that cannot be read ("+OK x y"):
        // nothing more can be done on this connection, the server need not wait.
        if (pop3_->connected())
            pop3_->DropSession();
        endOperation();
        std::string text = loginFailedText(e.message(), account.user, account.server);
        if (pop3_->credentialsRefused() && account.passwordSaved)
            text += sessionText(savedPasswordRefusedText);
        result.tell(SessionNotice::Kind::error, text);
        result.ok = false;
        result.outcome = CheckResult::Outcome::failed;
    }
    preloadTimer_.stop();
    if (cachePreloaded_ && !result.ok)
        cache_->releaseTexts();
    cachePreloaded_ = false;
    preparsed_.clear();
    RememberedCapabilities::keep(settings_.cacheDir, serverKey, *pop3_, account.user, counted,
                                 traceSink, settings_.sizeOnly);
    endOperation();
    result.credentialsRefused = pop3_->credentialsRefused();
    if (result.ok) {
        judge(result);
    } else if (scanJudge_) {
        // A check that did not end shows no verdicts: the records stay as read.
        for (const auto& mail : mails_) {
            mail->markedForDeletion = false;
            mail->ruleMarked = false;
            mail->ruleReason.clear();
        }
    }
    scanJudge_.reset();
#ifdef __GLIBC__
    // The scan's replies and their copies were freed between the kept texts:
    // their pages go back before the list (or the next check) takes more.
    malloc_trim(0);
#endif
    if (result.ok && !mails_.empty() && pop3_->loggedIn())
        keepAliveTimer_.start(settings_.keepAliveMs);
    return result;
}

// The rules pre-mark before anyone sees the list; the user confirms (or changes)
// every mark as before.
void MailboxSession::judge(CheckResult& result) {
    if (!settings_.rules)
        return;
    // The scan judged each mail as it came (scanVerdict).
    if (scanJudge_)
        ruleInputs_.keepOnly(mails_);
    else
        applyRules(RuleEngine(*settings_.rules), mails_, RulePass::newList, ruleInputs_);
    for (const auto& mail : mails_)
        if (!mail->ruleReason.empty())
            result.verdicts.push_back(
                {mail->msgNumber, mail->ruleMarked ? RuleVerdictKind::mark : RuleVerdictKind::keep,
                 mail->ruleReason});
}

// The same id and size at the next check is the same mail: its parsed record
// stands again (a server never changes a mail under its id, RFC 1939 7).
std::unordered_map<std::string, std::unique_ptr<TMail>>
MailboxSession::takeHeldRecords(const UniqueIds& ids) {
    std::unordered_map<std::string, std::unique_ptr<TMail>> held;
    if (settings_.sizeOnly || scanLines_ != settings_.previewLines ||
        scanIdentity_ != cacheIdentity_)
        return held;
    for (auto& mail : mails_) {
        const std::size_t index = std::size_t(mail->msgNumber - 1);
        if (mail->msgNumber < 1 || index >= ids.size() || index >= scanStamps_.size() ||
            ids[index].empty() || scanStamps_[index] != mail->headerStamp ||
            mail->subject.rfind(headerCutMark, 0) == 0)
            continue;
        held.emplace(ids[index], std::move(mail));
    }
    return held;
}

void MailboxSession::scanHeaders(CheckResult& result,
                                 std::unordered_map<std::string, std::unique_ptr<TMail>>& held) {
    const int count = static_cast<int>(mails_.size());
    ruleInputs_.reserve(mails_.size());
    // Compiled while the first replies are on their way; each mail is judged as
    // its header is read, so the list waits for no pass over all mails.
    if (settings_.rules)
        scanJudge_ = std::make_unique<RuleEngine>(*settings_.rules);
    const bool cached = !settings_.cacheDir.isEmpty() && !scanIds_.empty();
    useCache();
    // Mails of the cache first, the rest in one (pipelined) batch, all in order.
    std::vector<int> wanted;
    std::vector<TMail*> targets;
    // Translated once: the status changes with every header.
    const std::string title = sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Retrieving ..."));
    const std::string pattern = sessionText(
        QT_TRANSLATE_NOOP("MailboxSession", "Retrieving header %d of %d ... Please wait."));
    const auto progress = [&](int position) {
        showStatus(MailboxUser::Step::receive, title,
                   format(pattern.c_str(), position, pop3_->mailCount()));
        user_.showProgress(position, pop3_->mailCount());
    };
    // Records already held are taken over; the file is read only for the others.
    std::vector<bool> taken(std::size_t(count), false);
    bool readFile = false;
    for (int p = 1; p <= count && cached; ++p) {
        auto& slot = mails_[std::size_t(p - 1)];
        const std::string_view id = scanIds_[std::size_t(p - 1)];
        if (id.empty() || (held.empty() && readFile))
            continue;
        const std::string uid(id);
        const auto it = held.find(uid);
        if (it != held.end() && it->second->size == slot->size) {
            it->second->msgNumber = p;
            it->second->markedForDeletion = false;
            it->second->ruleMarked = false;
            it->second->ruleReason.clear();
            slot = std::move(it->second);
            held.erase(it);
            taken[std::size_t(p - 1)] = true;
        } else if (!readFile && cache_->mayHold(uid)) {
            readFile = true;
        }
    }
    held.clear();
    if (readFile && !cachePreloaded_)
        cache_->load();
    std::size_t reused = 0;
    for (int p = 1; p <= count; ++p) {
        TMail& mail = *mails_[std::size_t(p - 1)];
        if (taken[std::size_t(p - 1)]) {
            scanVerdict(mail);
            result.fromCache.push_back(mail.msgNumber);
            ++reused;
            continue;
        }
        // A mail without an id of its own (none, or one the server repeated) is fetched.
        const std::string_view id = cached && std::size_t(p) <= scanIds_.size()
                                        ? scanIds_[std::size_t(p - 1)]
                                        : std::string_view();
        if (!id.empty() && !preparsed_.empty()) {
            const auto it = preparsed_.find(std::string(id));
            if (it != preparsed_.end() && it->second.mail->size == mail.size) {
                auto& slot = mails_[std::size_t(p - 1)];
                slot = std::move(it->second.mail);
                slot->msgNumber = p;
                traceCuts(p, it->second.cuts);
                preparsed_.erase(it);
                scanVerdict(*slot);
                result.fromCache.push_back(p);
                continue;
            }
        }
        std::string text;
        if (readFile && !id.empty() && cache_->take(std::string(id), mail.size, text)) {
            traceCuts(mail.msgNumber, parseMail(std::move(text), mail));
            scanVerdict(mail);
            result.fromCache.push_back(mail.msgNumber);
        } else {
            wanted.push_back(p);
            targets.push_back(&mail);
        }
    }
    cache_->releaseTexts();
    preparsed_.clear();
    if (cached)
        trace("CACHE: " + std::to_string(result.fromCache.size()) + " headers from the cache (" +
              std::to_string(reused) + " already read), " + std::to_string(wanted.size()) +
              " to fetch.");
    progress(wanted.empty() ? count : wanted.front());
    result.pipelined = !wanted.empty() && pop3_->pipelining();
    pop3_->TopMany(wanted, settings_.previewLines, [&](std::size_t i, std::string text, bool cut) {
        // Says which header is awaited now, as before each command one at a time.
        if (i + 1 < wanted.size())
            progress(wanted[i + 1]);
        TMail& mail = *targets[i];
        traceCuts(mail.msgNumber, parseMail(std::move(text), mail, cut));
        if (cut)
            mail.subject = headerCutMark + mail.subject;
        scanVerdict(mail);
        result.fetched.push_back(mail.msgNumber);
    });
    scanStamps_.resize(mails_.size());
    for (const auto& mail : mails_)
        scanStamps_[std::size_t(mail->msgNumber - 1)] = mail->headerStamp;
    scanIdentity_ = cacheIdentity_;
    scanLines_ = settings_.previewLines;
    if (cached) {
        cacheDirty_ = true;
        cacheTimer_.start();
    }
}

// The mail's rule inputs, taken while its header is fresh in memory, and with
// rules its verdict.
void MailboxSession::scanVerdict(TMail& mail) {
    if (scanJudge_)
        applyRulesTo(*scanJudge_, mail, RulePass::newList, ruleInputs_);
    else
        ruleInputs_.of(mail);
}

void MailboxSession::useCache() {
    if (!cache_ || cache_->identity() != cacheIdentity_ || cache_->dir() != settings_.cacheDir ||
        cache_->previewLines() != settings_.previewLines)
        cache_ = std::make_unique<HeaderCache>(settings_.cacheDir, cacheIdentity_,
                                               settings_.previewLines,
                                               [this](const std::string& line) { trace(line); });
}

// What the header reader left out of a hostile mail is said, never silent.
void MailboxSession::traceCuts(int number, const ParseCuts& cuts) const {
    if (cuts.any())
        trace("MAIL: mail # " + std::to_string(number) + ": " + parseCutsText(cuts));
}

// What changed since the file was last read or written is appended to it.
void MailboxSession::writeCache() {
    cacheTimer_.stop();
    if (!cacheDirty_ || !cache_)
        return;
    cacheDirty_ = false;
    std::vector<const TMail*> byNumber(scanIds_.size(), nullptr);
    for (const auto& mail : mails_)
        if (mail->msgNumber >= 1 && std::size_t(mail->msgNumber) <= byNumber.size())
            byNumber[std::size_t(mail->msgNumber - 1)] = mail.get();
    // An IMAP check's mails by UIDVALIDITY and UID, with the folder's state.
    std::vector<std::string> keys;
    if (imapValidity_ != 0)
        for (std::size_t i = 0; i < scanIds_.size(); ++i)
            keys.push_back(HeaderCache::imapKey(imapValidity_, uidOf(scanIds_[i])));
    const std::string imapState = HeaderCache::imapStateKey(imapValidity_, imapModSeq_);
    std::vector<HeaderCache::Item> items;
    items.reserve(byNumber.size() + 1);
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
        const TMail* mail = byNumber[i];
        // A header cut short is fetched again next time rather than kept so; a
        // record the viewer filled again holds more than the TOP text.
        if (mail == nullptr || scanIds_[i].empty() || i >= scanStamps_.size() ||
            scanStamps_[i] != mail->headerStamp || mail->subject.rfind(headerCutMark, 0) == 0)
            continue;
        items.push_back({keys.empty() ? scanIds_[i] : keys[i], mail->size, mail->source});
    }
    if (!keys.empty())
        items.push_back({imapState, 0, {}});
    cache_->update(items);
}

void MailboxSession::keepAlive() {
    // A command of an operation may be waiting for its reply right now.
    if (busy_)
        return;
    if (imapVisit()) {
        TImapSocket& imap = imap_->connection();
        if (!imap.loggedIn())
            return;
        busy_ = true;
        try {
            imap.Noop();
        } catch (const EWinSockError& e) {
            // The deletion logs in again when it finds the session gone.
            trace("SESSION: the keep-alive failed (" + e.message() + ").");
            imap.DropSession();
        }
        busy_ = false;
        idle_.start();
        return;
    }
    if (!pop3_->loggedIn())
        return;
    pop3_->KeepAlive();
    idle_.start();
}

// The session may have ended meanwhile: the server's idle limit, a new network.
bool MailboxSession::sessionUsable() {
    if (!pop3_->loggedIn() || !pop3_->connected())
        return false;
    if (idle_.isValid() && idle_.elapsed() < settings_.probeAfterIdleMs)
        return true;
    return pop3_->Probe(10000);
}

// After a new login a mail is the marked one only when both its id and its size
// are what the scan saw; ids a server repeated are empty and match nothing. A mail
// that does not match is left on the server, never guessed at.
std::vector<int> MailboxSession::markedNumbers(bool reconnected, int& notFound,
                                               std::vector<const TMail*>* records) {
    std::vector<int> numbers;
    std::unordered_map<std::string, int> now;
    if (reconnected)
        for (int n = 1; n <= int(pop3_->f_UidList.size()); ++n)
            if (!pop3_->uniqueId(n).empty())
                now.emplace(pop3_->uniqueId(n), n);
    for (const auto& mail : mails_) {
        if (!mail->markedForDeletion)
            continue;
        if (!reconnected) {
            numbers.push_back(mail->msgNumber);
            if (records != nullptr)
                records->push_back(mail.get());
            continue;
        }
        const std::size_t index = std::size_t(mail->msgNumber - 1);
        const std::string id(index < scanIds_.size() ? scanIds_[index] : std::string_view());
        const auto it = id.empty() ? now.end() : now.find(id);
        if (it != now.end() && pop3_->listedSize(it->second) == mail->size) {
            numbers.push_back(it->second);
            if (records != nullptr)
                records->push_back(mail.get());
            continue;
        }
        ++notFound;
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

DeletionResult MailboxSession::deleteSelectedMails() {
    if (imapVisit())
        return deleteImapMails();
    keepAliveTimer_.stop();
    applyTimeout();
    DeletionResult result;
    std::vector<QString> written;
    bool copiesInterrupted = false;
    int total = 0;
    for (const auto& mail : mails_)
        total += mail->markedForDeletion ? 1 : 0;
    result.asked = total;
    if (!settings_.removedDir.isEmpty())
        result.copiesFolder = settings_.removedDir.toStdString();
    const auto progress = [&](int done) {
        showStatus(
            MailboxUser::Step::remove,
            sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting ...")),
            format(sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting mail %d of %d ..."))
                       .c_str(),
                   std::min(done + 1, total), total));
        user_.showProgress(done, total);
    };
    showStatus(
        MailboxUser::Step::remove, sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting ...")),
        format(
            sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting mail %d of %d ...")).c_str(),
            1, total));
    try {
        if (!sessionUsable()) {
            if (scanIds_.empty()) {
                endOperation();
                result.tell(SessionNotice::Kind::error, sessionText(lostWithoutIdsText));
                result.ok = false;
                result.refused = total;
                return result;
            }
            trace("SESSION: lost while the list was open; logging in again to delete by "
                  "unique id.");
            showStatus(MailboxUser::Step::connect,
                       sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Connecting ...")),
                       fillText(tr("Connecting to %1 with user id = %2... Please wait."),
                                {pop3_->server, pop3_->account}));
            pop3_->rememberedCapabilities =
                RememberedCapabilities::recall(
                    settings_.cacheDir,
                    {settings_.account.server, settings_.account.port, settings_.account.security})
                    .capabilities;
            pop3_->Login();
            if (!pop3_->hasUniqueIds())
                throw EWinSockError(sessionText(lostWithoutIdsText));
            result.reconnected = true;
        }
        std::vector<const TMail*> records;
        std::vector<int> numbers =
            markedNumbers(result.reconnected, result.notFoundAgain, &records);
        if (result.notFoundAgain > 0)
            trace("SESSION: " + std::to_string(result.notFoundAgain) +
                  " marked mails could not be found again on the server.");
        if (!settings_.removedDir.isEmpty() && !numbers.empty()) {
            try {
                numbers = keepCopies(numbers, records, result, written);
            } catch (const EWinSockError&) {
                // The session is gone and no DELE was sent.
                dropUnfinishedCopies(written, records.size(), result);
                copiesInterrupted = true;
                throw;
            }
        }
        progress(0);
        pop3_->DeleteMany(numbers, [&](std::size_t) {
            ++result.deleted;
            progress(result.deleted);
        });
    } catch (const EWinSockAbort&) {
        endOperation();
        result.cancelled = true;
        char text[512];
        std::snprintf(text, sizeof text, sessionText(deleteAbortText).c_str(), result.deleted,
                      total);
        result.tell(SessionNotice::Kind::info, text);
        result.ok = false;
        // No further DELE: QUIT now commits those the server has marked.
        quit(true, result);
    } catch (const EWinSockError& e) {
        endOperation();
        result.tell(SessionNotice::Kind::error, e.message());
        result.ok = false;
    } catch (...) {
        endOperation();
        throw;
    }
    endOperation();
    tellLeftOnServer(result, total, copiesInterrupted);
    return result;
}

// Each mail is fetched (pipelined, streamed to disk) and its copy synced before
// any DELE is sent; a mail whose copy fails stays on the server. Mails above the
// size limit keep the header and the lines the scan fetched (TOP), with a note.
std::vector<int> MailboxSession::keepCopies(const std::vector<int>& numbers,
                                            const std::vector<const TMail*>& records,
                                            DeletionResult& result, std::vector<QString>& written) {
    const int total = int(numbers.size());
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::string account = settings_.account.user + "@" + settings_.account.server;
    std::vector<TPop3Socket::Fetch> fetches;
    std::vector<RemovedInfo> infos;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const TMail& mail = *records[i];
        RemovedInfo info;
        info.removedAt = now;
        info.account = account;
        info.reason =
            mail.ruleMarked && !mail.ruleReason.empty() ? mail.ruleReason : markedByYouReason();
        TPop3Socket::Fetch fetch{numbers[i], -1};
        if (mail.size > settings_.removedSizeLimit) {
            fetch.topLines = settings_.previewLines;
            info.note = largeCopyNote(settings_.removedSizeLimit, mail.size, fetch.topLines);
        }
        fetches.push_back(fetch);
        infos.push_back(std::move(info));
    }
    const auto progress = [&](int done) {
        showStatus(MailboxUser::Step::receive,
                   sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Copying ...")),
                   copyingText(done, total));
        user_.showProgress(done, total);
    };
    progress(0);
    std::vector<int> safe;
    std::string firstError;
    std::unique_ptr<RemovedCopyWriter> writer;
    std::size_t open = numbers.size();
    const auto start = [&](std::size_t i) {
        if (open == i)
            return;
        writer = std::make_unique<RemovedCopyWriter>();
        writer->open(settings_.removedDir, infos[i]);
        open = i;
    };
    pop3_->FetchMany(
        fetches,
        [&](std::size_t i, const char* data, std::size_t size) {
            start(i);
            writer->write(data, size);
        },
        [&](std::size_t i, const TPop3Socket::FetchEnd& end) {
            start(i);
            open = numbers.size();
            if (end.refused) {
                writer->discard();
                ++result.keptOnServer;
                trace("SESSION: mail # " + std::to_string(numbers[i]) +
                      " was refused for its copy; it is not deleted.");
                if (firstError.empty())
                    firstError = tr("The server refused to send mail %1 (%2).")
                                     .arg(numbers[i])
                                     .arg(QString::fromStdString(end.reason))
                                     .toStdString();
            } else if (writer->commit()) {
                safe.push_back(numbers[i]);
                written.push_back(writer->path());
                ++result.copied;
                trace("SESSION: copy of mail # " + std::to_string(numbers[i]) + " kept in " +
                      writer->path().toStdString());
            } else {
                ++result.keptOnServer;
                trace("SESSION: no copy of mail # " + std::to_string(numbers[i]) + ": " +
                      writer->error() + "; it is not deleted.");
                if (firstError.empty())
                    firstError = writer->error();
            }
            writer.reset();
            progress(int(i) + 1);
        });
    if (result.keptOnServer > 0)
        result.tell(SessionNotice::Kind::error, keptOnServerText(result.keptOnServer, firstError));
    return safe;
}

void MailboxSession::applyTimeout() {
    pop3_->readTimeoutMs = settings_.timeoutSeconds > 0 ? settings_.timeoutSeconds * 1000 : 0;
    if (imap_)
        imap_->connection().readTimeoutMs = pop3_->readTimeoutMs;
}

SessionResult MailboxSession::logoutMailbox() {
    SessionResult result;
    if (imapVisit()) {
        keepAliveTimer_.stop();
        applyTimeout();
        busy_ = true;
        result = imap_->logout();
        busy_ = false;
        idle_.start();
        return result;
    }
    quit(false, result);
    return result;
}

void MailboxSession::quit(bool afterAbort, SessionResult& result) {
    keepAliveTimer_.stop();
    if (!pop3_->loggedIn() || !pop3_->connected()) {
        pop3_->DropSession();
        return;
    }
    applyTimeout();
    if (afterAbort)
        pop3_->readTimeoutMs = 2000;
    showStatus(MailboxUser::Step::connect,
               sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Logging out ...")),
               fillText(tr("Logging out from %1 ..."), {pop3_->server}));
    try {
        pop3_->Logout();
    } catch (const EWinSockAbort&) {
        pop3_->DropSession();
        result.tell(SessionNotice::Kind::info, sessionText(logoutAbortText));
        result.ok = false;
    } catch (const EWinSockTimeout&) {
        // The QUIT was sent; a server that does not answer it is not waited for.
        pop3_->DropSession();
        if (!afterAbort) {
            result.tell(SessionNotice::Kind::error,
                        fillText(tr("Cannot logout properly. (Reason: %1)"),
                                 {TIPSocket::timeoutText(pop3_->readTimeoutMs)}));
            result.ok = false;
        }
    } catch (const EWinSockError& e) {
        pop3_->DropSession();
        if (!afterAbort) {
            result.tell(SessionNotice::Kind::error, e.message());
            result.ok = false;
        }
    }
    applyTimeout();
    endOperation();
}

// One mail fetched again for the viewer, the record updated in place. A failed
// fetch ends the session, so a later deletion cannot act on a connection in an
// unknown state.
SessionResult MailboxSession::fetchInto(TMail& mail, bool whole, int lines) {
    applyTimeout();
    SessionResult result;
    showStatus(MailboxUser::Step::receive,
               sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Retrieving ...")),
               format(sessionText(QT_TRANSLATE_NOOP("MailboxSession",
                                                    "Retrieving mail %d ... Please wait."))
                          .c_str(),
                      mail.msgNumber));
    try {
        bool cut = false;
        std::string text;
        if (imapVisit())
            text = whole ? imap_->fetchMail(mail) : imap_->fetchTop(mail, lines, cut);
        else
            text =
                whole ? pop3_->Retrieve(mail.msgNumber) : pop3_->Top(mail.msgNumber, lines, &cut);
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
        const auto* own = dynamic_cast<const Exception*>(&e);
        endOperation();
        result.tell(SessionNotice::Kind::info,
                    sessionText(fetchFailedText) +
                        (own != nullptr ? own->message() : std::string(e.what())));
        result.ok = false;
        if (imapVisit() && imap_->connection().loggedIn()) {
            keepAliveTimer_.stop();
            try {
                imap_->connection().readTimeoutMs = 2000;
                imap_->connection().Logout();
            } catch (const std::exception&) {
                imap_->connection().DropSession();
            }
            applyTimeout();
        } else if (!imapVisit() && pop3_->loggedIn()) {
            try {
                pop3_->readTimeoutMs = 2000;
                pop3_->Logout();
            } catch (const std::exception&) {
                // The fetch already failed; a failed QUIT adds nothing for the user.
                pop3_->DropSession();
            }
            applyTimeout();
        }
    }
    endOperation();
    return result;
}

SessionResult MailboxSession::retrieveMail(TMail& mail) {
    return fetchInto(mail, true, 0);
}

SessionResult MailboxSession::retrieveMailTop(TMail& mail, int lines) {
    return fetchInto(mail, false, lines);
}

CheckResult MailboxSession::checkImap(const UniqueIds& lastIds) {
    // Each check signs in anew; what the last one left open is ended.
    if (imap_ && imap_->connection().connected())
        imap_->connection().DropSession();
    imap_ = std::make_unique<ImapMailbox>(user_);
    imap_->connection().onTrace = [this](const std::string& line) { trace(line); };
    const MailboxAccount& account = settings_.account;
    cacheIdentity_ =
        HeaderCache::identityOf(account.user, account.server, account.port, account.imapFolder);
    const bool cached = !settings_.cacheDir.isEmpty() && !settings_.sizeOnly;
    ImapReuse reuse;
    if (cached) {
        useCache();
        reuse.cache = cache_.get();
        // The last check of this run, when it listed this account's folder with these lines.
        if (imapValidity_ != 0 && scanIdentity_ == cacheIdentity_ &&
            scanLines_ == settings_.previewLines) {
            reuse.uidValidity = imapValidity_;
            reuse.modSeq = imapModSeq_;
            std::vector<std::string> keys;
            for (std::size_t i = 0; i < lastIds.size(); ++i)
                keys.push_back(HeaderCache::imapKey(imapValidity_, uidOf(lastIds[i])));
            for (const auto& mail : mails_) {
                const auto index = std::size_t(mail->msgNumber - 1);
                if (mail->msgNumber >= 1 && index < lastIds.size())
                    reuse.listed.emplace_back(uidOf(lastIds[index]), mail->size);
            }
            std::sort(reuse.listed.begin(), reuse.listed.end());
            reuse.held = takeHeldRecords(UniqueIds(keys));
        }
    }
    scanStamps_.clear();
    scanIdentity_.clear();
    scanLines_ = -1;
    busy_ = true;
    CheckResult result = imap_->check(settings_, &reuse);
    busy_ = false;
    idle_.start();
    // With the password given at the prompt: a new login of the deletion needs it.
    settings_ = imap_->settings();
    mails_.swap(imap_->mails());
    ruleInputs_ = std::move(imap_->ruleInputs());
    imap_->mails().clear();
    imapValidity_ = imap_->uidValidity();
    imapModSeq_ = imap_->modSeq();
    for (const std::uint32_t uid : imap_->uids())
        scanIds_.push_back(std::to_string(uid));
    if (cached && result.ok && imapValidity_ != 0) {
        scanStamps_.resize(mails_.size());
        for (const auto& mail : mails_)
            scanStamps_[std::size_t(mail->msgNumber - 1)] = mail->headerStamp;
        scanIdentity_ = cacheIdentity_;
        scanLines_ = settings_.previewLines;
        cacheDirty_ = true;
        cacheTimer_.start();
    }
    if (result.ok && !mails_.empty() && imap_->connection().loggedIn())
        keepAliveTimer_.start(settings_.keepAliveMs);
    return result;
}

void MailboxSession::reopenImap(DeletionResult& result) {
    TImapSocket& imap = imap_->connection();
    bool usable = imap.loggedIn() && imap.connected();
    if (usable && (!idle_.isValid() || idle_.elapsed() >= settings_.probeAfterIdleMs)) {
        try {
            imap.Noop();
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            trace("SESSION: " + e.message());
            imap.DropSession();
            usable = false;
        }
    }
    if (usable && !imap.readOnly())
        return;
    if (!usable) {
        trace("SESSION: lost while the list was open; logging in again to move the mails by "
              "UID.");
        showStatus(MailboxUser::Step::connect,
                   sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Connecting ...")),
                   fillText(tr("Connecting to %1 with user id = %2... Please wait."),
                            {imap.server, imap.account}));
        imap.Login();
        result.reconnected = true;
    }
    imap.Select(settings_.account.imapFolder, false);
    if (imap.uidValidity() == 0 || imap.uidValidity() != imapValidity_)
        throw EWinSockError(
            fillText(tr("The server numbered the mails of the folder %1 anew since the check "
                        "(its UIDVALIDITY changed), so the listed mails cannot be found again "
                        "and none was deleted. Check the mailbox again to delete them."),
                     {imapFolderOrInbox(settings_.account.imapFolder)}));
    // Which UIDs are in the folder now (and the numbers the server's EXPUNGE names).
    imap.FetchSizes([](const ImapMail&) {});
}

// Marked mails go to the folder marked \Trash, named by UID: another client's
// mails, or a renumbering while the list was open, cannot shift the target.
DeletionResult MailboxSession::deleteImapMails() {
    keepAliveTimer_.stop();
    applyTimeout();
    DeletionResult result;
    std::vector<QString> written;
    bool copiesInterrupted = false;
    std::vector<const TMail*> marked;
    for (const auto& mail : mails_)
        if (mail->markedForDeletion)
            marked.push_back(mail.get());
    const int total = int(marked.size());
    result.asked = total;
    if (!settings_.removedDir.isEmpty())
        result.copiesFolder = settings_.removedDir.toStdString();
    if (total == 0)
        return result;
    TImapSocket& imap = imap_->connection();
    showStatus(
        MailboxUser::Step::remove, sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting ...")),
        format(
            sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting mail %d of %d ...")).c_str(),
            1, total));
    try {
        reopenImap(result);
        // A plain EXPUNGE would also remove what other clients marked \Deleted: without
        // UIDPLUS only the move is safe, and only if the user wants it.
        bool forGood = settings_.account.deleteForGood;
        if (forGood && !imap.offers("UIDPLUS")) {
            trace("SESSION: the server does not offer UIDPLUS; the mails cannot be deleted for "
                  "good safely.");
            if (!user_.moveToTrashInstead(imap.server)) {
                endOperation();
                result.ok = false;
                result.tell(SessionNotice::Kind::info,
                            tr("The server cannot delete mails for good safely (it does not "
                               "offer UIDPLUS), so no mail was deleted. Turn off \"Delete for "
                               "good\" in the account's settings to move them to the trash "
                               "folder instead.")
                                .toStdString());
                tellLeftOnServer(result, total, false);
                return result;
            }
            forGood = false;
        }
        // Known before any copy is kept: a folder that is the trash itself has nowhere
        // to move its mails to.
        std::string trash;
        if (!forGood) {
            trash = imap.FindTrash();
            if (trash.empty())
                throw EWinSockError(
                    fillText(tr("The server has no folder marked as the trash (\\Trash), so the "
                                "marked mails were left in the folder %1."),
                             {imapFolderOrInbox(settings_.account.imapFolder)}));
            const std::string checked = imap.serverName(settings_.account.imapFolder);
            if (trash == checked || (imapIsInbox(trash) && imapIsInbox(checked)))
                throw EWinSockError(
                    fillText(tr("The folder %1 is the server's trash folder, so the marked mails "
                                "cannot be moved to the trash and were left in it. Turn on "
                                "\"Delete for good\" in the account's settings to delete them "
                                "from it."),
                             {imapFolderOrInbox(settings_.account.imapFolder)}));
        }
        const std::vector<std::uint32_t>& now = imap.uidsBySequence();
        const std::set<std::uint32_t> present(now.begin(), now.end());
        std::vector<std::uint32_t> uids;
        std::vector<const TMail*> records;
        for (const TMail* mail : marked) {
            const std::uint32_t uid = imap_->uidOf(*mail);
            if (uid != 0 && present.count(uid) > 0) {
                uids.push_back(uid);
                records.push_back(mail);
                continue;
            }
            ++result.notFoundAgain;
            trace("SESSION: mail # " + std::to_string(mail->msgNumber) + " (UID " +
                  std::to_string(uid) + ") is not in the folder any more; it is not deleted.");
        }
        if (!settings_.removedDir.isEmpty() && !uids.empty()) {
            try {
                uids = keepImapCopies(uids, records, result, written);
            } catch (const EWinSockError&) {
                // Nothing was moved yet.
                dropUnfinishedCopies(written, records.size(), result);
                copiesInterrupted = true;
                throw;
            }
        }
        if (!uids.empty()) {
            showStatus(MailboxUser::Step::remove,
                       sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Deleting ...")),
                       format(sessionText(
                                  QT_TRANSLATE_NOOP("MailboxSession", "Deleting mail %d of %d ..."))
                                  .c_str(),
                              1, total));
            user_.showProgress(0, total);
            if (forGood) {
                result.deleted = countGone(uids, imap.DeleteForGood(uids));
                trace("SESSION: " + std::to_string(result.deleted) + " mails deleted for good.");
            } else {
                result.deleted = countGone(uids, imap.MoveToFolder(uids, trash));
                trace("SESSION: " + std::to_string(result.deleted) + " mails moved to " + trash +
                      ".");
            }
            result.notFoundAgain += int(uids.size()) - result.deleted;
            user_.showProgress(result.deleted, total);
        }
    } catch (const EWinSockAbort&) {
        endOperation();
        result.cancelled = true;
        char text[512];
        std::snprintf(text, sizeof text, deleteAbortText, result.deleted, total);
        result.tell(SessionNotice::Kind::info, text);
        result.ok = false;
        // A command may be half done: the connection is not used again.
        imap.DropSession();
    } catch (const EWinSockError& e) {
        endOperation();
        result.tell(SessionNotice::Kind::error, e.message());
        result.ok = false;
    } catch (...) {
        endOperation();
        throw;
    }
    endOperation();
    tellLeftOnServer(result, total, copiesInterrupted);
    return result;
}

// The listed UIDs the server named gone. The numbers are known, so it names each
// mail it removed; one it does not name was gone already (another client).
int MailboxSession::countGone(const std::vector<std::uint32_t>& uids,
                              const std::vector<std::uint32_t>& gone) const {
    if (gone.empty()) {
        trace("SESSION: the server named none of the mails; all are taken as gone.");
        return int(uids.size());
    }
    const std::set<std::uint32_t> goneSet(gone.begin(), gone.end());
    int count = 0;
    for (const std::uint32_t uid : uids)
        count += goneSet.count(uid) > 0 ? 1 : 0;
    return count;
}

// Each mail whole (BODY.PEEK[]: nothing marked \Seen) and synced to disk before
// any is moved; one larger than the limit keeps its header and first lines. A
// mail the server refuses stays where it is.
std::vector<std::uint32_t> MailboxSession::keepImapCopies(const std::vector<std::uint32_t>& uids,
                                                          const std::vector<const TMail*>& records,
                                                          DeletionResult& result,
                                                          std::vector<QString>& written) {
    TImapSocket& imap = imap_->connection();
    const int total = int(uids.size());
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::string account = settings_.account.user + "@" + settings_.account.server;
    std::vector<std::uint32_t> safe;
    std::string firstError;
    for (std::size_t i = 0; i < uids.size(); ++i) {
        showStatus(MailboxUser::Step::receive,
                   sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Copying ...")),
                   copyingText(int(i), total));
        user_.showProgress(int(i), total);
        const TMail& mail = *records[i];
        RemovedInfo info;
        info.removedAt = now;
        info.account = account;
        info.reason =
            mail.ruleMarked && !mail.ruleReason.empty() ? mail.ruleReason : markedByYouReason();
        std::string text;
        try {
            if (mail.size > settings_.removedSizeLimit) {
                bool cut = false;
                text = imap_->fetchTop(mail, settings_.previewLines, cut);
                info.note =
                    largeCopyNote(settings_.removedSizeLimit, mail.size, settings_.previewLines);
            } else {
                text = imap_->fetchMail(mail);
            }
        } catch (const EWinSockAbort&) {
            throw;
        } catch (const EWinSockError& e) {
            // A refusal leaves the session as it was; a lost one ends the copies.
            if (!imap.loggedIn() || !imap.connected())
                throw;
            ++result.keptOnServer;
            trace("SESSION: mail # " + std::to_string(mail.msgNumber) +
                  " was refused for its copy; it is not deleted.");
            if (firstError.empty())
                firstError = e.message();
            continue;
        }
        RemovedCopyWriter writer;
        writer.open(settings_.removedDir, info);
        writer.write(text.data(), text.size());
        if (writer.commit()) {
            safe.push_back(uids[i]);
            written.push_back(writer.path());
            ++result.copied;
            trace("SESSION: copy of mail # " + std::to_string(mail.msgNumber) + " kept in " +
                  writer.path().toStdString());
        } else {
            ++result.keptOnServer;
            trace("SESSION: no copy of mail # " + std::to_string(mail.msgNumber) + ": " +
                  writer.error() + "; it is not deleted.");
            if (firstError.empty())
                firstError = writer.error();
        }
    }
    user_.showProgress(total, total);
    if (result.keptOnServer > 0)
        result.tell(SessionNotice::Kind::error, keptOnServerText(result.keptOnServer, firstError));
    return safe;
}
