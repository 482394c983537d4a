// What a screen reader gets from each window: every control a user can Tab to
// has a name, the current tab is selected, windows are windows, and values
// that a label shows are in its name.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "mail/Mail.h"
#include "tests/app/WizardFixture.h"
#include "ui/AccountForm.h"
#include "ui/ExTableForm.h"
#include "ui/MailPropertyForm.h"
#include "ui/OptionForm.h"
#include "ui/PassForm.h"

namespace {

// A widget that Qt gives no accessible interface counts as having an empty name, so the checks
// fail on it instead of crashing.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The controls of the window a user reaches with Tab, whatever page or tab is
// shown now, without a name.
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    // findChildren() goes down into dialogs the window owns too, hence the window() test.
    // isHidden() tells a control's own state, not that of the page around it, and a control with a
    // focus proxy passes its focus on to another widget.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls on pages not shown count; ones put away (a button
        // without a use on this page) do not.
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) ||
            w->focusProxy() != nullptr || w->isHidden())
            continue;
        // The parts of a composite control (a combo's list, a spin box's
        // editor) are named through it.
        if (w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                  w->parentWidget()->inherits("QAbstractSpinBox")))
            continue;
        // A name of blanks alone counts as none; an entry reads like "okButton (QPushButton)",
        // enough to find the control from the failure text.
        if (accessibleName(w).trimmed().isEmpty())
            unnamed << QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return unnamed;
}

// viewerValuesAreInTheNames() relies on these values: size 1234 is read as "1,234 Bytes", priority
// 1 as "urgent", and the sender with both name and address. The source has a text part and a named
// PDF part, divided by the boundary b.
TMail sampleMail() {
    TMail mail;
    mail.size = 1234;
    mail.priority = 1;
    mail.subject = "Cheap pills";
    mail.source = "Subject: Cheap pills\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                  "--b\r\nContent-Type: text/plain\r\n\r\nBuy now.\r\n--b\r\n"
                  "Content-Type: application/pdf; name=offer.pdf\r\n\r\nx\r\n--b--\r\n";
    parseEmailIds("Pharmacy Online <sales@pills.example.info>", mail.from);
    parseEmailIds("jane@example.org", mail.ToWhom);
    return mail;
}

// Adds one program to the one account, so that entry(0) exists in both lists for the account and
// program windows.
TOptions filledOptions() {
    TOptions o = oneAccount();
    TExecutable p;
    p.name = "Mail";
    p.target = "/usr/bin/true";
    p.run = 1;
    o.eclients.append(p.name, p);
    return o;
}

} // namespace

// Names, roles and states are read through Qt's accessibility interfaces in-process, so no screen
// reader has to run. Where the wizard is tested, its options are saved before start().
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void wizardPagesNameEveryControl();
    void currentTabIsSelected();
    void windowsAreWindows();
    void viewerValuesAreInTheNames();
    void namesTheBriefListed();
};

// A row is only a name that everyControlHasAName() turns into a window; a new row needs a branch
// there, as the final else opens HelpWindow for a name it does not know.
void TestAccessibility::everyControlHasAName_data() {
    QTest::addColumn<QString>("window");
    for (const char* w : {"viewer", "options", "account", "program", "password", "status", "help"})
        QTest::newRow(w) << w;
}

void TestAccessibility::everyControlHasAName() {
    QFETCH(QString, window);
    // Declared before w and so destroyed after it: forms are handed pointers into options.
    TOptions options = filledOptions();
    TMail mail = sampleMail();
    std::unique_ptr<QWidget> w;
    if (window == "viewer") {
        auto* v = new TmailPropertyForm;
        // The unique_ptr owns the viewer; with the attribute on, closing would delete it as well.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->setMail(mail);
        w.reset(v);
    } else if (window == "options") {
        auto* o = new ToptionForm;
        o->setOptions(&options);
        w.reset(o);
    } else if (window == "account") {
        auto* a = new TAccountForm;
        a->setAccount(&options.accounts.entry(0));
        w.reset(a);
    } else if (window == "program") {
        auto* p = new TExTableForm;
        p->setExecutable(&options.eclients.entry(0));
        w.reset(p);
    } else if (window == "password") {
        w.reset(new TPassForm);
    } else if (window == "status") {
        auto* s = new TStatusForm;
        // unnamedControls() passes over hidden controls, so the bar must be shown to be looked at.
        s->findChild<QProgressBar*>("progressBar")->show();
        w.reset(s);
    } else {
        w.reset(new HelpWindow);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList unnamed = unnamedControls(w.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // unnamedControls() covers the children alone, so the window's own name is checked apart.
    QVERIFY(!accessibleName(w.get()).isEmpty());
}

void TestAccessibility::wizardPagesNameEveryControl() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    // One call covers the whole wizard, since controls on pages not shown are counted as well.
    const QStringList unnamed = unnamedControls(f);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestAccessibility::currentTabIsSelected() {
    TOptions options = filledOptions();
    ToptionForm form;
    form.setOptions(&options);
    form.setActiveTab(ToptionForm::programsTab);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* bar = form.findChild<QTabWidget*>("PageControl1")->tabBar();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    // The list's children are the tabs and nothing else, in the bar's order, so child(i) and
    // indexOfChild() must agree with the bar's index.
    QCOMPARE(list->childCount(), bar->count());
    for (int i = 0; i < bar->count(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), i);
        QVERIFY(tab->state().selectable);
        QCOMPARE(bool(tab->state().selected), i == ToptionForm::programsTab);
        // The & that marks a shortcut letter in a tab's text must not reach the reader.
        QVERIFY(!tab->text(QAccessible::Name).contains('&'));
    }
    QCOMPARE(list->child(1)->text(QAccessible::Name), QString("Programs"));
    // Pressing a tab, as a reader's "activate" does, selects it.
    list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press went through the accessible interface, so the real bar must have moved along with
    // the reported states.
    QCOMPARE(bar->currentIndex(), 0);
    QVERIFY(list->child(0)->state().selected);
    QVERIFY(!list->child(1)->state().selected);
}

void TestAccessibility::windowsAreWindows() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    QAccessibleInterface* wizard = QAccessible::queryAccessibleInterface(f);
    QCOMPARE(wizard->role(), QAccessible::Window);
    QCOMPARE(wizard->text(QAccessible::Name), QString("Velmora"));
    HelpWindow help;
    QCOMPARE(QAccessible::queryAccessibleInterface(&help)->role(), QAccessible::Window);
    // A plain widget inside a window stays what Qt makes of it.
    QCOMPARE(QAccessible::queryAccessibleInterface(f->findChild<QWidget*>("welcomePage"))->role(),
             QAccessible::Client);
}

void TestAccessibility::viewerValuesAreInTheNames() {
    TMail mail = sampleMail();
    TmailPropertyForm viewer;
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    viewer.setMail(mail);
    const std::pair<const char*, QString> expected[] = {
        {"sizeLabel", "Size: 1,234 Bytes"},
        {"urgentLabel", "Urgency: urgent"},
        {"fromLabel", "From: Pharmacy Online <sales@pills.example.info>"},
        {"ToMemo", "To: jane@example.org"},
        {"subjectLabel", "Subject: Cheap pills"},
    };
    // Each name is the caption followed by the value, as in "Size: " plus "1,234 Bytes", so focus
    // on the value tells both.
    for (const auto& [name, text] : expected) {
        auto* w = viewer.findChild<QWidget*>(name);
        QCOMPARE(accessibleName(w), text);
    }
    // A label takes no focus by default, so Tab would never reach its name; DateLabel is checked
    // for this alone, as sampleMail() sets no date.
    for (const char* name : {"fromLabel", "DateLabel", "ToMemo", "subjectLabel"})
        QVERIFY(viewer.findChild<QWidget*>(name)->focusPolicy() & Qt::TabFocus);
}

// everyControlHasAName() is content with any text; here the exact wording is fixed, across the
// wizard, the option and account forms and the status window.
void TestAccessibility::namesTheBriefListed() {
    WizardFixture fx;
    fx.saveBeforeStart(filledOptions(), false);
    TmainForm* f = fx.start();
    QCOMPARE(accessibleName(f->findChild<QWidget*>("SavePasswordCheck")), QString("Save password"));
    QCOMPARE(accessibleName(f->findChild<QWidget*>("eclientsCombo")), QString("E-mail program"));
    // A combo box is read by its name, not by the entry chosen.
    QCOMPARE(accessibleName(f->findChild<QWidget*>("accountsCombo")), QString("Account"));
    QCOMPARE(accessibleName(fx.windows->optionForm()->findChild<QWidget*>("defaultAccCombo")),
             QString("Default account"));
    TOptions stored = filledOptions();
    TAccountForm account;
    account.setAccount(&stored.accounts.entry(0));
    QCOMPARE(accessibleName(account.findChild<QWidget*>("saveCheck")), QString("Save password"));
    ToptionForm* options = fx.windows->optionForm();
    QCOMPARE(accessibleName(options->findChild<QWidget*>("accListBox")), QString("Accounts"));
    QCOMPARE(accessibleName(options->findChild<QWidget*>("prgListBox")),
             QString("E-mail programs"));
    QCOMPARE(accessibleName(statusWindow()->findChild<QWidget*>("progressBar")),
             QString("Progress"));
}

// Makes the QApplication that widgets need and runs the private slots; the moc file is included
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestAccessibility)
#include "AccessibilityTest.moc"
