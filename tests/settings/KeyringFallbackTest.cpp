#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <qt6keychain/keychain.h>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/SessionBus.h"
#include "settings/SettingsStore.h"

// A session bus that accepts connections and never says a word, like a hung desktop.
class KeyringFallbackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QLocalServer bus;
    QList<QLocalSocket*> held;
    int connections = 0;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(bus.listen(dir.filePath("bus")));
        connect(&bus, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = bus.nextPendingConnection()) {
                held << s;
                ++connections;
            }
        });
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("bus")));
        qputenv("VELMORA_KEYRING_TIMEOUT_MS", "300");
        qunsetenv("VELMORA_KEY_BACKEND");
        setConfigDir(dir.path());
    }

    void hungKeyringFallsBackToKeyFile() {
        KeyStore::reset();
        const std::string blob = protectPassword("secret");
        QVERIFY(QFile::exists(keyFilePath()));
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("secret"));
        QVERIFY(takeSettingsProblems().empty());
    }

    // Loading the settings (and so showing the wizard) never waits for the keyring:
    // the bus is not even connected to before a saved password is needed.
    void nothingWaitsForTheKeyringBeforeAPasswordIsNeeded() {
        TOptions o;
        TAccount a;
        a.name = "home";
        a.userId = "joe";
        a.popServer = "pop.example";
        a.password = "secret";
        a.savePassword = true;
        o.accounts.append(a);
        qputenv("VELMORA_KEY_BACKEND", "file");
        KeyStore::reset();
        saveSettings(o, false, false);
        qunsetenv("VELMORA_KEY_BACKEND");
        KeyStore::reset();
        // Connections of the tests before are all counted first.
        QTest::qWait(200);
        const int before = connections;
        TOptions loaded;
        bool firstTime = true, sizeOnly = false;
        QVERIFY(loadSettingsAtStartup(loaded, firstTime, sizeOnly).empty());
        QTest::qWait(200);
        QCOMPARE(connections, before);
        QVERIFY(!KeyStore::keyringAsked());
        QCOMPARE(loaded.accounts.entry(0).password, std::string());
        // Needed now: the bus is checked once, found silent, and the key file serves.
        QVERIFY(openSavedPassword(loaded).empty());
        QCOMPARE(loaded.accounts.entry(0).password, std::string("secret"));
        QTRY_COMPARE(connections, before + 1);
    }

    void silentBusIsSetAsideBeforeTheFirstWindow() {
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        resetSessionBusState();
        QCOMPARE(prepareSessionBus(300), BusState::silent);
        QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS") != address);
        QCOMPARE(qgetenv("VELMORA_ORIGINAL_DBUS_ADDRESS"), "set:" + address);
        QVERIFY(!sessionBusUsable());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qunsetenv("VELMORA_ORIGINAL_DBUS_ADDRESS");
        resetSessionBusState();
    }

    // No bus at all: nothing may start one (autolaunch), the key file is used at once.
    void noBusIsNeverStarted() {
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("no-runtime")));
        KeyStore::reset();
        QCOMPARE(knownSessionBusState(), BusState::absent);
        QVERIFY(KeyStore::availableKey().has_value());
        QCOMPARE(prepareSessionBus(300), BusState::absent);
        QCOMPARE(qgetenv("VELMORA_ORIGINAL_DBUS_ADDRESS"), QByteArray("unset"));
        // An address that fails at once stands in, so no library autolaunches a bus.
        QVERIFY(!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
        QCOMPARE(probeSessionBus(qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(), 300),
                 BusState::absent);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", runtime);
        qunsetenv("VELMORA_ORIGINAL_DBUS_ADDRESS");
        KeyStore::reset();
    }

    // A keyring that answers only after the wait was given up (a prompt closed late,
    // a bus that finally hangs up) must not reach into the finished call.
    void lateKeyringAnswerIsHarmless() {
        bool found = true;
        QVERIFY(!KeyStore::readKeyring(found, 300).has_value());
        QVERIFY(!KeyStore::writeKeyring(std::string(passwordKeySize, 'k'), 300));
        QVERIFY(!KeyStore::deleteKeyring(300));
        qDeleteAll(held);
        held.clear();
        bus.close();
        QTRY_COMPARE_WITH_TIMEOUT(
            QCoreApplication::instance()->findChildren<QKeychain::Job*>().size(), 0, 60000);
    }
};

QTEST_GUILESS_MAIN(KeyringFallbackTest)
#include "KeyringFallbackTest.moc"
