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
#include "settings/SettingsStore.h"

// A session bus that accepts connections and never says a word, like a hung desktop.
class KeyringFallbackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QLocalServer bus;
    QList<QLocalSocket*> held;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(bus.listen(dir.filePath("bus")));
        connect(&bus, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = bus.nextPendingConnection())
                held << s;
        });
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("bus")));
        qputenv("VELMORA_KEYRING_TIMEOUT_MS", "300");
        qunsetenv("VELMORA_KEY_BACKEND");
        setConfigDir(dir.path());
    }

    void hungKeyringFallsBackToKeyFile() {
        TKeyStore::reset();
        const std::string blob = protectPassword("secret");
        QVERIFY(QFile::exists(keyFilePath()));
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("secret"));
        QVERIFY(takeSettingsProblems().empty());
    }

    // A keyring that answers only after the wait was given up (a prompt closed late,
    // a bus that finally hangs up) must not reach into the finished call.
    void lateKeyringAnswerIsHarmless() {
        bool found = true;
        QVERIFY(!TKeyStore::readKeyring(found, 300).has_value());
        QVERIFY(!TKeyStore::writeKeyring(std::string(passwordKeySize, 'k'), 300));
        QVERIFY(!TKeyStore::deleteKeyring(300));
        qDeleteAll(held);
        held.clear();
        bus.close();
        QTRY_COMPARE_WITH_TIMEOUT(
            QCoreApplication::instance()->findChildren<QKeychain::Job*>().size(), 0, 60000);
    }
};

QTEST_GUILESS_MAIN(KeyringFallbackTest)
#include "KeyringFallbackTest.moc"
