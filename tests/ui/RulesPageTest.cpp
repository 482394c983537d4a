// The options dialog's Rules tab and the rule dialog, driven as a user does.
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "mail/HeaderParser.h"
#include "rules/RuleEngine.h"
#include "rules/ServerVerdicts.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/OptionForm.h"
#include "ui/RuleForm.h"
#include "ui/RulesPage.h"

namespace {

// The test and the enabled switch stay at UserRule's own defaults. The tests below count on these
// meaning "contains" and switched on, so a change of either default shows up here as wrong row
// texts or failed comparisons.
UserRule subjectRule(const char* text, int action = ruleMark) {
    UserRule r;
    r.field = "Subject";
    r.text = text;
    r.action = action;
    return r;
}

// Builds a fresh value on each call. A test can therefore change its own copy and call this again
// to get the untouched original for comparison.
TOptions sampleOptions() {
    TOptions o;
    TAccount a;
    a.name = "Home";
    o.accounts.append(a);
    o.previewLines = 10;
    o.rules.friends = {"boss@example.org"};
    o.rules.blocked = {"*@news.example.com", "*.example.net"};
    o.rules.spamStatus = true;
    o.rules.rspamdScore = true;
    o.rules.rspamdScoreThreshold = 9.5;
    o.rules.rules = {subjectRule("invoice", ruleKeep), subjectRule("win")};
    // The second rule is off so that the list has one unticked row.
    // ownRulesAddMoveEnableEditRemove later ticks this row and expects the change to be stored.
    o.rules.rules[1].enabled = false;
    return o;
}

// Collects the displayed texts from top to bottom. Check states and tool tips are not part of the
// result and have to be compared separately.
QStringList rows(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Fills the rule dialog and presses OK.
ModalDriver::Action fillRule(QString field, int test, QString text, int action) {
    // The values are captured by copy because the action runs after fillRule has returned, when
    // its parameters no longer exist.
    return [=](QWidget* dlg) {
        // The cast is not checked at run time, so this action may only be given to a driver that
        // will meet a RuleForm.
        auto* form = static_cast<RuleForm*>(dlg);
        // The field has to be set before the test, because the field decides which tests the
        // second combo offers: three for a text field, a single one for Size. An index chosen
        // first could end up pointing into another list.
        form->ruleFieldCombo->setEditText(field);
        // Callers pass constants such as ruleIs or ruleMatches as the index, so the combo's order
        // must match their values. The same holds for the action combo below.
        form->ruleTestCombo->setCurrentIndex(test);
        form->ruleTextEdit->setText(text);
        form->ruleActionCombo->setCurrentIndex(action);
        QTest::mouseClick(form->okButton, Qt::LeftButton);
    };
}

// Types into whichever widget has the focus, so the list's in-place editor must already be open. A
// failing QVERIFY leaves only this helper; the calling test runs on, though it is recorded as
// failed.
void typeIntoEditor(const QString& text, Qt::Key end) {
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, text);
    // The closing key decides the outcome: Return keeps the typed text, Escape gives it up.
    QTest::keyClick(editor, end);
}

} // namespace

// Each test builds its own form or page, so no state passes from one to the next. The tests that
// go through the options dialog work on its widgets first and look at the TOptions object only
// after getOptions, which is the step that stores the edits.
class TestRulesPage : public QObject {
    Q_OBJECT
private slots:
    void showsAndReturnsTheRules();
    void eachServerVerdictHasItsCheck_data();
    void eachServerVerdictHasItsCheck();
    void ownRulesAddMoveEnableEditRemove();
    void ruleDialogRefuses_data();
    void ruleDialogRefuses();
    void sizeRuleInK();
    void entriesEditedInPlace();
    void refusedPatternShownNotInUse();
};

// Loads the sample, compares what the tab shows, changes two checks and a threshold, then compares
// the whole Rules value. A setting that the tab drops or alters without being asked fails the last
// comparison too.
void TestRulesPage::showsAndReturnsTheRules() {
    TOptions options = sampleOptions();
    ToptionForm form;
    // The form keeps working on this object: getOptions below takes no argument and still changes
    // it. The options must therefore outlive the form's use of them, which is why they are
    // declared first.
    form.setOptions(&options);
    auto* tabs = form.findChild<QTabWidget*>("PageControl1");
    QCOMPARE(tabs->tabText(ToptionForm::RulesTab), QString("&Rules"));
    RulesPage* page = form.rulesPage();
    QCOMPARE(rows(page->friendsListBox), QStringList({"boss@example.org"}));
    QCOMPARE(rows(page->blockedListBox), QStringList({"*@news.example.com", "*.example.net"}));
    QVERIFY(child<QCheckBox>(page, "SpamStatusCheck")->isChecked());
    QVERIFY(!child<QCheckBox>(page, "SpamFlagCheck")->isChecked());
    QCOMPARE(child<QDoubleSpinBox>(page, "RspamdScoreEdit")->value(), 9.5);
    // A threshold can be edited only while its own check is ticked. The sample switches the rspamd
    // score on and leaves the other score off, so both states are seen here.
    QVERIFY(child<QDoubleSpinBox>(page, "RspamdScoreEdit")->isEnabled());
    QVERIFY(!child<QDoubleSpinBox>(page, "SpamScoreEdit")->isEnabled());
    QCOMPARE(rows(page->userRulesListBox),
             QStringList({"Keep: Subject contains \"invoice\"", "Mark: Subject contains \"win\""}));
    // The row's text is the same whether a rule is on or off; only the check state tells them
    // apart.
    QCOMPARE(page->userRulesListBox->item(1)->checkState(), Qt::Unchecked);

    child<QCheckBox>(page, "DmarcFailCheck")->setChecked(true);
    child<QCheckBox>(page, "SpamScoreCheck")->setChecked(true);
    QVERIFY(child<QDoubleSpinBox>(page, "SpamScoreEdit")->isEnabled());
    child<QDoubleSpinBox>(page, "SpamScoreEdit")->setValue(7);
    // Only OK's getOptions takes the tab's state back.
    QVERIFY(options.rules == sampleOptions().rules);
    form.getOptions();
    // Starting from a fresh sample means that everything not named in the next three lines must
    // come back as it went in, the switched-off rule included.
    Rules expected = sampleOptions().rules;
    expected.dmarcFail = true;
    expected.spamScore = true;
    expected.spamScoreThreshold = 7;
    QVERIFY(options.rules == expected);
}

// A value of the field that its verdict reads as spam at the default thresholds.
const char* spamValue(VerdictReading reading) {
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // here when a new reading is added.
    switch (reading) {
    case VerdictReading::spamFlag:
        return "YES";
    case VerdictReading::spamStatus:
        return "Yes, score=7.3 required=5.0";
    case VerdictReading::score:
        return "99.5";
    case VerdictReading::spamLevel:
        // The level is read from the number of stars, so the string must be at least as long as
        // the default threshold.
        return "********************";
    case VerdictReading::rspamdAction:
        return "add header";
    case VerdictReading::dmarc:
        // The result stands behind the name of the judging server and a semicolon, so the reading
        // has to find it inside the value rather than at its start.
        return "mx.example.net; dmarc=fail header.from=example.com";
    }
    return "";
}

// Makes one row per table entry, named after its header field. The column holds the index and not
// the entry itself, because the test may also need the entry before it. A new entry is covered
// without a change here as long as spamValue knows its reading.
void TestRulesPage::eachServerVerdictHasItsCheck_data() {
    QTest::addColumn<int>("entry");
    for (int v = 0; v < serverVerdictCount; ++v)
        QTest::newRow(serverVerdicts[v].field) << v;
}

// The table drives the tab and the engine alike: ticking an entry's check switches
// it on, and the engine then marks a mail by that field, naming it.
void TestRulesPage::eachServerVerdictHasItsCheck() {
    QFETCH(int, entry);
    const ServerVerdict& verdict = serverVerdicts[entry];
    // An entry that stands in for the previous one shares that entry's check box. If entry 3 has
    // the flag, the check name and label come from entry 2, while the mail and the switch are
    // still those of entry 3. The first entry must not carry the flag, or the index would be -1.
    const ServerVerdict& shown = verdict.standsInForPrevious ? serverVerdicts[entry - 1] : verdict;
    Rules off;
    // Each entry holds a pointer to its bool member in Rules, so this loop clears the switches
    // without naming them. With all of them off, only the check ticked later can cause the mark.
    for (const ServerVerdict& v : serverVerdicts)
        off.*v.enabled = false;
    RulesPage page;
    page.setRules(off);
    auto* check = child<QCheckBox>(&page, shown.checkName);
    QVERIFY(!check->isChecked());
    // The ampersand that marks the shortcut letter may fall inside the field name, so it is taken
    // out before the search. text() returns a copy, so the box keeps its label.
    QVERIFY2(check->text().remove('&').contains(shown.field), qPrintable(check->text()));

    TMail mail;
    parseMail(std::string("From: a@example.com\r\nSubject: hi\r\n") + verdict.field + ": " +
                  spamValue(verdict.reading) + "\r\n\r\n",
              mail);
    // The same mail gets no verdict while the switches are off. Without this, a mark found later
    // could have some other cause than the check.
    QCOMPARE(RuleEngine(page.rules()).evaluate(mail).kind, RuleVerdictKind::none);
    check->setChecked(true);
    const Rules on = page.rules();
    QVERIFY(on.*verdict.enabled);
    const RuleVerdict judged = RuleEngine(on).evaluate(mail);
    QCOMPARE(judged.kind, RuleVerdictKind::mark);
    QVERIFY2(judged.reason.find(verdict.field) != std::string::npos, judged.reason.c_str());
}

// Follows one list through all the buttons. It starts as invoice, win (off). Adding puts List-Id
// at row 2, and two moves up bring it to row 0. Row 1, the invoice rule, is then edited into the
// From rule, and row 0 is removed. What remains is From, win (on).
void TestRulesPage::ownRulesAddMoveEnableEditRemove() {
    TOptions options = sampleOptions();
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::RulesTab);
    RulesPage* page = form.rulesPage();
    page->showSection(RulesPage::ownRulesSection);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // No row is current yet, so there is nothing that Remove could act on.
    QVERIFY(!page->RemoveRuleButton->isEnabled());

    // The driver has to be in place before the click, because the click does not return until the
    // rule dialog has been closed.
    ModalDriver add(fillRule("List-Id", ruleIs, "news.example.com", ruleKeep));
    QTest::mouseClick(page->AddRuleButton, Qt::LeftButton);
    QVERIFY2(add.ok(), qPrintable(add.failure()));
    QCOMPARE(page->userRulesListBox->count(), 3);
    QCOMPARE(page->userRulesListBox->currentRow(), 2);
    QVERIFY(!page->RuleDownButton->isEnabled());

    // The moved rule stays the current row, so the second click moves the same rule again, from
    // row 2 to 1 and then to 0.
    QTest::mouseClick(page->RuleUpButton, Qt::LeftButton);
    QTest::mouseClick(page->RuleUpButton, Qt::LeftButton);
    QVERIFY(!page->RuleUpButton->isEnabled());
    QCOMPARE(rows(page->userRulesListBox),
             QStringList({"Keep: List-Id is \"news.example.com\"",
                          "Keep: Subject contains \"invoice\"", "Mark: Subject contains \"win\""}));
    // The sample has this rule switched off. The last comparison expects a rule that is on, so it
    // also proves that this tick was stored.
    page->userRulesListBox->item(2)->setCheckState(Qt::Checked);

    page->userRulesListBox->setCurrentRow(1);
    ModalDriver edit(fillRule("From", ruleMatches, "@(spam|junk)\\.example$", ruleMark));
    QTest::mouseClick(page->EditRuleButton, Qt::LeftButton);
    QVERIFY2(edit.ok(), qPrintable(edit.failure()));

    page->userRulesListBox->setCurrentRow(0);
    QTest::mouseClick(page->RemoveRuleButton, Qt::LeftButton);

    form.getOptions();
    QCOMPARE(options.rules.rules.size(), std::size_t(2));
    // Only field, test and text are set. The action stays at its default, which must equal the
    // ruleMark chosen in the dialog for the comparison to hold.
    UserRule from;
    from.field = "From";
    from.test = ruleMatches;
    from.text = "@(spam|junk)\\.example$";
    QVERIFY(options.rules.rules[0] == from);
    QVERIFY(options.rules.rules[1] == subjectRule("win"));
}

void TestRulesPage::ruleDialogRefuses_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // RE2 has no back references, so a pattern with \1 is refused although its brackets match. The
    // message column ends before RE2's own reason, since the test compares only the beginning.
    QTest::newRow("pattern RE2 refuses") << "Subject" << int(ruleMatches) << "(a)\\1"
                                         << "The pattern cannot be used: ";
    QTest::newRow("unclosed pattern") << "Subject" << int(ruleMatches) << "(offer"
                                      << "The pattern cannot be used: missing )";
    // Text made of blanks alone counts as no text.
    QTest::newRow("no text") << "Subject" << int(ruleContains) << "  "
                             << "Please enter the text to look for.";
    QTest::newRow("field with a blank")
        << "List Id" << int(ruleIs) << "x"
        << "Please enter the name of a header field, such as Subject.";
    QTest::newRow("field with a colon")
        << "Subject:" << int(ruleIs) << "x"
        << "Please enter the name of a header field, such as Subject.";
    // Size offers a single test, so its index in the combo is 0 whatever the value of the
    // ruleSizeAbove constant.
    QTest::newRow("size not a number") << "Size" << 0 << "ten"
                                       << "Please enter the size in K as a whole number.";
}

void TestRulesPage::ruleDialogRefuses() {
    QFETCH(QString, field);
    QFETCH(int, test);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The prompter is not passed to the form. Its existence is enough for the message to reach it,
    // so it must be created before validate() is called.
    ScriptedPrompter prompter;
    RuleForm form;
    form.ruleFieldCombo->setEditText(field);
    form.ruleTestCombo->setCurrentIndex(test);
    form.ruleTextEdit->setText(text);
    QVERIFY(!form.validate());
    // Exactly one message is expected: a refusal must neither stay silent nor ask twice.
    QCOMPARE(prompter.count(PromptKind::Info), 1);
    QVERIFY2(QString::fromStdString(prompter.lastText()).startsWith(message),
             prompter.lastText().c_str());
}

void TestRulesPage::sizeRuleInK() {
    RuleForm form;
    // The field name is recognised in lower case too; setRule further down shows it as "Size".
    form.ruleFieldCombo->setEditText("size");
    QCOMPARE(form.ruleTestCombo->count(), 1);
    // The form is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the label would appear together with the form.
    QVERIFY(form.ruleUnitLabel->isVisibleTo(&form));
    form.ruleTextEdit->setText("750");
    QVERIFY(form.validate());
    const UserRule r = form.rule();
    QCOMPARE(r.test, int(ruleSizeAbove));
    // K stands for 1000 bytes here, not 1024: an entry of 750 is stored as 750000, and setRule
    // below turns it back into 750.
    QCOMPARE(r.sizeLimit, 750000);
    // Back to a text field: its three tests again, and a stored size shows in K.
    form.ruleFieldCombo->setEditText("To");
    QCOMPARE(form.ruleTestCombo->count(), 3);
    QVERIFY(!form.ruleUnitLabel->isVisibleTo(&form));
    form.setRule(r);
    QCOMPARE(form.ruleFieldCombo->currentText(), QString("Size"));
    QCOMPARE(form.ruleTextEdit->text(), QString("750"));
}

// The list starts with two patterns. One is added, a second addition is given up, row 1 becomes
// *.example.org and row 0 is removed, which leaves *.example.org and *@ads.example.
void TestRulesPage::entriesEditedInPlace() {
    TOptions options = sampleOptions();
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::RulesTab);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    RulesPage* page = form.rulesPage();
    page->showSection(RulesPage::blockedSection);
    auto* add = page->findChild<QPushButton*>("AddBlockedButton");
    auto* edit = page->findChild<QPushButton*>("EditBlockedButton");
    auto* remove = page->findChild<QPushButton*>("RemoveBlockedButton");
    QVERIFY(!remove->isEnabled());

    QTest::mouseClick(add, Qt::LeftButton);
    // The blanks around the pattern are typed on purpose. The row shows them as entered, and they
    // are gone only in what getOptions stores.
    typeIntoEditor(" *@ads.example ", Qt::Key_Return);
    // A new entry given up leaves nothing behind.
    QTest::mouseClick(add, Qt::LeftButton);
    typeIntoEditor("x", Qt::Key_Escape);
    QCOMPARE(rows(page->blockedListBox),
             QStringList({"*@news.example.com", "*.example.net", " *@ads.example "}));

    page->blockedListBox->setCurrentRow(1);
    QVERIFY(remove->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    // The editor opens with the row's old text. Clearing it keeps the result independent of
    // whether that text is selected when typing begins.
    static_cast<QLineEdit*>(editor)->clear();
    typeIntoEditor("*.example.org", Qt::Key_Return);

    page->blockedListBox->setCurrentRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    form.getOptions();
    QCOMPARE(options.rules.blocked, std::vector<std::string>({"*.example.org", "*@ads.example"}));
}

// A pattern RE2 refuses (only the settings file can hold one): its row says it is
// not in use and why, the rule itself goes back to the settings unchanged, and a
// corrected pattern takes the mark away.
void TestRulesPage::refusedPatternShownNotInUse() {
    TOptions options = sampleOptions();
    UserRule refused = subjectRule("(a)\\1");
    refused.test = ruleMatches;
    // Placed between two usable rules, so that the checks below can show that the mark and the
    // tool tip belong to this row alone.
    options.rules.rules.insert(options.rules.rules.begin() + 1, refused);
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::RulesTab);
    RulesPage* page = form.rulesPage();
    page->showSection(RulesPage::ownRulesSection);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = page->userRulesListBox;
    QCOMPARE(rows(list), QStringList({"Keep: Subject contains \"invoice\"",
                                      "Mark: Subject matches \"(a)\\1\" (not in use)",
                                      "Mark: Subject contains \"win\""}));
    // The reason is asked from checkPattern instead of being written out, so the test does not
    // depend on RE2's wording.
    const QString why = QString::fromStdString(checkPattern(refused.text));
    QVERIFY(!why.isEmpty());
    QVERIFY2(list->item(1)->toolTip().contains(why), qPrintable(list->item(1)->toolTip()));
    QVERIFY(list->item(0)->toolTip().isEmpty());
    QVERIFY(list->item(2)->toolTip().isEmpty());
    // The tick is the user's own switch and is separate from "not in use": a refused rule can
    // still be ticked.
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);

    // Moved and switched off and on, it stays the rule it was.
    list->setCurrentRow(1);
    // The rule goes from row 1 to row 2 and the "win" rule takes its place. The tool tip has to
    // travel with the rule, so row 1 must have none afterwards.
    QTest::mouseClick(page->RuleDownButton, Qt::LeftButton);
    list->item(2)->setCheckState(Qt::Unchecked);
    list->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(list->item(2)->text(), QString("Mark: Subject matches \"(a)\\1\" (not in use)"));
    QVERIFY(list->item(1)->toolTip().isEmpty());
    form.getOptions();
    QCOMPARE(options.rules.rules.size(), std::size_t(3));
    QVERIFY(options.rules.rules[2] == refused);

    // Corrected in the rule dialog, it is in use again.
    ModalDriver edit(fillRule("Subject", ruleMatches, "(a)a", ruleMark));
    // No row is selected first: the refused rule is still the current row after its move, so Edit
    // opens that one.
    QTest::mouseClick(page->EditRuleButton, Qt::LeftButton);
    QVERIFY2(edit.ok(), qPrintable(edit.failure()));
    QCOMPARE(list->item(2)->text(), QString("Mark: Subject matches \"(a)a\""));
    QVERIFY(list->item(2)->toolTip().isEmpty());
    QVERIFY(list->item(2)->icon().isNull());
}

QTEST_MAIN(TestRulesPage)
#include "RulesPageTest.moc"
