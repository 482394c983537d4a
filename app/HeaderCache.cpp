/*
 * Keeps the headers already fetched from a mailbox in one file per account, so that they can be
 * looked up by unique id and size. load() has to run before find() can return anything; save()
 * writes the list it is given and leaves the loaded entries as they are. Trouble with the file is
 * traced and not reported to the caller: the cache then counts as empty or stays unwritten.
 * prune() clears out the files of accounts no longer listed.
 */
#include "app/HeaderCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/ConfigDir.h"

namespace {

const char suffix[] = ".headers";

// The whole file, or false. Never follows a symlink and reads only a regular
// file of our own: the folder may be shared or planted.
bool readOwnFile(const QString& path, std::int64_t limit, std::string& out, std::string& why) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal first run, so the reason stays empty and load() says
        // nothing about it.
        why = errno == ENOENT ? "" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The open descriptor is examined rather than the path, so the file that passes is the very
    // one read below, even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (!ok)
        why = "not a file of this user";
    else if (st.st_size > limit + limit / 10 + 4096) {
        // The slack leaves room for an encoding larger than the estimate in save(): with a limit
        // of 1000000 bytes, files up to 1104096 pass.
        why = "larger than the cache limit";
        ok = false;
    }
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        // One read() may deliver less than asked for. An interrupted call is repeated; a result of
        // 0 before the end means that the file has shrunk since fstat().
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n <= 0) {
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

// The bytes go to a temporary file in the same folder, which then replaces the target by rename().
// A reader finds the old file or the new one, never half of one.
bool writeAtomically(const QString& path, const std::string& bytes, std::string& why) {
    const QByteArray target = QFile::encodeName(path);
    // The process number keeps two running programs from writing to the same temporary file.
    // prune() recognises leftovers by the ".headers.tmp" in the name.
    const QByteArray temp = target + ".tmp" + QByteArray::number(qint64(::getpid()));
    const int fd =
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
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
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace

HeaderCache::HeaderCache(QString dir, std::string identity, int previewLines, TraceProc trace)
    : dir_(std::move(dir)), identity_(std::move(identity)), previewLines_(previewLines),
      trace_(std::move(trace)) {}

void HeaderCache::trace(const std::string& line) const {
    if (trace_)
        trace_("CACHE: " + line);
}

// The line ends keep the parts apart: without them user "a" at "bc" and user "ab" at "c" would
// share one identity.
std::string HeaderCache::identityOf(const std::string& user, const std::string& server,
                                    const std::string& port) {
    return user + "\n" + server + "\n" + port;
}

// The name is the first 32 hex digits of the hash, so it has a fixed length and no characters that
// a path forbids, whatever the account's texts hold.
QString HeaderCache::filePath(const QString& dir, const std::string& identity) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return dir + QLatin1Char('/') + QString::fromLatin1(hash) + QLatin1String(suffix);
}

void HeaderCache::load() {
    // Cleared first, so each early return below leaves an empty cache in which find() has no hits.
    entries_.clear();
    byUid_.clear();
    std::string bytes;
    std::string why;
    const QString path = filePath(dir_, identity_);
    if (!readOwnFile(path, limitBytes, bytes, why)) {
        if (!why.empty())
            trace("header cache not read (" + why + "); every header is fetched.");
        return;
    }
    std::optional<HeaderCacheContent> content = decodeHeaderCache(bytes, &why);
    if (!content) {
        trace("header cache ignored (" + why + "); it is built again.");
        return;
    }
    // The file name comes from a shortened hash, so the full identity stored inside decides
    // whether the file belongs to this account.
    if (content->identity != identity_) {
        trace("header cache of another account ignored; it is built again.");
        return;
    }
    if (content->previewLines != previewLines_) {
        trace("header cache holds " + std::to_string(content->previewLines) + " preview lines, " +
              std::to_string(previewLines_) + " are asked for; every header is fetched.");
        return;
    }
    entries_ = std::move(content->entries);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        byUid_.emplace(entries_[i].uid, i);
    trace(std::to_string(entries_.size()) + " headers in the cache.");
}

// A different size under the same unique id counts as a miss. The pointer leads into entries_ and
// is valid only until the next load().
const std::string* HeaderCache::find(const std::string& uid, std::int64_t size) const {
    const auto it = byUid_.find(uid);
    if (it == byUid_.end() || entries_[it->second].size != size)
        return nullptr;
    return &entries_[it->second].top;
}

void HeaderCache::save(const std::vector<HeaderCacheEntry>& entries) {
    HeaderCacheContent content;
    content.identity = identity_;
    content.previewLines = previewLines_;
    std::int64_t total = 0;
    std::size_t first = entries.size();
    // Walks from the end, where the newest entries are expected, and stops at the first that does
    // not fit. With a limit of 100 and costs of 60, 50, 40, the last two make 90 and the first is
    // left out.
    while (first > 0) {
        const HeaderCacheEntry& e = entries[first - 1];
        const std::int64_t cost = std::int64_t(e.uid.size() + e.top.size() + 48);
        if (total + cost > limitBytes)
            break;
        total += cost;
        --first;
    }
    if (first > 0)
        trace(std::to_string(first) + " oldest headers left out: the cache is full.");
    content.entries.assign(entries.begin() + std::ptrdiff_t(first), entries.end());
    std::string why;
    if (!QDir().mkpath(dir_)) {
        trace("header cache not written (cannot make " + dir_.toStdString() + ")");
        return;
    }
    ::chmod(QFile::encodeName(dir_).constData(), 0700);
    if (!writeAtomically(filePath(dir_, identity_), encodeHeaderCache(content), why))
        trace("header cache not written (" + why + ")");
}

// An empty list of identities removes every cache file in the folder. Temporary files go even for
// listed accounts, since only final names are kept; files with other names are not touched.
void HeaderCache::prune(const QString& dir, const std::vector<std::string>& identities) {
    QStringList keep;
    for (const std::string& identity : identities)
        keep << QFileInfo(filePath(dir, identity)).fileName();
    const QDir folder(dir);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const bool ours =
            name.endsWith(QLatin1String(suffix)) || name.contains(QLatin1String(".headers.tmp"));
        if (ours && !keep.contains(name))
            QFile::remove(folder.filePath(name));
    }
}

QString headerCacheDir() {
    // A chosen settings folder carries its own cache below it, apart from the user's general cache
    // location.
    if (!configDirOverride().isEmpty())
        return configDirOverride() + QStringLiteral("/cache");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/velmora");
}
