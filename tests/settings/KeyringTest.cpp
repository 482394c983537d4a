#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/Registry.h"
#include "settings/SessionBus.h"
#include "settings/SettingsStore.h"

namespace {

// Locks the private keyring's login collection, as it is after an automatic log-in.
bool lockKeyring() {
    QProcess p;
    p.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                          "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                          "array:objpath:/org/freedesktop/secrets/collection/login"});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// The user unlocks it: a daemon started with the password takes over the keyring.
// Its key is then read by a program of its own (this process's keyring library keeps
// talking to the daemon that was replaced).
std::optional<std::string> unlockAndReadKey() {
    QProcess p;
    p.start("gnome-keyring-daemon", {"--replace", "--unlock", "--components=secrets"});
    p.write("velmora-test");
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return std::nullopt;
    std::optional<std::string> key;
    // Without the key after the wait, the caller sees nullopt and fails with its own message.
    (void)QTest::qWaitFor(
        [&] {
            QProcess lookup;
            lookup.start("secret-tool", {"lookup", "user", "password-key", "server", "Velmora"});
            if (!lookup.waitForFinished(5000) || lookup.exitCode() != 0)
                return false;
            const QByteArray k = QByteArray::fromBase64(lookup.readAllStandardOutput().trimmed());
            if (k.size() != qsizetype(passwordKeySize))
                return false;
            key = k.toStdString();
            return true;
        },
        10000);
    return key;
}

} // namespace

// Runs under with-private-keyring.sh: a real Secret Service on a private bus.
class KeyringTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    const int wait = 10000;

private slots:
    void initTestCase() {
        const QByteArray why = qgetenv("VELMORA_KEYRING_UNAVAILABLE");
        if (!why.isEmpty())
            QSKIP(("no private keyring: " + why).constData());
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no private keyring: not started through with-private-keyring.sh");
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        KeyStore::reset();
        takeSettingsProblems();
        QVERIFY(KeyStore::deleteKeyring(wait));
    }

    void keyringAnswersDirectly() {
        bool found = true;
        const auto none = KeyStore::readKeyring(found, wait);
        QVERIFY2(none.has_value(), "the private keyring did not answer");
        QCOMPARE(found, false);
        const std::string key(passwordKeySize, '\x5a');
        QVERIFY(KeyStore::writeKeyring(key, wait));
        const auto back = KeyStore::readKeyring(found, wait);
        QCOMPARE(found, true);
        QCOMPARE(back, std::optional<std::string>(key));
    }

    void keyLivesInKeyring_data() {
        QTest::addColumn<QByteArray>("backend");
        QTest::newRow("automatic") << QByteArray();
        QTest::newRow("keyring only") << QByteArray("keyring");
    }
    void keyLivesInKeyring() {
        QFETCH(QByteArray, backend);
        qputenv("VELMORA_KEY_BACKEND", backend);
        const std::string blob = protectPassword("secret");
        QVERIFY(!QFile::exists(keyFilePath()));
        bool found = false;
        const auto key = KeyStore::readKeyring(found, wait);
        QVERIFY(found);
        QCOMPARE(key->size(), passwordKeySize);
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("secret"));
        // Without the keyring's key the data cannot be read.
        QVERIFY(KeyStore::deleteKeyring(wait));
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string());
        qunsetenv("VELMORA_KEY_BACKEND");
    }

    void keyFileMadeWithoutKeyringStaysInUse() {
        qputenv("VELMORA_KEY_BACKEND", "file");
        const std::string blob = protectPassword("from-file");
        qunsetenv("VELMORA_KEY_BACKEND");
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("from-file"));
        protectPassword("again");
        bool found = true;
        KeyStore::readKeyring(found, wait);
        QCOMPARE(found, false);
    }

    // A keyring that was too slow to answer (a first-time keyring prompt) gets the key
    // file made meanwhile; when its late answer stores a key after all, the passwords
    // sealed with the key file must stay readable.
    void keyFileStillReadsWhenKeyringGotAKeyLater() {
        qputenv("VELMORA_KEY_BACKEND", "file");
        const std::string blob = protectPassword("sealed-with-file");
        qunsetenv("VELMORA_KEY_BACKEND");
        QVERIFY(KeyStore::writeKeyring(std::string(passwordKeySize, '\x33'), wait));
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("sealed-with-file"));
        // Sealed again, it moves to the keyring's key.
        const std::string resealed = protectPassword("sealed-with-file");
        QFile::remove(keyFilePath());
        KeyStore::reset();
        QCOMPARE(unprotectPassword(resealed), std::string("sealed-with-file"));
        QVERIFY(takeSettingsProblems().empty());
    }

    void liveBusIsUsable() {
        resetSessionBusState();
        QCOMPARE(probeSessionBus(qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(), 2000),
                 BusState::usable);
    }

    // Locked at log-in: the passwords cannot be read, the user is told once, a save
    // (one press of Next) keeps them as stored, and after unlocking they are all there.
    void lockedKeyringLosesNoPassword() {
        qunsetenv("VELMORA_KEY_BACKEND");
        TOptions o;
        for (const char* n : {"home", "work"}) {
            TAccount a;
            a.name = n;
            a.userId = std::string(n) + "-user";
            a.popServer = std::string(n) + ".example";
            a.password = std::string(n) + "-secret";
            a.savePassword = true;
            o.accounts.append(a);
        }
        saveSettings(o, false, false);
        QVERIFY(!QFile::exists(keyFilePath()));
        QVERIFY(lockKeyring());

        KeyStore::reset();
        TOptions locked;
        bool firstTime = true, sizeOnly = false;
        QVERIFY(loadSettingsAtStartup(locked, firstTime, sizeOnly).empty());
        // Nothing asked the keyring to load the settings.
        QVERIFY(!KeyStore::keyringAsked());
        const auto told = openSavedPassword(locked);
        QCOMPARE(told.size(), std::size_t(1));
        QVERIFY2(told[0].find("keyring is locked") != std::string::npos, told[0].c_str());
        QCOMPARE(locked.accounts.entry(0).password, std::string());
        // Told once only.
        locked.defaultAccount = 1;
        QVERIFY(openSavedPassword(locked).empty());
        locked.previewLines = 42;
        saveSettings(locked, firstTime, sizeOnly);

        const auto key = unlockAndReadKey();
        QVERIFY(key.has_value());
        // The keyring's key, which nothing replaced, opens every saved password.
        QVERIFY(!QFile::exists(keyFilePath()));
        {
            QFile f(keyFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(key->data(), qint64(key->size()));
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("VELMORA_KEY_BACKEND", "file");
        KeyStore::reset();
        TOptions back;
        loadSettings(back, firstTime, sizeOnly);
        qunsetenv("VELMORA_KEY_BACKEND");
        QCOMPARE(back.previewLines, 42);
        QCOMPARE(back.accounts.entry(0).password, std::string("home-secret"));
        QCOMPARE(back.accounts.entry(1).password, std::string("work-secret"));
    }
};

QTEST_GUILESS_MAIN(KeyringTest)
#include "KeyringTest.moc"
