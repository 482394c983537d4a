/*
 * Remembers, per cache folder and server, the capabilities a POP3 server announced and the last
 * mail count of its users, in a map for this run and in one small text file per server. recall
 * answers from the map and turns to the file only when the map has no entry; keep takes what a
 * finished connection learnt, updates the map and rewrites or removes the file. encode and decode
 * define the file's line format, and decode refuses a file that departs from it. The file serves
 * only as a hint: if it is absent, damaged or unwritable, the result is an empty record or a trace
 * line, not a failure for the caller.
 */
#include "session/RememberedCapabilities.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "net/Pop3Socket.h"

namespace RememberedCapabilities {

namespace {

// First line of each file. decode refuses any other text, so a changed line layout needs a changed
// text here, or files in the former layout could be misread.
const char magic[] = "velmora capabilities 1";
const char suffix[] = ".capabilities";
// A CAPA reply of a real server is a few hundred bytes; anything far beyond is not ours.
constexpr std::size_t maxLines = 64;
constexpr std::size_t maxUsers = 16;
constexpr std::size_t maxLineBytes = 512;
// A full record stays well below this: 64 capability lines of 513 bytes with their line ends make
// 32832, and 16 user lines of at most 524 bytes (ten digits, blank, name, line end) make 8384,
// together 41216 of 65536.
constexpr off_t maxFileBytes = 64 * 1024;

// Known for this run, by cache folder and key; no capabilities: nothing remembered.
std::map<std::string, Record>& memory() {
    // Built on first use and shared by recall, keep and forgetRun without a lock, so these must
    // not run at the same time on different threads.
    static std::map<std::string, Record> known;
    return known;
}

// Unlike the file name, this includes the cache folder, because one map serves all folders of the
// run.
std::string memoryKey(const QString& cacheDir, const Key& key) {
    return cacheDir.toStdString() + '\n' + key.server + '\n' + key.port + '\n' +
           std::to_string(key.security);
}

// Hashing keeps characters of the server's name out of the path. The 32 hex digits are half of the
// SHA-256; decode still compares server, port and security, so a file under the wrong name is not
// taken.
QByteArray fileName(const Key& key) {
    const std::string identity = key.server + '\n' + key.port + '\n' + std::to_string(key.security);
    return QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
               .toHex()
               .left(32) +
           suffix;
}

// One to 512 bytes of printable ASCII. It guards both directions: keep stores nothing if one line
// fails, and decode refuses the whole file.
bool printable(const std::string& line) {
    if (line.empty() || line.size() > maxLineBytes)
        return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

// A user name on a line of its own: no control character (UTF-8 passes).
bool nameLine(const std::string& name) {
    if (name.size() > maxLineBytes)
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Plain digits only, no sign or blank, and the length is checked before std::stol so that it
// cannot throw. The longest use is nine digits, at most 999999999, which fits an int.
bool number(const std::string& text, std::size_t digits, long& value) {
    if (text.empty() || text.size() > digits ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stol(text);
    return true;
}

// The folder, opened without following a symlink, and only when it is this user's.
int openFolder(const QString& dir) {
    const int fd =
        ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and must close it.
    return fd;
}

// The file's bytes when it is a regular file of this user of a sane size.
bool readFile(const QString& dir, const Key& key, std::string& out, std::string& why) {
    const int folder = openFolder(dir);
    // why stays empty, so recall treats a folder that cannot be opened as nothing remembered and
    // traces nothing.
    if (folder < 0)
        return false;
    const int fd = ::openat(folder, fileName(key).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    if (fd < 0) {
        if (errno != ENOENT)
            why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              st.st_size <= maxFileBytes;
    if (!ok)
        why = "not a small file of this user";
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        // read may deliver less than asked or be interrupted, so it repeats until the size from
        // fstat is reached; an end before that means the file shrank meanwhile, and it is refused.
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "shorter than its size";
                ok = false;
            } else {
                done += std::size_t(n);
            }
        }
    }
    ::close(fd);
    return ok;
}

// A new file beside the header cache, moved over the old one: a reader sees the
// old file or the new one. Not synced: a file cut by a crash only means that
// nothing is remembered.
void writeFile(const QString& dir, const Key& key, const std::string& bytes, const Trace& trace) {
    std::string why;
    if (!QDir().mkpath(dir)) {
        why = "cannot make " + dir.toStdString();
    } else if (const int folder = openFolder(dir); folder < 0) {
        why = "the cache folder is not a folder of this user";
    } else {
        ::fchmod(folder, 0700);
        // From here everything goes through the open folder's descriptor, so the folder that was
        // checked is the one written to, even if its path is renamed meanwhile.
        const QByteArray name = fileName(key);
        // The process id keeps two running programs from writing into the same temporary file.
        const QByteArray temp = name + ".tmp" + QByteArray::number(qint64(::getpid()));
        const int fd = ::openat(folder, temp.constData(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            std::size_t done = 0;
            while (why.empty() && done < bytes.size()) {
                const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    why = std::strerror(errno);
                else
                    done += std::size_t(n);
            }
            ::close(fd);
            // Only a completely written file replaces the old one; after any error the old file
            // stays and the temporary one is removed.
            if (why.empty() && ::renameat(folder, temp.constData(), folder, name.constData()) != 0)
                why = std::strerror(errno);
            if (!why.empty())
                ::unlinkat(folder, temp.constData(), 0);
        }
        ::close(folder);
    }
    if (!why.empty() && trace)
        trace("CACHE: the server's capabilities were not stored (" + why + ")");
}

void removeFile(const QString& dir, const Key& key) {
    const int folder = openFolder(dir);
    if (folder < 0)
        return;
    ::unlinkat(folder, fileName(key).constData(), 0);
    ::close(folder);
}

} // namespace

QString filePath(const QString& cacheDir, const Key& key) {
    return cacheDir + QLatin1Char('/') + QString::fromLatin1(fileName(key));
}

// The user lines are built first because their number precedes them and counts only those
// accepted. One user with 12 mails and two capabilities gives: magic, server, port, security, "1",
// "12 name", "2", the two capabilities, ".".
std::string encode(const Key& key, const Record& record) {
    std::string users;
    std::size_t named = 0;
    for (const auto& [user, count] : record.mails) {
        if (!nameLine(user) || count < 0 || named == maxUsers)
            continue;
        users += std::to_string(count) + ' ' + user + '\n';
        ++named;
    }
    std::string out = std::string(magic) + '\n' + key.server + '\n' + key.port + '\n' +
                      std::to_string(key.security) + '\n' + std::to_string(named) + '\n' + users +
                      std::to_string(record.capabilities.size()) + '\n';
    for (const std::string& line : record.capabilities)
        out += line + '\n';
    // The closing dot lets decode notice a file cut exactly at a line end, which would otherwise
    // look whole.
    return out + ".\n";
}

bool decode(const std::string& bytes, const Key& key, Record& record) {
    record = {};
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            return false; // cut inside a line
        parts.push_back(bytes.substr(from, end - from));
        if (parts.size() > maxLines + maxUsers + 7)
            return false;
        from = end + 1;
    }
    // magic, server, port, security, users and their lines, capabilities and theirs, "."
    long users = 0;
    if (parts.size() < 7 || parts[0] != magic || parts[1] != key.server || parts[2] != key.port ||
        parts[3] != std::to_string(key.security) || !number(parts[4], 2, users) ||
        std::size_t(users) > maxUsers || parts.size() < 7 + std::size_t(users))
        return false;
    // Filled apart from record, which was emptied at the start, so a refusal halfway leaves the
    // caller an empty record and not a partial one.
    Record read;
    std::size_t at = 5;
    for (long i = 0; i < users; ++i, ++at) {
        const std::string& line = parts[at];
        // Split at the first blank only, so a user name may itself contain blanks.
        const std::size_t blank = line.find(' ');
        long count = 0;
        if (blank == std::string::npos || !number(line.substr(0, blank), 9, count) ||
            !nameLine(line.substr(blank + 1)))
            return false;
        read.mails[line.substr(blank + 1)] = int(count);
    }
    long count = 0;
    // The count must match the lines between it and the dot. With one user and three capabilities
    // there are 11 parts and at is 6, so 11 - 6 - 2 = 3. The earlier size check keeps this
    // subtraction from going below zero.
    if (!number(parts[at], 2, count) || std::size_t(count) != parts.size() - at - 2 ||
        parts.back() != ".")
        return false;
    for (++at; at + 1 < parts.size(); ++at) {
        if (!printable(parts[at]))
            return false;
        read.capabilities.push_back(parts[at]);
    }
    record = std::move(read);
    return true;
}

Record recall(const QString& cacheDir, const Key& key, const Trace& trace) {
    if (cacheDir.isEmpty())
        return {};
    const std::string k = memoryKey(cacheDir, key);
    const auto known = memory().find(k);
    if (known != memory().end())
        return known->second;
    std::string bytes;
    std::string why;
    Record record;
    if (readFile(cacheDir, key, bytes, why) && !decode(bytes, key, record))
        why = "not a whole file of this server";
    if (!why.empty() && trace)
        trace("CACHE: the stored capabilities are ignored (" + why + ")");
    // An empty record is stored too, so a missing or refused file is neither read nor traced again
    // until forgetRun.
    memory()[k] = record;
    return record;
}

void keep(const QString& cacheDir, const Key& key, const TPop3Socket& socket,
          const std::string& user, int mails, const Trace& trace, bool inMemoryOnly) {
    if (cacheDir.isEmpty())
        return;
    const auto& learnt = socket.learntCapabilities();
    // Without a new capability list, and with no sign that the remembered one was wrong,
    // everything stays as it is, the mail count included.
    if (!learnt && !socket.rememberedWrong())
        return;
    Record& known = memory()[memoryKey(cacheDir, key)];
    Record record;
    if (learnt)
        record.capabilities = *learnt;
    bool storable = !record.capabilities.empty() && record.capabilities.size() <= maxLines;
    for (const std::string& line : record.capabilities)
        storable = storable && printable(line);
    // Reached with an empty or unsuitable list, also when the remembered one proved wrong and no
    // new one was learnt. The entry is dropped with its mail counts; the file goes only if
    // something had been remembered or was wrong, and stays untouched under inMemoryOnly.
    if (!storable) {
        if (!inMemoryOnly && (!known.capabilities.empty() || socket.rememberedWrong()))
            removeFile(cacheDir, key);
        known = {};
        return;
    }
    // A check that counted nothing keeps the last count; a new user may take the
    // place of another when the list is full.
    record.mails = known.mails;
    if (mails >= 0 && nameLine(user)) {
        // A user already listed only has the count replaced. A seventeenth name pushes out the
        // first in the map's order, which need not be the one unused longest.
        if (record.mails.size() >= maxUsers && !record.mails.count(user))
            record.mails.erase(record.mails.begin());
        record.mails[user] = mails;
    }
    // An unchanged record causes no disk write, so repeated checks with the same count leave the
    // file alone.
    if (known == record)
        return;
    known = record;
    if (!inMemoryOnly)
        writeFile(cacheDir, key, encode(key, record), trace);
}

// Clears only the map; the files stay, and the next recall reads them again.
void forgetRun() {
    memory().clear();
}

} // namespace RememberedCapabilities
