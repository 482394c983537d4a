/*
 * Writes copies of mails into one Maildir per account, and lists, reads and prunes them. A
 * RemovedCopyWriter needs open(), then write() as often as wanted, then commit(); its descriptor
 * and tmp/ name are the state that fail() and discard() clean up. RemovedStore holds only the root
 * path and scans the folders at each call. The two meet in the added lines, which open() writes
 * and readInfo() parses, and in the file name, whose leading seconds give prune() the age.
 */
#include "session/RemovedStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "mail/EmailId.h"
#include "mail/HeaderParser.h"
#include "mail/Mail.h"
#include "settings/ConfigDir.h"

namespace {

// readInfo() matches these byte for byte, the blank included; after a change, copies already on
// disk would read as files without added lines.
const char* const removedField = "X-Velmora-Removed: ";
const char* const accountField = "X-Velmora-Account: ";
const char* const noteField = "X-Velmora-Note: ";
const char* const reasonField = "X-Velmora-Reason: ";
// The list reads this much of each copy for its columns.
constexpr std::size_t headBytes = 64 * 1024;

QString text(const char* source) {
    return QCoreApplication::translate("RemovedStore", source);
}

// One header line: line ends and other control characters of a value become
// blanks, so a value can never end the added lines early.
std::string field(const char* name, const std::string& value) {
    std::string line = name;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into blanks.
    for (const char c : value)
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    return line + "\r\n";
}

bool makeDir(const QString& path, std::string& error) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        error = text(QT_TRANSLATE_NOOP(
                         "RemovedStore",
                         "Cannot create the folder %1 for the copies of deleted mails: %2"))
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString();
        return false;
    }
    // EEXIST only says that the name is taken. lstat looks at the name itself, so a file or a
    // symlink there is refused.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = text(QT_TRANSLATE_NOOP(
                         "RemovedStore",
                         "%1 is not a folder; the copies of deleted mails cannot be kept there."))
                    .arg(path)
                    .toStdString();
        return false;
    }
    return true;
}

// Syncing a file does not cover its entry in the folder, so commit() needs this after the rename.
bool syncDir(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Maildir's unique name: time, microseconds, process and a counter, host.
std::string uniqueName(std::int64_t seconds) {
    // Shared by the whole process, so two copies begun in the same microsecond still get different
    // names.
    static std::atomic<unsigned> counter{0};
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    std::string safeHost;
    for (const char* c = host; *c != 0; ++c)
        safeHost += *c == '/'   ? std::string("\\057")
                    : *c == ':' ? std::string("\\072")
                                : std::string(1, *c);
    // Second 1000, microsecond 42, process 99 and host box give 1000.M42P99Q1.box for the first
    // copy.
    return std::to_string(seconds) + ".M" + std::to_string(now.tv_usec) + "P" +
           std::to_string(::getpid()) + "Q" + std::to_string(++counter) + "." + safeHost;
}

// The removal time a copy's name begins with; -1 when it does not.
std::int64_t nameTime(const std::string& name) {
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; i < name.size() && i < 19 && name[i] >= '0' && name[i] <= '9'; ++i)
        value = value * 10 + (name[i] - '0');
    // The digits must end at a dot: 1000.M42 gives 1000, while a bare 1000 or abc.1 gives -1.
    return i == 0 || i >= name.size() || name[i] != '.' ? -1 : value;
}

struct Entry {
    QString path;
    QString folder;
    // Seconds from the file name, or the modification time when the name has none.
    std::int64_t time = 0;
    // The whole file, added lines included; prune() adds these up.
    std::int64_t size = 0;
};

// Every copy in new/ and cur/ of every account folder; symlinks are not followed.
std::vector<Entry> entries(const QString& root) {
    std::vector<Entry> out;
    const QDir top(root);
    for (const QString& folder :
         top.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        for (const char* sub : {"new", "cur"}) {
            const QString dir =
                root + QLatin1Char('/') + folder + QLatin1Char('/') + QLatin1String(sub);
            DIR* listing = ::opendir(QFile::encodeName(dir).constData());
            if (listing == nullptr)
                continue;
            while (const dirent* e = ::readdir(listing)) {
                if (e->d_name[0] == '.')
                    continue;
                const QString path = dir + QLatin1Char('/') + QFile::decodeName(e->d_name);
                struct stat st {};
                if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
                const std::int64_t named = nameTime(e->d_name);
                out.push_back({path, folder, named >= 0 ? named : std::int64_t(st.st_mtime),
                               std::int64_t(st.st_size)});
            }
            ::closedir(listing);
        }
    }
    return out;
}

bool readHead(const QString& path, std::string& out, std::size_t limit, std::string& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = text(QT_TRANSLATE_NOOP("RemovedStore", "Cannot read the copy %1: %2"))
                    .arg(path, file.errorString())
                    .toStdString();
        return false;
    }
    const QByteArray bytes = limit == std::string::npos ? file.readAll() : file.read(qint64(limit));
    out.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

} // namespace

// Stored in English like the rules' reasons; the window that lists the copies translates it.
std::string markedByYouReason() {
    return QT_TRANSLATE_NOOP("RemovedStore", "marked by you");
}

RemovedCopyWriter::~RemovedCopyWriter() {
    discard();
}

// Only the first error is kept. Setting fd_ to -1 makes later write() calls do nothing, and
// clearing tmpName_ prevents a second unlink.
void RemovedCopyWriter::fail(const std::string& what, int error) {
    if (error_.empty())
        error_ = text(QT_TRANSLATE_NOOP("RemovedStore", "Cannot keep a copy in %1: %2 (%3)"))
                     .arg(dir_, QString::fromStdString(what),
                          QString::fromLocal8Bit(std::strerror(error)))
                     .toStdString();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tmpName_.empty())
        ::unlink((QFile::encodeName(dir_).toStdString() + "/tmp/" + tmpName_).c_str());
    tmpName_.clear();
}

// Use one writer per copy: written_ and error_ are not reset here, so a second copy would inherit
// the first one's byte count or failure.
bool RemovedCopyWriter::open(const QString& accountDir, const RemovedInfo& info) {
    dir_ = accountDir;
    const QString root = QFileInfo(accountDir).absolutePath();
    // Parents come first, because makeDir() creates one level at a time.
    for (const QString& dir :
         {root, accountDir, accountDir + QStringLiteral("/tmp"),
          accountDir + QStringLiteral("/new"), accountDir + QStringLiteral("/cur")})
        if (!makeDir(dir, error_))
            return false;
    name_ = uniqueName(info.removedAt);
    tmpName_ = name_;
    const std::string tmpPath =
        QFile::encodeName(accountDir + QStringLiteral("/tmp/")).toStdString() + tmpName_;
    fd_ = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // Dropped before fail() runs: with O_EXCL the name may belong to a file this writer did
        // not create, and fail() would unlink it.
        tmpName_.clear();
        fail("tmp/", errno);
        return false;
    }
    const QDateTime when = QDateTime::fromSecsSinceEpoch(info.removedAt);
    std::string head = field(removedField, when.toString(Qt::RFC2822Date).toStdString());
    head += field(accountField, info.account);
    if (!info.note.empty())
        head += field(noteField, info.note);
    // Must stay last, since readInfo() takes everything after this line as the mail.
    head += field(reasonField, info.reason);
    write(head.data(), head.size());
    return !failed();
}

void RemovedCopyWriter::write(const char* data, std::size_t size) {
    // The system may take only part of the data: if 60 of 100 bytes went out, the next round sends
    // the other 40. fail() also ends the loop through fd_.
    while (fd_ >= 0 && size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write", errno);
            return;
        }
        data += n;
        size -= std::size_t(n);
        written_ += n;
    }
}

bool RemovedCopyWriter::commit() {
    if (fd_ < 0) {
        if (error_.empty())
            error_ = text(QT_TRANSLATE_NOOP("RemovedStore", "The copy in %1 was not started."))
                         .arg(dir_)
                         .toStdString();
        return false;
    }
    // The contents must be on disk before the name appears in new/, or a crash could leave a
    // listed copy with data missing.
    if (::fsync(fd_) != 0) {
        fail("fsync", errno);
        return false;
    }
    if (::close(fd_) != 0) {
        // Linux releases the descriptor even when close fails; fail() must not close that number
        // again, as another file may have it by then.
        fd_ = -1;
        fail("close", errno);
        return false;
    }
    fd_ = -1;
    const std::string base = QFile::encodeName(dir_).toStdString();
    // The size counts the added lines too: 200 bytes of them and a mail of 4800 give ,S=5000.
    const std::string finalName = name_ + ",S=" + std::to_string(written_);
    if (::rename((base + "/tmp/" + tmpName_).c_str(), (base + "/new/" + finalName).c_str()) != 0) {
        fail("new/", errno);
        return false;
    }
    tmpName_.clear();
    path_ = dir_ + QStringLiteral("/new/") + QFile::decodeName(finalName.c_str());
    if (!syncDir(dir_ + QStringLiteral("/new"))) {
        // Saved before unlink can change errno. The copy is taken out of new/ again, so that a
        // failed commit() does not leave one listed.
        const int error = errno;
        ::unlink(QFile::encodeName(path_).constData());
        path_.clear();
        fail("fsync new/", error);
        return false;
    }
    return true;
}

// Unlike fail() this records no error; a later commit() then reports that the copy was not
// started.
void RemovedCopyWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tmpName_.empty())
        ::unlink((QFile::encodeName(dir_).toStdString() + "/tmp/" + tmpName_).c_str());
    tmpName_.clear();
}

QString RemovedStore::defaultRoot() {
    return dataDir() + QStringLiteral("/removed");
}

QString RemovedStore::accountFolderName(const std::string& user, const std::string& server,
                                        const std::string& port) {
    std::string name;
    for (const char c : user + "@" + server + "," + port)
        name += c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '_' : c;
    // A leading dot would hide the folder from the entryList calls, which do not ask for hidden
    // entries, so its copies would be neither listed nor pruned.
    if (name.empty() || name[0] == '.')
        name.insert(0, "_");
    // A name too long for the file system is cut; what is left still says whose.
    if (name.size() > 200)
        name.resize(200);
    return QString::fromUtf8(name);
}

// Goes line by line up to the reason line. An unknown line before it, or text that ends too early,
// gives false and leaves info and mailStart untouched.
bool RemovedStore::readInfo(const std::string& text, RemovedInfo& info, std::size_t& mailStart) {
    std::size_t pos = 0;
    RemovedInfo read;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string::npos)
            return false;
        std::string line = text.substr(pos, lf - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A match cuts the prefix off line itself and returns it, so "X-Velmora-Account: a@b"
        // becomes a@b; otherwise line stays whole for the next test.
        const auto value = [&](const char* name) -> const std::string* {
            return line.rfind(name, 0) == 0 ? &(line.erase(0, std::strlen(name))) : nullptr;
        };
        pos = lf + 1;
        if (const std::string* v = value(removedField)) {
            const QDateTime when =
                QDateTime::fromString(QString::fromStdString(*v), Qt::RFC2822Date);
            // 0 stands for an unreadable date; list() then uses the time found by entries().
            read.removedAt = when.isValid() ? when.toSecsSinceEpoch() : 0;
        } else if (const std::string* a = value(accountField)) {
            read.account = *a;
        } else if (const std::string* n = value(noteField)) {
            read.note = *n;
        } else if (const std::string* r = value(reasonField)) {
            read.reason = *r;
            info = read;
            mailStart = pos;
            return true;
        } else {
            return false;
        }
    }
    return false;
}

std::vector<RemovedCopy> RemovedStore::list() const {
    std::vector<RemovedCopy> copies;
    for (const Entry& e : entries(root_)) {
        RemovedCopy copy;
        copy.path = e.path;
        copy.folder = e.folder;
        copy.fileSize = e.size;
        std::string head;
        std::string error;
        // A copy that cannot be opened, perhaps deleted since the scan, is left out and the others
        // still show.
        if (!readHead(e.path, head, headBytes, error))
            continue;
        std::size_t start = 0;
        if (!readInfo(head, copy.info, start)) {
            // A file someone else put here: listed as it is.
            start = 0;
            copy.info = RemovedInfo();
        }
        if (copy.info.removedAt == 0)
            copy.info.removedAt = e.time;
        // A file of 5000 bytes with 200 of added lines shows as 4800; for a foreign file start is
        // 0.
        copy.size = e.size - std::int64_t(start);
        TMail mail;
        parseMail(head.substr(start), mail);
        copy.from = emailIdsToText(mail.from);
        copy.subject = mail.subject;
        copies.push_back(std::move(copy));
    }
    std::stable_sort(copies.begin(), copies.end(), [](const RemovedCopy& a, const RemovedCopy& b) {
        return a.info.removedAt > b.info.removedAt;
    });
    return copies;
}

bool RemovedStore::readMail(const QString& path, std::string& mailText, std::string& error) {
    std::string whole;
    if (!readHead(path, whole, std::string::npos, error))
        return false;
    RemovedInfo info;
    std::size_t start = 0;
    // A file without the added lines is handed out whole.
    if (!readInfo(whole, info, start))
        start = 0;
    mailText = whole.substr(start);
    return true;
}

bool RemovedStore::remove(const QString& path) const {
    // Only a copy of this store, never a file elsewhere named in its place.
    const QString clean = QDir::cleanPath(path);
    // cleanPath has resolved any "..", so root/../x fails here. The slash keeps a sibling such as
    // removed2/x from passing for a root named removed.
    if (!clean.startsWith(QDir::cleanPath(root_) + QLatin1Char('/')))
        return false;
    return ::unlink(QFile::encodeName(clean).constData()) == 0;
}

RemovedStore::Pruned RemovedStore::prune(int maxAgeDays, std::int64_t maxTotalBytes,
                                         std::int64_t now) const {
    Pruned pruned;
    std::vector<Entry> all = entries(root_);
    // Oldest first serves both limits and allows the early end below.
    std::sort(all.begin(), all.end(),
              [](const Entry& a, const Entry& b) { return a.time < b.time; });
    std::int64_t total = 0;
    for (const Entry& e : all)
        total += e.size;
    // With 2 days and now at 1000000 the bound is 827200; a copy of exactly that second stays.
    const std::int64_t oldest = maxAgeDays > 0 ? now - std::int64_t(maxAgeDays) * 86400 : 0;
    for (const Entry& e : all) {
        const bool tooOld = maxAgeDays > 0 && e.time < oldest;
        const bool tooMuch = maxTotalBytes > 0 && total > maxTotalBytes;
        // The rest are no older and total never grows, so the first copy within both limits ends
        // the loop. Sizes 40, 30 and 50 with a limit of 100: the 40 goes, 80 remain, done.
        if (!tooOld && !tooMuch)
            break;
        // A copy that could not be unlinked still counts in total, so the next oldest may have to
        // go as well.
        if (::unlink(QFile::encodeName(e.path).constData()) == 0) {
            ++pruned.removed;
            pruned.bytes += e.size;
            total -= e.size;
        }
    }
    // Writes a crash left behind.
    const QDir top(root_);
    for (const QString& folder :
         top.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString tmp = root_ + QLatin1Char('/') + folder + QStringLiteral("/tmp");
        // The day's grace spares a write still going on. This also runs with both limits off, and
        // pruned does not count these files.
        for (const QFileInfo& file : QDir(tmp).entryInfoList(QDir::Files | QDir::NoSymLinks))
            if (file.lastModified().toSecsSinceEpoch() < now - 86400)
                QFile::remove(file.absoluteFilePath());
    }
    return pruned;
}
