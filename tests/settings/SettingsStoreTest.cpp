/*
 * Checks how settings travel between a TOptions object and the stored file: saved and loaded back,
 * read from damaged or older content, and written by several processes at once. Helpers build
 * known states through saveSettings, through raw Registry writes or as plain bytes, and the tests
 * then compare the loaded object, the bytes on disk and the messages given at startup. A fresh
 * directory is set up before each test function and data row, so no stored state passes from one
 * to the next. Where KeyStore::reset stands between a save and a load, passwords have to open with
 * the key as it is on disk. The process tests start a separate writer program that lies beside the
 * test binary.
 */
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sodium.h>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

using Fill = std::function<void(Registry&)>;
// QTest keeps the cells of a data table as meta-type values, so the function type has to be
// declared before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Fill)

namespace {

// A file that cannot be opened reads as empty, so an empty result does not tell a missing file
// from an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Derives the user id and server from the name, which lets tests predict them: "home" gives
// "home-user" and "home.example". Fields not set here keep the defaults of TAccount.
TAccount account(const std::string& name, const std::string& password, bool save) {
    TAccount a;
    a.name = name;
    a.userId = name + "-user";
    a.popServer = name + ".example";
    a.password = password;
    a.savePassword = save;
    return a;
}

// The base state of most tests. Account 0 saves its password and launches program 1; account 1 has
// a password but does not save it, so that text must never reach the file.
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
    // Only name and run are set again, so the second program has the same target and start
    // directory as the first.
    e.name = "second";
    e.run = 5;
    o.eclients.append(e);
    o.enableAutoLogin = true;
    o.enableTrace = true;
    o.previewLines = 25;
    // Valid only because there are two accounts; a load sets a default account outside the list
    // back to 0.
    o.defaultAccount = 1;
    return o;
}

// Writes the main values of a stored state with the given counts.
void mainKey(Registry& reg, int accounts, int programs) {
    reg.openKey(settingsKeyPath, true);
    reg.writeBool("firstTime", false);
    // The counts are stored as given, whether or not that many entries follow, so a caller can
    // announce an entry that it leaves out.
    reg.writeInteger("accountCount", accounts);
    reg.writeInteger("programCount", programs);
    reg.closeKey();
}

// Writes just enough for account i to load: with i = 1 the values are name1, savePassword1,
// launchEClient1 and eClientIndex1. A load stops with an error when savePassword is missing, while
// port, security and the user id may be absent.
void storedAccount(Registry& reg, int i) {
    const std::string n = std::to_string(i);
    reg.openKey(accountsKeyPath, true);
    reg.writeString("name" + n, "acc" + n);
    reg.writeBool("savePassword" + n, false);
    reg.writeBool("launchEClient" + n, false);
    reg.writeInteger("eClientIndex" + n, 0);
    reg.closeKey();
}

// By default a failed check marks the running test as failed but returns only from this helper, so
// the calling test goes on to its next line.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Three accounts with saved passwords and two programs, as a real file holds them.
TOptions threeAccounts() {
    TOptions o = sample();
    // The second account of the sample does not save its password by default; with the flag set,
    // password0 to password2 are all stored in sealed form.
    o.accounts.entry(1).savePassword = true;
    o.accounts.append(account("third", "third-pass", true));
    return o;
}

// Picks out the lines that hold a value. Section headers and blank lines have no equals sign and
// are dropped.
QByteArrayList valueLines(const QByteArray& file) {
    QByteArrayList out;
    for (const QByteArray& l : file.split('\n'))
        if (l.contains('='))
            out << l;
    return out;
}

// The helper program must be built into the same directory as the test binary. Its first argument
// is the settings directory and its second the mode: "change", "turn" or "loop".
QString storeWriter() {
    return QCoreApplication::applicationDirPath() + "/settings_store_writer";
}

// Turns a failed load into text, with an empty string when nothing was thrown. The arguments are
// references, so the caller can still look at what had been loaded before the error.
std::string loadError(TOptions& o, bool& firstTime, bool& sizeOnly) {
    try {
        loadSettings(o, firstTime, sizeOnly);
    } catch (const Exception& e) {
        return e.message();
    }
    return "";
}

// Every stored value away from its default: three accounts (a sealed password kept as
// stored, a saved but empty one, one not saved), two programs, rules and sign-in.
TOptions everyValue() {
    TOptions o = sample();
    o.language = "de";
    TAccount& home = o.accounts.entry(0);
    home.password.clear();
    // The length of 14 is needed because the seventh byte is zero: without it the string would end
    // after "sealed". The bytes also include an equals sign, a line break, a semicolon and a hash,
    // which have a meaning in an ini file. With the password empty, a save has to write these
    // bytes as they are, which is what allows a comparison with a fixed file.
    home.storedPassword = std::string("sealed\0\x01\xff\x7f=\n;#", 14);
    home.signIn = 4;
    home.plainTextConsent = true;
    home.tokenCommand = "token-tool --account home";
    home.backgroundCheck = true;
    home.checkInterval = 30;
    TAccount& work = o.accounts.entry(1);
    work.savePassword = true;
    work.password.clear();
    work.security = securitySslTls;
    work.port = "995";
    work.signIn = 6;
    work.protocol = protocolImap;
    work.deleteForGood = true;
    work.imapFolder = "Archiv/Entw\xc3\xbcrfe \"alt\"";
    // Mixes a UTF-8 letter with quotes, a comma, an equals sign and a semicolon, so the name comes
    // back intact only if the writer and the reader agree on escaping.
    TAccount third = account("th\xc3\xafrd \"quoted\", =semi;", "", false);
    third.popServer = "[::1]";
    third.port = "110";
    third.security = securityNone;
    third.launchEClient = true;
    third.eClientIndex = 0;
    third.trustedCertificate = "00:11";
    o.accounts.append(third);
    // The value ends in a backslash, which must not be taken together with whatever closes the
    // value in the file.
    o.eclients.entry(1).startIn = "C:\\Mail Dir\\";
    // A lone 0x80 byte is not valid UTF-8, so the target survives only if it is handled as bytes
    // and not decoded as text.
    o.eclients.entry(1).target = "second --compose \x80";
    o.previewLines = 0;
    o.serverTimeout = 0;
    o.keepRemovedCopies = false;
    o.removedSizeLimitKb = 64;
    o.removedKeepDays = 7;
    o.removedTotalMb = 0;
    o.defaultAccount = 2;
    Rules& r = o.rules;
    r.friends = {"jane@example.org", "*.example.net"};
    r.blocked = {"*@news.example.com"};
    r.spamFlag = r.spamStatus = r.spamScore = r.rspamdAction = r.rspamdScore = r.dmarcFail = true;
    // Both thresholds have exact binary values (4 + 1 + 1/2 and 2 + 1/4), so comparing the rules
    // with == after a load cannot fail through rounding.
    r.spamScoreThreshold = 5.5;
    r.rspamdScoreThreshold = -2.25;
    UserRule rule;
    rule.field = "From";
    rule.test = ruleMatches;
    rule.text = "^bulk[0-9]+@";
    rule.action = ruleKeep;
    r.rules.push_back(rule);
    // Starting from a fresh rule keeps the field, text and action of the first one out of the
    // second, which is then stored with defaults in those places.
    rule = UserRule();
    rule.enabled = false;
    rule.test = ruleSizeAbove;
    rule.sizeLimit = 500000;
    r.rules.push_back(rule);
    return o;
}

// The test run has to set the variable to the source directory. If it is unset the path starts at
// "/tests", the file is not found, and the comparison fails against empty bytes.
QString referenceFile() {
    return qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/tests/settings/data/every-value.ini";
}

} // namespace

// QTest calls init before each test slot, and again for each row when a slot has a matching _data
// function. The slots therefore do not depend on the order in which they run.
class SettingsStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    // Replacing the pointer deletes the directory of the previous test. The key in memory belongs
    // to that directory and has to be forgotten too, and problems noted by the previous test are
    // taken and dropped so that they do not show up in this one.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        KeyStore::reset();
        takeSettingsProblems();
    }

    // With no directory set, the settings file and the key file go to separate places, the XDG
    // config and data directories. Once a directory is set, both lie directly in it and the XDG
    // variables no longer matter.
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
        // The variables belong to the whole process, so later tests would see the changed ones.
        // One that was unset comes back as an empty string, which the XDG rules treat like an
        // unset one.
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_DATA_HOME", oldData);
    }

    // Follows a first start in order: the defaults are written, loaded, and then saved by an
    // ordinary save.
    void firstStart() {
        writeFirstTimeDefaults();
        TOptions o;
        // An entry the load must clear: the object passed in may already hold accounts, and the
        // expected count is 0, not 1.
        o.accounts.append(account("stale", "", false));
        // Both flags start at the opposite of what is expected, so a load that did not set them
        // would fail below. Most of the other tests choose their start values in the same way.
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
            Registry reg;
            QVERIFY(reg.openKey(settingsKeyPath, false));
            QCOMPARE(reg.readString(""), std::string("2.4"));
            // The first-time defaults put the number only in the unnamed value. The "version"
            // value appears with the first saveSettings, as the checks after the save show.
            QVERIFY(!reg.valueExists("version"));
            QCOMPARE(reg.readInteger("previewLines"), 10);
        }
        saveSettings(o, firstTime, sizeOnly);
        Registry reg;
        QVERIFY(reg.openKey(settingsKeyPath, false));
        QCOMPARE(reg.readString(""), std::string("2.4"));
        QCOMPARE(reg.readString("version"), std::string("2.4"));
        QVERIFY(QFile::exists(dir->filePath("velmora.ini")));
    }

    // What decides whether defaults are written is that the key exists, not what it contains. An
    // empty key stays empty, and the load supplies the defaults itself.
    void existingEmptyKeyIsNotRefilled() {
        {
            Registry reg;
            reg.openKey(settingsKeyPath, true);
            reg.closeKey();
        }
        writeFirstTimeDefaults();
        Registry reg;
        reg.openKey(settingsKeyPath, false);
        QVERIFY(reg.valueNames().empty());
        TOptions o;
        bool firstTime = false, sizeOnly = true;
        loadSettings(o, firstTime, sizeOnly);
        // The missing firstTime value reads as true, so an empty key still counts as a first
        // start.
        QCOMPARE(firstTime, true);
        QCOMPARE(sizeOnly, false);
        QCOMPARE(o.previewLines, 10);
    }

    // Saves a known state and checks it field by field after a load, so that a value lost or mixed
    // up on the way can be told by its line.
    void roundTrip() {
        const TOptions saved = sample();
        saveSettings(saved, false, true);
        // Drops the key from memory so that the password must open with the key file. Without
        // this, a key that was never written properly would go unnoticed.
        KeyStore::reset();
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
        // This password was set in memory but its save flag is off, so nothing of it may come
        // back.
        QCOMPARE(o.accounts.entry(1).password, std::string());
        QCOMPARE(o.accounts.entry(1).savePassword, false);
        QCOMPARE(o.eclients.count(), 2);
        QCOMPARE(o.eclients.displayString(1), std::string("second"));
        QCOMPARE(o.eclients.entry(0).target, std::string("\"/usr/bin/mailer\" -x"));
        QCOMPARE(o.eclients.entry(0).startIn, std::string("/tmp"));
        QCOMPARE(o.eclients.entry(1).run, 5);

        const QByteArray file = readFile(settingsFilePath());
        // The first password is stored, but only sealed; the second is not stored at all. Neither
        // may be readable in the file.
        QVERIFY(!file.contains("s3cret"));
        QVERIFY(!file.contains("other-pass"));
    }

    // The stored form is what older and newer copies of the program read: the same
    // settings must give the same bytes, and load back as they were.
    void writtenFileIsUnchanged() {
        const TOptions saved = everyValue();
        saveSettings(saved, false, true);
        const QByteArray written = readFile(settingsFilePath());
        QCOMPARE(written, readFile(referenceFile()));

        // The load reads the reference bytes themselves, so reading is tied to the fixed form and
        // not just to whatever was written a moment before.
        writeBytes(settingsFilePath(), readFile(referenceFile()));
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(firstTime, false);
        QCOMPARE(sizeOnly, true);
        QCOMPARE(o.enableAutoLogin, saved.enableAutoLogin);
        QCOMPARE(o.enableTrace, saved.enableTrace);
        QCOMPARE(o.previewLines, saved.previewLines);
        QCOMPARE(o.serverTimeout, saved.serverTimeout);
        QCOMPARE(o.language, saved.language);
        QCOMPARE(o.keepRemovedCopies, saved.keepRemovedCopies);
        QCOMPARE(o.removedSizeLimitKb, saved.removedSizeLimitKb);
        QCOMPARE(o.removedKeepDays, saved.removedKeepDays);
        QCOMPARE(o.removedTotalMb, saved.removedTotalMb);
        QCOMPARE(o.defaultAccount, saved.defaultAccount);
        QVERIFY(o.rules == saved.rules);
        QCOMPARE(o.accounts.count(), saved.accounts.count());
        for (int i = 0; i < saved.accounts.count(); ++i) {
            const TAccount& a = o.accounts.entry(i);
            const TAccount& b = saved.accounts.entry(i);
            QCOMPARE(o.accounts.displayString(i), saved.accounts.displayString(i));
            QCOMPARE(a.name, b.name);
            QCOMPARE(a.userId, b.userId);
            QCOMPARE(a.password, b.password);
            QCOMPARE(a.popServer, b.popServer);
            QCOMPARE(a.port, b.port);
            QCOMPARE(a.savePassword, b.savePassword);
            QCOMPARE(a.launchEClient, b.launchEClient);
            QCOMPARE(a.eClientIndex, b.eClientIndex);
            QCOMPARE(a.security, b.security);
            QCOMPARE(a.trustedCertificate, b.trustedCertificate);
            // For the first account the stored bytes cannot be opened. Its password therefore
            // loads empty, and the bytes themselves must be handed on unchanged so that the next
            // save can write them back.
            QCOMPARE(a.storedPassword, b.storedPassword);
            QCOMPARE(a.signIn, b.signIn);
            QCOMPARE(a.plainTextConsent, b.plainTextConsent);
            QCOMPARE(a.tokenCommand, b.tokenCommand);
            QCOMPARE(a.backgroundCheck, b.backgroundCheck);
            QCOMPARE(a.checkInterval, b.checkInterval);
            QCOMPARE(a.protocol, b.protocol);
            QCOMPARE(a.deleteForGood, b.deleteForGood);
            QCOMPARE(a.imapFolder, b.imapFolder);
        }
        QCOMPARE(o.eclients.count(), saved.eclients.count());
        for (int i = 0; i < saved.eclients.count(); ++i) {
            const TExecutable& a = o.eclients.entry(i);
            const TExecutable& b = saved.eclients.entry(i);
            QCOMPARE(o.eclients.displayString(i), saved.eclients.displayString(i));
            QCOMPARE(a.name, b.name);
            QCOMPARE(a.target, b.target);
            QCOMPARE(a.startIn, b.startIn);
            QCOMPARE(a.run, b.run);
        }

        // Saved again unchanged, nothing moves.
        saveSettings(o, firstTime, sizeOnly);
        QCOMPARE(readFile(settingsFilePath()), readFile(referenceFile()));
    }

    // Loads an account that has only the values storedAccount writes. The missing port becomes
    // 110, and the missing certificate and folder become empty instead of stopping the load.
    void fileWithoutNewValues() {
        Registry reg;
        mainKey(reg, 1, 0);
        storedAccount(reg, 0);
        reg.openKey(accountsKeyPath, true);
        // A security number outside the accepted ones must load as securityNone, not be passed on
        // as 9.
        reg.writeInteger("security0", 9);
        reg.closeKey();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(0).port, std::string("110"));
        QCOMPARE(o.accounts.entry(0).security, int(securityNone));
        QCOMPARE(o.accounts.entry(0).trustedCertificate, std::string());
        QCOMPARE(o.accounts.entry(0).imapFolder, std::string());
    }

    // A save writes the entries that are in the lists and lowers the counts; it does not delete
    // the values of higher indexes. Passwords are the exception and are blanked.
    void shrinkingListsLeaveOldValues() {
        TOptions o = sample();
        o.accounts.append(account("third", "third-pass", true));
        saveSettings(o, false, false);
        // Index 2 is "third" among the accounts and index 1 is "second" among the programs, so one
        // stored entry is left over in each key.
        o.accounts.remove(2);
        o.eclients.remove(1);
        saveSettings(o, false, false);
        {
            Registry reg;
            reg.openKey(accountsKeyPath, false);
            QCOMPARE(reg.readString("name2"), std::string("third"));
            // A removed account keeps no saved password.
            QCOMPARE(reg.getDataType("password2"), RegDataType::rdString);
            // The sealed value was binary. Its place is now taken by an empty string, so both the
            // type and the content change.
            QCOMPARE(reg.readString("password2"), std::string());
            reg.openKey(programsKeyPath, false);
            QCOMPARE(reg.readString("name1"), std::string("second"));
        }
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        // loadSettings goes by the stored counts, so the left-over name2 and name1 do not bring
        // their entries back.
        QCOMPARE(back.accounts.count(), 2);
        QCOMPARE(back.eclients.count(), 1);
        // Account 0 launched program 1, which no longer exists.
        QCOMPARE(back.accounts.entry(0).launchEClient, false);
    }

    // The password itself stays in memory during the second save. Only the flag changes, so it
    // must be the flag that makes the save erase the stored value.
    void savePasswordOffErasesIt() {
        TOptions o = sample();
        saveSettings(o, false, false);
        o.accounts.entry(0).savePassword = false;
        saveSettings(o, false, false);
        {
            Registry reg;
            reg.openKey(accountsKeyPath, false);
            QCOMPARE(reg.getDataType("password0"), RegDataType::rdString);
            QCOMPARE(reg.readString("password0"), std::string());
        }
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(0).password, std::string());
    }

    // The stored type tells the two forms apart: a string is taken as the plain password, binary
    // data as a sealed one. The next save replaces the first form with the second.
    void legacyPlainPasswordIsReplaced() {
        {
            Registry reg;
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
        Registry reg;
        reg.openKey(accountsKeyPath, false);
        QCOMPARE(reg.getDataType("password0"), RegDataType::rdBinary);
        TOptions back;
        // Opening the new binary value proves that it holds the same password and that the old
        // text was not merely removed.
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(0).password, std::string("plain-old"));
    }

    // Each row fills the store, names the error expected from the load, and gives the number of
    // accounts and programs already loaded when it stops.
    void loadStops_data() {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("programs");

        // Two accounts are announced but only account 0 is stored. Account 0 loads, account 1
        // stops at savePassword1, and the one announced program is not reached because programs
        // are loaded after accounts: 1 and 0.
        QTest::newRow("second account missing") << Fill([](Registry& r) {
            mainKey(r, 2, 1);
            storedAccount(r, 0);
        }) << "Registration SRegGetDataFailed savePassword1"
                                                << 1 << 0;
        // The value exists but has the wrong type, which gives a "read error", while a missing
        // value gives "SRegGetDataFailed". The error falls inside account 0, which is then not
        // added, so both counts are 0.
        QTest::newRow("flag stored as text") << Fill([](Registry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeString("launchEClient0", "1");
            r.closeKey();
        }) << "Registration read error launchEClient0"
                                             << 0 << 0;
        QTest::newRow("name stored as number") << Fill([](Registry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeInteger("userId0", 4);
            r.closeKey();
        }) << "Registration read error userId0" << 0
                                               << 0;
        // Five bytes do not fit the four bytes of a stored integer. This is reported with the same
        // words as a missing value.
        QTest::newRow("index as long binary") << Fill([](Registry& r) {
            mainKey(r, 1, 0);
            storedAccount(r, 0);
            r.openKey(accountsKeyPath, true);
            r.writeBinary("eClientIndex0", "12345");
            r.closeKey();
        }) << "Registration SRegGetDataFailed eClientIndex0"
                                              << 0 << 0;
        // Account 0 and program 0 are complete and load; program 1 has a name but no run value,
        // which ends the load with 1 and 1. The missing targets and start directories do not stop
        // it.
        QTest::newRow("program run missing") << Fill([](Registry& r) {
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
            Registry reg;
            fill(reg);
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        // The message must match in full, including the name of the value with its index, since
        // that name is what tells a user where the load stopped.
        QCOMPARE(QString::fromStdString(loadError(o, firstTime, sizeOnly)), error);
        QCOMPARE(o.accounts.count(), accounts);
        QCOMPARE(o.eclients.count(), programs);
        // The flag started as true, so it must have been set before the error: the main values are
        // read ahead of the accounts.
        QCOMPARE(firstTime, false);
    }

    // Every row runs against two accounts (0 and 1) and one program (0). An index outside its list
    // becomes 0, and launching is switched off if the program index had to be repaired.
    void referencesAreRepaired_data() {
        QTest::addColumn<int>("defaultAccount");
        QTest::addColumn<int>("eClientIndex");
        QTest::addColumn<bool>("launch");
        QTest::addColumn<int>("defaultAfter");
        QTest::addColumn<int>("indexAfter");
        QTest::addColumn<bool>("launchAfter");
        QTest::newRow("valid") << 1 << 0 << true << 1 << 0 << true;
        // With two accounts the highest index is 1, so a default account of 2 goes back to 0. The
        // program index 0 is valid and launching stays on.
        QTest::newRow("default beyond") << 2 << 0 << true << 0 << 0 << true;
        QTest::newRow("default negative") << -1 << 0 << false << 0 << 0 << false;
        // Index 1 is one past the only program. Resetting it to 0 alone would start a program the
        // user did not choose for this account, so launching is turned off as well.
        QTest::newRow("program beyond, launching") << 0 << 1 << true << 0 << 0 << false;
        QTest::newRow("program negative, not launching") << 0 << -3 << false << 0 << 0 << false;
    }
    void referencesAreRepaired() {
        QFETCH(int, defaultAccount);
        QFETCH(int, eClientIndex);
        QFETCH(bool, launch);
        {
            Registry reg;
            mainKey(reg, 2, 1);
            storedAccount(reg, 0);
            storedAccount(reg, 1);
            reg.openKey(settingsKeyPath, true);
            reg.writeInteger("defaultAccount", defaultAccount);
            // Opening another key moves the same object to that key, so the writes that follow go
            // to the accounts and no longer to the main settings.
            reg.openKey(accountsKeyPath, true);
            reg.writeBool("launchEClient0", launch);
            reg.writeInteger("eClientIndex0", eClientIndex);
            reg.openKey(programsKeyPath, true);
            // The run value alone is enough for the program to load; its name and target may be
            // missing.
            reg.writeInteger("run0", 1);
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH of their own.
        QTEST(o.defaultAccount, "defaultAfter");
        QTEST(o.accounts.entry(0).eClientIndex, "indexAfter");
        QTEST(o.accounts.entry(0).launchEClient, "launchAfter");
    }

    // Main values are treated more gently than entries: a wrong type here means the default, while
    // the same mistake inside an account or program ends the load with an error.
    void badMainValuesTakeDefaults() {
        {
            Registry reg;
            reg.openKey(settingsKeyPath, true);
            reg.writeString("previewLines", "ten");
            // Eight bytes are not a stored flag, so firstTime falls back to its default of true.
            reg.writeBinary("firstTime", std::string(8, '\1'));
            // Negative counts load as empty lists and must not reach a loop or an allocation as
            // sizes.
            reg.writeInteger("accountCount", -4);
            reg.writeInteger("programCount", -1);
            // A flag is true for any number other than 0, so 7 counts as on.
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

    // The message column is a part of the expected text, and the suffix is the start of what is
    // added to the name of the copy. ".unreadable-" goes with content that is given up as a whole,
    // ".unread-" with content that could be read but not loaded completely.
    void startupWithBadFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("asideSuffix");
        QTest::addColumn<int>("accounts");
        QTest::newRow("garbage") << "garbage"
                                 << "default settings are used"
                                 << ".unreadable-" << 0;
        QTest::newRow("truncated in a line") << "cut line"
                                             << "is damaged"
                                             << ".unread-" << 2;
        QTest::newRow("garbage in the last line") << "garbage line"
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
            // The first 16 bytes of a PNG file, repeated to 128. The length is given because the
            // block contains zero bytes, which would otherwise end it early.
            bad = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(8);
        } else if (kind == "cut line") {
            // Ends the file after "na", in the middle of a line. The counts stand further down and
            // are lost, but enough is left ahead of the cut for both accounts to be found.
            bad.truncate(bad.indexOf("name0=") + 2);
        } else if (kind == "garbage line") {
            bad += "\x01\x02 not a line of ours";
            // Besides the binary line at the end, the section header loses its closing bracket.
            bad.replace("[Quorvane]", "[Quorvane");
        } else if (kind == "cut after line") {
            // The counts are still there, the account's values are gone.
            const qsizetype cut = bad.indexOf("\n", bad.indexOf("launchEClient1=")) + 1;
            // Everything between the end of the launchEClient1 line and accountCount is dropped.
            // The file still announces two accounts, but savePassword0 was in that part, so the
            // load stops at the first account.
            const qsizetype main = bad.indexOf("Velmora\\2.0\\accountCount");
            bad = bad.left(cut) + bad.mid(main);
        } else {
            Registry reg;
            reg.openKey(accountsKeyPath, true);
            reg.writeString("savePassword0", "yes");
            reg.closeKey();
            // The change was made through the registry and is already on disk. Reading it again
            // gives the exact bytes that the copy is compared with later.
            bad = readFile(path);
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bad);
        }
        TOptions loaded;
        bool firstTime = false, sizeOnly = false;
        // Unlike loadSettings, the startup form does not throw for these files: it returns the
        // messages to show, keeps a copy and leaves a state the program can start with.
        const auto shown = loadSettingsAtStartup(loaded, firstTime, sizeOnly);
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY2(shown[0].find(message.toStdString()) != std::string::npos, shown[0].c_str());
        QCOMPARE(loaded.accounts.count(), accounts);
        // With nothing usable left the wizard starts over with a new account.
        QCOMPARE(firstTime, accounts == 0);
        // The rest of the copy's name is not fixed, so only its beginning is matched.
        const QStringList aside =
            QDir(dir->path()).entryList({"velmora.ini" + asideSuffix + "*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(dir->filePath(aside[0])), bad);
        // The startup load has already handed over its message, so nothing may be left waiting to
        // be told a second time.
        QVERIFY(takeSettingsProblems().empty());

        // The next start is quiet again once the settings have been saved.
        saveSettings(loaded, firstTime, sizeOnly);
        TOptions again;
        QVERIFY(loadSettingsAtStartup(again, firstTime, sizeOnly).empty());
    }

    // A file cut short at each of its line ends (a full disk, a partial copy): every
    // entry that is there loads, a copy is kept when the counts were lost, and a save
    // after the load loses none of the values that were there.
    void truncatedAtEveryLineEnd() {
        saveSettings(threeAccounts(), false, false);
        const QByteArray full = readFile(settingsFilePath());
        // Position 0 stands for an empty file; the others lie just after each line break. For
        // "a\nb\n" the cuts are 0, 2 and 4, the last being the whole file.
        QVector<qsizetype> cuts{0};
        for (qsizetype i = full.indexOf('\n'); i >= 0; i = full.indexOf('\n', i + 1))
            cuts << i + 1;
        const QByteArray key = readFile(keyFilePath());
        for (const qsizetype cut : cuts) {
            const QByteArray bad = full.left(cut);
            // Each cut gets a directory of its own, so a copy put aside in an earlier round is not
            // counted in a later one.
            const QString sub = dir->filePath(QString("cut%1").arg(cut));
            QVERIFY(QDir().mkpath(sub));
            setConfigDir(sub);
            writeBytes(settingsFilePath(), bad);
            writeBytes(keyFilePath(), key);
            // writeBytes creates the file with ordinary permissions. A key that others can read is
            // refused, so without this line the saved passwords would not open.
            QFile::setPermissions(keyFilePath(), QFile::ReadOwner | QFile::WriteOwner);
            KeyStore::reset();
            const QByteArray where = "cut at " + QByteArray::number(cut);

            TOptions o;
            bool firstTime = true, sizeOnly = false;
            const auto shown = loadSettingsAtStartup(o, firstTime, sizeOnly);
            for (int i = 0; i < 3; ++i) {
                const QByteArray n = QByteArray::number(i);
                // The name is proof that the account was stored, so it has to load even where the
                // count that announces it was cut off.
                if (bad.contains("Accounts\\name" + n + "=")) {
                    QVERIFY2(o.accounts.count() > i, where.constData());
                    QVERIFY2(o.accounts.entry(i).name == threeAccounts().accounts.entry(i).name,
                             where.constData());
                }
                // A sealed password opens only with the user id and server it was saved with, so
                // it is checked only where the user id survived the cut as well.
                if (bad.contains("Accounts\\password" + n + "=\"hex") &&
                    bad.contains("Accounts\\userId" + n + "="))
                    QVERIFY2(o.accounts.entry(i).password ==
                                 threeAccounts().accounts.entry(i).password,
                             where.constData());
            }
            if (bad.contains("Programs\\name1="))
                QVERIFY2(o.eclients.count() == 2, where.constData());
            bool entries = false;
            // Looks for at least one real account or program value. The "\count=" lines do not
            // count as entries.
            for (const QByteArray& line : valueLines(bad))
                entries =
                    entries || ((line.contains("Accounts\\") || line.contains("Programs\\")) &&
                                !line.contains("\\count="));
            const bool countsLost =
                !bad.contains("accountCount=") || !bad.contains("programCount=");
            const QStringList copies = QDir(sub).entryList({"velmora.ini.unread-*"}, QDir::Files);
            // A message and a copy are due only if both hold. Without entries there is nothing to
            // lose, and with both counts present the file is not reported as damaged.
            if (entries && countsLost) {
                QVERIFY2(shown.size() == 1 && shown[0].find("is damaged") != std::string::npos,
                         where.constData());
                QVERIFY2(copies.size() == 1, where.constData());
                QVERIFY2(readFile(QDir(sub).filePath(copies[0])) == bad, where.constData());
                // The first-start flag may be set only if no account was found; otherwise the
                // wizard would start over on top of existing accounts.
                QVERIFY2(!firstTime || o.accounts.empty(), where.constData());
            } else {
                QVERIFY2(shown.empty(),
                         (where + " " + (shown.empty() ? "" : shown[0].c_str())).constData());
            }

            saveSettings(o, firstTime, sizeOnly);
            const QByteArray after = readFile(settingsFilePath());
            for (const QByteArray& line : valueLines(bad)) {
                // Counts and the first-start flag are rightly rewritten by the save, so their old
                // lines may differ.
                if (line.contains("Count=") || line.contains("\\count=") ||
                    line.contains("firstTime="))
                    continue;
                // Lines are compared as they stand, sealed passwords included. A password that was
                // not changed, or could not be opened, must therefore keep its stored bytes.
                QVERIFY2(after.contains(line), (where + ": lost " + line).constData());
            }
            TOptions again;
            const auto later = loadSettingsAtStartup(again, firstTime, sizeOnly);
            QVERIFY2(later.empty(),
                     (where + " " + (later.empty() ? "" : later[0].c_str())).constData());
            QVERIFY2(again.accounts.count() == o.accounts.count(), where.constData());
        }
    }

    // Each row is a replacement in the saved text. Integers are stored as "dword:" with eight hex
    // digits, so 00000003 announces the three accounts.
    void damagedCounts_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("account count as text")
            << QByteArray("accountCount=dword:00000003") << QByteArray("accountCount=four");
        QTest::newRow("account count missing")
            << QByteArray("Velmora\\2.0\\accountCount=dword:00000003\n") << QByteArray();
        QTest::newRow("account count smaller than the entries")
            << QByteArray("accountCount=dword:00000003")
            << QByteArray("accountCount=dword:00000001");
        QTest::newRow("program count as text")
            << QByteArray("programCount=dword:00000002") << QByteArray("programCount=2");
        // As a signed 32-bit number ffffffff is -1.
        QTest::newRow("negative count") << QByteArray("accountCount=dword:00000003")
                                        << QByteArray("accountCount=dword:ffffffff");
    }
    void damagedCounts() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        saveSettings(threeAccounts(), false, false);
        QByteArray bad = readFile(settingsFilePath());
        // Makes sure the text to be replaced is really there; otherwise the test would run on an
        // undamaged file.
        QVERIFY(bad.contains(from));
        bad.replace(from, to);
        writeBytes(settingsFilePath(), bad);
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        const auto shown = loadSettingsAtStartup(o, firstTime, sizeOnly);
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY2(shown[0].find("is damaged") != std::string::npos, shown[0].c_str());
        // The number of entries must come from what is stored, not from the damaged count: three
        // accounts even where the file says 1, -1 or nothing.
        QCOMPARE(o.accounts.count(), 3);
        QCOMPARE(o.eclients.count(), 2);
        QCOMPARE(firstTime, false);
        // The last account is the one a count that is too small would cut off, so its password
        // shows that it was loaded completely.
        QCOMPARE(o.accounts.entry(2).password, std::string("third-pass"));
        const QStringList copies =
            QDir(dir->path()).entryList({"velmora.ini.unread-*"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(dir->filePath(copies[0])), bad);
        // Told once: the counts of what was found were written back.
        TOptions again;
        QVERIFY(loadSettingsAtStartup(again, firstTime, sizeOnly).empty());
        QCOMPARE(again.accounts.count(), 3);
        QCOMPARE(again.eclients.count(), 2);
    }

    // The sealed value opens only for the account it was saved for.
    void sealedPasswordIsBoundToItsAccount_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("copied to another account") << "copy";
        QTest::newRow("account pointed at another server") << "server";
        QTest::newRow("user id changed in the file") << "user";
    }
    void sealedPasswordIsBoundToItsAccount() {
        QFETCH(QString, edit);
        saveSettings(threeAccounts(), false, false);
        {
            Registry reg;
            reg.openKey(accountsKeyPath, false);
            // The first edit puts the sealed value of account 0 into account 1. The other two
            // leave the sealed value in place and change what it is bound to. In each case only
            // account 1 may lose its password.
            if (edit == "copy")
                reg.writeBinary("password1", reg.readBinary("password0"));
            else if (edit == "server")
                reg.writeString("popServer1", "evil.example");
            else
                reg.writeString("userId1", "someone-else");
            reg.closeKey();
        }
        KeyStore::reset();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(0).password, std::string("s3cret-pass"));
        QCOMPARE(o.accounts.entry(1).password, std::string());
        QCOMPARE(o.accounts.entry(2).password, std::string("third-pass"));
    }

    void renamedAccountIsResealed() {
        TOptions o = threeAccounts();
        saveSettings(o, false, false);
        o.accounts.entry(0).userId = "new-user";
        o.accounts.entry(0).popServer = "new.example";
        // The password is known in memory while its user id and server have changed, so the save
        // has to seal it again. Keeping the old stored bytes would make the password load empty.
        saveSettings(o, false, false);
        KeyStore::reset();
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(0).password, std::string("s3cret-pass"));
    }

    // Sealed before values were bound to their account: opened once, sealed anew.
    void oldSealedFormIsResealed() {
        // Saving first makes sure there is a key, which the test then uses to build a value in the
        // old form by hand.
        saveSettings(threeAccounts(), false, false);
        const std::string key = KeyStore::key(false).value();
        // The old form is a form byte, a 24-byte nonce, the 6 encrypted bytes of "old-pw" and a
        // 16-byte tag, 47 bytes in all.
        std::string blob(1 + 24 + 6 + 16, '\0');
        auto* out = reinterpret_cast<unsigned char*>(blob.data());
        out[0] = 1;
        randombytes_buf(out + 1, 24);
        unsigned long long written = 0;
        // The output starts at 25, after the form byte and the nonce. Only the form byte is
        // authenticated along with the password, so nothing in this value says which account it
        // belongs to.
        crypto_aead_xchacha20poly1305_ietf_encrypt(
            out + 25, &written, reinterpret_cast<const unsigned char*>("old-pw"), 6, out, 1,
            nullptr, out + 1, reinterpret_cast<const unsigned char*>(key.data()));
        {
            Registry reg;
            reg.openKey(accountsKeyPath, false);
            reg.writeBinary("password1", blob);
            reg.closeKey();
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(1).password, std::string("old-pw"));
        saveSettings(o, firstTime, sizeOnly);
        Registry reg;
        reg.openKey(accountsKeyPath, false);
        const std::string now = reg.readBinary("password1");
        // The first byte tells the forms apart: 1 for the old one built above, 2 for the one bound
        // to its account.
        QCOMPARE(now[0], '\x02');
        // Copied to another account, the new form no longer opens there.
        reg.writeBinary("password2", now);
        reg.closeKey();
        TOptions back;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.entry(1).password, std::string("old-pw"));
        QCOMPARE(back.accounts.entry(2).password, std::string());
    }

    // A saved password that cannot be opened now (the key is away) is kept as stored
    // by every save, and opens again once the key is back.
    void unopenedPasswordIsKept() {
        saveSettings(threeAccounts(), false, false);
        const QString keyFile = keyFilePath();
        // Renaming keeps the original key for later, and the reset that follows makes the program
        // look for it on disk again.
        QVERIFY(QFile::rename(keyFile, keyFile + ".away"));
        KeyStore::reset();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        QCOMPARE(o.accounts.entry(0).password, std::string());
        const std::string stored = o.accounts.entry(0).storedPassword;
        // An empty password together with a non-empty stored value is how a load marks a password
        // it could not open. A save must not take this for a password the user has cleared.
        QVERIFY(!stored.empty());
        o.previewLines = 77;
        // The display name is not part of what the sealed value is bound to, so changing it must
        // not cost the password.
        o.accounts.entry(0).name = "renamed";
        // A new password typed for another account is sealed with a key of its own.
        o.accounts.entry(1).password = "typed-now";
        saveSettings(o, firstTime, sizeOnly);
        {
            Registry reg;
            reg.openKey(accountsKeyPath, false);
            QCOMPARE(reg.readBinary("password0"), stored);
        }
        // The save has put a new key in this place for the typed password. QFile::rename does not
        // overwrite an existing file, so that key has to go before the original can return.
        QFile::remove(keyFile);
        QVERIFY(QFile::rename(keyFile + ".away", keyFile));
        KeyStore::reset();
        TOptions back;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.previewLines, 77);
        QCOMPARE(back.accounts.entry(0).password, std::string("s3cret-pass"));
    }

    // Two (here eight) copies of the program, each changing its own account at once:
    // every change is kept.
    void concurrentCopiesKeepEachOthersChanges() {
        TOptions o;
        constexpr int copies = 8;
        for (int i = 0; i < copies; ++i)
            o.accounts.append(account("a" + std::to_string(i), "pw" + std::to_string(i), true));
        saveSettings(o, false, false);
        // Each copy is given this path as its last argument. The file does not exist yet and is
        // created only once all copies have been started.
        const QString barrier = dir->filePath("go");
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int i = 0; i < copies; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(storeWriter(), {dir->path(), "change", QString::number(i),
                                     QString("changed%1").arg(i), barrier});
            QVERIFY(p->waitForStarted());
            procs.push_back(std::move(p));
        }
        // Leaves the copies time to get ready, so that their changes overlap when the barrier file
        // appears instead of following one another.
        QTest::qWait(300);
        writeBytes(barrier, "go");
        for (auto& p : procs) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        TOptions back;
        bool firstTime = true, sizeOnly = false;
        loadSettings(back, firstTime, sizeOnly);
        QCOMPARE(back.accounts.count(), copies);
        for (int i = 0; i < copies; ++i) {
            QCOMPARE(back.accounts.entry(i).userId, "changed" + std::to_string(i));
            // The user id is part of what a password is sealed for, so each password opens here
            // only if it was sealed again when its user id changed.
            QCOMPARE(back.accounts.entry(i).password, "pw" + std::to_string(i));
        }
    }

    // Eight copies started for the first time at once, each adding its own account in
    // turn. The test holds the file's lock while they start, so each of them looks for
    // the settings key before any can write it: the first start's defaults of the
    // copies that get the lock later must not land on accounts saved meanwhile.
    void firstStartsAtOnceKeepEveryAccount() {
        constexpr int copies = 8;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The copies wait behind the lock held here and then behind one another, so they get a
        // limit far above the 500 ms for which the test holds it.
        env.insert("VELMORA_LOCK_TIMEOUT_MS", "30000");
        QVERIFY(QDir().mkpath(dir->path()));
        // The name has to be the one the settings code locks, the settings path with ".lock"
        // added; otherwise the copies would not wait. The attempt with 0 does not wait and must
        // succeed at once.
        QLockFile held(settingsFilePath() + ".lock");
        QVERIFY(held.tryLock(0));
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int i = 0; i < copies; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->setProcessEnvironment(env);
            p->start(storeWriter(),
                     {dir->path(), "turn", QString::number(i), QString("copy%1").arg(i)});
            QVERIFY(p->waitForStarted());
            procs.push_back(std::move(p));
        }
        QTest::qWait(500);
        held.unlock();
        for (auto& p : procs) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        const auto shown = loadSettingsAtStartup(o, firstTime, sizeOnly);
        QVERIFY2(shown.empty(), shown.empty() ? "" : shown[0].c_str());
        QCOMPARE(firstTime, false);
        // A first start that wrote its defaults over saved accounts would show up here as fewer
        // than eight.
        QCOMPARE(o.accounts.count(), copies);
        for (int i = 0; i < copies; ++i)
            QCOMPARE(o.accounts.entry(i).name, "copy" + std::to_string(i));
    }

    // Saves killed at random moments: the file always loads whole, and the next start
    // leaves no temporary file of ours, beside the settings or in $TMPDIR.
    void killedSavesLeaveNothingBehind() {
        saveSettings(threeAccounts(), false, false);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives the writer a temporary directory of its own, so that any file left there must come
        // from it.
        env.insert("TMPDIR", tmp.path());
        auto* random = QRandomGenerator::global();
        for (int round = 0; round < 50; ++round) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(storeWriter(), {dir->path(), "loop"});
            QVERIFY(p.waitForStarted());
            // Waits for the first output of the writer, so the kill hits a process that is already
            // running its loop and not one that is still starting.
            QVERIFY(p.waitForReadyRead(20000));
            // Waits 0 to 14 ms, so over 50 rounds the kill falls on different steps of a save.
            // SIGKILL cannot be handled, which means the writer gets no chance to clean up.
            QTest::qSleep(random->bounded(15));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(20000));

            TOptions o;
            bool firstTime = true, sizeOnly = false;
            // This load is also the next start that has to remove what the killed writer left; the
            // directory is listed only after it.
            const auto shown = loadSettingsAtStartup(o, firstTime, sizeOnly);
            QVERIFY2(shown.empty(), shown.empty() ? "" : shown[0].c_str());
            QCOMPARE(o.accounts.count(), 3);
            QCOMPARE(o.eclients.count(), 2);
            // The search covers the whole string, so the check holds for a password that contains
            // "pass" and fails for an empty one.
            QVERIFY(o.accounts.entry(0).password.rfind("pass", std::string::npos) !=
                        std::string::npos ||
                    o.accounts.entry(0).password == "s3cret-pass");
            // Hidden files are listed too, since temporary files often start with a dot. The list
            // is sorted by name, which fixes the order of the two expected files; a left-over lock
            // file would fail the check as well.
            const QStringList left =
                QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            QVERIFY2(left == (QStringList{"velmora.ini", "velmora.key"}),
                     qPrintable(left.join(' ')));
            QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList());
        }
    }

    void unusableFileGivesDefaultsAndPutError() {
        // A directory in the place of the settings file can be neither read nor replaced as a
        // file, whatever rights the test runs with.
        QVERIFY(QDir().mkpath(settingsFilePath()));
        QVERIFY_THROWS_EXCEPTION(ERegistryException, writeFirstTimeDefaults());
        TOptions o;
        bool firstTime = false, sizeOnly = true;
        // Reading must not throw here: the program still gets its defaults and counts as started
        // for the first time. Writing does throw, so a lost save cannot pass unnoticed.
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

    // A save is all or nothing: if a password cannot be protected, values that have nothing to do
    // with passwords are not written either.
    void failedProtectionWritesNothing() {
        saveSettings(sample(), false, false);
        const QByteArray before = readFile(settingsFilePath());
        QVERIFY(QFile::setPermissions(keyFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        // Without the reset the key in memory could still be used, and the changed permissions of
        // the file would not be noticed.
        KeyStore::reset();
        TOptions changed = sample();
        changed.previewLines = 99;
        QVERIFY_THROWS_EXCEPTION(EProtectionError, saveSettings(changed, false, false));
        // Compares the whole file, so the new previewLines of 99 must not have reached it.
        QCOMPARE(readFile(settingsFilePath()), before);
    }
};

// Runs the tests with a QCoreApplication and no GUI, which is enough for QProcess and for the
// application directory that storeWriter needs. The .moc file is included because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
