/*
 * Keeps the header texts of one mailbox on disk between sessions, as a log of records by mail id.
 * load fills two sets of state: entries_ and byUid_ hold the texts for find, take and takeAll,
 * while fileIds_ notes what the file holds, so that update can append just the differences. known_
 * and stamp_ tell whether fileIds_ still describes the file. In doubt, update turns to rewrite,
 * which replaces the file through a temporary one. Failures are traced, not returned: at worst
 * headers are fetched again.
 */
#include "session/HeaderCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/ImapFolderName.h"
#include "settings/ConfigDir.h"
#include "settings/Options.h"

namespace {

const char suffix[] = ".headers";

// The cache folder, opened without following a symlink: the chmod, the writes
// and the pruning must act on our own folder, never on what a link planted in
// its place points to. Each file is then opened relative to it.
class Folder {
public:
    // `why` stays empty when the folder does not exist (no cache yet).
    Folder(const QString& dir, std::string& why) {
        const QByteArray name = QFile::encodeName(dir);
        fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            // Saved at once, because the lstat below may overwrite errno.
            const int error = errno;
            struct stat st {};
            if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                why = "the cache folder " + dir.toStdString() + " is a symbolic link";
            else if (error != ENOENT)
                why = dir.toStdString() + ": " + std::strerror(error);
            return;
        }
        struct stat st {};
        // Asked of the open descriptor, so the answer is about the folder that will be used even
        // if its name is pointed elsewhere meanwhile.
        if (::fstat(fd_, &st) != 0 || st.st_uid != ::geteuid()) {
            why = "the cache folder " + dir.toStdString() + " is not a folder of this user";
            ::close(fd_);
            // Makes the object false and keeps the destructor from closing the descriptor a second
            // time.
            fd_ = -1;
        }
    }
    ~Folder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether dir is a symlink (dangling or not): then it is neither made nor used.
bool isSymlink(const QString& dir) {
    struct stat st {};
    return ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The whole file, or false. Never follows a symlink and reads only a regular
// file of our own: the folder may be shared or planted.
bool readOwnFile(const Folder& folder, const QByteArray& name, std::int64_t limit, std::string& out,
                 std::string& why) {
    const int fd = ::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves why empty, which load takes as an empty cache rather than a
        // failure.
        why = errno == ENOENT ? "" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (!ok)
        why = "not a file of this user";
    else if (st.st_size > limit + limit / 10 + 4096) {
        // The limit has some slack: with a limit of 10,000,000 bytes, files up to 11,004,096 are
        // read.
        why = "larger than the cache limit";
        ok = false;
    }
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n <= 0) {
                // read may return less than asked, hence the loop. An interrupted call is
                // repeated; 0 means the file has shrunk since fstat, and going on would never end.
                if (n < 0 && errno == EINTR)
                    continue;
                why = n < 0 ? std::strerror(errno) : "file shorter than its size";
                ok = false;
                break;
            }
            done += std::size_t(n);
        }
    }
    ::close(fd);
    return ok;
}

bool writeAtomically(const Folder& folder, const QByteArray& name, const std::string& bytes,
                     std::string& why) {
    // The process id keeps two running programs from writing the same temporary file. prune
    // recognises the name by its ".headers.tmp".
    const QByteArray temp = name + ".tmp" + QByteArray::number(qint64(::getpid()));
    const int fd = ::openat(folder.fd(), temp.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = std::strerror(errno);
            ok = false;
        } else {
            done += std::size_t(n);
        }
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok && ::renameat(folder.fd(), temp.constData(), folder.fd(), name.constData()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        ::unlinkat(folder.fd(), temp.constData(), 0);
    return ok;
}

// Just the last part of the path, as files are opened relative to a Folder.
QByteArray fileNameOf(const QString& dir, const std::string& identity) {
    return QFile::encodeName(QFileInfo(HeaderCache::filePath(dir, identity)).fileName());
}

} // namespace

HeaderCache::HeaderCache(QString dir, std::string identity, int previewLines, TraceProc trace)
    : dir_(std::move(dir)), identity_(std::move(identity)), previewLines_(previewLines),
      trace_(std::move(trace)) {}

void HeaderCache::trace(const std::string& line) const {
    if (trace_)
        trace_("CACHE: " + line);
}

// The identity is hashed into the file name and also compared with the one inside the file. If its
// form changes, existing caches are no longer found, and prune deletes them.
std::string HeaderCache::identityOf(const std::string& user, const std::string& server,
                                    const std::string& port, const std::string& imapFolder) {
    std::string identity = user + "\n" + server + "\n" + port;
    if (!imapIsInbox(imapFolder))
        identity += "\nfolder " + imapFolder;
    return identity;
}

// The first 32 hex digits are 128 bits of the hash. Hashing also keeps characters such as "/" from
// a folder name out of the file name.
QString HeaderCache::filePath(const QString& dir, const std::string& identity) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return dir + QLatin1Char('/') + QString::fromLatin1(hash) + QLatin1String(suffix);
}

// All state is reset first, so an early return leaves an empty cache, and known_ stays false
// unless there is simply no file.
void HeaderCache::load() {
    entries_.clear();
    byUid_.clear();
    known_ = false;
    fileIds_.clear();
    fileBytes_ = 0;
    deadBytes_ = 0;
    std::string bytes;
    std::string why;
    const Folder folder(dir_, why);
    if (!folder || !readOwnFile(folder, fileNameOf(dir_, identity_), limitBytes, bytes, why)) {
        // With no folder or no file the stamp is "none" and known_ becomes true with an empty
        // fileIds_: mayHold can then say no for any id until a file appears.
        if (!why.empty())
            trace("header cache not read (" + why + "); every header is fetched.");
        else
            known_ = fileStamp(stamp_); // no file yet: it holds nothing
        return;
    }
    std::optional<HeaderCacheContent> content = decodeHeaderCache(bytes, &why);
    if (!content) {
        trace("header cache ignored (" + why + "); it is built again.");
        return;
    }
    if (content->identity != identity_) {
        trace("header cache of another account ignored; it is built again.");
        return;
    }
    if (content->previewLines != previewLines_) {
        trace("header cache holds " + std::to_string(content->previewLines) + " preview lines, " +
              std::to_string(previewLines_) + " are asked for; every header is fetched.");
        return;
    }
    if (!content->complete)
        trace("header cache: " + why + "; it is written whole again.");
    // A damaged end is written over by the next save, never appended to.
    known_ = content->complete && fileStamp(stamp_);
    // The bytes really read, not the size from the stamp. appendToOwnFile refuses the file if its
    // size differs from this.
    fileBytes_ = bytes.size();
    deadBytes_ = content->deadBytes;
    entries_ = std::move(content->entries);
    bytes = std::string();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const HeaderCacheEntry& e = entries_[i];
        byUid_.emplace(e.uid, i);
        // The record's length is reckoned here, 2,058 for an id of 10 bytes and a text of 2,000,
        // while update and rewrite measure it. It feeds just the count of dead bytes, so it need
        // not be exact.
        fileIds_[e.uid] = {e.size, e.uid.size() + e.top.size() + 48};
    }
    trace(std::to_string(entries_.size()) + " headers in the cache.");
}

// True when the stamp describes a state that can be relied on: a regular file or none at all. A
// rename brings another inode and an append another size, so either changes the stamp. A symlink
// or any other error gives false.
bool HeaderCache::fileStamp(std::string& stamp) const {
    struct stat st {};
    const QByteArray path = QFile::encodeName(filePath(dir_, identity_));
    if (::lstat(path.constData(), &st) != 0) {
        stamp = "none";
        return errno == ENOENT;
    }
    stamp = std::to_string(st.st_size) + " " + std::to_string(st.st_ino) + " " +
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return S_ISREG(st.st_mode);
}

// The size must match as well as the id. The pointer leads into entries_, so it does not survive
// load or releaseTexts, and take empties the text behind it.
const std::string* HeaderCache::find(const std::string& uid, std::int64_t size) const {
    if (uid.empty())
        return nullptr;
    const auto it = byUid_.find(uid);
    if (it == byUid_.end() || entries_[it->second].size != size)
        return nullptr;
    return &entries_[it->second].top;
}

bool HeaderCache::take(const std::string& uid, std::int64_t size, std::string& text) {
    const auto it = uid.empty() ? byUid_.end() : byUid_.find(uid);
    if (it == byUid_.end() || entries_[it->second].size != size)
        return false;
    // The text is moved out, so the id leaves byUid_ and cannot be taken twice. The entry itself
    // stays, as erasing it would shift the indexes of the others. fileIds_ is untouched: the file
    // still holds the record.
    text = std::move(entries_[it->second].top);
    byUid_.erase(it);
    return true;
}

void HeaderCache::takeAll(const std::function<void(const std::string& uid, std::int64_t size,
                                                   std::string text)>& onEntry) {
    // onEntry must not call take or load, which change byUid_ during this loop. An IMAP state
    // record is passed on like any other entry.
    for (const auto& [uid, index] : byUid_) {
        HeaderCacheEntry& e = entries_[index];
        onEntry(uid, e.size, std::move(e.top));
    }
    byUid_.clear();
}

// False is the definite answer: the file is unchanged and lacks the id. Any doubt gives true.
bool HeaderCache::mayHold(const std::string& uid) const {
    if (!known_)
        return true;
    std::string now;
    if (!fileStamp(now) || now != stamp_)
        return true;
    return fileIds_.count(uid) != 0;
}

// An IMAP UID names the same mail only under the same UIDVALIDITY, so the key holds both.
std::string HeaderCache::imapKey(std::uint32_t uidValidity, std::uint32_t uid) {
    return std::to_string(uidValidity) + " " + std::to_string(uid);
}

namespace {
const std::string_view imapStatePrefix = "imap state ";
} // namespace

std::string HeaderCache::imapStateKey(std::uint32_t uidValidity, std::uint64_t modSeq) {
    return std::string(imapStatePrefix) + std::to_string(uidValidity) + " " +
           std::to_string(modSeq);
}

namespace {

// "<n> <m>" as imapKey and imapStateKey write them; the file is untrusted.
bool twoNumbers(std::string_view text, std::uint64_t& a, std::uint64_t& b) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 >= text.size())
        return false;
    const auto read = [](std::string_view digits, std::uint64_t& out) {
        // The largest 64-bit number has 20 digits; from_chars reports those of 20 digits that are
        // still too large. It must also stop at the very end, so "12x" is refused.
        if (digits.size() > 20)
            return false;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return error == std::errc() && end == digits.data() + digits.size();
    };
    return read(text.substr(0, space), a) && read(text.substr(space + 1), b);
}

} // namespace

bool HeaderCache::imapStateOf(std::uint32_t& uidValidity, std::uint64_t& modSeq) const {
    int found = 0;
    std::uint64_t validity = 0;
    std::uint64_t seq = 0;
    for (const auto& entry : byUid_) {
        const std::string_view key = entry.first;
        if (key.substr(0, imapStatePrefix.size()) != imapStatePrefix)
            continue;
        ++found;
        if (!twoNumbers(key.substr(imapStatePrefix.size()), validity, seq))
            return false;
    }
    // Two state records would leave open which one is current, so exactly one is accepted. The
    // caller's variables are set on success alone.
    if (found != 1 || validity == 0 || validity > 0xffffffffu)
        return false;
    uidValidity = std::uint32_t(validity);
    modSeq = seq;
    return true;
}

std::vector<std::pair<std::uint32_t, std::int64_t>>
HeaderCache::imapEntries(std::uint32_t uidValidity) const {
    std::vector<std::pair<std::uint32_t, std::int64_t>> out;
    for (const auto& [key, index] : byUid_) {
        std::uint64_t validity = 0;
        std::uint64_t uid = 0;
        if (twoNumbers(key, validity, uid) && validity == uidValidity && uid > 0 &&
            uid <= 0xffffffffu)
            out.emplace_back(std::uint32_t(uid), entries_[index].size);
    }
    // By number, not as text, where "7 10" would come before "7 9".
    std::sort(out.begin(), out.end());
    return out;
}

// fileIds_, stamp_ and the byte counts stay, so mayHold and update work as before.
void HeaderCache::releaseTexts() {
    entries_ = {};
    byUid_ = {};
}

void HeaderCache::save(const std::vector<HeaderCacheEntry>& entries) {
    std::vector<Item> items;
    items.reserve(entries.size());
    for (const HeaderCacheEntry& e : entries)
        items.push_back({e.uid, e.size, e.top});
    // Forces update to write the whole file instead of appending.
    known_ = false;
    update(items);
}

namespace {

// The items less those whose id comes twice, none of which names a mail for sure.
std::vector<HeaderCache::Item> uniqueItems(const std::vector<HeaderCache::Item>& items) {
    // Counted first and copied second: of the ids a, b, a just b remains. The order is kept, which
    // rewrite relies on.
    std::unordered_map<std::string_view, int> uses;
    for (const auto& item : items)
        ++uses[item.uid];
    std::vector<HeaderCache::Item> out;
    out.reserve(items.size());
    for (const auto& item : items)
        if (!item.uid.empty() && uses[item.uid] == 1)
            out.push_back(item);
    return out;
}

bool appendToOwnFile(const Folder& folder, const QByteArray& name, std::size_t expected,
                     const std::string& bytes, std::string& why) {
    const int fd =
        ::openat(folder.fd(), name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The new records were worked out against a file of exactly this size; appended to another
    // content they could be wrong.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              std::size_t(st.st_size) == expected;
    if (!ok)
        why = "changed meanwhile";
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = std::strerror(errno);
            ok = false;
        } else {
            done += std::size_t(n);
        }
    }
    // A record cut short by a failed write ends the log for the reader: the
    // cache is as it was, and the next save writes the file whole.
    ::close(fd);
    return ok;
}

} // namespace

// given is the full set to keep: an id in the file but not in it is dropped. Unchanged items need
// their text too, since any path here may end in rewrite, which writes them all.
void HeaderCache::update(const std::vector<Item>& given) {
    const std::vector<Item> items = uniqueItems(given);
    if (isSymlink(dir_)) {
        trace("header cache not written (the cache folder " + dir_.toStdString() +
              " is a symbolic link)");
        return;
    }
    std::string now;
    // fileBytes_ is 0 when load found no file; known_ may be true then, but there is nothing to
    // append to.
    const bool same = known_ && fileBytes_ > 0 && fileStamp(now) && now == stamp_;
    std::int64_t total = 0;
    for (const Item& item : items)
        total += std::int64_t(item.uid.size() + item.top.size() + 48);
    if (!same || total > limitBytes) {
        rewrite(items);
        return;
    }
    std::string out;
    std::unordered_map<std::string_view, const Item*> wanted;
    for (const Item& item : items)
        wanted.emplace(item.uid, &item);
    std::size_t dead = deadBytes_;
    std::vector<std::string> dropped;
    for (const auto& [uid, entry] : fileIds_) {
        const auto it = wanted.find(uid);
        if (it == wanted.end()) {
            appendHeaderCacheDrop(out, uid);
            dead += entry.recordBytes;
            dropped.push_back(uid);
        }
    }
    // So far out holds nothing but drop records, which are dead weight themselves. This must come
    // before the entries are added to it.
    dead += out.size();
    std::vector<std::pair<std::string, FileEntry>> added;
    for (const Item& item : items) {
        const auto it = fileIds_.find(std::string(item.uid));
        // Same id and size: the record in the file stands. With another size a new record is
        // appended and the old one counts as dead.
        if (it != fileIds_.end() && it->second.size == item.size)
            continue;
        if (it != fileIds_.end())
            dead += it->second.recordBytes;
        const std::size_t before = out.size();
        appendHeaderCacheEntry(out, item.uid, item.size, item.top);
        added.push_back({std::string(item.uid), {item.size, out.size() - before}});
    }
    if (out.empty())
        return;
    // A log mostly of dead records is written whole again.
    const std::size_t size = fileBytes_ + out.size();
    // Both conditions must hold. With 300,000 dead bytes a log of 500,000 is rewritten and one of
    // 700,000 is not; below 262,144 dead bytes it is never done.
    if (dead > 256 * 1024 && dead * 2 > size) {
        rewrite(items);
        return;
    }
    std::string why;
    const Folder folder(dir_, why);
    if (!folder || !appendToOwnFile(folder, fileNameOf(dir_, identity_), fileBytes_, out, why)) {
        trace("header cache not appended to (" + (why.empty() ? dir_.toStdString() : why) +
              "); it is written whole.");
        rewrite(items);
        return;
    }
    // Changed only now that the append has succeeded. The new stamp below covers our own write,
    // which would otherwise look like someone else's.
    for (const std::string& uid : dropped)
        fileIds_.erase(uid);
    for (auto& [uid, entry] : added)
        fileIds_[uid] = entry;
    fileBytes_ = size;
    deadBytes_ = dead;
    known_ = fileStamp(stamp_);
}

void HeaderCache::rewrite(const std::vector<Item>& items) {
    // Stays false on each early return below, so after a failure mayHold answers true and the next
    // update writes the file whole.
    known_ = false;
    std::int64_t total = 0;
    std::size_t first = items.size();
    // Filled from the end, so items must come oldest first. It stops at the first one that does
    // not fit, even if an older, smaller one would, and keeps an unbroken run of the newest.
    while (first > 0) {
        const Item& e = items[first - 1];
        const std::int64_t cost = std::int64_t(e.uid.size() + e.top.size() + 48);
        if (total + cost > limitBytes)
            break;
        total += cost;
        --first;
    }
    if (first > 0)
        trace(std::to_string(first) + " oldest headers left out: the cache is full.");
    std::string why;
    if (!QDir().mkpath(dir_)) {
        trace("header cache not written (cannot make " + dir_.toStdString() + ")");
        return;
    }
    const Folder folder(dir_, why);
    if (!folder) {
        trace("header cache not written (" + (why.empty() ? dir_.toStdString() : why) + ")");
        return;
    }
    ::fchmod(folder.fd(), 0700);
    std::string bytes = encodeHeaderCacheHead(identity_, previewLines_);
    bytes.reserve(std::size_t(total) + bytes.size());
    std::unordered_map<std::string, FileEntry> ids;
    for (std::size_t i = first; i < items.size(); ++i) {
        const std::size_t before = bytes.size();
        appendHeaderCacheEntry(bytes, items[i].uid, items[i].size, items[i].top);
        ids[std::string(items[i].uid)] = {items[i].size, bytes.size() - before};
    }
    if (!writeAtomically(folder, fileNameOf(dir_, identity_), bytes, why)) {
        trace("header cache not written (" + why + ")");
        return;
    }
    // The state follows the file only once the rename is done.
    fileIds_ = std::move(ids);
    fileBytes_ = bytes.size();
    deadBytes_ = 0;
    known_ = fileStamp(stamp_);
}

// An empty list of identities deletes every cache file in the folder.
void HeaderCache::prune(const QString& dir, const std::vector<std::string>& identities) {
    std::string why;
    const Folder folder(dir, why);
    if (!folder)
        return;
    std::vector<QByteArray> keep;
    for (const std::string& identity : identities)
        keep.push_back(fileNameOf(dir, identity));
    // The listing is read from the folder already opened, not from its name again.
    const int listFd = ::dup(folder.fd());
    // fdopendir takes over the descriptor and closedir closes it, hence the duplicate: the
    // folder's own is still needed for the deletions.
    DIR* listing = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (listing == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    std::vector<QByteArray> gone;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // keep holds final names only, so a temporary file goes even if its cache is kept.
        const bool ours = name.endsWith(suffix) || name.contains(".headers.tmp");
        if (ours && std::find(keep.begin(), keep.end(), name) == keep.end())
            gone.push_back(name);
    }
    ::closedir(listing);
    for (const QByteArray& name : gone) {
        struct stat st {};
        // A symlink is removed itself, not its target; a directory with such a name is left alone.
        if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(st.st_mode))
            ::unlinkat(folder.fd(), name.constData(), 0);
    }
}

QString headerCacheDir() {
    if (!configDirOverride().isEmpty())
        return configDirOverride() + QStringLiteral("/cache");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/velmora");
}

// The identities must be built just as for the caches in use: an account that comes out
// differently here loses its file.
void pruneHeaderCaches(const QString& dir, const TOptions& options) {
    std::vector<std::string> identities;
    for (int i = 0; i < options.accounts.count(); ++i) {
        const TAccount& account = options.accounts[i];
        identities.push_back(HeaderCache::identityOf(
            account.userId, account.popServer, account.port,
            account.protocol == protocolImap ? account.imapFolder : std::string()));
    }
    HeaderCache::prune(dir, identities);
}
