#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/SettingsStore.h"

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
        TKeyStore::reset();
        takeSettingsProblems();
        QVERIFY(TKeyStore::deleteKeyring(wait));
    }

    void keyringAnswersDirectly() {
        bool found = true;
        const auto none = TKeyStore::readKeyring(found, wait);
        QVERIFY2(none.has_value(), "the private keyring did not answer");
        QCOMPARE(found, false);
        const std::string key(passwordKeySize, '\x5a');
        QVERIFY(TKeyStore::writeKeyring(key, wait));
        const auto back = TKeyStore::readKeyring(found, wait);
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
        const auto key = TKeyStore::readKeyring(found, wait);
        QVERIFY(found);
        QCOMPARE(key->size(), passwordKeySize);
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("secret"));
        // Without the keyring's key the data cannot be read.
        QVERIFY(TKeyStore::deleteKeyring(wait));
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string());
        qunsetenv("VELMORA_KEY_BACKEND");
    }

    void keyFileMadeWithoutKeyringStaysInUse() {
        qputenv("VELMORA_KEY_BACKEND", "file");
        const std::string blob = protectPassword("from-file");
        qunsetenv("VELMORA_KEY_BACKEND");
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("from-file"));
        protectPassword("again");
        bool found = true;
        TKeyStore::readKeyring(found, wait);
        QCOMPARE(found, false);
    }

    // A keyring that was too slow to answer (a first-time keyring prompt) gets the key
    // file made meanwhile; when its late answer stores a key after all, the passwords
    // sealed with the key file must stay readable.
    void keyFileStillReadsWhenKeyringGotAKeyLater() {
        qputenv("VELMORA_KEY_BACKEND", "file");
        const std::string blob = protectPassword("sealed-with-file");
        qunsetenv("VELMORA_KEY_BACKEND");
        QVERIFY(TKeyStore::writeKeyring(std::string(passwordKeySize, '\x33'), wait));
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string("sealed-with-file"));
        // Sealed again, it moves to the keyring's key.
        const std::string resealed = protectPassword("sealed-with-file");
        QFile::remove(keyFilePath());
        TKeyStore::reset();
        QCOMPARE(unprotectPassword(resealed), std::string("sealed-with-file"));
        QVERIFY(takeSettingsProblems().empty());
    }
};

QTEST_GUILESS_MAIN(KeyringTest)
#include "KeyringTest.moc"
