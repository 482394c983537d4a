#pragma once
// The IMAP side of a check, which MailboxSession runs for an IMAP account (and
// then takes the records over for the list, the viewer and the deletion): signs
// in with the session's account, opens INBOX or the folder the account names
// (EXAMINE for sizes only, so nothing changes) and reads every mail's size and header, with the
// first lines of its text, into records in one fetch that marks nothing \Seen; then the rules
// judge. With the account's header cache only the headers it lacks are fetched
// (ImapReuse). It reaches its user only through the MailboxUser and reports in
// values.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mail/Mail.h"
#include "rules/RuleInputs.h"
#include "session/MailboxUser.h"
#include "session/SessionResults.h"
#include "session/SessionSettings.h"

class TImapSocket;
class HeaderCache;

// The account's server, sign-in and secrets on the socket (the questions and the
// time-out are the caller's).
void takeAccount(TImapSocket& imap, const MailboxAccount& account);

// What a check may take instead of fetching: the account's header cache and
// the last check of this run (its records by HeaderCache::imapKey, and the
// UIDs and sizes it listed under its UIDVALIDITY and HIGHESTMODSEQ). A check
// without it, or without a cache, fetches every header.
struct ImapReuse {
    HeaderCache* cache = nullptr;
    std::unordered_map<std::string, std::unique_ptr<TMail>> held;
    std::uint32_t uidValidity = 0;
    std::uint64_t modSeq = 0;
    std::vector<std::pair<std::uint32_t, std::int64_t>> listed;
};

class ImapMailbox {
public:
    explicit ImapMailbox(MailboxUser& user);
    ~ImapMailbox();
    ImapMailbox(const ImapMailbox&) = delete;
    ImapMailbox& operator=(const ImapMailbox&) = delete;

    CheckResult check(const SessionSettings& settings, ImapReuse* reuse = nullptr);
    SessionResult logout();
    // The viewer's fetches of a listed mail, by its UID (BODY.PEEK: nothing is
    // marked \Seen): the whole mail, or its header and first `lines` lines
    // (cut: the header alone was beyond the bound).
    std::string fetchMail(const TMail& mail);
    std::string fetchTop(const TMail& mail, int lines, bool& cut);
    // The UID of a listed mail; 0 when the number is not one of this check's.
    std::uint32_t uidOf(const TMail& mail) const;

    TMails& mails() { return mails_; }
    RuleInputs& ruleInputs() { return ruleInputs_; }
    // The check's settings, with the password given at its prompt.
    const SessionSettings& settings() const { return settings_; }
    // The UID of mails()[i] (msgNumber i + 1); with uidValidity() what names a
    // mail from one visit to the next.
    const std::vector<std::uint32_t>& uids() const { return uids_; }
    std::uint32_t uidValidity() const;
    // The folder's HIGHESTMODSEQ at this check; 0 when the server keeps none.
    std::uint64_t modSeq() const;
    TImapSocket& connection() const { return *imap_; }

    // Bytes of the text asked for to show this many of its first lines.
    static std::size_t previewBytes(int lines);
    // The text cut after its first `lines` lines.
    static std::string firstLines(const std::string& text, int lines);

private:
    void scanPlain(CheckResult& result);
    // The scan of a check with a cache: headers only of the mails it lacks.
    void scanReusing(CheckResult& result, ImapReuse& reuse);
    void progress(int done, int total);

    MailboxUser& user_;
    std::unique_ptr<TImapSocket> imap_;
    SessionSettings settings_;
    TMails mails_;
    RuleInputs ruleInputs_;
    std::vector<std::uint32_t> uids_;
};
