// The protocol stored with each account: POP3 unless IMAP was chosen, also for
// files written before there was a choice.
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

// Checks the protocol field from two sides: one test saves and loads whole TOptions objects, the
// other writes raw values through Registry and lets loadSettings interpret them. Each row gets its
// own directory, so no account carries over.
class ProtocolSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        KeyStore::reset();
    }

    void roundTrip() {
        TOptions o;
        TAccount imap;
        imap.name = "imap";
        imap.protocol = protocolImap;
        o.accounts.append(imap);
        TAccount pop;
        // The protocol is left unset here, so the value compared after loading also pins the
        // default of a new TAccount.
        pop.name = "pop";
        o.accounts.append(pop);
        saveSettings(o, false, false);
        TOptions loaded;
        bool firstTime = true, sizeOnly = false;
        loadSettings(loaded, firstTime, sizeOnly);
        QCOMPARE(loaded.accounts.count(), 2);
        QCOMPARE(loaded.accounts.entry(0).protocol, int(protocolImap));
        QCOMPARE(loaded.accounts.entry(1).protocol, int(protocolPop3));
    }

    void unusableValuesLoadAsPop3_data() {
        QTest::addColumn<QString>("written"); // empty: not written
        QTest::addColumn<int>("protocol");
        // The text decides how the value is stored: "2" becomes an integer, "imap" a string, and
        // an empty text leaves the value out.
        QTest::newRow("file without it") << QString() << int(protocolPop3);
        QTest::newRow("IMAP") << "1" << int(protocolImap);
        QTest::newRow("out of range") << "2" << int(protocolPop3);
        QTest::newRow("negative") << "-1" << int(protocolPop3);
        QTest::newRow("not a number") << "imap" << int(protocolPop3);
    }

    void unusableValuesLoadAsPop3() {
        QFETCH(QString, written);
        QFETCH(int, protocol);
        {
            // An account as an earlier version wrote it.
            Registry reg;
            reg.openKey(settingsKeyPath, true);
            reg.writeBool("firstTime", false);
            // The count sits under the settings key, while the accounts' own values sit under the
            // accounts key with the index as suffix, so name0 belongs to entry 0. The two must
            // agree for the account to be loaded.
            reg.writeInteger("accountCount", 1);
            reg.closeKey();
            reg.openKey(accountsKeyPath, true);
            reg.writeString("name0", "acc");
            reg.writeBool("savePassword0", false);
            reg.writeBool("launchEClient0", false);
            reg.writeInteger("eClientIndex0", 0);
            bool number = false;
            // The conversion fails for an empty text as well as for words, which is why the last
            // branch still has to test for emptiness.
            const int value = written.toInt(&number);
            if (number)
                reg.writeInteger("protocol0", value);
            else if (!written.isEmpty())
                reg.writeString("protocol0", written.toStdString());
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        // A bad protocol must not cost the user the account: it is still loaded, with POP3 in
        // place of the unusable value.
        QCOMPARE(o.accounts.count(), 1);
        QCOMPARE(o.accounts.entry(0).protocol, protocol);
    }
};

QTEST_GUILESS_MAIN(ProtocolSettingsTest)
#include "ProtocolSettingsTest.moc"
