// The keyboard in every dialog and on every wizard page: each tab, group, button and
// labelled field named below has a mnemonic, no two mnemonics shown at once share a
// letter, and Alt+letter reaches the control (a label's field, a group's first control,
// the button itself, the tab's page). Enter and Esc end the dialogs as OK and Cancel.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "mail/Mail.h"
#include "tests/app/WizardFixture.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/MailPropertyForm.h"
#include "ui/OptionForm.h"
#include "ui/PassForm.h"

namespace {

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

struct Target {
    QWidget* widget;
    int tab = -1; // for a tab bar
    QString name;
    QChar letter;
};

// The mnemonics a user can reach now: controls shown in the window, tabs of its tab bars.
std::vector<Target> shownMnemonics(QWidget* window) {
    std::vector<Target> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (QChar c = mnemonicOf(bar->tabText(i)); !c.isNull())
                    out.push_back(
                        {bar, i, bar->parentWidget()->objectName() + "/" + bar->tabText(i), c});
            continue;
        }
        if (QChar c = mnemonicOf(text); !c.isNull())
            out.push_back({w, -1, w->objectName().isEmpty() ? text : w->objectName(), c});
    }
    return out;
}

bool inside(QWidget* w, QWidget* parent) {
    for (; w != nullptr; w = w->parentWidget())
        if (w == parent)
            return true;
    return false;
}

void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Presses every shown mnemonic and checks where it lands. Buttons do not run their
// actions: their signals are blocked for the press and the delayed click.
void checkShown(QWidget* window, const QStringList& required) {
    const std::vector<Target> targets = shownMnemonics(window);
    std::map<QChar, QString> letters;
    for (const Target& t : targets) {
        auto [it, fresh] = letters.emplace(t.letter, t.name);
        QVERIFY2(fresh, qPrintable(QString("%1 and %2 share Alt+%3 in %4")
                                       .arg(it->second, t.name, t.letter, window->objectName())));
    }
    for (const QString& name : required) {
        const bool found = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
            return t.name == name || t.name.endsWith("/" + name);
        });
        QVERIFY2(found, qPrintable(name + " has no mnemonic in " + window->objectName()));
    }
    for (const Target& t : targets) {
        if (!t.widget->isEnabled())
            continue;
        const QString what = t.name + " (Alt+" + t.letter + ")";
        if (t.tab >= 0) {
            auto* bar = static_cast<QTabBar*>(t.widget);
            const int before = bar->currentIndex();
            QTest::keyClick(window, Qt::Key(Qt::Key_A + (t.letter.unicode() - 'a')),
                            Qt::AltModifier);
            QVERIFY2(bar->currentIndex() == t.tab, qPrintable(what));
            bar->setCurrentIndex(before);
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(t.widget);
        const bool checked = button != nullptr && button->isChecked();
        if (button != nullptr)
            button->blockSignals(true);
        QWidget* focusBefore = QApplication::focusWidget();
        if (focusBefore != nullptr && focusBefore != window)
            focusBefore->clearFocus();
        QTest::keyClick(window, Qt::Key(Qt::Key_A + (t.letter.unicode() - 'a')), Qt::AltModifier);
        QWidget* focus = QApplication::focusWidget();
        if (auto* label = qobject_cast<QLabel*>(t.widget)) {
            QVERIFY2(focus == label->buddy(), qPrintable(what));
        } else if (auto* group = qobject_cast<QGroupBox*>(t.widget)) {
            // A group of text only takes no focus; its mnemonic must not land elsewhere.
            QVERIFY2(focus == nullptr || inside(focus, group) || focus == focusBefore,
                     qPrintable(what));
        } else if (button != nullptr) {
            // The button is pressed at once and clicked a moment later.
            QVERIFY2(button->isDown(), qPrintable(what + " not pressed"));
            if (button->isCheckable() && !qobject_cast<QPushButton*>(button)) {
                QTest::qWait(200); // the click follows the press
                if (!button->autoExclusive() || !checked)
                    QVERIFY2(button->isChecked() != checked, qPrintable(what + " not toggled"));
                button->setChecked(checked);
            } else {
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
        std::map<QChar, QString> tabLetters;
        for (int i = 0; i < tabs->count(); ++i)
            if (QChar c = mnemonicOf(tabs->tabText(i)); !c.isNull())
                tabLetters.emplace(c, tabs->tabText(i));
        for (QWidget* w : window->findChildren<QWidget*>()) {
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
            const auto clash = c.isNull() ? tabLetters.end() : tabLetters.find(c);
            if (clash != tabLetters.end())
                QFAIL(qPrintable(QString("the tab %1 and %2 share Alt+%3 in %4")
                                     .arg(clash->second,
                                          w->objectName().isEmpty() ? text : w->objectName(), c,
                                          window->objectName())));
        }
    }
}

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

} // namespace

class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void optionsDialog_data();
    void optionsDialog();
    void accountDialog();
    void programDialog();
    void passwordDialog();
    void enterAndEscape_data();
    void enterAndEscape();
    void wizardPages();
    void tabsClashWithNoControl();
    void viewer();
};

void TestMnemonics::optionsDialog_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("required");
    const QStringList always{"Acco&unts", "Pro&grams", "Ot&hers",
                             "&Rules",    "okButton",  "cancelButton"};
    QTest::newRow("Accounts") << int(ToptionForm::AccountsTab)
                              << (always + QStringList{"Label3", "AddAccButton", "RemoveAccButton",
                                                       "PropAccButton", "Details"});
    QTest::newRow("Programs") << int(ToptionForm::programsTab)
                              << (always + QStringList{"AddPrgButton", "RemovePrgButton",
                                                       "PropPrgButton", "GroupBox1"});
    QTest::newRow("Others") << int(ToptionForm::OthersTab)
                            << (always + QStringList{"AutoLoginCheck", "TraceCheck", "Label5"});
    QTest::newRow("Rules") << int(ToptionForm::RulesTab)
                           << (always + QStringList{"rulesSectionLabel", "AddFriendButton",
                                                    "RemoveFriendButton", "EditFriendButton"});
}

void TestMnemonics::optionsDialog() {
    QFETCH(int, tab);
    QFETCH(QStringList, required);
    TOptions options = filledOptions();
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::Tab(tab));
    activate(&form);
    // Remove and Properties act on a selected row.
    form.findChild<QListWidget*>("accListBox")->setCurrentRow(0);
    form.findChild<QListWidget*>("prgListBox")->setCurrentRow(0);
    checkShown(&form, required);
    QCOMPARE(form.findChild<QTabWidget*>("PageControl1")->currentIndex(), tab);
}

void TestMnemonics::accountDialog() {
    TOptions options = filledOptions();
    TAccountForm form;
    form.setPrograms({"Mail"});
    form.setAccount(&options.accounts.entry(0));
    activate(&form);
    checkShown(&form, {"&General", "GroupBox1", "Label1", "Label2", "Label5", "saveCheck", "Label3",
                       "Label4", "launchEclientCheck", "OkButton", "cancelButton"});
}

void TestMnemonics::programDialog() {
    TOptions options = filledOptions();
    TExTableForm form;
    form.setExecutable(&options.eclients.entry(0));
    activate(&form);
    checkShown(&form, {"&General", "GroupBox2", "Label1", "Label6", "Label9", "Label7", "okButton",
                       "cancelButton"});
}

void TestMnemonics::passwordDialog() {
    TPassForm form;
    activate(&form);
    checkShown(&form, {"Label2", "SavePasswordCheck", "BitBtn1", "BitBtn2"});
}

void TestMnemonics::enterAndEscape_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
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
        form.reset(new TPassForm);
    }
    activate(form.get());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, Qt::Key(key));
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), result);
}

void TestMnemonics::wizardPages() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    activate(f);
    auto* notebook = f->findChild<QStackedWidget*>("Notebook1");
    const QStringList buttons{"helpButton", "NextButton", "CancelButton"};
    notebook->setCurrentIndex(0);
    checkShown(f,
               buttons + QStringList{"ChangeSettingRadio", "launchEclientRadio", "RetrieveNowRadio",
                                     "SizeOnlyCheck", "accountsLabel", "welcomeOptionsButton"});
    notebook->setCurrentIndex(1);
    checkShown(f, buttons + QStringList{"SavePasswordCheck", "AdvanceButton"});
    notebook->setCurrentIndex(3);
    checkShown(f, buttons + QStringList{"BackButton", "LaunchEclientCheck"});
}

void TestMnemonics::tabsClashWithNoControl() {
    TOptions options = filledOptions();
    ToptionForm form;
    form.setOptions(&options);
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
    mail.source = "Subject: x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                  "Content-Type: application/pdf; name=a.pdf\r\n\r\nx\r\n--b--\r\n";
    mail.size = int(mail.source.size());
    auto* form = new TmailPropertyForm;
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<TmailPropertyForm> owner(form);
    form->setMail(mail);
    activate(form);
    checkShown(form, {"&General", "S&ource", "saveAsButton", "closeButton", "attachmentsLabel",
                      "saveAttachmentButton", "openAttachmentButton"});
}

QTEST_MAIN(TestMnemonics)
#include "MnemonicsTest.moc"
