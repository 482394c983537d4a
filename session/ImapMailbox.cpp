/*
 * Checks one IMAP folder and then serves single mails from the list that check built. check()
 * signs in and hands over to scanReusing() when there is a cache and headers are wanted, otherwise
 * to scanPlain(); both fill mails_ and uids_ side by side, so the mail numbered n has its UID at
 * index n - 1. fetchMail() and fetchTop() go through that pairing to find the UID, so they need a
 * finished check and a session that is still signed in. Failures inside the scans travel as
 * exceptions and become notices and outcomes in check() and logout().
 */
#include "session/ImapMailbox.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "mail/HeaderParser.h"
#include "net/ImapFolderName.h"
#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"
#include "net/ResponseCodes.h"
#include "rules/ApplyRules.h"
#include "session/HeaderCache.h"
#include "session/SessionTexts.h"

namespace {

// Fits a 64-bit size into the 32-bit field of a record: 3000000000 becomes 2147483647 and a
// negative size becomes 0. scanReusing() puts sizes through the same clamp before it compares them
// with a record or asks the cache, otherwise a mail beyond the range would not match its own
// record.
std::int32_t listedSize(std::int64_t size) {
    return std::int32_t(
        std::clamp<std::int64_t>(size, 0, std::numeric_limits<std::int32_t>::max()));
}

// A fetched mail's record; its number is given when the list is complete.
std::unique_ptr<TMail> recordOf(ImapMail fetched, int previewLines) {
    auto mail = std::make_unique<TMail>();
    mail->size = listedSize(fetched.size);
    // The text was fetched by bytes and may run past the preview, so it is cut to whole lines
    // before it is parsed together with the header.
    parseMail(fetched.header + ImapMailbox::firstLines(fetched.text, previewLines), *mail,
              fetched.headerCut);
    // The mark is put before the subject after parsing, since parsing is given the record to fill.
    if (fetched.headerCut)
        mail->subject = headerCutMark + mail->subject;
    return mail;
}

} // namespace

// Copies the account as it is now, so a password typed later has to be set on the socket again, as
// check() does. The callbacks and the timeout are not part of this; check() sets them itself.
void takeAccount(TImapSocket& imap, const MailboxAccount& account) {
    imap.server = account.server;
    imap.port = account.port;
    imap.account = account.user;
    imap.password = account.password;
    imap.security = account.security;
    imap.trustedFingerprint = account.trustedFingerprint;
    imap.signIn = account.signIn;
    imap.tokenCommand = account.tokenCommand;
    imap.plainTextConsent = account.plainTextConsent;
}

ImapMailbox::ImapMailbox(MailboxUser& user) : user_(user), imap_(std::make_unique<TImapSocket>()) {
    // The callback holds this object's address, so the mailbox must stay where it is for as long
    // as the socket may trace.
    imap_->onTrace = [this](const std::string& line) { user_.trace(line); };
    imap_->DeepTrace = true;
}

// Defined here, where TImapSocket is a complete type, as unique_ptr needs for deleting it.
ImapMailbox::~ImapMailbox() = default;

std::uint32_t ImapMailbox::uidValidity() const {
    return imap_->uidValidity();
}

std::uint64_t ImapMailbox::modSeq() const {
    return imap_->highestModSeq();
}

void ImapMailbox::progress(int done, int total) {
    // The POP3 scan's texts, in the same words.
    char text[512];
    // A translation has to keep both %d, with the done count first. Text beyond 511 bytes is cut
    // by snprintf and does not overrun the buffer.
    std::snprintf(text, sizeof text,
                  sessionText(QT_TRANSLATE_NOOP("MailboxSession",
                                                "Retrieving header %d of %d ... Please wait."))
                      .c_str(),
                  done, total);
    user_.showStatus(MailboxUser::Step::receive,
                     sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Retrieving ...")), text);
    user_.showProgress(done, total);
}

// Ten lines ask for 256 + 10 * 160 = 1856 bytes. Zero or a negative number asks for no text at
// all.
std::size_t ImapMailbox::previewBytes(int lines) {
    // IMAP fetches bytes, not lines: room for that many long lines, cut after.
    return lines <= 0 ? 0 : 256 + std::size_t(lines) * 160;
}

// Keeps everything up to and including the given number of line feeds: two lines of "a\nb\nc" are
// "a\nb\n". A text with fewer line feeds comes back whole, and zero or a negative number of lines
// gives an empty string.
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

CheckResult ImapMailbox::check(const SessionSettings& settings, ImapReuse* reuse) {
    // Kept as a member because the scans and logout() read it later. The account reference below
    // points into this copy, so it also sees a password filled in further down.
    settings_ = settings;
    CheckResult result;
    const MailboxAccount& account = settings_.account;
    TImapSocket& imap = *imap_;
    // A name that cannot be sent is told before anything is.
    if (const std::string problem = imapFolderNameProblem(account.imapFolder); !problem.empty()) {
        // Nothing has been shown or opened yet, so this return needs neither hideStatus() nor
        // DropSession().
        result.tell(SessionNotice::Kind::error, problem);
        result.ok = false;
        result.outcome = CheckResult::Outcome::failed;
        return result;
    }
    takeAccount(imap, account);
    // The callbacks stay in the socket after this call returns, so the server name is captured as
    // a copy and not through the local reference.
    imap.onCertificateError = [this, server = account.server](const CertificateProblem& p) {
        return user_.trustCertificate(server, p);
    };
    imap.onPlainTextConsent = [this](const std::string& host) {
        return user_.allowPlainText(host);
    };
    // A negative timeout counts as 0; 30 seconds become 30000 ms.
    imap.readTimeoutMs = std::max(settings_.timeoutSeconds, 0) * 1000;
    // OAuth2 signs in without a stored password, so an empty one is asked for just with the other
    // ways of signing in. When the user gives none, the outcome noPassword says so and no notice
    // is added.
    if (account.signIn != signInOAuth2 && account.password.empty()) {
        const std::optional<std::string> given = user_.askPassword(account);
        if (!given) {
            result.ok = false;
            result.outcome = CheckResult::Outcome::noPassword;
            return result;
        }
        // Set in both places: takeAccount() has already copied the empty password into the socket,
        // and settings_ keeps the typed one for this mailbox.
        settings_.account.password = *given;
        imap.password = *given;
    }
    user_.showStatus(
        MailboxUser::Step::connect,
        sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Connecting ...")),
        fillText(QCoreApplication::translate("MailboxSession",
                                             "Connecting to %1 with user id = %2... Please wait."),
                 {account.server, account.user}));
    // All three describe the same list and are emptied together; a UID left over would be paired
    // with the wrong message number.
    mails_.clear();
    uids_.clear();
    ruleInputs_.clear();
    try {
        // Sign-in comes first, as both scans start by selecting the folder. With sizeOnly no
        // header is read, so the cache has nothing to offer and scanPlain() runs.
        imap.Login();
        if (reuse != nullptr && reuse->cache != nullptr && !settings_.sizeOnly)
            scanReusing(result, *reuse);
        else
            scanPlain(result);
        // Reached only when the scan ran to its end. After an exception the totals keep their
        // initial values, even if some mails were already listed.
        result.mailCount = int(mails_.size());
        for (const auto& mail : mails_)
            result.mailboxBytes += mail->size;
    } catch (const EWinSockAbort&) {
        // An abort is told as information with the outcome cancelled, not as a failed sign-in.
        result.tell(SessionNotice::Kind::info, sessionText(loginAbortText));
        result.ok = false;
        result.outcome = CheckResult::Outcome::cancelled;
        imap.DropSession();
    } catch (const Exception& e) {
        if (imap.connected())
            imap.DropSession();
        // The sign-in went well; the folder is what is wrong.
        std::string text = imap.folderNotFound()
                               ? e.message()
                               : loginFailedText(e.message(), account.user, account.server);
        // The hint about the saved password is added only if the server refused the credentials
        // and the password came from the saved settings, not for one just typed.
        if (imap.credentialsRefused() && account.passwordSaved)
            text += sessionText(savedPasswordRefusedText);
        result.tell(SessionNotice::Kind::error, text);
        result.ok = false;
        result.outcome = CheckResult::Outcome::failed;
    }
    // The server's alerts must reach the user (RFC 9051 7.1).
    for (const std::string& alert : imap.alerts())
        result.tell(SessionNotice::Kind::info, explainResponseCode("[ALERT] " + alert));
    // Success, abort and error all pass here, so the status shown before connecting is taken down
    // in each case.
    user_.hideStatus();
    result.credentialsRefused = imap.credentialsRefused();
    // Rules run only over a complete list. A verdict is reported for each mail with a reason;
    // scanReusing() clears the reason and mark of the records it takes over, so a verdict from the
    // last check is not reported again.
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
    // Without a session there is nothing to end: the untouched result goes back and no status is
    // shown.
    if (!imap_->loggedIn())
        return result;
    user_.showStatus(
        MailboxUser::Step::connect,
        sessionText(QT_TRANSLATE_NOOP("MailboxSession", "Logging out ...")),
        fillText(QCoreApplication::translate("MailboxSession", "Logging out from %1 ..."),
                 {settings_.account.server}));
    try {
        imap_->Logout();
    } catch (const EWinSockAbort&) {
        // A logout that fails still gives up the session. The result is then not ok, with an
        // information for an abort and an error for anything else.
        imap_->DropSession();
        result.ok = false;
        result.tell(SessionNotice::Kind::info, sessionText(logoutAbortText));
    } catch (const Exception& e) {
        imap_->DropSession();
        result.ok = false;
        result.tell(SessionNotice::Kind::error, e.message());
    }
    user_.hideStatus();
    return result;
}

// Gives 0 for a message number outside the list; IMAP does not use 0 as a UID, so callers can take
// it as "not listed".
std::uint32_t ImapMailbox::uidOf(const TMail& mail) const {
    // For message number 0 this wraps to a huge index, which does no harm because the number is
    // tested before the index is used.
    const auto index = std::size_t(mail.msgNumber - 1);
    return mail.msgNumber >= 1 && index < uids_.size() ? uids_[index] : 0;
}

namespace {

// The gate for fetching single mails: a mail outside the list and a session that has ended both
// throw the same message, so no request goes out with UID 0.
std::uint32_t listedUid(const ImapMailbox& mailbox, const TMail& mail) {
    const std::uint32_t uid = mailbox.uidOf(mail);
    if (uid == 0 || !mailbox.connection().loggedIn())
        throw EWinSockError(QCoreApplication::translate("MailboxSession",
                                                        "The connection to the server has ended; "
                                                        "check the mailbox again.")
                                .toStdString());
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
    // For ten preview lines the first request is 65536 + 1856 = 67392 bytes.
    std::size_t bytes = 64 * 1024 + previewBytes(lines);
    for (;;) {
        const std::string start = imap_->FetchStart(uid, bytes);
        // The CRLF form of the blank line is looked for first and bare line feeds only if there is
        // none. blank is the length of the separator, which stays with the header in what is
        // returned.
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
        // Reached when the answer was full and still held no blank line. Past the bound the header
        // is given up as too long, cut off there and reported through cut, without any preview
        // text.
        if (bytes > TImapSocket::maxHeaderBytes) {
            cut = true;
            return start.substr(0, TImapSocket::maxHeaderBytes);
        }
        // The extra byte puts the request above the bound even with no preview lines, so the test
        // above ends the loop in the second round at the latest.
        bytes = TImapSocket::maxHeaderBytes + previewBytes(lines) + 1;
    }
}

// Every size (and header) in one fetch.
void ImapMailbox::scanPlain(CheckResult& result) {
    TImapSocket& imap = *imap_;
    imap.Select(settings_.account.imapFolder, settings_.sizeOnly);
    // Needed only for the progress display; the cap keeps the count within an int.
    const int total = int(std::min<std::int64_t>(imap.mailCount(), 1 << 30));
    const auto onMail = [&](ImapMail fetched) {
        auto mail = std::make_unique<TMail>();
        // Numbers start at 1 and follow the order of arrival. The UID is added in the same
        // callback, which keeps the pairing uidOf() relies on.
        mail->msgNumber = int(mails_.size()) + 1;
        mail->size = std::int32_t(
            std::clamp<std::int64_t>(fetched.size, 0, std::numeric_limits<std::int32_t>::max()));
        if (settings_.sizeOnly) {
            // No header was asked for, so the record gets a fixed subject and is not counted among
            // the fetched ones.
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
        progress(int(mails_.size()), total);
    };
    if (settings_.sizeOnly)
        imap.FetchSizes(onMail);
    else
        imap.FetchHeaders(previewBytes(settings_.previewLines), onMail);
    // All headers came in the one FETCH.
    result.pipelined = !settings_.sizeOnly;
}

// Headers are fetched only for the UIDs neither the last check of this run nor
// the cache holds with the same size. Under the UIDVALIDITY the cache was
// written with and with QRESYNC, the SELECT itself says what vanished and what
// is new, and no size is fetched again; otherwise one UID FETCH 1:* of the
// sizes tells which mails are there.
void ImapMailbox::scanReusing(CheckResult& result, ImapReuse& reuse) {
    TImapSocket& imap = *imap_;
    HeaderCache& cache = *reuse.cache;
    // What the last check of this run knew; 0 means that it knew nothing. The list is moved out,
    // so reuse.listed is empty from here on.
    std::uint32_t validity = reuse.uidValidity;
    std::uint64_t lastModSeq = reuse.modSeq;
    std::vector<std::pair<std::uint32_t, std::int64_t>> listed = std::move(reuse.listed);
    bool fileRead = false;
    // Loads the file at most once, and only when something needs it. fileRead also tells the loop
    // below whether the cache's texts can be asked for.
    const auto readFile = [&] {
        if (!fileRead)
            cache.load();
        fileRead = true;
    };
    if (validity == 0) {
        // Nothing of this run: the file tells what the last check listed.
        readFile();
        listed.clear();
        // The state and the entries must come from the same UIDVALIDITY. If the file has no usable
        // state, validity goes back to 0, so that everything below sees "nothing known" whatever
        // the call left in it.
        if (cache.imapStateOf(validity, lastModSeq))
            listed = cache.imapEntries(validity);
        else
            validity = 0;
    }
    std::vector<std::uint32_t> order;
    std::unordered_map<std::uint32_t, std::int64_t> sizes;
    // Records of the mails that came since, fetched straight away.
    std::unordered_map<std::uint32_t, std::unique_ptr<TMail>> fresh;
    bool resynced = false;
    // QRESYNC only when there is something to resync; otherwise CONDSTORE in the
    // SELECT gives the HIGHESTMODSEQ for the next check without a round trip.
    if (validity != 0 && lastModSeq != 0 && !listed.empty() && imap.EnableQresync()) {
        // The conditions are tested in order, so QRESYNC is enabled only if there is a state and a
        // list to send with it.
        ImapResync known;
        known.uidValidity = validity;
        known.modSeq = lastModSeq;
        for (const auto& entry : listed)
            known.knownUids.push_back(entry.first);
        imap.SelectChangedSince(settings_.account.imapFolder, settings_.sizeOnly, known);
        // Under another UIDVALIDITY the old UIDs name other mails, so what vanished or changed
        // says nothing; resynced stays false and the folder is listed anew below.
        if (imap.uidValidity() == validity) {
            const std::vector<ImapUidRange>& gone = imap.vanishedEarlier();
            std::set<std::uint32_t> now;
            for (const auto& [uid, size] : listed)
                if (!imapInRanges(gone, uid)) {
                    // Mails that did not vanish keep their known size. With 5, 7 and 9 known and 7
                    // gone, 5 and 9 remain; if the server counts three mails, those from 10 up are
                    // asked for.
                    now.insert(uid);
                    sizes[uid] = size;
                }
            // A UID known only from here has no entry in sizes, so unless its record comes in
            // fresh, the loop below puts it among the wanted ones.
            now.insert(imap.changedUids().begin(), imap.changedUids().end());
            // Mails that came since need not be reported as changed: they are
            // those above the UIDs known then.
            const std::uint32_t above = listed.back().first;
            // The last entry is taken as the highest UID, which needs listed to be ascending. The
            // second test keeps above + 1 from wrapping to 0.
            if (std::int64_t(now.size()) < imap.mailCount() && above < 0xffffffffu)
                imap.FetchHeadersFrom(
                    above + 1, previewBytes(settings_.previewLines), [&](ImapMail fetched) {
                        const std::uint32_t uid = fetched.uid;
                        // A mail answered twice keeps its first record and does not count twice in
                        // the progress.
                        if (fresh.count(uid) > 0)
                            return;
                        fresh[uid] = recordOf(std::move(fetched), settings_.previewLines);
                        now.insert(uid);
                        progress(int(fresh.size()), int(imap.mailCount()));
                    });
            // The server's own count is the check on the result: only if it agrees is the list
            // used without asking for sizes. The set hands the UIDs over in ascending order.
            if (std::int64_t(now.size()) == imap.mailCount()) {
                order.assign(now.begin(), now.end());
                resynced = true;
                user_.trace("CACHE: " + std::to_string(gone.size()) +
                            " ranges of UIDs vanished and " +
                            std::to_string(imap.changedUids().size()) +
                            " mails changed or came since the last check.");
            } else {
                user_.trace("CACHE: the changes since the last check give " +
                            std::to_string(now.size()) + " mails, the server has " +
                            std::to_string(imap.mailCount()) + "; every size is fetched.");
                // Emptied because the full listing below fills it again. Records already in fresh
                // stay and are still used for the UIDs that listing contains.
                sizes.clear();
            }
        }
    } else {
        imap.Select(settings_.account.imapFolder, settings_.sizeOnly, true);
    }
    const std::uint32_t current = imap.uidValidity();
    if (validity != 0 && current != validity)
        user_.trace("CACHE: the server numbered the inbox anew (UIDVALIDITY " +
                    std::to_string(validity) + ", now " + std::to_string(current) +
                    "); every header is fetched.");
    // Records held under another numbering must not be matched to the new UIDs. This also drops
    // them when nothing was known before.
    if (current != validity)
        reuse.held.clear();
    const int total = int(std::min<std::int64_t>(imap.mailCount(), 1 << 30));
    // A UIDVALIDITY of 0 rules out any reuse, as UIDs could not be told apart between checks.
    // Without held records or a resync, the file has to be read here to decide between one full
    // fetch and fetching just what is lacking.
    bool anyKnown = current != 0 && !reuse.held.empty();
    if (current != 0 && !anyKnown && !resynced) {
        readFile();
        anyKnown = !cache.imapEntries(current).empty();
    }
    if (current == 0 || (!resynced && !anyKnown)) {
        // Nothing to take: every header in the one fetch, as without a cache.
        imap.FetchHeaders(previewBytes(settings_.previewLines), [&](ImapMail fetched) {
            const std::uint32_t uid = fetched.uid;
            auto mail = recordOf(std::move(fetched), settings_.previewLines);
            mail->msgNumber = int(mails_.size()) + 1;
            result.fetched.push_back(mail->msgNumber);
            uids_.push_back(uid);
            mails_.push_back(std::move(mail));
            progress(int(mails_.size()), total);
        });
        result.pipelined = true;
        cache.releaseTexts();
        return;
    }
    // Here order takes the sequence in which the server sends the mails; after a resync it is
    // already filled.
    if (!resynced)
        imap.FetchSizes([&](ImapMail fetched) {
            order.push_back(fetched.uid);
            sizes[fetched.uid] = fetched.size;
        });
    // records and cached run parallel to order, and at leads from a UID to its slot. A slot that
    // stays null is a header that has not come.
    std::vector<std::unique_ptr<TMail>> records(order.size());
    std::vector<bool> cached(order.size(), false);
    std::unordered_map<std::uint32_t, std::size_t> at;
    std::vector<std::uint32_t> wanted;
    std::size_t reused = 0;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each UID is looked for where it costs least: the records just fetched, those held from
        // the last check, then the cache file. Whatever is in none of them, or has another size,
        // is wanted from the server.
        const std::string key = HeaderCache::imapKey(current, order[i]);
        if (const auto it = fresh.find(order[i]); it != fresh.end()) {
            records[i] = std::move(it->second);
            continue;
        }
        const auto size = sizes.find(order[i]);
        if (size != sizes.end()) {
            const auto held = reuse.held.find(key);
            if (held != reuse.held.end() && held->second->size == listedSize(size->second)) {
                records[i] = std::move(held->second);
                // The record still carries the marks of the last list; they are reset so that the
                // new list starts unmarked and the rules decide afresh.
                records[i]->markedForDeletion = false;
                records[i]->ruleMarked = false;
                records[i]->ruleReason.clear();
                // The entry is erased because its record was moved out; the same UID listed again
                // would otherwise find an empty pointer and read its size.
                reuse.held.erase(held);
                cached[i] = true;
                ++reused;
                continue;
            }
            // The file is read only once an id turns up that it may hold. When mayHold() rules out
            // each id asked for, the check passes without loading it.
            if (!fileRead && cache.mayHold(key))
                readFile();
            std::string text;
            if (fileRead && cache.take(key, listedSize(size->second), text)) {
                records[i] = std::make_unique<TMail>();
                records[i]->size = listedSize(size->second);
                parseMail(std::move(text), *records[i]);
                cached[i] = true;
                ++taken;
                continue;
            }
        }
        at[order[i]] = i;
        wanted.push_back(order[i]);
    }
    // What is left belongs to mails that are gone or changed their size. Records and unused texts
    // are let go before the remaining headers are fetched.
    reuse.held.clear();
    cache.releaseTexts();
    user_.trace("CACHE: " + std::to_string(reused + taken) + " headers from the cache (" +
                std::to_string(reused) + " already read), " +
                std::to_string(wanted.size() + fresh.size()) + " to fetch.");
    int done = int(reused + taken);
    progress(done, total);
    if (!wanted.empty())
        imap.FetchHeadersOf(wanted, previewBytes(settings_.previewLines), [&](ImapMail fetched) {
            // Answers for UIDs not asked for, and second answers for the same mail, are ignored,
            // so a filled slot is not overwritten or counted twice.
            const auto it = at.find(fetched.uid);
            if (it == at.end() || records[it->second])
                return;
            records[it->second] = recordOf(std::move(fetched), settings_.previewLines);
            progress(++done, total);
        });
    result.pipelined = !wanted.empty() || !fresh.empty();
    // A mail expunged before its header came is not listed.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!records[i])
            continue;
        // Numbers are given only now, so a mail without a record leaves no gap: with 5, 8 and 9
        // listed and 8 lost, 5 becomes number 1 and 9 number 2.
        records[i]->msgNumber = int(mails_.size()) + 1;
        (cached[i] ? result.fromCache : result.fetched).push_back(records[i]->msgNumber);
        uids_.push_back(order[i]);
        mails_.push_back(std::move(records[i]));
    }
    // After a resync FetchSizes() did not run, so the socket is handed the UIDs of the finished
    // list instead.
    if (resynced)
        imap.assumeUids(uids_);
}
