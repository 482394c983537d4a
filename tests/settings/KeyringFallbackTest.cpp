#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/SettingsStore.h"

// A session bus that accepts connections and never says a word, like a hung desktop.
class KeyringFallbackTest : public QObject {
    Q_OBJECT
private slots:
    void hungKeyringFallsBackToKeyFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QLocalServer bus;
        QVERIFY(bus.listen(dir.filePath("bus")));
        QList<QLocalSocket*> held;
        connect(&bus, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket* s = bus.nextPendingConnection())
                held << s;
        });
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("bus")));
        qputenv("VELMORA_KEYRING_TIMEOUT_MS", "300");
        qunsetenv("VELMORA_KEY_BACKEND");
        setConfigDir(dir.path());
        TKeyStore::reset();

        const std::string blob = protectPassword("secret");
        QVERIFY(QFile::exists(keyFilePath()));
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("secret"));
        QVERIFY(takeSettingsProblems().empty());
    }
};

QTEST_GUILESS_MAIN(KeyringFallbackTest)
#include "KeyringFallbackTest.moc"
