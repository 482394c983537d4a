#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

using Fill = std::function<void(TRegistry&)>;
Q_DECLARE_METATYPE(Fill)

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TAccount account(const std::string& name, const std::string& password, bool save) {
    TAccount a;
    a.name = name;
    a.userId = name + "-user";
    a.popServer = name + ".example";
    a.password = password;
    a.savePassword = save;
    return a;
}

TOptions sample() {
    TOptions o;
    TAccount a = account("home", "s3cret-pass", true);
    a.port = "2110";
    a.security = securityStartTls;
    a.trustedCertificate = "AB:CD:EF";
    a.launchEClient = true;
    a.eClientIndex = 1;
    o.accounts.append(a);
    o.accounts.append(account("work", "other-pass", false));
    TExecutable e;
    e.name = "mailer";
    e.target = "\"/usr/bin/mailer\" -x";
    e.startIn = "/tmp";
    e.run = 3;
    o.eclients.append(e);
    e.name = "second";
    e.run = 5;
    o.eclients.append(e);
    o.enableAutoLogin = true;
    o.enableTrace = true;
    o.previewLines = 25;
    o.defaultAccount = 1;
    return o;
}

// Writes the main values of a stored state with the given counts.
void mainKey(TRegistry& reg, int accounts, int programs) {
    reg.openKey(settingsKeyPath, true);
    reg.writeBool("firstTime", false);
    reg.writeInteger("accountCount", accounts);
    reg.writeInteger("programCount", programs);
    reg.closeKey();
}

void storedAccount(TRegistry& reg, int i) {
    const std::string n = std::to_string(i);
    reg.openKey(accountsKeyPath, true);
    reg.writeString("name" + n, "acc" + n);
    reg.writeBool("savePassword" + n, false);
    reg.writeBool("launchEClient" + n, false);
    reg.writeInteger("eClientIndex" + n, 0);
    reg.closeKey();
}

std::string loadError(TOptions& o, bool& firstTime, bool& sizeOnly) {
    try {
        loadSettings(o, firstTime, sizeOnly);
    } catch (const Exception& e) {
        return e.message();
    }
    return "";
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        TKeyStore::reset();
        takeSettingsProblems();
    }

    void locations() {
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->filePath("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir->filePath("share")));
        setConfigDir({});
        QCOMPARE(settingsFilePath(), dir->filePath("cfg/velmora/velmora.ini"));
        QCOMPARE(keyFilePath(), dir->filePath("share/velmora/velmora.key"));
        setConfigDir(dir->filePath("portable"));
        QCOMPARE(settingsFilePath(), dir->filePath("portable/velmora.ini"));
        QCOMPARE(keyFilePath(), dir->filePath("portable/velmora.key"));
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_DATA_HOME", oldData);
    }

    void firstStart() {
        writeFirstTimeDefaults();
        TOptions o;
        o.accounts.append(account("stale", "", false));
        bool firstTime = false, sizeOnly = true;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(firstTime, true);
        QCOMPARE(sizeOnly, false);
        QCOMPARE(o.accounts.count(), 0);
        QCOMPARE(o.eclients.count(), 0);
        QCOMPARE(o.previewLines, 10);
        QCOMPARE(o.defaultAccount, 0);
        QCOMPARE(o.enableAutoLogin, false);
        QCOMPARE(o.enableTrace, false);
        {
            TRegistry reg;
            QVERIFY(reg.openKey(settingsKeyPath, false));
            QCOMPARE(reg.readString(""), std::string("2.4"));
            QVERIFY(!reg.valueExists("version"));
            QCOMPARE(reg.readInteger("previewLines"), 10);
        }
        saveSettings(o, firstTime, sizeOnly);
        TRegistry reg;
        QVERIFY(reg.openKey(settingsKeyPath, false));
        QCOMPARE(reg.readString(""), std::string("2.4"));
        QCOMPARE(reg.readString("version"), std::string("2.4"));
        QVERIFY(QFile::exists(dir->filePath("velmora.ini")));
    }

    void existingEmptyKeyIsNotRefilled() {
        {
            TRegistry reg;
            reg.openKey(settingsKeyPath, true);
            reg.closeKey();
        }
        writeFirstTimeDefaults();
        TRegistry reg;
        reg.openKey(settingsKeyPath, false);
        QVERIFY(reg.valueNames().empty());
        TOptions o;
        bool firstTime = false, sizeOnly = true;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(firstTime, true);
        QCOMPARE(sizeOnly, false);
        QCOMPARE(o.previewLines, 10);
    }

    void roundTrip() {
        const TOptions saved = sample();
        saveSettings(saved, false, true);
        TKeyStore::reset();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(firstTime, false);
        QCOMPARE(sizeOnly, true);
        QCOMPARE(o.enableAutoLogin, true);
        QCOMPARE(o.enableTrace, true);
        QCOMPARE(o.previewLines, 25);
        QCOMPARE(o.defaultAccount, 1);
        QCOMPARE(o.accounts.count(), 2);
        const TAccount& home = o.accounts.entry(0);
        QCOMPARE(o.accounts.displayString(0), std::string("home"));
        QCOMPARE(home.userId, std::string("home-user"));
        QCOMPARE(home.popServer, std::string("home.example"));
        QCOMPARE(home.password, std::string("s3cret-pass"));
        QCOMPARE(home.savePassword, true);
        QCOMPARE(home.port, std::string("2110"));
        QCOMPARE(home.security, int(securityStartTls));
        QCOMPARE(home.trustedCertificate, std::string("AB:CD:EF"));
        QCOMPARE(home.launchEClient, true);
        QCOMPARE(home.eClientIndex, 1);
        QCOMPARE(o.accounts.entry(1).password, std::string());
        QCOMPARE(o.accounts.entry(1).savePassword, false);
        QCOMPARE(o.eclients.count(), 2);
        QCOMPARE(o.eclients.displayString(1), std::string("second"));
        QCOMPARE(o.eclients.entry(0).target, std::string("\"/usr/bin/mailer\" -x"));
        QCOMPARE(o.eclients.entry(0).startIn, std::string("/tmp"));
        QCOMPARE(o.eclients.entry(1).run, 5);

        const QByteArray file = readFile(settingsFilePath());
        QVERIFY(!file.contains("s3cret"));
        QVERIFY(!file.contains("other-pass"));
    }

    void fileWithoutNewValues() {
        TRegistry reg;
        mainKey(reg, 1, 0);
        storedAccount(reg, 0);
        reg.openKey(accountsKeyPath, true);
        reg.writeInteger("security0", 9);
        reg.closeKey();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(0).port, std::string("110"));
        QCOMPARE(o.accounts.entry(0).security, int(securityNone));
        QCOMPARE(o.accounts.entry(0).trustedCertificate, std::string());
    }

    void shrinkingListsLeaveOldValues() {
        TOptions o = sample();
        o.accounts.append(account("third", "", false));
        saveSettings(o, false, false);
        o.accounts.remove(2);
        o.eclients.remove(1);
        saveSettings(o, false, false);
        {
            TRegistry reg;
            reg.openKey(accountsKeyPath, false);
            QCOMPARE(reg.readString("name2"), std::string("third"));
            reg.openKey(programsKeyPath, false);
            QCOMPARE(reg.readString("name1"), std::string("second"));
        }
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.count(), 2);
        QCOMPARE(back.eclients.count(), 1);
        // Account 0 launched program 1, which no longer exists.
        QCOMPARE(back.accounts.entry(0).launchEClient, false);
    }

    void savePasswordOffErasesIt() {
        TOptions o = sample();
        saveSettings(o, false, false);
        o.accounts.entry(0).savePassword = false;
        saveSettings(o, false, false);
        {
            TRegistry reg;
            reg.openKey(accountsKeyPath, false);
            QCOMPARE(reg.getDataType("password0"), TRegDataType::rdString);
            QCOMPARE(reg.readString("password0"), std::string());
        }
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(0).password, std::string());
    }

    void legacyPlainPasswordIsReplaced() {
        {
            TRegistry reg;
            mainKey(reg, 1, 0);
            storedAccount(reg, 0);
            reg.openKey(accountsKeyPath, true);
            reg.writeBool("savePassword0", true);
            reg.writeString("password0", "plain-old");
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(0).password, std::string("plain-old"));
        saveSettings(o, firstTime, sizeOnly);
        QVERIFY(!readFile(settingsFilePath()).contains("plain-old"));
        TRegistry reg;
        reg.openKey(accountsKeyPath, false);
        QCOMPARE(reg.getDataType("password0"), TRegDataType::rdBinary);
        TOptions back;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(0).password, std::string("plain-old"));
    }

    void loadStops_data() {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("programs");

        QTest::newRow("second account missing") << Fill([](TRegistry& r) {
            mainKey(r, 2, 1);
            storedAccount(r, 0);
        }) << "Registration SRegGetDataFailed savePassword1"
                                                << 1 << 0;
        QTest::newRow("flag stored as text") << Fill([](TRegistry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeString("launchEClient0", "1");
            r.closeKey();
        }) << "Registration read error launchEClient0"
                                             << 0 << 0;
        QTest::newRow("name stored as number") << Fill([](TRegistry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeInteger("userId0", 4);
            r.closeKey();
        }) << "Registration read error userId0" << 0
                                               << 0;
        QTest::newRow("index as long binary") << Fill([](TRegistry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeBinary("eClientIndex0", "12345");
            r.closeKey();
        }) << "Registration SRegGetDataFailed eClientIndex0"
                                              << 0 << 0;
        QTest::newRow("program run missing") << Fill([](TRegistry& r) {
            mainKey(r, 1, 2);
            storedAccount(r, 0);
            r.openKey(programsKeyPath, true);
            r.writeString("name0", "p0");
            r.writeInteger("run0", 1);
            r.writeString("name1", "p1");
            r.closeKey();
        }) << "Registration SRegGetDataFailed run1"
                                             << 1 << 1;
    }
    void loadStops() {
        QFETCH(Fill, fill);
        QFETCH(QString, error);
        QFETCH(int, accounts);
        QFETCH(int, programs);
        {
            TRegistry reg;
            fill(reg);
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        QCOMPARE(QString::fromStdString(loadError(o, firstTime, sizeOnly)), error);
        QCOMPARE(o.accounts.count(), accounts);
        QCOMPARE(o.eclients.count(), programs);
        QCOMPARE(firstTime, false);
    }

    void referencesAreRepaired_data() {
        QTest::addColumn<int>("defaultAccount");
        QTest::addColumn<int>("eClientIndex");
        QTest::addColumn<bool>("launch");
        QTest::addColumn<int>("defaultAfter");
        QTest::addColumn<int>("indexAfter");
        QTest::addColumn<bool>("launchAfter");
        QTest::newRow("valid") << 1 << 0 << true << 1 << 0 << true;
        QTest::newRow("default beyond") << 2 << 0 << true << 0 << 0 << true;
        QTest::newRow("default negative") << -1 << 0 << false << 0 << 0 << false;
        QTest::newRow("program beyond, launching") << 0 << 1 << true << 0 << 0 << false;
        QTest::newRow("program negative, not launching") << 0 << -3 << false << 0 << 0 << false;
    }
    void referencesAreRepaired() {
        QFETCH(int, defaultAccount);
        QFETCH(int, eClientIndex);
        QFETCH(bool, launch);
        {
            TRegistry reg;
            mainKey(reg, 2, 1);
            storedAccount(reg, 0);
            storedAccount(reg, 1);
            reg.openKey(settingsKeyPath, true);
            reg.writeInteger("defaultAccount", defaultAccount);
            reg.openKey(accountsKeyPath, true);
            reg.writeBool("launchEClient0", launch);
            reg.writeInteger("eClientIndex0", eClientIndex);
            reg.openKey(programsKeyPath, true);
            reg.writeInteger("run0", 1);
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QTEST(o.defaultAccount, "defaultAfter");
        QTEST(o.accounts.entry(0).eClientIndex, "indexAfter");
        QTEST(o.accounts.entry(0).launchEClient, "launchAfter");
    }

    void badMainValuesTakeDefaults() {
        {
            TRegistry reg;
            reg.openKey(settingsKeyPath, true);
            reg.writeString("previewLines", "ten");
            reg.writeBinary("firstTime", std::string(8, '\1'));
            reg.writeInteger("accountCount", -4);
            reg.writeInteger("programCount", -1);
            reg.writeInteger("enableTrace", 7);
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = false, sizeOnly = false;
        QCOMPARE(loadError(o, firstTime, sizeOnly), std::string());
        QCOMPARE(o.previewLines, 10);
        QCOMPARE(firstTime, true);
        QCOMPARE(o.accounts.count(), 0);
        QCOMPARE(o.enableTrace, true);
    }

    void startupWithBadFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("asideSuffix");
        QTest::addColumn<int>("accounts");
        QTest::newRow("garbage") << "garbage"
                                 << "default settings are used"
                                 << ".unreadable-" << 0;
        QTest::newRow("truncated in a line") << "cut line"
                                             << "default settings are used"
                                             << ".unreadable-" << 0;
        QTest::newRow("truncated after a line") << "cut after line"
                                                << "Registration SRegGetDataFailed savePassword0"
                                                << ".unread-" << 0;
        QTest::newRow("wrong types") << "types"
                                     << "Registration read error savePassword0"
                                     << ".unread-" << 0;
    }
    void startupWithBadFile() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, asideSuffix);
        QFETCH(int, accounts);
        TOptions o = sample();
        saveSettings(o, false, false);
        const QString path = settingsFilePath();
        QByteArray bad = readFile(path);
        if (kind == "garbage") {
            bad = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(8);
        } else if (kind == "cut line") {
            bad.truncate(bad.indexOf("name0=") + 2);
        } else if (kind == "cut after line") {
            // The counts are still there, the account's values are gone.
            const qsizetype cut = bad.indexOf("\n", bad.indexOf("launchEClient1=")) + 1;
            const qsizetype main = bad.indexOf("Velmora\\2.0\\accountCount");
            bad = bad.left(cut) + bad.mid(main);
        } else {
            TRegistry reg;
            reg.openKey(accountsKeyPath, true);
            reg.writeString("savePassword0", "yes");
            reg.closeKey();
            bad = readFile(path);
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bad);
        }
        TOptions loaded;
        bool firstTime = false, sizeOnly = false;
        const auto shown = loadSettingsAtStartup(loaded, firstTime, sizeOnly);
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY2(shown[0].find(message.toStdString()) != std::string::npos, shown[0].c_str());
        QCOMPARE(loaded.accounts.count(), accounts);
        // With nothing usable left the wizard starts over with a new account.
        QCOMPARE(firstTime, accounts == 0);
        const QStringList aside =
            QDir(dir->path()).entryList({"velmora.ini" + asideSuffix + "*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(dir->filePath(aside[0])), bad);
        QVERIFY(takeSettingsProblems().empty());

        // The next start is quiet again once the settings have been saved.
        saveSettings(loaded, firstTime, sizeOnly);
        TOptions again;
        QVERIFY(loadSettingsAtStartup(again, firstTime, sizeOnly).empty());
    }

    void unusableFileGivesDefaultsAndPutError() {
        QVERIFY(QDir().mkpath(settingsFilePath()));
        QVERIFY_THROWS_EXCEPTION(ERegistryException, writeFirstTimeDefaults());
        TOptions o;
        bool firstTime = false, sizeOnly = true;
        QCOMPARE(loadError(o, firstTime, sizeOnly), std::string());
        QCOMPARE(firstTime, true);
        QCOMPARE(o.previewLines, 10);
        try {
            saveSettings(sample(), false, false);
            QFAIL("save reported success");
        } catch (const ERegistryException& e) {
            QCOMPARE(e.message(), std::string("Registration put data error version"));
        }
        QVERIFY(!takeSettingsProblems().empty());
    }

    void failedProtectionWritesNothing() {
        saveSettings(sample(), false, false);
        const QByteArray before = readFile(settingsFilePath());
        QVERIFY(QFile::setPermissions(keyFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        TKeyStore::reset();
        TOptions changed = sample();
        changed.previewLines = 99;
        QVERIFY_THROWS_EXCEPTION(EProtectionError, saveSettings(changed, false, false));
        QCOMPARE(readFile(settingsFilePath()), before);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
