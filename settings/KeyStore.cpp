#include "settings/KeyStore.h"
#include "settings/SettingsText.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/SettingsProblems.h"
#include "settings/AtomicFile.h"
#include "settings/ConfigDir.h"
#include "settings/SessionBus.h"

namespace {

const QString keyringService = QStringLiteral("Velmora");
const QString keyringKey = QStringLiteral("password-key");

// Keys already fetched, by where they came from; the keyring is slow to ask.
std::map<QString, std::string>& cache() {
    static std::map<QString, std::string> keys;
    return keys;
}

// Set once the keyring failed to answer, so one run waits for it only once.
bool keyringDown = false;

const char* const keyringLockedText = QT_TRANSLATE_NOOP(
    "SettingsText",
    "The desktop keyring is locked or does not answer, so the saved passwords cannot be "
    "read now. They stay saved as they are; Velmora asks for a password when it needs one.");

int keyringTimeout() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELMORA_KEYRING_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 1000;
}

std::string nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

std::string randomKey() {
    if (sodium_init() < 0)
        throw EProtectionError(
            SettingsText::tr("The encryption library could not be started.").toStdString());
    std::string key(passwordKeySize, '\0');
    randombytes_buf(key.data(), key.size());
    return key;
}

// Runs a keyring job to its end or until the wait is over; false on time-out.
bool runJob(QKeychain::Job* job, int timeoutMs) {
    if (!QCoreApplication::instance()) {
        delete job;
        return false;
    }
    QEventLoop loop;
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!done)
        loop.exec();
    return done;
}

// What a job ended with. Shared with the job, which may finish long after its caller
// stopped waiting and returned.
struct JobOutcome {
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

std::shared_ptr<JobOutcome> watch(QKeychain::Job* job) {
    auto outcome = std::make_shared<JobOutcome>();
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome](QKeychain::Job* done) {
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->data = read->binaryData();
    });
    return outcome;
}

// A locked keyring does not hand out the key: the lookup comes back as "no such
// entry" once its unlock prompt fails. The Secret Service still lists the entry among
// its locked items, which tells the two apart (the item's attributes as the keyring
// library stores them).
bool keyLockedInKeyring(int timeoutMs) {
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    const Attributes attributes{{QStringLiteral("user"), keyringKey},
                                {QStringLiteral("server"), keyringService}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    const auto locked =
        qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1).value<QDBusArgument>());
    return !locked.isEmpty();
}

} // namespace

KeyBackend KeyStore::configuredBackend() {
    const QByteArray v = qgetenv("VELMORA_KEY_BACKEND").trimmed().toLower();
    if (v == "file")
        return KeyBackend::keyFile;
    if (v == "keyring")
        return KeyBackend::keyring;
    return KeyBackend::automatic;
}

void KeyStore::reset() {
    cache().clear();
    keyringDown = false;
    resetSessionBusState();
}

std::optional<std::string> KeyStore::readKeyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 could not be opened: %2.").toStdString(),
                     {nativePath(path), std::strerror(errno)}));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 is not a regular file.").toStdString(),
                     {nativePath(path)}));
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        throw EProtectionError(fillText(
            SettingsText::tr(
                "The key file %1 belongs to another user (user id %2), so it is not used and saved "
                "passwords cannot be read. Remove it, or make it yours with \"chown\".")
                .toStdString(),
            {nativePath(path), std::to_string(st.st_uid)}));
    }
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 can be read or changed by other users (mode "
                                      "%2), so it is not used and saved passwords cannot be read. "
                                      "Make it private with \"chmod 600\" or remove it.")
                         .toStdString(),
                     {nativePath(path), mode}));
    }
    std::string key(passwordKeySize + 1, '\0');
    const ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(passwordKeySize))
        throw EProtectionError(fillText(
            SettingsText::tr("The key file %1 is damaged.").toStdString(), {nativePath(path)}));
    key.resize(passwordKeySize);
    return key;
}

std::string KeyStore::createKeyFile(const QString& path) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir))
        throw EProtectionError(
            fillText(SettingsText::tr("The folder %1 could not be created.").toStdString(),
                     {nativePath(dir)}));
    const std::string key = randomKey();
    const QString temp = path + QStringLiteral(".new-") + QString::number(::getpid());
    const QByteArray tempName = QFile::encodeName(temp);
    ::unlink(tempName.constData());
    const int fd =
        ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 could not be created: %2.").toStdString(),
                     {nativePath(path), std::strerror(errno)}));
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(tempName.constData());
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 could not be written.").toStdString(),
                     {nativePath(path)}));
    }
    // Published whole, and never over a key file another instance created meanwhile;
    // that one's key then wins.
    const int publishError = renameNoReplace(temp, path);
    if (publishError != 0) {
        ::unlink(tempName.constData());
        if (publishError == EEXIST) {
            if (auto existing = readKeyFile(path))
                return *existing;
        }
        throw EProtectionError(
            fillText(SettingsText::tr("The key file %1 could not be created: %2.").toStdString(),
                     {nativePath(path), std::strerror(publishError)}));
    }
    return key;
}

std::optional<std::string> KeyStore::readKeyring(bool& found, int timeoutMs) {
    found = false;
    auto* job = new QKeychain::ReadPasswordJob(keyringService, QCoreApplication::instance());
    job->setKey(keyringKey);
    job->setAutoDelete(true);
    const auto outcome = watch(job);
    if (!runJob(job, timeoutMs))
        return std::nullopt;
    if (outcome->error == QKeychain::EntryNotFound) {
        found = false;
        return std::string();
    }
    if (outcome->error == QKeychain::NoBackendAvailable) {
        // No keyring on this desktop: as if it held no key, and the key file is used.
        found = false;
        return std::string();
    }
    const QByteArray& data = outcome->data;
    if (outcome->error != QKeychain::NoError ||
        data.size() != static_cast<qsizetype>(passwordKeySize))
        return std::nullopt;
    found = true;
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool KeyStore::writeKeyring(const std::string& key, int timeoutMs) {
    auto* job = new QKeychain::WritePasswordJob(keyringService, QCoreApplication::instance());
    job->setKey(keyringKey);
    job->setAutoDelete(true);
    job->setBinaryData(QByteArray(key.data(), static_cast<qsizetype>(key.size())));
    const auto outcome = watch(job);
    return runJob(job, timeoutMs) && outcome->error == QKeychain::NoError;
}

bool KeyStore::deleteKeyring(int timeoutMs) {
    auto* job = new QKeychain::DeletePasswordJob(keyringService, QCoreApplication::instance());
    job->setKey(keyringKey);
    job->setAutoDelete(true);
    const auto outcome = watch(job);
    return runJob(job, timeoutMs) &&
           (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound);
}

std::optional<std::string> KeyStore::availableKey() {
    const KeyBackend backend = configuredBackend();
    const QString file = keyFilePath();
    const QString cacheName =
        backend == KeyBackend::keyFile ? file : QStringLiteral("keyring|") + file;
    if (auto it = cache().find(cacheName); it != cache().end())
        return it->second;
    const bool noKeyring = backend == KeyBackend::keyFile ||
                           (backend == KeyBackend::automatic &&
                            (keyringDown || knownSessionBusState() == BusState::absent));
    if (!noKeyring)
        return std::nullopt;
    if (auto k = readKeyFile(file)) {
        cache()[cacheName] = *k;
        return k;
    }
    return std::nullopt;
}

bool KeyStore::keyringAsked() {
    return keyringDown || !cache().empty();
}

std::optional<std::string> KeyStore::key(bool create) {
    const KeyBackend backend = configuredBackend();
    const QString file = keyFilePath();
    const QString cacheName =
        backend == KeyBackend::keyFile ? file : QStringLiteral("keyring|") + file;
    if (auto it = cache().find(cacheName); it != cache().end())
        return it->second;

    auto remember = [&](std::string k) {
        cache()[cacheName] = k;
        return std::optional<std::string>(std::move(k));
    };

    // No bus, or one that does not answer: never asked, and never started.
    if (backend != KeyBackend::keyFile && !keyringDown && !sessionBusUsable())
        keyringDown = true;

    if (backend == KeyBackend::keyring || (backend == KeyBackend::automatic && !keyringDown)) {
        bool found = false;
        const int timeout = keyringTimeout();
        const auto answer = readKeyring(found, timeout);
        if (!answer) {
            keyringDown = true;
            // A keyring that holds the key but cannot give it now (locked at log-in,
            // its prompt refused): the sealed passwords stay as they are.
            if (knownSessionBusState() == BusState::usable)
                reportSettingsProblem(SettingsText::tr(keyringLockedText).toStdString());
        }
        if (answer && found)
            return remember(*answer);
        if (answer && keyLockedInKeyring(timeout)) {
            // The key is there but locked away: never replaced by a new one.
            keyringDown = true;
            reportSettingsProblem(SettingsText::tr(keyringLockedText).toStdString());
        } else if (answer) {
            // The keyring answers but holds no key: a key file made while it was away
            // keeps its passwords readable, so it goes on being used.
            if (backend == KeyBackend::automatic) {
                if (auto k = readKeyFile(file))
                    return remember(*k);
            }
            if (!create)
                return std::nullopt;
            const std::string k = randomKey();
            if (writeKeyring(k, timeout)) {
                bool again = false;
                // Another instance may have stored its key first; use whichever is kept.
                if (auto stored = readKeyring(again, timeout); stored && again)
                    return remember(*stored);
                return remember(k);
            }
        }
    }
    if (backend == KeyBackend::keyring) {
        if (!create)
            return std::nullopt;
        throw EProtectionError(
            SettingsText::tr("The desktop keyring did not answer, so the password cannot be saved.")
                .toStdString());
    }
    // The key file is a key of its own, next to the keyring's: what the keyring's key
    // sealed is never sealed again with it unless opened first, so nothing is lost.
    if (auto k = readKeyFile(file))
        return remember(*k);
    if (!create)
        return std::nullopt;
    return remember(createKeyFile(file));
}
