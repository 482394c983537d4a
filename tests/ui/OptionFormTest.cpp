/*
 * Exercises the options dialog through its real widgets and checks what reaches the settings
 * behind it. A test builds a TOptions, hands its address to setOptions, works on lists, buttons
 * and edits found by object name, and then calls getOptions, which is the step that writes the
 * dialog's state back. Questions and notices are answered from a queue filled beforehand, and
 * their recorded texts are compared with the expected ones. Nested dialogs are operated by a
 * callback installed before the click that opens them. Settings and form are local to a test, so
 * nothing carries over from one to the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "settings/SignInSettings.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/InstalledMailPrograms.h"
#include "ui/OptionForm.h"

namespace {

// An account's link to a mail program: whether the account launches one, and the program's
// position in the program list. Because the link is a position and not a name, removing an earlier
// program has to renumber it.
struct Ref {
    bool launch;
    int index;
};

// Accounts named by the letters of accountNames, programs by programNames.
TOptions makeOptions(const QString& accountNames, const QString& programNames = {},
                     const QList<Ref>& refs = {}) {
    // Accounts get numbered user ids and servers, so "AB" gives user0 at pop0.example.invalid and
    // user1 at pop1.example.invalid. A description shown by the form can thus be traced back to
    // its row.
    TOptions o;
    for (int i = 0; i < accountNames.size(); ++i) {
        TAccount a;
        a.name = QString(accountNames[i]).toStdString();
        a.userId = "user" + std::to_string(i);
        a.popServer = "pop" + std::to_string(i) + ".example.invalid";
        // Accounts beyond the end of refs keep the link that a new TAccount starts with, so refs
        // may be shorter than accountNames or left out.
        if (i < refs.size()) {
            a.launchEClient = refs[i].launch;
            a.eClientIndex = refs[i].index;
        }
        o.accounts.append(a);
    }
    for (const QChar c : programNames) {
        TExecutable e;
        e.name = QString(c).toStdString();
        e.target = "/usr/bin/" + e.name;
        e.run = 1;
        o.eclients.append(e);
    }
    // Rejected input in previewLinesValidation must leave exactly this value behind; changing it
    // means changing the expected lines there too.
    o.previewLines = 10;
    return o;
}

// Texts in row order, so one comparison covers content, count and order together.
QStringList rows(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) {
        out << combo->itemText(i);
    }
    return out;
}

// Entry names; a display string that differs from its name shows as "name|display".
template <class List> QStringList names(const List& list) {
    // Works for accounts and programs alike, since both lists offer count, entry and
    // displayString. A plain name in the result therefore also proves that the display string
    // agrees with the entry.
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        QString name = QString::fromStdString(list.entry(i).name);
        if (list.displayString(i) != list.entry(i).name) {
            name += "|" + QString::fromStdString(list.displayString(i));
        }
        out << name;
    }
    return out;
}

// Makes the selection exactly the given rows: the old one is cleared first, and an empty list
// leaves nothing selected. The rows must exist, because the item is used without a null check.
void select(QListWidget* list, const QList<int>& selected) {
    list->clearSelection();
    for (int row : selected) {
        list->item(row)->setSelected(true);
    }
}

// Messages of one kind, in the order the prompter returns them, converted so that they compare
// directly with a QStringList.
QStringList texts(const ScriptedPrompter& p, PromptKind kind) {
    QStringList out;
    for (const std::string& t : p.texts(kind)) {
        out << QString::fromStdString(t);
    }
    return out;
}

// These texts are compared in full with what the form shows, so a change of wording in the form
// has to be made here as well.
const QString sureAccounts = "Are you sure to delete selected account(s)?";
const QString sureEntries = "Are you sure to delete selected entry or entries?";
const QString leaveOne = "Sorry, you should leave at least one account.";

// The question asked when a program about to be removed is still launched by an account. It names
// one account even if several launch the program, and the two blanks before "Continue" are part of
// the compared text.
QString referenced(const QString& program, const QString& account) {
    return "\"" + program + "\" is currently being referenced by at leased one account, ie. " +
           account + ". Deleting this entry will also remove the reference.  Continue?";
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot with the same name, which then runs once per row and reads its columns with QFETCH.
class TestOptionForm : public QObject {
    Q_OBJECT
private slots:
    void setAndGetOptions();
    void cancelLeavesSettingsAsTheyWere();
    void removeAccounts_data();
    void removeAccounts();
    void nothingSelectedDisablesRemoveAndProperties();
    void descriptionsShowHighestSelectedRow();
    void descriptionsArePlainText();
    void longDescriptionsStayVisible_data();
    void longDescriptionsStayVisible();
    void removePrograms_data();
    void removePrograms();
    void renamingShowsInBothListsAtOnce();
    void addAccount();
    void addAccountCancelledAddsNothing();
    void addProgramStoresNormalWindow();
    void previewLinesValidation_data();
    void previewLinesValidation();
    void activeTabCarriesOver();
    void installedProgramsOfferedWhenEmpty();
};

// Round trip through the form: settings to widgets, changed widgets back to settings, then a
// second setOptions on the same form to show that it can be loaded again.
void TestOptionForm::setAndGetOptions() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("ABC", "PQ");
    options.defaultAccount = 2;
    options.enableAutoLogin = true;
    options.previewLines = 25;
    ToptionForm form;
    form.setOptions(&options);

    QCOMPARE(rows(child<QListWidget>(form, "accListBox")), QStringList({"A", "B", "C"}));
    QCOMPARE(rows(child<QListWidget>(form, "prgListBox")), QStringList({"P", "Q"}));
    auto* combo = child<QComboBox>(form, "defaultAccCombo");
    QCOMPARE(items(combo), QStringList({"A", "B", "C"}));
    QCOMPARE(combo->currentIndex(), 2);
    QVERIFY(child<QCheckBox>(form, "AutoLoginCheck")->isChecked());
    QVERIFY(!child<QCheckBox>(form, "TraceCheck")->isChecked());
    QCOMPARE(child<QLineEdit>(form, "previewLinesEdit")->text(), QString("25"));

    combo->setCurrentIndex(1);
    child<QCheckBox>(form, "AutoLoginCheck")->setChecked(false);
    child<QCheckBox>(form, "TraceCheck")->setChecked(true);
    child<QLineEdit>(form, "previewLinesEdit")->setText("-5");
    // getOptions returns the very object given to setOptions, now updated. The checks below read
    // options directly and depend on this call having come first.
    QCOMPARE(form.getOptions(), &options);
    QCOMPARE(options.defaultAccount, 1);
    QCOMPARE(options.enableAutoLogin, false);
    QCOMPARE(options.enableTrace, true);
    QCOMPARE(options.previewLines, -5);
    QCOMPARE(names(options.accounts), QStringList({"A", "B", "C"}));
    QCOMPARE(names(options.eclients), QStringList({"P", "Q"}));

    // A stored default outside the list falls back to the first account.
    options.defaultAccount = 7;
    // Index 7 with three accounts is out of range, so the combo must show row 0 and not end up
    // without a selection.
    form.setOptions(&options);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(prompter.count(), 0);
}

// Removals made in the dialog must stay inside it until getOptions is called. X launches C at
// index 2 and Y launches B at index 1, so removing B would both renumber one link and clear the
// other if it reached the settings early.
void TestOptionForm::cancelLeavesSettingsAsTheyWere() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("XY", "ABC", {{true, 2}, {true, 1}});
    options.defaultAccount = 1;
    ToptionForm form;
    form.setOptions(&options);
    // Answers are used up in the order they are queued, so these three must follow the order in
    // which the removals below raise their questions.
    prompter.addAnswer(true); // remove program B
    prompter.addAnswer(true); // and Y's reference to it
    prompter.addAnswer(true); // remove account X
    QString failure;
    const int result = ModalDriver::exec(
        form,
        [&](QWidget*) {
            // Row 1 is program B. The click handlers are called directly here, while the dialog is
            // running, and a real click on Cancel then ends it.
            select(child<QListWidget>(form, "prgListBox"), {1});
            form.RemovePrgButtonClick();
            select(child<QListWidget>(form, "accListBox"), {0});
            form.RemoveAccButtonClick();
            QTest::mouseClick(child<QPushButton>(form, "cancelButton"), Qt::LeftButton);
        },
        &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Rejected));
    // An empty queue proves that all three questions were asked, so both removals really went
    // through before the cancel.
    QCOMPARE(prompter.remainingAnswers(), std::size_t(0));

    // Nothing reached the settings: no program renumbered or cleared, no account gone.
    QCOMPARE(names(options.eclients), QStringList({"A", "B", "C"}));
    QCOMPARE(names(options.accounts), QStringList({"X", "Y"}));
    // Would be 1 if the removal of B had renumbered the stored account.
    QCOMPARE(options.accounts[0].eClientIndex, 2);
    QCOMPARE(options.accounts[1].launchEClient, true);
    QCOMPARE(options.accounts[1].eClientIndex, 1);
    QCOMPARE(options.defaultAccount, 1);
}

// The default account is given as an index before the removal but expected as a name after it,
// because the index of a surviving account can change. In "two of three", B is the default at
// index 1 and ends up at index 0.
void TestOptionForm::removeAccounts_data() {
    QTest::addColumn<QString>("accounts");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("defaultBefore");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("defaultAfter");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("questions");

    // At least one account has to stay. Selecting all of them brings a notice and no question, so
    // the queued answer goes unused in this row and the next.
    QTest::newRow("the only account") << "A" << QList<int>{0} << 0 << true << QStringList{"A"}
                                      << "A" << QStringList{leaveOne} << QStringList{};
    QTest::newRow("every account")
        << "ABC" << QList<int>{0, 1, 2} << 0 << true << QStringList{"A", "B", "C"} << "A"
        << QStringList{leaveOne} << QStringList{};
    QTest::newRow("two of three") << "ABC" << QList<int>{0, 2} << 1 << true << QStringList{"B"}
                                  << "B" << QStringList{} << QStringList{sureAccounts};
    QTest::newRow("two of three declined")
        << "ABC" << QList<int>{0, 2} << 1 << false << QStringList{"A", "B", "C"} << "B"
        << QStringList{} << QStringList{sureAccounts};
    // Removing the default account itself hands the role to the first account left: B goes, and A
    // at index 0 takes over.
    QTest::newRow("default removed: first remaining")
        << "ABC" << QList<int>{1} << 1 << true << QStringList{"A", "C"} << "A" << QStringList{}
        << QStringList{sureAccounts};
    QTest::newRow("first account as default removed")
        << "ABC" << QList<int>{0} << 0 << true << QStringList{"B", "C"} << "B" << QStringList{}
        << QStringList{sureAccounts};
    // A and B go from in front of the default C, so its index has to drop from 2 to 0. Keeping the
    // number 2 would point past the two accounts that remain.
    QTest::newRow("before the default: default stays")
        << "ABCD" << QList<int>{0, 1} << 2 << true << QStringList{"C", "D"} << "C" << QStringList{}
        << QStringList{sureAccounts};
    QTest::newRow("after the default")
        << "ABC" << QList<int>{2} << 0 << true << QStringList{"A", "B"} << "A" << QStringList{}
        << QStringList{sureAccounts};
}

void TestOptionForm::removeAccounts() {
    QFETCH(QString, accounts);
    QFETCH(QList<int>, selected);
    QFETCH(int, defaultBefore);
    QFETCH(bool, answer);
    QFETCH(QStringList, remaining);
    QFETCH(QString, defaultAfter);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, questions);

    ScriptedPrompter prompter;
    // Queued even for the rows where the form refuses without asking, which is why the number of
    // remaining answers is not checked in this test.
    prompter.addAnswer(answer);
    TOptions options = makeOptions(accounts);
    options.defaultAccount = defaultBefore;
    ToptionForm form;
    form.setOptions(&options);
    auto* list = child<QListWidget>(form, "accListBox");
    select(list, selected);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "RemoveAccButton"), Qt::LeftButton);

    QCOMPARE(texts(prompter, PromptKind::Info), infos);
    QCOMPARE(texts(prompter, PromptKind::Confirm), questions);
    // The list, the default combo and, after getOptions, the stored accounts must all agree; a
    // removal that updates just one of them fails here.
    QCOMPARE(rows(list), remaining);
    auto* combo = child<QComboBox>(form, "defaultAccCombo");
    QCOMPARE(items(combo), remaining);
    QCOMPARE(combo->currentText(), defaultAfter);
    form.getOptions();
    QCOMPARE(names(options.accounts), remaining);
    // Looking the name up through the stored index also shows that the index was adjusted to the
    // shortened list.
    QCOMPARE(QString::fromStdString(options.accounts[options.defaultAccount].name), defaultAfter);
}

// Remove and Properties need a selection to act on, so they must be disabled right after loading
// as well as after the last row is deselected.
void TestOptionForm::nothingSelectedDisablesRemoveAndProperties() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("AB", "PQ");
    ToptionForm form;
    form.setOptions(&options);
    for (const char* name :
         {"RemoveAccButton", "PropAccButton", "RemovePrgButton", "PropPrgButton"}) {
        QVERIFY2(!child<QPushButton>(form, name)->isEnabled(), name);
    }
    QCOMPARE(child<QLabel>(form, "accDescLabel")->text(), QString("No account selected."));
    // With nothing selected the program label is empty, whereas the account label shows a
    // sentence.
    QCOMPARE(child<QLabel>(form, "prgDescLabel")->text(), QString());

    // Selecting and deselecting again follows at once.
    auto* accList = child<QListWidget>(form, "accListBox");
    select(accList, {0});
    QVERIFY(child<QPushButton>(form, "RemoveAccButton")->isEnabled());
    QVERIFY(child<QPushButton>(form, "PropAccButton")->isEnabled());
    select(accList, {});
    QVERIFY(!child<QPushButton>(form, "PropAccButton")->isEnabled());
    QCOMPARE(child<QLabel>(form, "accDescLabel")->text(), QString("No account selected."));
    QCOMPARE(prompter.count(), 0);
}

// With several rows selected the description belongs to the one furthest down the list: rows 1 and
// 3 describe user3, and program rows 0 and 2 describe R.
void TestOptionForm::descriptionsShowHighestSelectedRow() {
    TOptions options = makeOptions("ABCD", "PQR");
    options.accounts[3].port = "995";
    options.accounts[3].security = securitySslTls;
    options.accounts[3].signIn = signInScramSha256;
    options.eclients[2].startIn = "/home/u";
    ToptionForm form;
    form.setOptions(&options);
    select(child<QListWidget>(form, "accListBox"), {1, 3});
    QCOMPARE(
        child<QLabel>(form, "accDescLabel")->text(),
        QString("Account for user3 connecting to pop3.example.invalid at port 995 (POP3, SSL/TLS, "
                "sign-in: SCRAM-SHA-256)"));
    // An IMAP account names its folder unless it is INBOX.
    options.accounts[1].protocol = protocolImap;
    // The setting holds UTF-8 bytes: C3 BC is the single character U+00FC expected in the label
    // below. Reading the bytes as Latin-1 would show two characters instead.
    options.accounts[1].imapFolder = "Archiv/Entw\xc3\xbcrfe";
    options.accounts[2].protocol = protocolImap;
    // Lower case on purpose of the check below: INBOX is recognised whatever its case, so no
    // folder may be mentioned.
    options.accounts[2].imapFolder = "inbox";
    // The accounts were changed behind the form's back, so they are loaded again before the label
    // is read.
    form.setOptions(&options);
    select(child<QListWidget>(form, "accListBox"), {1});
    QCOMPARE(child<QLabel>(form, "accDescLabel")->text(),
             QString::fromUtf8("Account for user1 connecting to pop1.example.invalid at port 995 "
                               "(IMAP, SSL/TLS, sign-in: Automatic) Checks the folder "
                               "Archiv/Entw\u00fcrfe."));
    select(child<QListWidget>(form, "accListBox"), {2});
    QVERIFY(!child<QLabel>(form, "accDescLabel")->text().contains("folder"));
    select(child<QListWidget>(form, "prgListBox"), {0, 2});
    QCOMPARE(child<QLabel>(form, "prgDescLabel")->text(),
             QString("Target = /usr/bin/R, working dirctory = /home/u"));
    QVERIFY(child<QPushButton>(form, "PropPrgButton")->isEnabled());
}

// User ids and names are free text. A QLabel left on automatic format detection would take the
// tags for markup and hide them, so the label has to be set to plain text explicitly.
void TestOptionForm::descriptionsArePlainText() {
    TOptions options = makeOptions("A");
    options.accounts[0].userId = "<b>bold</b>";
    options.accounts[0].name = "<i>x</i>";
    ToptionForm form;
    form.setOptions(&options);
    select(child<QListWidget>(form, "accListBox"), {0});
    auto* label = child<QLabel>(form, "accDescLabel");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->text().startsWith("Account for <b>bold</b> connecting"));
    QCOMPARE(child<QListWidget>(form, "accListBox")->item(0)->text(), QString("<i>x</i>"));
}

// The column holds a label's object name, which serves both to find the label and to choose the
// tab it lies on.
void TestOptionForm::longDescriptionsStayVisible_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("account") << "accDescLabel";
    QTest::newRow("program") << "prgDescLabel";
}

void TestOptionForm::longDescriptionsStayVisible() {
    // Host names and paths without blanks are longer than a line of the fixed dialog.
    QFETCH(QString, label);
    TOptions options = makeOptions("A", "P");
    options.accounts[0].userId = "john.doe.with.a.long.name@mail.example.invalid";
    options.accounts[0].popServer = "pop.averyveryverylonghostnamethatgoesonandon.example.invalid";
    options.eclients[0].target =
        "\"/opt/mail.client.averyveryverylongdirectorynamewithoutanybreaks/bin/mail\"";
    options.eclients[0].startIn = "/home/someone/with.a.rather.long.working.directory.name";
    ToptionForm form;
    form.setOptions(&options);
    form.show();
    // Both descriptions are filled in either row; the row decides which tab is brought to the
    // front and which label is measured.
    select(child<QListWidget>(form, "accListBox"), {0});
    select(child<QListWidget>(form, "prgListBox"), {0});
    // A label on a tab page that is not current is never visible, so the wait below would time out
    // without this.
    form.setActiveTab(label == "accDescLabel" ? ToptionForm::AccountsTab
                                              : ToptionForm::programsTab);
    auto* text = child<QLabel>(form, qPrintable(label));
    QTRY_VERIFY(text->isVisible());
    QVERIFY(text->text().contains("example.invalid") || text->text().contains("/opt/"));
    // Nothing is cut at the right or at the bottom.
    QVERIFY2(
        text->minimumSizeHint().width() <= text->width(),
        qPrintable(
            QString("needs %1, has %2").arg(text->minimumSizeHint().width()).arg(text->width())));
    // For wrapped text the needed height depends on the width, so it is asked for at the label's
    // actual width. The check is retried because the layout may settle only after further events.
    QTRY_VERIFY2(text->heightForWidth(text->width()) <= text->height(),
                 qPrintable(QString("needs %1, has %2")
                                .arg(text->heightForWidth(text->width()))
                                .arg(text->height())));
}

// Removing programs takes a general question first and then another for a selected program that an
// account still launches. The refs columns give the account links before and after, where cleared
// means no launch and index 0.
void TestOptionForm::removePrograms_data() {
    QTest::addColumn<QList<Ref>>("refs"); // accounts X, Y, ... in order
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QList<Ref>>("refsAfter");
    QTest::addColumn<QStringList>("questions");

    // X launches C at index 2. With B at index 1 gone, C sits at index 1 and the link has to
    // follow it.
    QTest::newRow("B while X launches C: renumbered")
        << QList<Ref>{{true, 2}} << QList<int>{1} << QList<bool>{true} << QStringList{"A", "C"}
        << QList<Ref>{{true, 1}} << QStringList{sureEntries};
    // X does not launch anything, so the question names Y, the first account that launches B. One
    // yes covers Z too: both links become no launch with index 0.
    QTest::newRow("two launchers: first named, both cleared")
        << QList<Ref>{{false, 0}, {true, 1}, {true, 1}} << QList<int>{1} << QList<bool>{true, true}
        << QStringList{"A", "C"} << QList<Ref>{{false, 0}, {false, 0}, {false, 0}}
        << QStringList{sureEntries, referenced("B", "Y")};
    QTest::newRow("reference declined: program stays")
        << QList<Ref>{{true, 1}} << QList<int>{1} << QList<bool>{true, false}
        << QStringList{"A", "B", "C"} << QList<Ref>{{true, 1}}
        << QStringList{sureEntries, referenced("B", "X")};
    // A link that is stored but not used for launching is no reason to ask; it is just reset from
    // index 1 to 0.
    QTest::newRow("referenced without launch: no question, index 0")
        << QList<Ref>{{false, 1}} << QList<int>{1} << QList<bool>{true} << QStringList{"A", "C"}
        << QList<Ref>{{false, 0}} << QStringList{sureEntries};
    QTest::newRow("first question declined")
        << QList<Ref>{{true, 2}} << QList<int>{0, 1} << QList<bool>{false}
        << QStringList{"A", "B", "C"} << QList<Ref>{{true, 2}} << QStringList{sureEntries};
    // Two programs in front of C disappear, so the link moves from 2 to 0 and not merely down by
    // one.
    QTest::newRow("A and B: C moves to the front")
        << QList<Ref>{{true, 2}} << QList<int>{0, 1} << QList<bool>{true} << QStringList{"C"}
        << QList<Ref>{{true, 0}} << QStringList{sureEntries};
    // The refusal protects A alone: B is still removed, and Y's link to C drops from 2 to 1.
    // Exactly one program went, so counting both selected rows would wrongly give 0.
    QTest::newRow("one of two kept: later ones still follow")
        << QList<Ref>{{true, 0}, {true, 2}} << QList<int>{0, 1} << QList<bool>{true, false}
        << QStringList{"A", "C"} << QList<Ref>{{true, 0}, {true, 1}}
        << QStringList{sureEntries, referenced("A", "X")};
}

void TestOptionForm::removePrograms() {
    QFETCH(QList<Ref>, refs);
    QFETCH(QList<int>, selected);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, remaining);
    QFETCH(QList<Ref>, refsAfter);
    QFETCH(QStringList, questions);

    ScriptedPrompter prompter;
    for (bool a : answers) {
        prompter.addAnswer(a);
    }
    // One account for each link, named X, Y and Z in order. A row with more than three links would
    // need more letters here.
    const QString accountNames = QString("XYZ").left(refs.size());
    TOptions options = makeOptions(accountNames, "ABC", refs);
    ToptionForm form;
    form.setOptions(&options);
    auto* list = child<QListWidget>(form, "prgListBox");
    select(list, selected);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "RemovePrgButton"), Qt::LeftButton);

    QCOMPARE(texts(prompter, PromptKind::Confirm), questions);
    // The answers of a row match its questions one for one, so a leftover means that an expected
    // question never came.
    QCOMPARE(prompter.remainingAnswers(), std::size_t(0));
    QCOMPARE(rows(list), remaining);
    form.getOptions();
    QCOMPARE(names(options.eclients), remaining);
    for (int i = 0; i < refsAfter.size(); ++i) {
        const TAccount& a = options.accounts[i];
        QCOMPARE(a.launchEClient, refsAfter[i].launch);
        QCOMPARE(a.eClientIndex, refsAfter[i].index);
        if (a.launchEClient) {
            // An account that launches a program must never be left pointing outside the shortened
            // list.
            QVERIFY(options.eclients.valid(a.eClientIndex));
        }
    }
}

// Renaming through the properties dialog must show in the list and in the default combo as soon as
// that dialog closes, before getOptions is called.
void TestOptionForm::renamingShowsInBothListsAtOnce() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("ABC", "PQ", {{false, 0}, {true, 1}});
    options.defaultAccount = 1;
    ToptionForm form;
    form.setOptions(&options);
    select(child<QListWidget>(form, "accListBox"), {1});
    form.show();

    // A combo reports -1 for no selection, so -2 can remain only if the callback did not set it.
    int shownProgram = -2;
    QStringList offered;
    // The driver has to exist before the click, because the click opens a dialog whose widgets the
    // callback fills in and closes. It notes what the dialog offered and leaves the comparisons to
    // the test body.
    ModalDriver driver([&](QWidget* dlg) {
        auto* combo = dlg->findChild<QComboBox*>("EclientsCombo");
        shownProgram = combo->currentIndex();
        offered = items(combo);
        dlg->findChild<QLineEdit*>("nameEdit")->setText("Renamed");
        QTest::mouseClick(dlg->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "PropAccButton"), Qt::LeftButton);
    QVERIFY2(driver.ok(), qPrintable(driver.failure()));
    QCOMPARE(driver.dialog(), static_cast<QWidget*>(form.accountForm()));
    QCOMPARE(offered, QStringList({"P", "Q"}));
    // B is linked to index 1, so the account dialog must open with Q chosen.
    QCOMPARE(shownProgram, 1);

    QCOMPARE(rows(child<QListWidget>(form, "accListBox")), QStringList({"A", "Renamed", "C"}));
    QCOMPARE(items(child<QComboBox>(form, "defaultAccCombo")), QStringList({"A", "Renamed", "C"}));
    // The default is still the account at index 1; replacing its text must not move the combo to
    // another row.
    QCOMPARE(child<QComboBox>(form, "defaultAccCombo")->currentText(), QString("Renamed"));

    // Programs are renamed the same way.
    select(child<QListWidget>(form, "prgListBox"), {0});
    ModalDriver programDriver([&](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("programNameEdit")->setText("Mailer");
        QTest::mouseClick(dlg->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "PropPrgButton"), Qt::LeftButton);
    QVERIFY2(programDriver.ok(), qPrintable(programDriver.failure()));
    QCOMPARE(rows(child<QListWidget>(form, "prgListBox")), QStringList({"Mailer", "Q"}));

    form.getOptions();
    QCOMPARE(names(options.accounts), QStringList({"A", "Renamed", "C"}));
    QCOMPARE(names(options.eclients), QStringList({"Mailer", "Q"}));
    QCOMPARE(prompter.count(), 0);
}

// Starts without any account, so the new one also has to become the default at index 0.
void TestOptionForm::addAccount() {
    ScriptedPrompter prompter;
    TOptions options; // no account yet
    options.eclients.append(TExecutable{"P", "/usr/bin/p", "", 1});
    ToptionForm form;
    form.setOptions(&options);
    form.show();

    bool startedBlank = false;
    int programChoice = -2;
    ModalDriver driver([&](QWidget* dlg) {
        // A new account begins with an empty name but with port 995 already filled in. The port is
        // not touched below and is expected in the stored account.
        startedBlank = dlg->findChild<QLineEdit*>("nameEdit")->text().isEmpty() &&
                       dlg->findChild<QLineEdit*>("portEdit")->text() == "995";
        programChoice = dlg->findChild<QComboBox*>("EclientsCombo")->currentIndex();
        dlg->findChild<QLineEdit*>("nameEdit")->setText("Home");
        dlg->findChild<QLineEdit*>("UserIDEdit")->setText("me");
        dlg->findChild<QLineEdit*>("popServerEdit")->setText("pop.example.invalid");
        QTest::mouseClick(dlg->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "AddAccButton"), Qt::LeftButton);
    QVERIFY2(driver.ok(), qPrintable(driver.failure()));
    QVERIFY(startedBlank);
    // Although program P is available, a new account must not be linked to it by itself.
    QCOMPARE(programChoice, -1);

    QCOMPARE(rows(child<QListWidget>(form, "accListBox")), QStringList({"Home"}));
    QCOMPARE(items(child<QComboBox>(form, "defaultAccCombo")), QStringList({"Home"}));
    form.getOptions();
    QCOMPARE(names(options.accounts), QStringList({"Home"}));
    QCOMPARE(options.defaultAccount, 0);
    QCOMPARE(options.accounts[0].userId, std::string("me"));
    QCOMPARE(options.accounts[0].port, std::string("995"));
}

// A name typed into the account dialog and then cancelled must reach neither the list, nor the
// default combo, nor the settings.
void TestOptionForm::addAccountCancelledAddsNothing() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("A");
    ToptionForm form;
    form.setOptions(&options);
    form.show();
    ModalDriver driver([&](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("nameEdit")->setText("Dropped");
        QTest::mouseClick(dlg->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "AddAccButton"), Qt::LeftButton);
    QVERIFY2(driver.ok(), qPrintable(driver.failure()));
    QCOMPARE(rows(child<QListWidget>(form, "accListBox")), QStringList({"A"}));
    QCOMPARE(items(child<QComboBox>(form, "defaultAccCombo")), QStringList({"A"}));
    form.getOptions();
    QCOMPARE(names(options.accounts), QStringList({"A"}));
}

// The window mode is not entered in the dialog, so the stored value 1 has to come from the form.
// The target is kept as typed, with the quotes around the path that contains a blank and with its
// argument.
void TestOptionForm::addProgramStoresNormalWindow() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("A", "P");
    ToptionForm form;
    form.setOptions(&options);
    form.show();
    ModalDriver driver([&](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("programNameEdit")->setText("Mailer");
        dlg->findChild<QLineEdit*>("targetEdit")->setText("\"/opt/mail er/mail\" -c");
        QTest::mouseClick(dlg->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "AddPrgButton"), Qt::LeftButton);
    QVERIFY2(driver.ok(), qPrintable(driver.failure()));
    QCOMPARE(rows(child<QListWidget>(form, "prgListBox")), QStringList({"P", "Mailer"}));
    form.getOptions();
    QCOMPARE(names(options.eclients), QStringList({"P", "Mailer"}));
    QCOMPARE(options.eclients[1].run, 1);
    QCOMPARE(options.eclients[1].target, std::string("\"/opt/mail er/mail\" -c"));
}

// The lines column is the value expected in the settings afterwards: the number typed if it is
// accepted, otherwise the 10 set by makeOptions.
void TestOptionForm::previewLinesValidation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("lines");
    QTest::newRow("zero") << "0" << true << 0;
    // Zero and negative numbers are valid input; the check is for a whole number that fits an int,
    // not for a sensible amount.
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("large") << "100000" << true << 100000;
    QTest::newRow("words") << "ten" << false << 10;
    QTest::newRow("empty") << "" << false << 10;
    QTest::newRow("fraction") << "2.5" << false << 10;
    // This is 2 to the power of 32. Cut down to 32 bits it would become 0 and pass as valid, so it
    // has to be refused as out of range.
    QTest::newRow("beyond 32 bits") << "4294967296" << false << 10;
}

void TestOptionForm::previewLinesValidation() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, lines);

    ScriptedPrompter prompter;
    TOptions options = makeOptions("A");
    ToptionForm form;
    form.setOptions(&options);
    // Starts on a different tab from the one with the edit, so that the jump to the faulty field
    // can be seen in the rejected case.
    form.setActiveTab(ToptionForm::AccountsTab);
    child<QLineEdit>(form, "previewLinesEdit")->setText(text);
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "okButton"), Qt::LeftButton);
    if (accepted) {
        QCOMPARE(prompter.count(), 0);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        form.getOptions();
    } else {
        QCOMPARE(texts(prompter, PromptKind::Info),
                 QStringList{"Please enter a valid number for preview lines."});
        // A refused OK leaves the dialog open, brings the tab with the edit to the front and puts
        // the focus into it, ready for correction.
        QVERIFY(form.isVisible());
        QCOMPARE(form.activeTab(), ToptionForm::OthersTab);
        QCOMPARE(form.focusWidget(), child<QLineEdit>(form, "previewLinesEdit"));
    }
    // getOptions ran just for accepted input, so a rejected row shows here that pressing OK did
    // not write to the settings by itself.
    QCOMPARE(options.previewLines, lines);
}

// The tab is remembered by the form object, not by the settings: it survives a cancelled dialog
// and a new setOptions.
void TestOptionForm::activeTabCarriesOver() {
    ScriptedPrompter prompter;
    TOptions options = makeOptions("A", "P");
    ToptionForm form;
    QCOMPARE(form.activeTab(), ToptionForm::AccountsTab);
    form.setOptions(&options);
    QString failure;
    ModalDriver::exec(
        form,
        [&](QWidget*) {
            // The tab constants double as page indexes of the tab widget, so their order has to
            // match the order of the pages.
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(ToptionForm::OthersTab);
            form.reject();
        },
        &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    form.setOptions(&options);
    QCOMPARE(form.activeTab(), ToptionForm::OthersTab);

    // The caller may ask for a tab, as the finish page does for the programs.
    form.setActiveTab(ToptionForm::programsTab);
    form.setOptions(&options);
    // Compares the page's object name and not its index, which confirms that the constant really
    // stands for the programs page.
    QCOMPARE(child<QTabWidget>(form, "PageControl1")->currentWidget()->objectName(),
             QString("programsTab"));
}

namespace {

// Creates missing parent folders first, since opening a file for writing does not. It returns void
// because QVERIFY leaves the function with a plain return.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Builds a desktop entry with two distractions: a localized name, and a second group with its own
// Name and Exec. A parser that ignores the language suffix or the group would report "X", "Write"
// or "other".
QByteArray entry(const char* name, const char* exec, const char* more = "") {
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name +
           "\nName[de]=X\nExec=" + exec + "\n" + more +
           "\n[Desktop Action compose]\nName=Write\nExec=other\n";
}

} // namespace

// The user's and the system's application folders, a default mail handler
// named by xdg-mime: the mail programs found, the default first.
void TestOptionForm::installedProgramsOfferedWhenEmpty() {
    QTemporaryDir dir;
    const QString home = dir.filePath("home/applications/");
    const QString system = dir.filePath("sys/applications/");
    writeFile(home + "b-mail.desktop", entry("B Mail", "bmail %u", "Categories=Network;Email;"));
    // Has the same file name as the entry in the user's folder, which takes precedence, so
    // "Shadowed" must not turn up in the combo.
    writeFile(system + "b-mail.desktop", entry("Shadowed", "old", "Categories=Email;"));
    writeFile(system + "a-mail.desktop",
              entry("A Mail", "\"/opt/a mail/a\" --compose %U", "Categories=Office;Email;"));
    // An entry in a subfolder is identified by its path with dashes for slashes, here
    // sub-c-mail.desktop, which is the name the xdg-mime script prints. Its category list also
    // lacks the closing semicolon.
    writeFile(system + "sub/c-mail.desktop", entry("C Mail", "cmail 100%% %F", "Categories=Email"));
    // This entry and the next two must be left out: one is no mail program, one is marked as not
    // to be displayed, and one is a link and not an application.
    writeFile(system + "editor.desktop", entry("Editor", "edit %f", "Categories=Utility;"));
    writeFile(system + "hidden.desktop", entry("Hidden", "h", "Categories=Email;\nNoDisplay=true"));
    writeFile(system + "link.desktop", QByteArray("[Desktop Entry]\nType=Link\nName=L\n"
                                                  "URL=x\nCategories=Email;\n"));
    writeFile(dir.filePath("bin/xdg-mime"), "#!/bin/sh\necho sub-c-mail.desktop\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(dir.filePath("bin/xdg-mime"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("XDG_DATA_HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath("sys").toUtf8());
    // The script's folder goes in front so that it is found before an installed xdg-mime, while
    // the rest of the path stays usable.
    qputenv("PATH", dir.filePath("bin").toUtf8() + ":" + path);
    // A failed check returns from the test at once, so the environment is put back by a guard and
    // not by statements at the end.
    const auto restore = qScopeGuard([&] {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
        qputenv("PATH", path);
    });

    TOptions options = makeOptions("A");
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::programsTab);
    form.show();
    auto* found = child<QComboBox>(form, "installedPrgCombo");
    QVERIFY(found->isVisible());
    // Hides the names helper for the rest of this test, so the stored program is read through
    // entry(0) below.
    QStringList names;
    for (int i = 0; i < found->count(); ++i)
        names << found->itemText(i);
    // C Mail leads because it is the default handler; A Mail and B Mail follow although they come
    // from different folders.
    QCOMPARE(names, (QStringList{"C Mail", "A Mail", "B Mail"}));
    found->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(form, "AddInstalledPrgButton"), Qt::LeftButton);
    QCOMPARE(child<QListWidget>(form, "prgListBox")->count(), 1);
    // The offer exists for an empty program list, so it disappears as soon as one program has been
    // added.
    QVERIFY(!found->isVisible());
    form.getOptions();
    QCOMPARE(options.eclients.count(), 1);
    QCOMPARE(options.eclients.entry(0).name, std::string("A Mail"));
    // The placeholder %U and the blank before it are gone, while the quotes around the path and
    // the option are kept.
    QCOMPARE(options.eclients.entry(0).target, std::string("\"/opt/a mail/a\" --compose"));
    QCOMPARE(options.eclients.entry(0).run, 1);
    // A doubled percent sign stands for a literal one, so "100%%" becomes "100%", and the file
    // placeholder %F is dropped.
    QCOMPARE(parseMailDesktopEntry(entry("C", "cmail 100%% %F", "Categories=Email"), "c")->command,
             QString("cmail 100%"));

    // With a program in the list, nothing is offered.
    form.setOptions(&options);
    QVERIFY(!found->isVisible());
}

// Supplies a main function that creates the application object and runs the slots. The moc file
// has to be included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestOptionForm)
#include "OptionFormTest.moc"
