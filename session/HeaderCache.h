#pragma once
// What a scan fetched, kept per account by the server's unique ids (UIDL; for
// IMAP by UIDVALIDITY and UID, see imapKey), so that a re-check fetches only the
// headers of new mails. Only ever a speed-up:
// whatever cannot be read is dropped (with a trace line) and fetched again. A
// cache folder that is a symlink is not used at all (nothing read, written,
// chmod-ed or pruned through it).
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mail/HeaderCacheFormat.h"

class HeaderCache {
public:
    static constexpr std::int64_t defaultLimitBytes = 200LL * 1024 * 1024;
    using TraceProc = std::function<void(const std::string&)>;

    HeaderCache(QString dir, std::string identity, int previewLines, TraceProc trace = {});

    // Reads the account's file; a missing, damaged or foreign one gives no entries
    // (a log damaged at its end gives those before the damage).
    void load();
    // The cached TOP text of the mail with this id, if its size is the same (an
    // id the file holds twice finds nothing).
    const std::string* find(const std::string& uid, std::int64_t size) const;
    // find(), the text moved out: it is kept once, in the record it is read into.
    bool take(const std::string& uid, std::int64_t size, std::string& text);
    // Every text take() would give, moved out with its id and size: for reading
    // them into records before the mails' ids are known. take() finds none after it.
    void takeAll(const std::function<void(const std::string& uid, std::int64_t size,
                                          std::string text)>& onEntry);
    // Whether the file may hold this id: false only when this cache read or
    // wrote the file last and knows it does not.
    bool mayHold(const std::string& uid) const;
    // Forgets the texts read (the ids stay known).
    void releaseTexts();
    // Replaces the file with these entries, the newest first kept when they
    // exceed the limit. Written atomically, readable by the user only. An id
    // given twice is written for neither.
    void save(const std::vector<HeaderCacheEntry>& entries);
    struct Item {
        std::string_view uid;
        std::int64_t size = 0;
        std::string_view top;
    };
    // Brings the file to these entries: when it is still the file this cache read
    // or wrote, only the new entries and the drops of the gone ids are appended;
    // otherwise, or when the log holds too much that is dead, it is written whole.
    void update(const std::vector<Item>& items);
    std::size_t size() const { return entries_.size(); }

    // IMAP mails are kept under "<UIDVALIDITY> <UID>", the folder's state as
    // the id "imap state <UIDVALIDITY> <HIGHESTMODSEQ>" of an empty entry (a
    // new state is a new id, so the log drops the old one), in the same file
    // as the account's POP3 ids: those have no space (RFC 1939 7), so neither
    // is taken for the other when the account's protocol changes, and a new
    // UIDVALIDITY finds nothing of the old one.
    static std::string imapKey(std::uint32_t uidValidity, std::uint32_t uid);
    static std::string imapStateKey(std::uint32_t uidValidity, std::uint64_t modSeq);
    // The state the file holds (after load()); false when none, more than one
    // or unreadable.
    bool imapStateOf(std::uint32_t& uidValidity, std::uint64_t& modSeq) const;
    // The UIDs and sizes of the IMAP mails held under this UIDVALIDITY (after
    // load(), before their texts are taken), ascending.
    std::vector<std::pair<std::uint32_t, std::int64_t>>
    imapEntries(std::uint32_t uidValidity) const;
    const QString& dir() const { return dir_; }
    const std::string& identity() const { return identity_; }
    int previewLines() const { return previewLines_; }

    std::int64_t limitBytes = defaultLimitBytes;

    // Whose mailbox: a cache belongs to exactly one user id, server and port, and
    // for IMAP to one folder: a folder other than INBOX has a file of its own (a
    // server may give two folders the same UIDVALIDITY, so the keys alone would
    // mix them); INBOX keeps the file it always had.
    static std::string identityOf(const std::string& user, const std::string& server,
                                  const std::string& port, const std::string& imapFolder = {});
    static QString filePath(const QString& dir, const std::string& identity);
    // Removes the files of every identity not given (removed accounts, changed
    // servers) and leftovers of interrupted writes; nothing when dir is a symlink.
    static void prune(const QString& dir, const std::vector<std::string>& identities);

private:
    void trace(const std::string& line) const;
    void rewrite(const std::vector<Item>& items);
    // The file's identity now (size, inode, time), or false when it cannot be read.
    bool fileStamp(std::string& stamp) const;

    QString dir_;
    std::string identity_;
    int previewLines_;
    TraceProc trace_;
    std::vector<HeaderCacheEntry> entries_;
    std::unordered_map<std::string, std::size_t> byUid_;
    // What the file holds as this cache read or wrote it last: size and bytes of
    // the record of each id, its dead bytes, and its stamp; `known_` false: unknown.
    struct FileEntry {
        std::int64_t size = 0;
        std::size_t recordBytes = 0;
    };
    bool known_ = false;
    std::unordered_map<std::string, FileEntry> fileIds_;
    std::size_t fileBytes_ = 0;
    std::size_t deadBytes_ = 0;
    std::string stamp_;
};

// XDG_CACHE_HOME/velmora, or the cache folder under --config-dir.
QString headerCacheDir();

struct TOptions;
// Drops the header caches of accounts that are gone or point elsewhere now.
void pruneHeaderCaches(const QString& dir, const TOptions& options);
