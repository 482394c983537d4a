/*
 * Keeps typed values in one INI file, with reads and writes taking different paths. A read looks
 * first in the map of uncommitted writes, then in a snapshot of the file that is loaded on first
 * use, and decodes the text it finds into a type and bytes. A write is encoded to text and only
 * collected; closing a key, committing a batch or destroying the object outside a batch hands the
 * collected writes on together. They are then merged into the file as re-read under a lock file,
 * written to a temporary file and renamed into place. A key must be opened before its values can
 * be read or written.
 */
#include "settings/Registry.h"
#include "settings/SettingsText.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/SettingsProblems.h"
#include "settings/AtomicFile.h"
#include "settings/ConfigDir.h"

namespace {

// Value names starting with "@" are refused by validName, so neither this name nor the key marker
// can collide with a value that a caller names.
const QString defaultValueName = QStringLiteral("@");
// Marks a key that exists without values of its own.
const QString keyMarkerName = QStringLiteral("@key");
// These prefixes are the type tags on disk: the encoders add them, decode tests for them, and
// plainText keeps an ordinary string from starting with one. Changing one makes values already
// stored under it read back as plain strings.
const QString dwordPrefix = QStringLiteral("dword:");
const QString binaryPrefix = QStringLiteral("hex:");
const QString hexStringPrefix = QStringLiteral("hex(1):");

// Shared by all Registry objects of the process and set without a lock; a later damaged file
// replaces the earlier path.
QString keptAside;

// The three helpers below put the value's name into a translated text and throw, so callers can go
// on as if the checked condition held.
[[noreturn]] void getDataFailed(const std::string& name) {
    throw ERegistryException(
        fillText(SettingsText::tr("Registration SRegGetDataFailed %1").toStdString(), {name}));
}
[[noreturn]] void readError(const std::string& name) {
    throw ERegistryException(
        fillText(SettingsText::tr("Registration read error %1").toStdString(), {name}));
}
[[noreturn]] void putDataError(const std::string& name) {
    throw ERegistryException(
        fillText(SettingsText::tr("Registration put data error %1").toStdString(), {name}));
}

// Each byte takes two digits and a comma, hence three characters reserved per byte; the last byte
// has no comma. Empty input gives an empty string, which parseHexBytes turns back into no bytes.
QString hexBytes(const std::string& bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()) * 3);
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
    }
    return out;
}

// Blank text means zero bytes and is valid, unlike nullopt, which means malformed. Each part must
// have exactly two characters after trimming, so "01, ab" gives two bytes while "1,ab" and "01,"
// are refused as a whole.
std::optional<std::string> parseHexBytes(QStringView text) {
    std::string out;
    if (text.trimmed().isEmpty())
        return out;
    for (QStringView part : text.split(u',')) {
        part = part.trimmed();
        if (part.size() != 2)
            return std::nullopt;
        bool ok = false;
        const uint v = part.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        out.push_back(static_cast<char>(v));
    }
    return out;
}

bool plainText(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos)
        return false;
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Bytes that are not valid UTF-8 change on the way through QString: a lone 0xff becomes the
    // replacement character and comes back as three bytes. Comparing the round trip finds every
    // string that would not survive being stored as text.
    if (QString::fromUtf8(raw).toUtf8() != raw)
        return false;
    const QString s = QString::fromUtf8(raw);
    // A string whose text is "dword:5" would be read back as an integer, so one that starts with a
    // type prefix goes to the hexadecimal form instead.
    return !s.startsWith(dwordPrefix) && !s.startsWith(binaryPrefix) &&
           !s.startsWith(hexStringPrefix);
}

QString encodeString(const std::string& bytes) {
    if (plainText(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return hexStringPrefix + hexBytes(bytes);
}

// The cast to unsigned gives negative numbers their two's complement digits: -2 becomes
// "dword:fffffffe", and decode casts back to get -2. Zero padding keeps it at eight digits.
QString encodeInteger(int32_t value) {
    return dwordPrefix +
           QStringLiteral("%1").arg(static_cast<uint32_t>(value), 8, 16, QLatin1Char('0'));
}

// A slash or backslash in a name would act as a path separator and put the value into another key,
// and "@" is reserved for the unnamed value and the key marker. The empty name passes, as it
// stands for the unnamed value.
bool validName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           (name.empty() || name[0] != '@');
}

// QSettings accepts almost anything; a settings file of ours has only sections,
// comments and name=value lines.
bool plausibleIni(QByteArray bytes) {
    if (bytes.contains('\0'))
        return false;
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    // Line by line in place: a large file is not split into copies of its lines.
    const QByteArrayView all(bytes);
    // The bound includes the size itself, so text ending in a newline gets one last empty line,
    // which is skipped. With no newline left, end becomes the size and start moves past it, which
    // ends the loop. Trimming also removes the carriage return of Windows line ends.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        // A section line must close its bracket and any other line needs an equals sign, so "[A"
        // and "name" each make the whole file implausible.
        if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('='))
            return false;
    }
    return true;
}

// The two failures are handled differently: an unparseable file may be renamed aside and replaced,
// while an unreadable one must stay as it is.
enum class FileState { ok, unparseable, unreadable };

// Sets state only on failure, so the caller has to initialise it to ok.
std::map<QString, QVariant> parseIni(const QString& path, FileState& state) {
    std::map<QString, QVariant> values;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        state = FileState::unparseable;
        return values;
    }
    // allKeys comes sorted: each key goes in at the end, without a search.
    for (const QString& key : ini.allKeys())
        values.emplace_hint(values.end(), key, ini.value(key));
    return values;
}

// Our own temporary files beside the settings file: ".velmora.ini.<kind>-<pid>-<n>",
// so a later start can tell them from anything else and knows whose they were.
QString ownTemporary(const QString& path, const char* kind) {
    // The counter keeps names apart within the process and the process id keeps them apart between
    // running processes. removeStaleFiles takes these names apart again, so the two must change
    // together.
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QLatin1String(kind) + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-') +
           QString::number(counter++);
}

// Creates the file, private and new; false when that is not possible.
bool createPrivate(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail when the name exists, and O_NOFOLLOW when it is a symbolic link,
    // so nothing already there is written through. Mode 0600 applies from the moment the file
    // exists, before any content is in it.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    // One write may store only part of the bytes, so the loop goes on from what is done. An
    // interrupted call is repeated; a result of zero counts as failure, as the loop could
    // otherwise run forever. Empty input skips the loop and leaves an empty file.
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // The close comes first in the condition so that the descriptor is closed even after a failed
    // write, and an error reported only at closing still counts.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

// A file that does not exist is no error: the state stays ok and the map is empty, as on a first
// run. This function takes no lock and reports nothing; that is left to its callers.
std::map<QString, QVariant> readIniFile(const QString& path, FileState& state) {
    state = FileState::ok;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        state = FileState::unreadable;
        return {};
    }
    QByteArray bytes = file.readAll();
    file.close();
    // Cut short inside its last line (a full disk, a partial copy): what stands before
    // it is read, and the store sees from the lost counts that the file is damaged.
    if (!plausibleIni(bytes) && !bytes.endsWith('\n') && bytes.contains('\n')) {
        // For example, "[A]", "x=1" and a final "y" without a newline fail the check because "y"
        // has no equals sign; cut after the last newline, the first two lines pass and are used.
        // Damage further up still makes the file unparseable.
        const QByteArray whole = bytes.left(bytes.lastIndexOf('\n') + 1);
        if (plausibleIni(whole))
            bytes = whole;
    }
    if (!plausibleIni(bytes)) {
        state = FileState::unparseable;
        return {};
    }
    // A private copy under a name never used before: QSettings caches parsed files by
    // name and may miss a replacement. It stays beside the settings file (never in
    // $TMPDIR), and one left by a killed run is removed at the next start.
    const QString copy = ownTemporary(path, "read");
    // In a directory that cannot be written to, no copy can be made; the file itself is then
    // parsed, so that its settings can still be read.
    if (!createPrivate(copy, bytes))
        return parseIni(path, state);
    auto values = parseIni(copy, state);
    QFile::remove(copy);
    return values;
}

// The flags let one function serve both a file and, with O_DIRECTORY, a directory. False means
// that the path could not be opened or the flush failed.
bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString keepAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The stamp counts whole seconds, so two files set aside in the same second would get one
    // name; the later one gets "-1", "-2" and so on. Any error other than a taken name ends the
    // attempts, and the empty result tells the caller that the file is still in place.
    for (int n = 0; n < 1000; ++n) {
        QString target = path + QStringLiteral(".unreadable-") + stamp;
        if (n)
            target += QLatin1Char('-') + QString::number(n);
        const int error = renameNoReplace(path, target);
        if (error == 0)
            return target;
        if (error != EEXIST)
            break;
    }
    return {};
}

// Under the lock: re-reads the file, and keeps it aside when it does not parse.
// nullopt when the file is there but cannot be read, so it must not be replaced.
std::optional<std::map<QString, QVariant>> loadLocked(const QString& path) {
    FileState state = FileState::ok;
    auto values = readIniFile(path, state);
    if (state == FileState::ok)
        return values;
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    if (state == FileState::unreadable) {
        reportSettingsProblem(
            fillText(SettingsText::tr("The settings file %1 cannot be opened, so the default "
                                      "settings are used and changes cannot be saved.")
                         .toStdString(),
                     {shown}));
        return std::nullopt;
    }
    // The damaged file has to be out of the way before an empty map is returned, because store
    // would otherwise rename its new file over the only copy of the user's data.
    const QString aside = keepAside(path);
    if (aside.isEmpty()) {
        reportSettingsProblem(fillText(
            SettingsText::tr("The settings file %1 could not be read and could not be renamed, so "
                             "the default settings are used and changes cannot be saved.")
                .toStdString(),
            {shown}));
        return std::nullopt;
    }
    keptAside = aside;
    reportSettingsProblem(
        fillText(SettingsText::tr("The settings file %1 could not be read, so the default settings "
                                  "are used. The file was kept as %2.")
                     .toStdString(),
                 {shown, QDir::toNativeSeparators(aside).toStdString()}));
    return std::map<QString, QVariant>();
}

// A lock file without its content whose maker died before writing it: QLockFile
// holds a file lock on it from just after creating it until it lets go, so one that
// nobody holds, twice a moment apart, was left behind.
bool abandonedLock(const QString& lockPath) {
    // A lock file without content is also what a live process shows for an instant between
    // creating and locking it. The second look, 20 ms later, gives such a process time to take its
    // file lock.
    for (int check = 0; check < 2; ++check) {
        if (check > 0)
            QThread::msleep(20);
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Asks for the lock without waiting; if it is granted, closing the descriptor lets it go
        // again. A failure for any reason counts as held, which errs on the side of leaving the
        // file alone.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (held)
            return false;
    }
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    // The content is checked last: if process information has been filled in meanwhile, the lock
    // belongs to somebody and is not abandoned.
    return !probe.getLockInfo(&pid, &host, &app);
}

// A variable that is unset, not a number, zero or negative gives the default of 2000 ms.
int lockWaitMs() {
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("VELMORA_LOCK_TIMEOUT_MS", &ok);
    return ok && wait > 0 ? wait : 2000;
}

// The lock of another running copy is waited for briefly; one whose process is gone
// (QLockFile checks the process id) or an empty one left by a copy killed between
// creating and filling it is taken over at once. On failure, holder is the process
// that holds it (0 when unknown).
bool lockFile(QLockFile& lock, const QString& lockPath, qint64& holder) {
    holder = 0;
    // Zero turns off staleness by age, so a slow save in a live process does not lose its lock
    // merely because time has passed.
    lock.setStaleLockTime(0);
    QElapsedTimer clock;
    clock.start();
    const int wait = lockWaitMs();
    // Each attempt returns at once and the waiting is done here, so that the holder can be noted
    // and an abandoned file removed between attempts. At least one attempt is made however short
    // the wait is.
    for (;;) {
        if (lock.tryLock(0))
            return true;
        // Only a lock held by somebody is worth waiting for; other errors, such as missing
        // permission, would not go away by trying again.
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        qint64 pid = 0;
        QString host, app;
        if (lock.getLockInfo(&pid, &host, &app)) {
            holder = pid;
        } else if (abandonedLock(lockPath)) {
            lock.removeStaleLockFile();
            continue;
        }
        if (clock.elapsed() >= wait)
            return false;
        QThread::msleep(20);
    }
}

[[noreturn]] void lockedError(const std::string& name, qint64 holder) {
    const std::string text =
        holder > 0
            ? fillText(SettingsText::tr("Registration put data error %1: the settings are being "
                                        "saved by another running copy of Velmora (process %2). "
                                        "Please try again in a moment.")
                           .toStdString(),
                       {name, std::to_string(holder)})
            : fillText(SettingsText::tr("Registration put data error %1: the settings are being "
                                        "saved by another running copy of Velmora. Please try "
                                        "again in a moment.")
                           .toStdString(),
                       {name});
    throw ERegistryException(text);
}

// Signal 0 delivers nothing and only checks that the process exists. Only ESRCH proves that it is
// gone, since a process of another user gives EPERM. Ids of zero or below are excluded because
// kill takes them as process groups.
bool processGone(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

Registry::Registry() : Registry(settingsFilePath()) {}

// The file is not touched here; it is read when a value or key is first asked for.
Registry::Registry(const QString& filePath) : file_(filePath) {}

Registry::~Registry() {
    // A batch left open was abandoned half-way; none of it may reach the file.
    if (batch_)
        return;
    // An exception leaving a destructor would end the program, so a failed commit is swallowed.
    try {
        commit();
    } catch (...) {
    }
}

// The first read takes no lock, as the file is replaced by rename and so is complete whenever it
// is opened. The result is kept until commit drops it, so changes saved by another process stay
// unseen until then, and references into the map must not outlive a commit.
const std::map<QString, QVariant>& Registry::snapshot() const {
    if (!snapshot_) {
        FileState state = FileState::ok;
        auto values = readIniFile(file_, state);
        if (state != FileState::ok) {
            // After a failure the file is read again under the lock, because renaming it aside
            // must not collide with another process that is saving or has already replaced it. If
            // the lock cannot be had, the map stays empty, callers get their defaults and the file
            // is not moved.
            values.clear();
            QDir().mkpath(QFileInfo(file_).absolutePath());
            const QString lockPath = file_ + QStringLiteral(".lock");
            QLockFile lock(lockPath);
            qint64 holder = 0;
            if (lockFile(lock, lockPath, holder))
                values = loadLocked(file_).value_or(std::map<QString, QVariant>());
        }
        snapshot_ = std::move(values);
    }
    return *snapshot_;
}

// Turns a registry path into an INI group without slashes at either end. With "A\B" open, "C"
// gives "A/B/C", "\Software\D" gives "D", and an empty path gives the open key itself. A leading
// "Software" is dropped in any letter case, and doubled or trailing backslashes vanish with the
// empty parts.
std::string Registry::groupOf(const std::string& path) const {
    std::string full;
    if (!path.empty() && path[0] == '\\')
        full = path.substr(1);
    else
        full = current_.empty() ? path : current_ + "\\" + path;
    QStringList parts;
    for (const QString& p : QString::fromUtf8(full.c_str()).split(u'\\', Qt::SkipEmptyParts))
        parts << p;
    if (!parts.isEmpty() &&
        parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    return parts.join(u'/').toStdString();
}

std::string Registry::peekString(const QString& filePath, const std::string& keyPath,
                                 const std::string& name) {
    FileState state = FileState::ok;
    // Reads the file directly instead of through snapshot(), which would take the lock and rename
    // a damaged file. The reader object below serves only to resolve the path; it has no pending
    // writes, so its destructor stores nothing.
    const auto values = readIniFile(filePath, state);
    if (state != FileState::ok)
        return {};
    Registry reader(filePath);
    const QString key = QString::fromStdString(reader.groupOf(keyPath)) + QLatin1Char('/') +
                        QString::fromStdString(name);
    const auto it = values.find(key);
    if (it == values.end())
        return {};
    const Stored stored = decode(it->second);
    return stored.type == RegDataType::rdString ? stored.data : std::string();
}

QString Registry::iniKey(const std::string& name) const {
    const QString n = name.empty() ? defaultValueName : QString::fromStdString(name);
    return currentGroup_.isEmpty() ? n : currentGroup_ + QLatin1Char('/') + n;
}

// A pending write hides the file's value, so a caller reads back what it has just written before
// anything is committed.
std::optional<QVariant> Registry::rawValue(const QString& key) const {
    if (const auto it = pending_.find(key); it != pending_.end())
        return QVariant(it->second);
    const auto& snap = snapshot();
    const auto it = snap.find(key);
    if (it == snap.end())
        return std::nullopt;
    return it->second;
}

bool Registry::keyExists(const std::string& path) const {
    // The trailing slash keeps "A/B" from matching a key such as "A/BC/x". An empty group leaves
    // only "/", the root, which always exists.
    const QString prefix = QString::fromStdString(groupOf(path)) + QLatin1Char('/');
    if (prefix == QLatin1String("/"))
        return true;
    // In a sorted map all keys with one prefix stand together, so the first key not below the
    // prefix decides whether there are any.
    const auto written = pending_.lower_bound(prefix);
    if (written != pending_.end() && written->first.startsWith(prefix))
        return true;
    const auto& snap = snapshot();
    const auto it = snap.lower_bound(prefix);
    return it != snap.end() && it->first.startsWith(prefix);
}

// When the key is missing and may not be created, this returns before any member changes, so a key
// opened earlier stays open. Opening another key commits nothing; pending writes carry full INI
// keys and stay valid.
bool Registry::openKey(const std::string& path, bool canCreate) {
    const std::string group = groupOf(path);
    const bool exists = keyExists("\\" + group);
    if (!exists && !canCreate)
        return false;
    current_ = group;
    // Slashes came from separators; keep the stored path in registry form.
    std::replace(current_.begin(), current_.end(), '/', '\\');
    currentGroup_ = QString::fromStdString(groupOf("\\" + current_));
    open_ = true;
    // An INI file has no empty groups, so a new key needs an entry to exist at all. Parents need
    // none: "A/B/@key" also makes "A" exist through its prefix. No value name is recorded for the
    // marker, which lets commit tell new keys from written values.
    if (!exists)
        pending_.try_emplace(currentGroup_ + QLatin1Char('/') + keyMarkerName);
    return true;
}

void Registry::closeKey() {
    open_ = false;
    current_.clear();
    currentGroup_.clear();
    if (!batch_)
        commit();
}

void Registry::beginBatch() {
    batch_ = true;
}

void Registry::commitBatch() {
    batch_ = false;
    commit();
}

bool Registry::commitBatchIfKeyMissing(const std::string& path) {
    batch_ = false;
    // The slash limits the test to entries below this key, as in keyExists. When the key is found
    // in the file, the whole batch is dropped, including writes to other keys.
    return commit(QString::fromStdString(groupOf(path)) + QLatin1Char('/'));
}

// No open key and an invalid name look the same as a missing value here, so reading functions
// never report them separately.
std::optional<Registry::Stored> Registry::lookup(const std::string& name) const {
    if (!open_ || !validName(name))
        return std::nullopt;
    const auto raw = rawValue(iniKey(name));
    if (!raw)
        return std::nullopt;
    return decode(*raw);
}

// Text with a known prefix that does not parse keeps the type rdUnknown but gets the size of its
// text. So "dword:zz" has size 8, and readInteger reports it as too large rather than as the wrong
// type.
Registry::Stored Registry::decode(const QVariant& value) {
    const QVariant* raw = &value;
    Stored s;
    QString text;
    if (raw->typeId() == QMetaType::QByteArray) {
        s.type = RegDataType::rdBinary;
        const QByteArray b = raw->toByteArray();
        s.data.assign(b.constData(), static_cast<std::size_t>(b.size()));
        s.size = static_cast<int>(b.size());
        return s;
    }
    // QSettings splits an unquoted value at its commas, as in a hand-edited hex:01,ab, and returns
    // a list; joining the parts restores the text before the prefixes are tested.
    if (raw->typeId() == QMetaType::QStringList)
        text = raw->toStringList().join(u',');
    else if (raw->typeId() == QMetaType::QString)
        text = raw->toString();
    else {
        s.size = static_cast<int>(raw->toString().toUtf8().size());
        return s;
    }
    if (text.startsWith(dwordPrefix)) {
        const QStringView digits = QStringView(text).mid(dwordPrefix.size()).trimmed();
        bool ok = false;
        const uint v = digits.toUInt(&ok, 16);
        // At most eight digits fit into 32 bits; a ninth is refused even when it is a leading
        // zero.
        if (ok && !digits.isEmpty() && digits.size() <= 8) {
            s.type = RegDataType::rdInteger;
            const auto i = static_cast<int32_t>(v);
            // The integer is kept as its four bytes in the machine's own order. The readers copy
            // them back in the same process, so byte order never reaches the file.
            s.data.assign(reinterpret_cast<const char*>(&i), sizeof i);
            s.size = 4;
        } else {
            s.size = static_cast<int>(text.toUtf8().size());
        }
        return s;
    }
    const bool hexString = text.startsWith(hexStringPrefix);
    if (hexString || text.startsWith(binaryPrefix)) {
        const auto bytes = parseHexBytes(
            QStringView(text).mid((hexString ? hexStringPrefix : binaryPrefix).size()));
        if (bytes) {
            s.type = hexString ? RegDataType::rdString : RegDataType::rdBinary;
            s.data = *bytes;
            s.size = static_cast<int>(bytes->size());
        } else {
            s.size = static_cast<int>(text.toUtf8().size());
        }
        return s;
    }
    s.type = RegDataType::rdString;
    const QByteArray utf8 = text.toUtf8();
    s.data.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    s.size = static_cast<int>(utf8.size());
    return s;
}

bool Registry::valueExists(const std::string& name) const {
    return lookup(name).has_value();
}

RegDataType Registry::getDataType(const std::string& name) const {
    const auto s = lookup(name);
    return s ? s->type : RegDataType::rdUnknown;
}

int Registry::getDataSize(const std::string& name) const {
    const auto s = lookup(name);
    return s ? s->size : -1;
}

// Calls f for each value of the open key, leaving out sub-keys and the marker. The values from the
// file come first and pending new names follow, each part sorted, so the whole sequence need not
// be. The callback must not commit, as that drops the snapshot being walked.
template <class F> void Registry::walkValues(F&& f) const {
    if (!open_)
        return;
    const QString prefix = currentGroup_ + QLatin1Char('/');
    auto consider = [&](const QString& key, const QVariant& value) {
        const QStringView rest = QStringView(key).mid(prefix.size());
        // A further slash means the entry belongs to a sub-key: with prefix "A/", "A/x" is a value
        // and "A/B/y" is not.
        if (rest.contains(u'/') || rest == keyMarkerName)
            return;
        f(rest == defaultValueName ? std::string() : rest.toString().toStdString(), value);
    };
    // The key's values are one run of each sorted map; each name once, a pending write
    // in place of the file's value.
    const auto& snap = snapshot();
    for (auto it = snap.lower_bound(prefix); it != snap.end() && it->first.startsWith(prefix);
         ++it) {
        const auto written = pending_.find(it->first);
        consider(it->first, written == pending_.end() ? it->second : QVariant(written->second));
    }
    for (auto it = pending_.lower_bound(prefix);
         it != pending_.end() && it->first.startsWith(prefix); ++it)
        if (snap.find(it->first) == snap.end())
            consider(it->first, QVariant(it->second));
}

std::vector<std::string> Registry::valueNames() const {
    std::vector<std::string> names;
    walkValues([&](std::string name, const QVariant&) { names.push_back(std::move(name)); });
    return names;
}

void Registry::forEachValue(const std::function<void(const std::string&, RegDataType,
                                                     const std::string&, int32_t)>& f) const {
    walkValues([&](const std::string& name, const QVariant& raw) {
        Stored s = decode(raw);
        int32_t integer = 0;
        if (s.type == RegDataType::rdInteger)
            std::copy(s.data.begin(), s.data.end(), reinterpret_cast<char*>(&integer));
        else if (s.type == RegDataType::rdString)
            s.data = s.data.substr(0, s.data.find('\0'));
        f(name, s.type, s.data, integer);
    });
}

std::string Registry::readString(const std::string& name) const {
    const auto s = lookup(name);
    if (!s)
        return {};
    if (s->type != RegDataType::rdString)
        readError(name);
    // The string ends at its first zero byte, as a C string does: five stored bytes "ab", zero,
    // "cd" are returned as "ab", although getDataSize gives 5.
    const auto zero = s->data.find('\0');
    return zero == std::string::npos ? s->data : s->data.substr(0, zero);
}

int32_t Registry::readInteger(const std::string& name) const {
    const auto s = lookup(name);
    // The size is tested before the type, so the error depends on the length: the string "hello"
    // has five bytes and gives the SRegGetDataFailed text, while "abc" passes this test and gives
    // the read error.
    if (!s || s->size > 4)
        getDataFailed(name);
    if (s->type != RegDataType::rdInteger)
        readError(name);
    int32_t v = 0;
    std::copy(s->data.begin(), s->data.end(), reinterpret_cast<char*>(&v));
    return v;
}

bool Registry::readBool(const std::string& name) const {
    return readInteger(name) != 0;
}

// Catches both errors of the throwing overload, so a missing value, another type and an unusable
// text all give the default; other exceptions pass through.
int32_t Registry::readInteger(const std::string& name, int32_t defaultValue) const {
    try {
        return readInteger(name);
    } catch (const ERegistryException&) {
        return defaultValue;
    }
}

bool Registry::readBool(const std::string& name, bool defaultValue) const {
    try {
        return readBool(name);
    } catch (const ERegistryException&) {
        return defaultValue;
    }
}

std::string Registry::readBinary(const std::string& name) const {
    const auto s = lookup(name);
    if (!s)
        getDataFailed(name);
    if (s->type != RegDataType::rdBinary)
        readError(name);
    return s->data;
}

// Every typed write ends here. The first name written is kept because one commit covers many
// values and its error message can name only one. A second write to the same name replaces the
// first.
void Registry::put(const std::string& name, const QString& encoded) {
    if (!open_ || !validName(name))
        putDataError(name);
    pending_.insert_or_assign(iniKey(name), encoded);
    if (firstPendingName_.empty())
        firstPendingName_ = name;
}

void Registry::writeString(const std::string& name, const std::string& value) {
    put(name, encodeString(value));
}

void Registry::writeInteger(const std::string& name, int32_t value) {
    put(name, encodeInteger(value));
}

void Registry::writeBool(const std::string& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

void Registry::writeBinary(const std::string& name, const std::string& bytes) {
    put(name, binaryPrefix + hexBytes(bytes));
}

QString Registry::lastKeptAside() {
    return keptAside;
}

// Returns true only when the file was replaced; false means nothing pending, a key found under
// unlessKey, or a failure to create keys alone.
bool Registry::commit(const QString& unlessKey) {
    if (pending_.empty())
        return false;
    // Only new keys and no values: like an open, that reports no failure itself.
    const bool keysOnly = firstPendingName_.empty();
    const std::string failedName = firstPendingName_;
    // The writes leave the object before they are stored, so after a failure they are gone and
    // neither the destructor nor a later commit tries them again. Dropping the snapshot makes the
    // next read load the file afresh.
    auto pending = std::move(pending_);
    pending_.clear();
    firstPendingName_.clear();
    snapshot_.reset();
    if (keysOnly) {
        try {
            return store(pending, failedName, unlessKey);
        } catch (const ERegistryException&) {
        }
        return false;
    }
    return store(pending, failedName, unlessKey);
}

bool Registry::store(const std::map<QString, QString>& pending, const std::string& failedName,
                     const QString& unlessKey) {

    const QFileInfo info(file_);
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir))
        putDataError(failedName);
    const QString lockPath = file_ + QStringLiteral(".lock");
    // The lock is held until this object goes out of scope, thus across the reading, merging and
    // renaming below; letting go earlier would allow another process to save in between and have
    // its values overwritten.
    QLockFile lock(lockPath);
    qint64 holder = 0;
    if (!lockFile(lock, lockPath, holder)) {
        if (lock.error() == QLockFile::LockFailedError)
            lockedError(failedName, holder);
        putDataError(failedName);
    }
    // Merging starts from the file as it is now, not from the snapshot, which may be older than
    // another process's last save.
    auto loaded = loadLocked(file_);
    if (!loaded)
        putDataError(failedName);
    auto& values = *loaded;
    // Has to run before the pending writes are merged, since they usually contain the very key
    // that is looked for.
    if (!unlessKey.isEmpty()) {
        const auto there = values.lower_bound(unlessKey);
        if (there != values.end() && there->first.startsWith(unlessKey))
            return false;
    }
    for (const auto& [key, value] : pending)
        values[key] = value;
    // A marker is needed only while its key has nothing else below it.
    for (auto it = values.begin(); it != values.end();) {
        const QString& k = it->first;
        const bool marker = k.endsWith(QLatin1Char('/') + keyMarkerName) || k == keyMarkerName;
        const QString prefix = k.left(k.size() - keyMarkerName.size());
        bool needed = true;
        if (marker) {
            const auto next = std::next(it);
            // Both sides of the marker must be checked because "@" sorts after digits and before
            // letters: below "A/", the entry "A/2/y" stands before "A/@key" and "A/x" after it.
            // With only "A/@key" and "A/B/@key" present, the first is erased and the second stays.
            auto first = values.lower_bound(prefix);
            needed = !((first != it && first != values.end() && first->first.startsWith(prefix)) ||
                       (next != values.end() && next->first.startsWith(prefix)));
        }
        it = needed ? std::next(it) : values.erase(it);
    }

    // The temporary file stands in the same directory because rename cannot cross file systems.
    // Its name is claimed as an empty private file before QSettings fills it.
    const QString temp = ownTemporary(file_, "new");
    if (!createPrivate(temp, QByteArray()))
        putDataError(failedName);
    bool ok = false;
    {
        QSettings ini(temp, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            ini.setValue(key, value);
        // QSettings writes late by default, so the status says something about the file only after
        // sync. The enclosing block ends the object's life before the file is flushed and renamed.
        ini.sync();
        ok = ini.status() == QSettings::NoError;
    }
    // The content is flushed before the rename; otherwise a power cut could leave the new name
    // with incomplete content. If any step fails, the later ones are skipped and the old settings
    // file remains.
    ok = ok && syncPath(temp, O_RDONLY) &&
         ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file_).constData()) == 0;
    if (!ok) {
        QFile::remove(temp);
        putDataError(failedName);
    }
    // Flushes the directory entry so that the rename itself survives a power cut. The result is
    // ignored, as the new file is already in place.
    syncPath(dir, O_RDONLY | O_DIRECTORY);
    return true;
}

void Registry::removeStaleFiles(const QString& filePath) {
    const QFileInfo info(filePath);
    const QDir dir = info.absoluteDir();
    const QString own = QStringLiteral(".") + info.fileName() + QLatin1Char('.');
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo& f :
         dir.entryInfoList({own + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        // What follows the common prefix is taken apart here: "read-123-0" gives the kind "read"
        // and the process id 123. Without a dash, the index is -1 and the name falls to the age
        // test below.
        const QString rest = f.fileName().mid(own.size());
        // ".velmora.ini.read-<pid>-<n>" and ".velmora.ini.new-<pid>-<n>" of a process that
        // is gone; ".velmora.ini.XXXXXX" of earlier versions once they are old.
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        const QString kind = rest.left(dash);
        if (dash > 0 && (kind == QLatin1String("read") || kind == QLatin1String("new"))) {
            const QString pid = rest.mid(dash + 1).section(QLatin1Char('-'), 0, 0);
            bool ok = false;
            const qint64 p = pid.toLongLong(&ok);
            // Files of a live process, this one included, are kept, since it may be in the middle
            // of reading or saving.
            if (ok && processGone(p))
                QFile::remove(f.filePath());
        } else if (rest.size() == 6 && f.lastModified() < old) {
            QFile::remove(f.filePath());
        }
    }
    // A lock left by a run that was killed: taken over and let go.
    const QString lockPath = filePath + QStringLiteral(".lock");
    if (QFileInfo::exists(lockPath)) {
        qint64 pid = 0;
        QString host, app;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        // A first attempt without waiting succeeds when the file names a process that is gone, and
        // unlocking then deletes it. If the file has no readable content, it is removed only after
        // abandonedLock confirms that nobody holds it. A lock held by a running process is left
        // alone.
        if (lock.tryLock(0))
            lock.unlock();
        else if (!lock.getLockInfo(&pid, &host, &app) && abandonedLock(lockPath) &&
                 lock.removeStaleLockFile() && lock.tryLock(0))
            lock.unlock();
    }
    // Copies that earlier versions made in the temporary folder.
    const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo& f :
         QDir(QDir::tempPath())
             .entryInfoList({QStringLiteral("velmora-read-*.ini")}, QDir::Files | QDir::Hidden)) {
        // The temporary folder is shared between users, so only files of the effective user are
        // removed, and only when untouched for a minute, since a younger one may still be in use.
        if (f.ownerId() == ::geteuid() && f.lastModified() < minuteAgo)
            QFile::remove(f.filePath());
    }
}
