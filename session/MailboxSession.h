#pragma once
// One visit to a mailbox: the POP3 client (or, for an IMAP account, ImapMailbox), the mails it
// found, their header cache, the keep-alive while the user looks at the list, and the operations on
// it (check, delete, log out, fetch one mail for the viewer). It reaches its user only through the
// MailboxUser it is given and reports in values.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mail/HeaderParser.h"
#include "mail/Mail.h"
#include "mail/UniqueIds.h"
#include "rules/RuleInputs.h"
#include "session/MailboxUser.h"
#include "session/SessionResults.h"
#include "session/SessionSettings.h"

class TPop3Socket;
class HeaderCache;
class ImapMailbox;
class RuleEngine;
struct ParseCuts;

class MailboxSession : public QObject {
    Q_OBJECT
public:
    explicit MailboxSession(MailboxUser& user, QObject* parent = nullptr);
    ~MailboxSession() override;

    // Logs in with these settings and reads the sizes and (unless sizeOnly) the
    // headers into mails(), taking headers whose unique id is in the cache from
    // there; then the rules judge. The settings stand for the rest of the visit.
    CheckResult retrieveHeaders(const SessionSettings& settings);
    // Deletes the marked mails; over a new session, by unique id and size, when
    // the first one was lost meanwhile.
    DeletionResult deleteSelectedMails();
    SessionResult logoutMailbox();
    // One mail fetched again for the viewer, the record updated in place. A
    // failure ends the session.
    SessionResult retrieveMail(TMail& mail);
    SessionResult retrieveMailTop(TMail& mail, int lines);
    // Ends the running wait (the user's Cancel).
    void abort();
    // Writes what the last check left for the header cache now. A check leaves
    // it for later, after the list is up (a timer), or the next check, or the end.
    void writeCache();

    TMails& mails() { return mails_; }
    const TMails& mails() const { return mails_; }
    // What the rules read of each mail, taken as its header arrives (the scan's
    // waits hide it), so that showing the list and a change of the rules only judge.
    RuleInputs& ruleInputs() { return ruleInputs_; }
    TPop3Socket& connection() const { return *pop3_; }
    const SessionSettings& settings() const { return settings_; }
    // The unique ids of the last scan's mails by number - 1 (empty without UIDL;
    // an IMAP visit's UIDs in decimal).
    const UniqueIds& scanIds() const { return scanIds_; }
    // Whether an operation waits now.
    bool busy() const { return busy_; }
    // This visit reads the mailbox over IMAP.
    bool imapVisit() const;
    // The last wait of the visit's connection (IMAP or POP3) ended by Cancel.
    bool aborted() const;

private:
    void showStatus(MailboxUser::Step step, const std::string& title, const std::string& text);
    void endOperation();
    void trace(const std::string& line) const;
    void scanHeaders(CheckResult& result,
                     std::unordered_map<std::string, std::unique_ptr<TMail>>& held);
    void judge(CheckResult& result);
    void scanVerdict(TMail& mail);
    // Records of the last check that may stand for the same mails again, by id.
    std::unordered_map<std::string, std::unique_ptr<TMail>> takeHeldRecords(const UniqueIds& ids);
    // cache_ for cacheIdentity_, the cache folder and the preview lines.
    void useCache();
    void traceCuts(int number, const ParseCuts& cuts) const;
    bool sessionUsable();
    // The mail numbers of the marked mails in the session now open; after a
    // reconnect found by unique id (notFound: those not found).
    std::vector<int> markedNumbers(bool reconnected, int& notFound,
                                   std::vector<const TMail*>* records = nullptr);
    // Copies the mails to delete into the account's kept copies; returns the
    // numbers whose copy is safely on disk (only those may be deleted).
    std::vector<int> keepCopies(const std::vector<int>& numbers,
                                const std::vector<const TMail*>& records, DeletionResult& result,
                                std::vector<QString>& written);
    void keepAlive();
    // QUIT with the status up; after an abort only a short grace, then the
    // connection is closed.
    void quit(bool afterAbort, SessionResult& result);
    void applyTimeout();
    SessionResult fetchInto(TMail& mail, bool whole, int lines);
    // The IMAP visit: the check through ImapMailbox, the marked mails moved to
    // the \Trash folder by UID.
    CheckResult checkImap(const UniqueIds& lastIds);
    DeletionResult deleteImapMails();
    int countGone(const std::vector<std::uint32_t>& uids,
                  const std::vector<std::uint32_t>& gone) const;
    // INBOX opened for writing again after a new login or a read-only check and
    // its UIDs read; they stand for the listed mails only under the same UIDVALIDITY.
    void reopenImap(DeletionResult& result);
    std::vector<std::uint32_t> keepImapCopies(const std::vector<std::uint32_t>& uids,
                                              const std::vector<const TMail*>& records,
                                              DeletionResult& result,
                                              std::vector<QString>& written);

    MailboxUser& user_;
    std::unique_ptr<TPop3Socket> pop3_;
    std::unique_ptr<ImapMailbox> imap_;
    // UIDVALIDITY of the IMAP check: the UIDs name the same mails only under it.
    std::uint32_t imapValidity_ = 0;
    // Its HIGHESTMODSEQ (0: none), for a re-check that asks only for changes.
    std::uint64_t imapModSeq_ = 0;
    SessionSettings settings_;
    TMails mails_;
    RuleInputs ruleInputs_;
    // The rules of the POP3 scan under way, which judges each mail as it comes.
    std::unique_ptr<RuleEngine> scanJudge_;
    bool busy_ = false;
    QTimer keepAliveTimer_;
    QElapsedTimer idle_;
    std::string cacheIdentity_;
    // Unique ids of the scanned mails by number - 1; empty without UIDL.
    UniqueIds scanIds_;
    // Each record's header stamp as the scan left it (by number - 1): a record
    // changed since (the viewer's fetch) is neither cached nor taken over.
    std::vector<std::uint64_t> scanStamps_;
    std::string scanIdentity_;
    int scanLines_ = -1;
    std::unique_ptr<HeaderCache> cache_;
    bool cacheDirty_ = false;
    QTimer cacheTimer_;
    // The header cache read during the sign-in's waits (a new run's first check).
    QTimer preloadTimer_;
    bool cachePreloaded_ = false;
    // Its records, read from the file before UIDL gave the mails' ids: by id.
    struct Preparsed {
        std::unique_ptr<TMail> mail;
        ParseCuts cuts;
    };
    std::unordered_map<std::string, Preparsed> preparsed_;
};
