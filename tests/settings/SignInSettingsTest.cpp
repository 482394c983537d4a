// The sign-in values stored with each account.
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/SignInSettings.h"

// Saves accounts through the settings store, loads them again and checks which values come back.
// Each test works in a temporary directory of its own, which init() sets as the configuration
// directory before the test runs. The round trip goes through saveSettings and loadSettings; the
// test of unusable values writes the keys itself through Registry, so that it can store wrong
// numbers and wrong types. The choice texts are checked without any stored file.
class SignInSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    static TOptions twoAccounts() {
        TOptions o;
        TAccount a;
        a.name = "office";
        a.signIn = signInOAuth2;
        // The path and the scope hold spaces and stand in quotation marks, so the round trip also
        // shows that both kinds of character come back unchanged.
        a.tokenCommand = "\"/opt/token helper\" --account jane@example.net --scope \"mail read\"";
        o.accounts.append(a);
        TAccount b;
        b.name = "old server";
        b.signIn = signInPassword;
        b.plainTextConsent = true;
        o.accounts.append(b);
        return o;
    }

private slots:
    // Qt Test calls this before every test function and every data row. Assigning dir destroys the
    // previous QTemporaryDir, which deletes its files.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        KeyStore::reset();
    }

    void roundTrip() {
        saveSettings(twoAccounts(), false, false);
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.count(), 2);
        const TOptions expected = twoAccounts();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(o.accounts.entry(i).signIn, expected.accounts.entry(i).signIn);
            QCOMPARE(o.accounts.entry(i).plainTextConsent,
                     expected.accounts.entry(i).plainTextConsent);
            QCOMPARE(o.accounts.entry(i).tokenCommand, expected.accounts.entry(i).tokenCommand);
        }
    }

    void unusableValuesLoadAsAutomatic_data() {
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("signIn");
        // The 0 is only a filler, since this row never stores signIn.
        QTest::newRow("file without them") << false << 0;
        // 7 is one past the last method with a text, as choiceTexts() shows.
        QTest::newRow("method out of range") << true << 7;
        QTest::newRow("negative method") << true << -1;
    }

    void unusableValuesLoadAsAutomatic() {
        QFETCH(bool, written);
        QFETCH(int, signIn);
        {
            // Two accounts as an earlier version wrote them.
            Registry reg;
            reg.openKey(settingsKeyPath, true);
            reg.writeBool("firstTime", false);
            reg.writeInteger("accountCount", 2);
            reg.closeKey();
            reg.openKey(accountsKeyPath, true);
            for (const std::string n : {"0", "1"}) {
                reg.writeString("name" + n, "acc" + n);
                reg.writeBool("savePassword" + n, false);
                reg.writeBool("launchEClient" + n, false);
                reg.writeInteger("eClientIndex" + n, 0);
            }
            // The bad values are spread over both accounts, while the checks below read all three
            // fields of each: a bad field must fall back without changing its neighbours.
            if (written) {
                reg.writeInteger("signIn0", signIn);
                reg.writeInteger("tokenCommand0", 5);        // not a string
                reg.writeString("plainTextConsent1", "yes"); // not an integer
            }
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        // An unusable value must not cost the account itself.
        QCOMPARE(o.accounts.count(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(o.accounts.entry(i).signIn, int(signInAutomatic));
            QCOMPARE(o.accounts.entry(i).plainTextConsent, false);
            QCOMPARE(o.accounts.entry(i).tokenCommand, std::string());
        }
    }

    void choiceTexts() {
        QCOMPARE(QString(signInText(0)), QString("Automatic"));
        QCOMPARE(QString(signInText(1)), QString("Password (USER/PASS)"));
        QCOMPARE(QString(signInText(6)), QString("OAuth2"));
        QCOMPARE(QString(signInText(7)), QString());
        QCOMPARE(QString(signInText(-1)), QString());
    }
};

QTEST_GUILESS_MAIN(SignInSettingsTest)
#include "SignInSettingsTest.moc"
