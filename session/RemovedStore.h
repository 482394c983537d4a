#pragma once
// The kept copies of deleted mails: data, not cache. One Maildir per account
// under XDG_DATA_HOME/velmora/removed/ (or DIR/removed with --config-dir),
// folders 0700, files 0600. A copy is written to tmp/, synced, moved into new/
// and the folder synced, so that once commit() returns it survives a crash.
//
// Each copy starts with lines the program adds, then the mail exactly as the
// server sent it (dot-stuffing removed):
//   X-Velmora-Removed: <date>     when it was removed (RFC 5322 date)
//   X-Velmora-Account: user@server
//   X-Velmora-Note: ...           only when a part of the mail was kept
//   X-Velmora-Reason: ...         the rule's reason, or "marked by you"
// X-Velmora-Reason is always the last added line: whatever follows it is the
// mail's own, even when the mail has such fields itself.
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// What the list knew of a mail when it was removed.
struct RemovedInfo {
    // Seconds since the epoch.
    std::int64_t removedAt = 0;
    std::string account;
    std::string reason;
    // Set when only the header and the first lines were kept.
    std::string note;
};

// One kept copy as the window lists it.
struct RemovedCopy {
    QString path;
    // The account's folder name (RemovedStore::accountFolderName).
    QString folder;
    RemovedInfo info;
    // Raw header bytes of the mail (display decoding is the window's).
    std::string from;
    std::string subject;
    // The mail's bytes, without the lines the program added.
    std::int64_t size = 0;
    std::int64_t fileSize = 0;
};

// One copy being written. Any failure is kept (error()) and makes write() a
// no-op and commit() false; the unfinished file is removed.
class RemovedCopyWriter {
public:
    RemovedCopyWriter() = default;
    RemovedCopyWriter(const RemovedCopyWriter&) = delete;
    RemovedCopyWriter& operator=(const RemovedCopyWriter&) = delete;
    ~RemovedCopyWriter();

    // Creates the account's Maildir when needed and starts the file in tmp/.
    bool open(const QString& accountDir, const RemovedInfo& info);
    void write(const char* data, std::size_t size);
    // Syncs the file, moves it into new/ and syncs new/.
    bool commit();
    // Drops a file not committed (a committed copy stays).
    void discard();
    bool failed() const { return !error_.empty(); }
    // Why the copy failed, in the program's words.
    const std::string& error() const { return error_; }
    // The file in new/ after a commit.
    const QString& path() const { return path_; }

private:
    void fail(const std::string& what, int error);

    int fd_ = -1;
    QString dir_;
    std::string tmpName_;
    std::string name_;
    std::int64_t written_ = 0;
    std::string error_;
    QString path_;
};

class RemovedStore {
public:
    explicit RemovedStore(QString root) : root_(std::move(root)) {}

    // XDG_DATA_HOME/velmora/removed, or DIR/removed under --config-dir.
    static QString defaultRoot();
    // A folder name that says whose mails it holds: "user@server,port", with
    // "/" and control characters replaced.
    static QString accountFolderName(const std::string& user, const std::string& server,
                                     const std::string& port);
    const QString& root() const { return root_; }
    QString accountDir(const QString& folder) const { return root_ + QLatin1Char('/') + folder; }

    // Every kept copy of every account, newest first.
    std::vector<RemovedCopy> list() const;
    // The mail of a copy as the server had it (the added lines left out); false
    // with the reason in `error` when it cannot be read.
    static bool readMail(const QString& path, std::string& text, std::string& error);
    // The added lines of a copy's beginning; false when it has none.
    static bool readInfo(const std::string& text, RemovedInfo& info, std::size_t& mailStart);
    bool remove(const QString& path) const;

    struct Pruned {
        int removed = 0;
        std::int64_t bytes = 0;
    };
    // Removes copies removed more than maxAgeDays before `now`, then the oldest
    // while all together exceed maxTotalBytes; 0 is no limit. Leftovers of
    // interrupted writes in tmp/ older than a day go too.
    Pruned prune(int maxAgeDays, std::int64_t maxTotalBytes, std::int64_t now) const;

private:
    QString root_;
};

// The reason stored for a mail the user marked.
std::string markedByYouReason();
