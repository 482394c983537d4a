// The rules in the settings file: saved with the other settings, loaded after a
// restart, and a file without them (or with damaged ones) loads safely.
#include <QTemporaryDir>
#include <QTest>

#include "mail/HeaderParser.h"
#include "rules/RuleEngine.h"
#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/RuleSettings.h"
#include "settings/SettingsStore.h"
#include "settings/StoredValues.h"

namespace {

Rules sampleRules() {
    Rules r;
    r.friends = {"boss@example.org", "*@family.example"};
    r.blocked = {"*.spam.example.net", "Grüße@example.de"};
    r.spamFlag = true;
    r.spamScore = true;
    r.spamScoreThreshold = 6.5;
    r.rspamdScore = true;
    r.rspamdScoreThreshold = 12.25;
    r.dmarcFail = true;
    UserRule a;
    a.field = "X-Mailer";
    a.test = ruleMatches;
    a.text = "^bulk.*\\d$";
    a.action = ruleKeep;
    UserRule b;
    b.enabled = false;
    b.field = "Size";
    b.test = ruleSizeAbove;
    b.sizeLimit = 2000000;
    r.rules = {a, b};
    return r;
}

} // namespace

// Checks that the rules survive the way into the settings file and back. QTest calls init before
// and cleanup after each test, so each one starts with an empty configuration directory. The tests
// either save whole TOptions and load them again, or write single values through Registry to
// imitate older and damaged files, and then compare the loaded Rules.
class TestRuleSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rulesSurviveARestart();
    void fileWithoutRulesLoadsNone();
    void newSettingsMarkWhatTheServerCallsSpam();
    void storedFileWithoutSwitchesKeepsThemOff();
    void damagedValuesTakeTheirDefaults();
    void shorterListsAfterAnEarlierSave();
    void refusedPatternIsToldAndKept();

private:
    // Owned through a pointer so that each test can have a new directory; destroying the object
    // deletes the directory and its files.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRuleSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // Must come before anything opens the registry or loads settings, or the test would work on
    // another directory.
    setConfigDir(dir_->path());
}

// The configuration directory is given up first and the temporary one deleted after, so the
// setting never points to a directory that is gone.
void TestRuleSettings::cleanup() {
    setConfigDir({});
    dir_.reset();
}

void TestRuleSettings::rulesSurviveARestart() {
    TOptions options;
    options.rules = sampleRules();
    saveSettings(options, false, false);
    TOptions loaded;
    bool firstTime = true, sizeOnly = true;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == sampleRules());
    QCOMPARE(loaded.rules.rules[0].text, std::string("^bulk.*\\d$"));
    QCOMPARE(loaded.rules.spamScoreThreshold, 6.5);
}

void TestRuleSettings::fileWithoutRulesLoadsNone() {
    // A file an earlier version saved: settings but no "Rules" key.
    {
        // The block ends the registry object's life before the settings are loaded.
        Registry reg;
        reg.openKey(settingsKeyPath, true);
        reg.writeString("version", "2.4");
        reg.writeInteger("accountCount", 0);
        reg.writeInteger("programCount", 0);
        reg.closeKey();
    }
    // Settings are already stored at this point, so this call must not add the defaults of a new
    // installation to them. The check for the missing key at the end depends on it.
    writeFirstTimeDefaults();
    TOptions loaded;
    // Filled beforehand to show that loading resets the rules. If the loader merely skipped the
    // missing key, these would still be there.
    loaded.rules = sampleRules();
    bool firstTime = false, sizeOnly = false;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == Rules());
    QVERIFY(!loaded.rules.spamFlag && !loaded.rules.dmarcFail);
    QVERIFY(loaded.rules.friends.empty() && loaded.rules.rules.empty());
    // Loading created nothing: the key is still missing.
    QVERIFY(!Registry().keyExists(rulesKeyPath));
}

void TestRuleSettings::newSettingsMarkWhatTheServerCallsSpam() {
    // The first start, and the next one before anything was saved.
    for (int start = 0; start < 2; ++start) {
        writeFirstTimeDefaults();
        TOptions loaded;
        bool firstTime = false, sizeOnly = false;
        loadSettings(loaded, firstTime, sizeOnly);
        QVERIFY(firstTime);
        Rules expected;
        expected.spamFlag = expected.spamStatus = expected.rspamdAction = true;
        QVERIFY(loaded.rules == expected);
        QVERIFY(newSettingsRules() == expected);
    }
    // Saved and loaded again: they stay on, and switched off they stay off.
    TOptions options;
    bool firstTime = false, sizeOnly = false;
    loadSettings(options, firstTime, sizeOnly);
    // The defaults now become ordinary stored values. After this the switches come from the file,
    // which is what lets a single one be turned off below.
    saveSettings(options, false, false);
    TOptions loaded;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == newSettingsRules());
    loaded.rules.spamFlag = false;
    saveSettings(loaded, false, false);
    TOptions again;
    loadSettings(again, firstTime, sizeOnly);
    // The neighbouring switch is checked as well, to show that only the one that was changed is
    // off.
    QVERIFY(!again.rules.spamFlag && again.rules.spamStatus);
}

void TestRuleSettings::storedFileWithoutSwitchesKeepsThemOff() {
    // Rules stored before the server's verdicts could be switched: they stay off.
    {
        Registry reg;
        reg.openKey(rulesKeyPath, true);
        reg.writeInteger("blockedCount", 1);
        reg.writeString("blocked0", "b@example.org");
        reg.closeKey();
    }
    // Starts with the switches on, so the loader has to turn them off itself: a rules key without
    // switch values means off, not "leave as it was".
    Rules rules = newSettingsRules();
    Registry reg;
    loadRules(reg, rules);
    Rules expected;
    expected.blocked = {"b@example.org"};
    QVERIFY(rules == expected);
}

void TestRuleSettings::damagedValuesTakeTheirDefaults() {
    {
        Registry reg;
        reg.openKey(rulesKeyPath, true);
        // Counts far beyond what is stored end at the first missing entry.
        reg.writeInteger("friendCount", 2000000000);
        reg.writeString("friend0", "a@example.org");
        // An entry of the wrong type ends the list like a missing one, so only "friend0" is loaded
        // in spite of the huge count.
        reg.writeInteger("friend1", 7);
        // A count that isn't an integer reads as none, so "blocked0" is left alone although it is
        // valid.
        reg.writeString("blockedCount", "two");
        reg.writeString("blocked0", "b@example.org");
        reg.writeString("spamFlag", "yes");
        reg.writeBool("spamScore", true);
        reg.writeString("spamScoreThreshold", "lots");
        // "nan" is accepted by common number parsers, but a score compared with it is never at or
        // above it, so such a threshold would switch the test off unnoticed.
        reg.writeString("rspamdScoreThreshold", "nan");
        // Of the four rules only the second is usable: the first has an unknown test, the third a
        // binary field name and the fourth no text. A bad rule is skipped and doesn't end the
        // list, otherwise the second would be lost with the first.
        reg.writeInteger("ruleCount", 4);
        reg.writeString("ruleField0", "Subject");
        reg.writeInteger("ruleTest0", 9); // a test this version does not know
        reg.writeString("ruleText0", "x");
        reg.writeString("ruleField1", "From");
        reg.writeString("ruleText1", "jane");
        reg.writeInteger("ruleAction1", ruleKeep);
        reg.writeBinary("ruleField2", "\x01\x02");
        reg.writeString("ruleField3", "To");
        reg.closeKey();
    }
    Rules rules;
    Registry reg;
    loadRules(reg, rules);
    QCOMPARE(rules.friends, std::vector<std::string>({"a@example.org"}));
    QVERIFY(rules.blocked.empty());
    QVERIFY(!rules.spamFlag);
    QVERIFY(rules.spamScore);
    QCOMPARE(rules.spamScoreThreshold, Rules().spamScoreThreshold);
    QCOMPARE(rules.rspamdScoreThreshold, Rules().rspamdScoreThreshold);
    QCOMPARE(rules.rules.size(), std::size_t(1));
    QCOMPARE(rules.rules[0].field, std::string("From"));
    // No test was stored for this rule, so it takes "contains"; the enabled switch checked below
    // is missing as well and counts as on.
    QCOMPARE(rules.rules[0].test, int(ruleContains));
    QCOMPARE(rules.rules[0].action, int(ruleKeep));
    QVERIFY(rules.rules[0].enabled);
}

void TestRuleSettings::shorterListsAfterAnEarlierSave() {
    TOptions options;
    options.rules = sampleRules();
    saveSettings(options, false, false);
    // Friends and rules both shrink from two entries to one. What the first save wrote for the
    // second entries must not come back when loading.
    options.rules.friends.resize(1);
    options.rules.rules.resize(1);
    saveSettings(options, false, false);
    TOptions loaded;
    bool firstTime = true, sizeOnly = true;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == options.rules);
}

// A pattern RE2 refuses can only come from the file (the rule dialog refuses it):
// the user is told once which rule and why, the other rules apply, and a save
// writes the rule back as it was.
void TestRuleSettings::refusedPatternIsToldAndKept() {
    const struct {
        const char* field;
        int test;
        const char* text;
    } stored[] = {{"Subject", ruleContains, "offer"},
                  {"Subject", ruleMatches, "(unclosed"},
                  {"X-Mailer", ruleMatches, "^bulk"}};
    {
        Registry reg;
        reg.openKey(rulesKeyPath, true);
        reg.writeInteger("ruleCount", 3);
        for (int i = 0; i < 3; ++i) {
            reg.writeString(numbered("ruleField", i), stored[i].field);
            reg.writeInteger(numbered("ruleTest", i), stored[i].test);
            reg.writeString(numbered("ruleText", i), stored[i].text);
        }
        reg.closeKey();
    }
    TOptions options;
    bool firstTime = false, sizeOnly = false;
    // The refused pattern doesn't show up among the startup messages; ruleProblems reports it
    // separately, and the rule itself is loaded with the others.
    QCOMPARE(loadSettingsAtStartup(options, firstTime, sizeOnly), std::vector<std::string>());
    QCOMPARE(options.rules.rules.size(), std::size_t(3));
    const std::vector<RuleText> problems = ruleProblems(options.rules);
    QCOMPARE(problems.size(), std::size_t(1));
    const std::vector<std::string> told{storedText(problems[0])};
    // The message must carry the very reason checkPattern gives, so the expected text is fetched
    // here and not written out.
    const std::string why = checkPattern("(unclosed");
    QVERIFY(!why.empty());
    QVERIFY2(told[0].find("Subject matches \"(unclosed\"") != std::string::npos, told[0].c_str());
    QVERIFY2(told[0].find(why) != std::string::npos, told[0].c_str());
    // Switched off, it is not in use anyway: nothing to tell.
    Rules off = options.rules;
    // Done on a copy, since the tests below need the rule still enabled.
    off.rules[1].enabled = false;
    QVERIFY(ruleProblems(off).empty());

    const RuleEngine engine(options.rules);
    TMail mail;
    // The subject is exactly the refused pattern's text, and still that rule stays silent. The
    // third rule answers, as "Bulk" meets "^bulk" without regard to case.
    parseMail("From: a@b.example\r\nSubject: (unclosed\r\nX-Mailer: Bulk 1\r\n\r\n", mail);
    QCOMPARE(engine.evaluate(mail).reason, std::string("Rule: X-Mailer matches \"^bulk\""));
    // Now the first and the third rule both match, and the first in the list gives the reason.
    mail.subject = "(unclosed offer";
    QCOMPARE(engine.evaluate(mail).reason, std::string("Rule: Subject contains \"offer\""));

    // The rule before it removed: the refused one is written back, unchanged, in its place.
    options.rules.rules.erase(options.rules.rules.begin());
    saveSettings(options, firstTime, sizeOnly);
    Registry reg;
    // Opened without permission to create it, so the check fails if the save wrote no rules key.
    QVERIFY(reg.openKey(rulesKeyPath, false));
    // With the first rule gone, the refused one moves from index 1 to 0 and the X-Mailer rule from
    // 2 to 1. The count has to drop as well, or the old third entry would be read again.
    QCOMPARE(reg.readInteger("ruleCount"), 2);
    QCOMPARE(reg.readString("ruleField0"), std::string("Subject"));
    QCOMPARE(reg.readInteger("ruleTest0"), int(ruleMatches));
    QCOMPARE(reg.readString("ruleText0"), std::string("(unclosed"));
    QCOMPARE(reg.readString("ruleText1"), std::string("^bulk"));
    reg.closeKey();
    TOptions loaded;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == options.rules);
}

// Creates a QCoreApplication but no graphical one, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRuleSettings)
#include "RuleSettingsTest.moc"
