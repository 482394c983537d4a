// The rules in the settings file: saved with the other settings, loaded after a
// restart, and a file without them (or with damaged ones) loads safely.
#include <QTemporaryDir>
#include <QTest>

#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/RuleSettings.h"
#include "settings/SettingsStore.h"

namespace {

// Each test works in a temporary config directory of its own, set by init() and dropped by
// cleanup(), so nothing stored by one test reaches the next. Rules go either through saveSettings
// and loadSettings as part of a TOptions, or are planted value by value through Registry and read
// with loadRules. sampleRules() builds the same set on every call, so a test can compare a loaded
// copy with a fresh one.
Rules sampleRules() {
    Rules r;
    r.friends = {"boss@example.org", "*@family.example"};
    r.blocked = {"*.spam.example.net", "Grüße@example.de"};
    r.spamFlag = true;
    r.spamScore = true;
    // 6.5 and 12.25 have exact binary values, so comparing them after a save and load does not
    // hinge on rounding.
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

class TestRuleSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rulesSurviveARestart();
    void fileWithoutRulesLoadsNone();
    void damagedValuesTakeTheirDefaults();
    void shorterListsAfterAnEarlierSave();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRuleSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    setConfigDir(dir_->path());
}

void TestRuleSettings::cleanup() {
    // The path is cleared first, so the settings code is not left pointing at a deleted directory.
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
    // QVERIFY above reports only true or false; these two print the differing values. The pattern
    // also shows that its backslash survives storage.
    QCOMPARE(loaded.rules.rules[0].text, std::string("^bulk.*\\d$"));
    QCOMPARE(loaded.rules.spamScoreThreshold, 6.5);
}

void TestRuleSettings::fileWithoutRulesLoadsNone() {
    // A file of an earlier version: settings but no "Rules" key.
    writeFirstTimeDefaults();
    TOptions loaded;
    // Filled beforehand on purpose: with empty rules, a load that merely left them alone would
    // pass too.
    loaded.rules = sampleRules();
    bool firstTime = false, sizeOnly = false;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == Rules());
    QVERIFY(!loaded.rules.spamFlag && !loaded.rules.dmarcFail);
    QVERIFY(loaded.rules.friends.empty() && loaded.rules.rules.empty());
    // Loading created nothing: the key is still missing.
    QVERIFY(!Registry().keyExists(rulesKeyPath));
}

void TestRuleSettings::damagedValuesTakeTheirDefaults() {
    {
        Registry reg;
        reg.openKey(rulesKeyPath, true);
        // Counts far beyond what is stored end at the first missing entry.
        reg.writeInteger("friendCount", 2000000000);
        reg.writeString("friend0", "a@example.org");
        // An integer where text is expected ends the list, so only friend0 is loaded.
        reg.writeInteger("friend1", 7);
        // The count is not a number, so the list stays empty although blocked0 is stored.
        reg.writeString("blockedCount", "two");
        reg.writeString("blocked0", "b@example.org");
        reg.writeString("spamFlag", "yes");
        reg.writeBool("spamScore", true);
        reg.writeString("spamScoreThreshold", "lots");
        reg.writeString("rspamdScoreThreshold", "nan");
        // Of four rules only rule 1 is kept, with ruleContains and enabled filled in as defaults.
        // Rule 0 is dropped for its test number without ending the list, rule 2 has a binary
        // field, and rule 3 has no text.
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
    QCOMPARE(rules.rules[0].test, int(ruleContains));
    QCOMPARE(rules.rules[0].action, int(ruleKeep));
    QVERIFY(rules.rules[0].enabled);
}

void TestRuleSettings::shorterListsAfterAnEarlierSave() {
    TOptions options;
    options.rules = sampleRules();
    saveSettings(options, false, false);
    // Friends and rules shrink from two to one; the second entries of the first save must not come
    // back on loading.
    options.rules.friends.resize(1);
    options.rules.rules.resize(1);
    saveSettings(options, false, false);
    TOptions loaded;
    bool firstTime = true, sizeOnly = true;
    loadSettings(loaded, firstTime, sizeOnly);
    QVERIFY(loaded.rules == options.rules);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRuleSettings)
#include "RuleSettingsTest.moc"
