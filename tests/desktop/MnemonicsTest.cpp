// The keyboard in every dialog and on every wizard page, in each language the program
// speaks: each tab, group, button and labelled field named below has a mnemonic, no two
// mnemonics shown at once share a letter, and Alt+letter reaches the control (a label's
// field, a group's first control, the button itself, the tab's page). Enter and Esc end the
// dialogs as OK and Cancel. No translation drops a mnemonic its English text has.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <map>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "mail/Mail.h"
#include "tests/app/WizardFixture.h"
#include "translations/Translations.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/MailPropertyForm.h"
#include "ui/OptionForm.h"
#include "ui/PassForm.h"
#include "ui/RemovedForm.h"
#include "ui/RuleForm.h"
#include "ui/RulesPage.h"

namespace {

// The letter after the first single ampersand, in lower case, or a null QChar when there is none.
// A doubled ampersand stands for a literal one and is skipped as a pair, so "A && &B" gives 'b'.
// An ampersand at the very end has no letter after it, and the loop bound keeps it from being
// read.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The key Alt is pressed with: Qt's keys for Latin-1 letters are their capitals' codes.
Qt::Key keyOf(QChar letter) {
    // Undoes the lower case of mnemonicOf: 'r' becomes 0x52, the value of Qt::Key_R.
    return Qt::Key(letter.toUpper().unicode());
}

struct Target {
    QWidget* widget;
    // Stays -1 for other widgets, which is how checkShown tells a tab from a control.
    int tab = -1; // for a tab bar
    QString name; // the object's name, which stays the same in every language
    QString text;
    // In lower case, so two controls clash whatever the case in their texts.
    QChar letter;

    // Gives the name alone when it was taken from the text, so that a message does not print the
    // same words twice.
    QString shown() const { return name == text ? name : name + " \"" + text + "\""; }
};

// A tab is named after its page.
QString tabName(QTabBar* bar, int i) {
    // A QTabWidget is the parent of its own tab bar, so the parent gives both the page and the
    // prefix, as in "PageControl1/RulesTab". Without a QTabWidget around the bar, the tab's text
    // stands in for the page name. The bar needs a parent widget in either case.
    auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
    const QString page = tabs != nullptr ? tabs->widget(i)->objectName() : QString();
    return bar->parentWidget()->objectName() + "/" + (page.isEmpty() ? bar->tabText(i) : page);
}

// The mnemonics a user can reach now: controls shown in the window, tabs of its tab bars.
std::vector<Target> shownMnemonics(QWidget* window) {
    std::vector<Target> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo ignores whether the window itself is shown but drops controls on pages that
        // are hidden behind others. The second test leaves out controls that belong to a child
        // dialog, which findChildren also returns.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        QString text;
        // A label counts only with a buddy, since without one it has no mnemonic. Widgets of other
        // kinds keep an empty text and so yield no letter.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        // One entry for each tab with a letter; they share the widget and differ in the index.
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (QChar c = mnemonicOf(bar->tabText(i)); !c.isNull())
                    out.push_back({bar, i, tabName(bar, i), bar->tabText(i), c});
            continue;
        }
        // A control without an object name is named by its text, which changes with the language,
        // so lists of required names should rest on object names.
        if (QChar c = mnemonicOf(text); !c.isNull())
            out.push_back({w, -1, w->objectName().isEmpty() ? text : w->objectName(), text, c});
    }
    return out;
}

// Walks up from w, so a widget counts as inside itself, and a null w gives false.
bool inside(QWidget* w, QWidget* parent) {
    for (; w != nullptr; w = w->parentWidget())
        if (w == parent)
            return true;
    return false;
}

// Shortcuts work in the active window, so the keys sent by checkShown depend on this. A failing
// QVERIFY here returns from this function alone: the test is marked as failed, but its caller goes
// on.
void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Presses every shown mnemonic and checks where it lands. Buttons do not run their
// actions: their signals are blocked for the press and the delayed click.
void checkShown(QWidget* window, const QStringList& required) {
    // Collected once, before any key is pressed. The entries stay valid only while the same page
    // is shown, so the loop below must undo each change of tab.
    const std::vector<Target> targets = shownMnemonics(window);
    std::map<QChar, QString> letters;
    QStringList clashes;
    for (const Target& t : targets) {
        // emplace leaves an existing entry alone, so the map keeps the first owner of a letter.
        // Three controls on one letter give two clashes, both naming that first owner.
        auto [it, fresh] = letters.emplace(t.letter, t.shown());
        if (!fresh)
            clashes << QString("%1 and %2 share Alt+%3").arg(it->second, t.shown(), t.letter);
    }
    // The clashes are gathered first so that one run reports them all. This check precedes the key
    // presses because Qt treats a shared letter as ambiguous and then clicks no button.
    QVERIFY2(clashes.isEmpty(), qPrintable(window->objectName() + ": " + clashes.join("; ")));
    for (const QString& name : required) {
        // Matches a control by its whole name and a tab by the part after the slash, so "RulesTab"
        // finds "PageControl1/RulesTab".
        const bool found = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
            return t.name == name || t.name.endsWith("/" + name);
        });
        QVERIFY2(found, qPrintable(name + " has no mnemonic in " + window->objectName()));
    }
    for (const Target& t : targets) {
        // A disabled control does not answer its shortcut, so no key is sent. It has still taken
        // part in the clash and required-name checks above.
        if (!t.widget->isEnabled())
            continue;
        const QString what = t.shown() + " (Alt+" + t.letter + ")";
        if (t.tab >= 0) {
            auto* bar = static_cast<QTabBar*>(t.widget);
            const int before = bar->currentIndex();
            QTest::keyClick(window, keyOf(t.letter), Qt::AltModifier);
            QVERIFY2(bar->currentIndex() == t.tab, qPrintable(what));
            // Back to the page the targets were collected from; the letters of its controls work
            // only while it is shown.
            bar->setCurrentIndex(before);
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(t.widget);
        // Remembered before the press, both to see whether the state changes and to put it back
        // afterwards.
        const bool checked = button != nullptr && button->isChecked();
        // Without this, the letter of an OK or Cancel button could close the dialog before the
        // remaining targets are checked.
        if (button != nullptr)
            button->blockSignals(true);
        // The previous target may have left the focus just where this press should put it.
        // Clearing it first keeps a mnemonic that does nothing from seeming to work.
        QWidget* focusBefore = QApplication::focusWidget();
        if (focusBefore != nullptr && focusBefore != window)
            focusBefore->clearFocus();
        QTest::keyClick(window, keyOf(t.letter), Qt::AltModifier);
        QWidget* focus = QApplication::focusWidget();
        // A label hands its letter on to its buddy, so the focus must be exactly there.
        // shownMnemonics took only labels with a buddy, hence a null focus cannot pass.
        if (auto* label = qobject_cast<QLabel*>(t.widget)) {
            QVERIFY2(focus == label->buddy(), qPrintable(what));
        } else if (auto* group = qobject_cast<QGroupBox*>(t.widget)) {
            // A group of text only takes no focus; its mnemonic must not land elsewhere.
            QVERIFY2(focus == nullptr || inside(focus, group) || focus == focusBefore,
                     qPrintable(what));
        } else if (button != nullptr) {
            // The button is pressed at once and clicked a moment later.
            QVERIFY2(button->isDown(), qPrintable(what + " not pressed"));
            // Check boxes and radio buttons are followed through to their change of state; for a
            // QPushButton it is enough that it goes down.
            if (button->isCheckable() && !qobject_cast<QPushButton*>(button)) {
                QTest::qWait(200); // the click follows the press
                // A click cannot switch off a radio button that is already checked, so in that
                // case there is no change to look for. An unchecked radio button and a check box
                // in either state must toggle.
                if (!button->autoExclusive() || !checked)
                    QVERIFY2(button->isChecked() != checked, qPrintable(what + " not toggled"));
                // The signals are still blocked, so putting a check box back reaches no slot.
                button->setChecked(checked);
            } else {
                // Waits out the delayed click before the signals are let through again; unblocking
                // at once would let that click run the button's action.
                QTest::qWait(200);
            }
            button->blockSignals(false);
        }
    }
}

// A tab's letter works whichever page is shown, so it must not be a letter of a
// control on any page of the window: every control counts, shown or not.
void checkTabsAgainstAllPages(QWidget* window) {
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window)
            continue;
        // Two tabs with the same letter are not reported here, as emplace keeps the first;
        // checkShown finds that kind of clash.
        std::map<QChar, QString> tabLetters;
        QStringList clashes;
        for (int i = 0; i < tabs->count(); ++i)
            if (QChar c = mnemonicOf(tabs->tabText(i)); !c.isNull())
                tabLetters.emplace(c, tabs->tabText(i));
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Tab bars are left out because their letters are the ones being compared against.
            if (w->window() != window || qobject_cast<QTabBar*>(w))
                continue;
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                text = l->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                text = g->title();
            const QChar c = mnemonicOf(text);
            // A text without a mnemonic has a null letter and goes straight to end(), which counts
            // as no clash.
            const auto clash = c.isNull() ? tabLetters.end() : tabLetters.find(c);
            if (clash != tabLetters.end())
                clashes << QString("the tab %1 and %2 \"%3\" share Alt+%4")
                               .arg(clash->second, w->objectName(), text, c);
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(window->objectName() + ": " + clashes.join("; ")));
    }
}

// One account and one program, so that the lists have a row to select and entry(0) exists for the
// dialogs that edit a single entry.
TOptions filledOptions() {
    TOptions o;
    TAccount a;
    a.name = "Home";
    a.userId = "jane";
    a.popServer = "pop.example.org";
    o.accounts.append(a.name, a);
    TExecutable p;
    p.name = "Mail";
    p.target = "/usr/bin/true";
    p.run = 1;
    o.eclients.append(p.name, p);
    return o;
}

// Each message of the translation file PATH whose English text has a mnemonic and whose
// translation (any of its plural forms) has none, as "context: source => translation".
QStringList mnemonicsLost(const QString& path) {
    QFile file(path);
    // A file that cannot be opened is returned as an entry, as is an XML error at the end. The
    // caller's test for an empty list therefore fails instead of passing on a file that was not
    // read.
    if (!file.open(QIODevice::ReadOnly))
        return {path + ": " + file.errorString()};
    QStringList lost;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    bool plural = false;
    // Control characters are written as <byte> elements.
    const auto skip = QXmlStreamReader::SkipChildElements;
    // An empty translation leaves the English text, mnemonic and all.
    const auto check = [&](const QString& translation) {
        // "IMAP Se&rver" translated without an ampersand is listed; with one before any other
        // letter it passes. A mnemonic found only in the translation is not reported.
        if (!translation.isEmpty() && !mnemonicOf(source).isNull() &&
            mnemonicOf(translation).isNull())
            lost << context + ": " + source + " => " + translation;
    };
    // A single pass that remembers the latest context, plural flag and source. It relies on the
    // order in the file: the context's name before its messages, and each source before its
    // translation.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // In a plural message the translation element only wraps the numerusform elements.
            // Reading it as text would skip over those children, and the plural forms would go
            // unchecked.
            plural = xml.attributes().value("numerus") == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(skip);
        } else if (xml.name() == QLatin1String("translation") && !plural) {
            check(xml.readElementText(skip));
        } else if (xml.name() == QLatin1String("numerusform")) {
            check(xml.readElementText(skip));
        }
    }
    if (xml.hasError())
        lost << path + ": " + xml.errorString();
    return lost;
}

} // namespace

// The dialog tests fill a form, activate it and pass it to checkShown with the names that must
// have a letter. A slot with a _data partner runs once for each row in each language, so the seven
// rows of optionsDialog make 21 runs.
class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void translationsKeepMnemonics();
    void optionsDialog_data();
    void optionsDialog();
    void accountDialog_data();
    void accountDialog();
    void programDialog();
    void passwordDialog();
    void ruleDialog();
    void removedDialog();
    void enterAndEscape_data();
    void enterAndEscape();
    void wizardPages_data();
    void wizardPages();
    void tabsClashWithNoControl();
    void viewer();
};

// Every case runs in each language; the windows are made after its translation is in.
void TestMnemonics::initTestCase_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "de", "fr"})
        QTest::newRow(language) << QString(language);
}

void TestMnemonics::init() {
    QFETCH_GLOBAL(QString, language);
    // The value returned must match the requested language. A failure in init keeps the test
    // function from running, so a case does not go on in a language other than its own.
    QCOMPARE(installTranslations(QLocale(language)), language);
}

void TestMnemonics::cleanup() {
    // Also runs after a failed case, so its translation does not carry over into the next one.
    installTranslations(QLocale::c());
}

void TestMnemonics::translationsKeepMnemonics() {
    QFETCH_GLOBAL(QString, language);
    if (language == "en")
        QSKIP("English is the source");
    // The environment variable has to name the source folder. If it is unset, the path begins at
    // the root folder, and a file that cannot be opened there fails the test through
    // mnemonicsLost.
    const QString path =
        qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/translations/velmora_" + language + ".ts";
    const QStringList lost = mnemonicsLost(path);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join("\n")));
}

void TestMnemonics::optionsDialog_data() {
    QTest::addColumn<int>("tab");
    // Matters for the rows that open the Rules tab; the others pass 0.
    QTest::addColumn<int>("rulesSection");
    QTest::addColumn<QStringList>("required");
    // The tabs and the two closing buttons are in view whichever page is open, so each row asks
    // for them besides the controls of its own page.
    const QStringList always{"AccountsTab", "programsTab", "OthersTab",
                             "RulesTab",    "okButton",    "cancelButton"};
    QTest::newRow("Accounts") << int(ToptionForm::AccountsTab) << 0
                              << (always + QStringList{"Label3", "AddAccButton", "RemoveAccButton",
                                                       "PropAccButton", "Details"});
    QTest::newRow("Programs") << int(ToptionForm::programsTab) << 0
                              << (always + QStringList{"AddPrgButton", "RemovePrgButton",
                                                       "PropPrgButton", "GroupBox1"});
    QTest::newRow("Others") << int(ToptionForm::OthersTab) << 0
                            << (always + QStringList{"AutoLoginCheck", "TraceCheck", "Label5"});
    QTest::newRow("Rules") << int(ToptionForm::RulesTab) << int(RulesPage::friendsSection)
                           << (always + QStringList{"rulesSectionLabel", "AddFriendButton",
                                                    "RemoveFriendButton", "EditFriendButton"});
    QTest::newRow("Rules blocked")
        << int(ToptionForm::RulesTab) << int(RulesPage::blockedSection)
        << (always + QStringList{"rulesSectionLabel", "AddBlockedButton", "RemoveBlockedButton",
                                 "EditBlockedButton"});
    QTest::newRow("Rules verdicts") << int(ToptionForm::RulesTab) << int(RulesPage::verdictsSection)
                                    << (always + QStringList{"rulesSectionLabel"});
    QTest::newRow("Rules own") << int(ToptionForm::RulesTab) << int(RulesPage::ownRulesSection)
                               << (always + QStringList{"rulesSectionLabel", "AddRuleButton",
                                                        "RemoveRuleButton", "EditRuleButton",
                                                        "RuleUpButton", "RuleDownButton"});
}

void TestMnemonics::optionsDialog() {
    QFETCH(int, tab);
    QFETCH(int, rulesSection);
    QFETCH(QStringList, required);
    // The form gets a pointer to this, so it is declared first and outlives the form.
    TOptions options = filledOptions();
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::Tab(tab));
    form.findChild<RulesPage*>("RulesTab")->showSection(RulesPage::Section(rulesSection));
    activate(&form);
    // Remove and Properties act on a selected row.
    form.findChild<QListWidget*>("accListBox")->setCurrentRow(0);
    form.findChild<QListWidget*>("prgListBox")->setCurrentRow(0);
    checkShown(&form, required);
    // checkShown presses the letters of all enabled tabs, so this confirms that the page was put
    // back each time.
    QCOMPARE(form.findChild<QTabWidget*>("PageControl1")->currentIndex(), tab);
}

void TestMnemonics::accountDialog_data() {
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QStringList>("required");
    const QStringList always{"TabSheet1",
                             "GroupBox1",
                             "Label1",
                             "Label2",
                             "Label5",
                             "saveCheck",
                             "Label3",
                             "Label4",
                             "launchEclientCheck",
                             "protocolLabel",
                             "securityLabel",
                             "signInLabel",
                             "tokenCommandLabel",
                             "OkButton",
                             "cancelButton"};
    QTest::newRow("POP3") << int(protocolPop3) << always;
    // The extra box is required for IMAP; the POP3 row does not test that it is absent.
    QTest::newRow("IMAP") << int(protocolImap) << (always + QStringList{"deleteForGoodCheck"});
}

void TestMnemonics::accountDialog() {
    QFETCH(int, protocol);
    QFETCH(QStringList, required);
    TOptions options = filledOptions();
    // Set before setAccount, so that the form is filled from an entry that already has this
    // protocol.
    options.accounts.entry(0).protocol = protocol;
    TAccountForm form;
    form.setPrograms({"Mail"});
    form.setAccount(&options.accounts.entry(0));
    activate(&form);
    checkShown(&form, required);
    // The server's label names the protocol.
    const QString imapServer = QCoreApplication::translate("TAccountForm", "IMAP Se&rver");
    // Tests both directions: the text must be equal for IMAP and different for POP3, so a label
    // that never changes fails one of the rows.
    QCOMPARE(form.findChild<QLabel*>("Label3")->text() == imapServer, protocol == protocolImap);
}

void TestMnemonics::programDialog() {
    TOptions options = filledOptions();
    TExTableForm form;
    form.setExecutable(&options.eclients.entry(0));
    activate(&form);
    checkShown(&form, {"TabSheet1", "GroupBox2", "Label1", "Label6", "Label9", "Label7", "okButton",
                       "cancelButton"});
}

void TestMnemonics::passwordDialog() {
    TPassForm form;
    activate(&form);
    checkShown(&form, {"Label2", "SavePasswordCheck", "BitBtn1", "BitBtn2"});
}

void TestMnemonics::ruleDialog() {
    RuleForm form;
    activate(&form);
    checkShown(&form, {"ruleEnabledCheck", "ruleFieldLabel", "ruleTestLabel", "ruleTextLabel",
                       "ruleActionLabel", "okButton", "cancelButton"});
}

// Its Close button is Qt's own, with the letter Qt's translation gives it.
void TestMnemonics::removedDialog() {
    // An empty folder will do, since the test is about letters. A button that is disabled for lack
    // of a mail must still have its mnemonic but is not pressed.
    QTemporaryDir root;
    RemovedForm form(root.path());
    activate(&form);
    checkShown(&form, {"saveAsButton", "openButton", "deleteButton"});
}

void TestMnemonics::enterAndEscape_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Four dialogs with two keys each make eight rows, or 24 runs over the three languages.
    for (const char* d : {"options", "account", "program", "password"}) {
        QTest::addRow("%s Enter", d) << d << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::addRow("%s Esc", d) << d << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
}

// From the first field, as a user types: Enter is OK, Esc is Cancel.
void TestMnemonics::enterAndEscape() {
    QFETCH(QString, dialog);
    QFETCH(int, key);
    QFETCH(int, result);
    TOptions options = filledOptions();
    // Declared after options, so the dialog is destroyed before the data it points to.
    std::unique_ptr<QDialog> form;
    if (dialog == "options") {
        auto* f = new ToptionForm;
        f->setOptions(&options);
        form.reset(f);
    } else if (dialog == "account") {
        auto* f = new TAccountForm;
        f->setAccount(&options.accounts.entry(0));
        form.reset(f);
    } else if (dialog == "program") {
        auto* f = new TExTableForm;
        f->setExecutable(&options.eclients.entry(0));
        form.reset(f);
    } else {
        // Any name not matched above ends up here, so a new dialog in the data needs its own
        // branch.
        form.reset(new TPassForm);
    }
    activate(form.get());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    // Sent to the focused field and not to the dialog, so that a field which keeps Enter or Esc to
    // itself would be noticed.
    QTest::keyClick(focus, Qt::Key(key));
    // A new QDialog already has the result 0, which equals Rejected. The result alone would not
    // show that Esc did anything, so the dialog must also have closed.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), result);
}

void TestMnemonics::wizardPages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QStringList>("required");
    // Common to the tested pages; BackButton is asked for only on the finish page.
    const QStringList buttons{"helpButton", "NextButton", "CancelButton"};
    const QStringList account =
        buttons + QStringList{"SavePasswordCheck", "serverLabel", "AdvanceButton"};
    QTest::newRow("welcome") << 0 << int(protocolPop3)
                             << (buttons + QStringList{"ChangeSettingRadio", "launchEclientRadio",
                                                       "RetrieveNowRadio", "SizeOnlyCheck",
                                                       "accountsLabel", "welcomeOptionsButton"});
    // Both protocols need the same names here. They differ in the server label's text, which
    // wizardPages compares at its end.
    QTest::newRow("account POP3") << 1 << int(protocolPop3) << account;
    QTest::newRow("account IMAP") << 1 << int(protocolImap) << account;
    QTest::newRow("finish") << 3 << int(protocolPop3)
                            << (buttons + QStringList{"BackButton", "LaunchEclientCheck"});
}

void TestMnemonics::wizardPages() {
    QFETCH_GLOBAL(QString, language);
    QFETCH(int, page);
    QFETCH(int, protocol);
    QFETCH(QStringList, required);
    // The fixture installs a translation itself. Without the argument it would use the C locale
    // and undo what init has set, and the wizard would be tested in English each time.
    WizardFixture fx(language);
    TOptions options = oneAccount();
    options.accounts.entry(0).protocol = protocol;
    // Has to come before start, and with the protocol already changed, because the wizard takes
    // its account from the stored settings.
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    activate(f);
    // Turning the stack directly reaches the finish page without a mail server; the steps that
    // normally lead there are not part of this test.
    f->findChild<QStackedWidget*>("Notebook1")->setCurrentIndex(page);
    checkShown(f, required);
    if (page == 1) {
        const QString imapServer = QCoreApplication::translate("TAccountForm", "IMAP Se&rver");
        QCOMPARE(f->findChild<QLabel*>("serverLabel")->text() == imapServer,
                 protocol == protocolImap);
    }
}

void TestMnemonics::tabsClashWithNoControl() {
    TOptions options = filledOptions();
    ToptionForm form;
    form.setOptions(&options);
    // This check reads texts and presses no keys, so neither this window nor the ones below need
    // to be shown or active.
    checkTabsAgainstAllPages(&form);
    TAccountForm account;
    checkTabsAgainstAllPages(&account);
    TExTableForm program;
    checkTabsAgainstAllPages(&program);
    TmailPropertyForm viewer;
    checkTabsAgainstAllPages(&viewer);
}

void TestMnemonics::viewer() {
    TMail mail;
    // A multipart mail whose only part is a named PDF, so that there is an attachment for the
    // label and the two attachment buttons required below.
    mail.source = "Subject: x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                  "Content-Type: application/pdf; name=a.pdf\r\n\r\nx\r\n--b--\r\n";
    mail.size = int(mail.source.size());
    auto* form = new TmailPropertyForm;
    // The unique_ptr below deletes the form; if closing deleted it too, it would be freed twice.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<TmailPropertyForm> owner(form);
    form->setMail(mail);
    activate(form);
    checkShown(form, {"TabSheet1", "TabSheet2", "saveAsButton", "closeButton", "attachmentsLabel",
                      "saveAttachmentButton", "openAttachmentButton"});
}

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestMnemonics)
#include "MnemonicsTest.moc"
