// The wizard's pages and the moves between them, driven as a user would.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QWindow>

#include "app/AbortRequest.h"
#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "app/TraceForm.h"
#include "net/Pop3Socket.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"
#include "ui/HelpContext.h"

namespace {

// Looks the button up by object name as a QAbstractButton, so push buttons and radio buttons go
// through one helper. The mouse events are delivered before it returns, so whatever the wizard
// does in response, even a whole mailbox check, is finished by the next line of a test.
void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

// Compared in full, so a change of wording in the wizard has to be made here as well.
const char* const incomplete = "Please complete all information before you continue. These "
                               "include user id, pop server and port number.";

} // namespace

// Each test builds its own WizardFixture, stores settings first if it needs any, starts the wizard
// and then works its widgets by name, so no settings pass from one test to the next. Message boxes
// go to the fixture's prompter, which counts them by kind and gives the answers queued for it.
// Page numbers seen here are 0 for welcome, 1 for the account and 3 for finish. A slot ending in
// _data supplies the rows for the slot of the same name.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void firstStartSetsUpOneAccount();
    void accountEntryIsTrimmed_data();
    void accountEntryIsTrimmed();
    void welcomeChoices_data();
    void welcomeChoices();
    void failedCheckStaysOnWelcome();
    void refusedStoredRuleToldAtStart();
    void closeDuringCheckIgnored();
    void emptyMailboxLogoutKeepsWizardDisabled();
    void finishPageButtons();
    void cancelAsks_data();
    void cancelAsks();
    void abortRequestOnlyOnNetworkPages();
    void autoLoginOnce();
    void securityChangesDefaultPort_data();
    void securityChangesDefaultPort();
    void portAndSecurityKeptWithAccount();
    void helpOpensTopics();
    void optionsFromTheWelcomePage();
    void optionsFromTheWelcomePageKeepTheAccount_data();
    void optionsFromTheWelcomePageKeepTheAccount();
    void traceSwitchedDuringRun_data();
    void traceSwitchedDuringRun();
    void enterAndEscapeActAsInADialog();
};

// Nothing is saved before start(), which is what makes this a first start. The test goes from
// welcome to the account page, is refused once, then succeeds and comes back to a welcome page
// with different text.
void TestMainForm::firstStartSetsUpOneAccount() {
    WizardFixture fx;
    TmainForm* f = fx.start();
    QCOMPARE(f->currentPage(), 0);
    QCOMPARE(f->windowTitle(), QString("Velmora"));
    QCOMPARE(child<QLabel>(f, "TitleLabel")->text(), QString("Velmora 2.4 "));
    QCOMPARE(child<QLabel>(f, "descLabel")->text(),
             QString("Welcome to Velmora! This wizard will help you delete mails from the "
                     "server.  Since it is your first time, you need to setup your email "
                     "account. "));
    // With no account yet there is nothing to choose, so the panel stays hidden until the entry
    // below succeeds.
    QVERIFY(!child<QWidget>(f, "settingPanel")->isVisible());
    QVERIFY(!child<QWidget>(f, "BackButton")->isVisible());

    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 1);
    QVERIFY(!child<QWidget>(f, "BackButton")->isVisible());
    // A new account begins with SSL/TLS and the port that goes with it.
    QCOMPARE(child<QLineEdit>(f, "portEdit")->text(), QString("995"));
    QCOMPARE(child<QComboBox>(f, "securityCombo")->currentIndex(), int(securitySslTls));
    // The first start begins with the address, whose settings can be looked up.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(f, "emailEdit"));

    // Blanks only are no user id.
    child<QLineEdit>(f, "userIDEdit")->setText("   ");
    // Server and port are both filled, so the user id alone must cause the refusal.
    child<QLineEdit>(f, "popServerEdit")->setText("pop.example.net");
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 1);
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    QCOMPARE(fx.prompter.lastText(), std::string(incomplete));
    // A refused entry must leave no half-made account behind, and firstTime has to stay set until
    // an entry is accepted.
    QCOMPARE(f->options.accounts.count(), 0);
    QVERIFY(f->firstTime);

    child<QLineEdit>(f, "userIDEdit")->setText("jane");
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 0);
    // Still the one box from the refusal: the accepted entry adds none.
    QCOMPARE(fx.prompter.count(), 1);
    QCOMPARE(f->options.accounts.count(), 1);
    // The user is never asked for a name here; the first account gets this one by itself.
    QCOMPARE(f->options.accounts.displayString(0), std::string("Default Account"));
    QCOMPARE(f->options.accounts[0].userId, std::string("jane"));
    QCOMPARE(f->options.accounts[0].popServer, std::string("pop.example.net"));
    QVERIFY(!f->firstTime);
    QCOMPARE(child<QLabel>(f, "descLabel")->text(),
             QString("Welcome back to Velmora!  Please connect to your Internet Service "
                     "Provider before continue. "));
    QVERIFY(child<QWidget>(f, "settingPanel")->isVisible());
    auto* accounts = child<QComboBox>(f, "accountsCombo");
    QCOMPARE(accounts->count(), 1);
    QCOMPARE(accounts->currentText(), QString("Default Account"));
    QVERIFY(child<QRadioButton>(f, "RetrieveNowRadio")->isChecked());
    // Nothing is stored before the first save.
    bool firstTime = false;
    // The flag starts as false, so the true checked next can only come from reading the settings
    // back. The new account exists in memory alone.
    QCOMPARE(fx.stored(&firstTime).accounts.count(), 0);
    QVERIFY(firstTime);
}

// The valid column decides everything the test checks: true means back on page 0 with one account,
// false means still on page 1 with one error box and no account.
void TestMainForm::accountEntryIsTrimmed_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("valid");
    QTest::newRow("complete") << "jane"
                              << "pop.example.net"
                              << "110" << true;
    QTest::newRow("tab and newline user") << "\t\n"
                                          << "pop.example.net"
                                          << "110" << false;
    QTest::newRow("blank server") << "jane"
                                  << " "
                                  << "110" << false;
    QTest::newRow("empty port") << "jane"
                                << "pop.example.net"
                                << "" << false;
    // The control characters 0x01 and 0x7f count as blank just as the space between them does, so
    // this port is treated as empty.
    QTest::newRow("control chars port") << "jane"
                                        << "pop.example.net"
                                        << "\x01 \x7f" << false;
    QTest::newRow("padded values") << " jane "
                                   << "\tpop\t"
                                   << " 995 " << true;
    // The port is only checked for being non-blank, not for being a number.
    QTest::newRow("non-number port passes") << "jane"
                                            << "pop"
                                            << "pop3" << true;
}

void TestMainForm::accountEntryIsTrimmed() {
    QFETCH(QString, user);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(bool, valid);
    WizardFixture fx;
    TmainForm* f = fx.start();
    // The first Next merely opens the account page; the one after the three fields are filled is
    // the one under test.
    click(f, "NextButton");
    child<QLineEdit>(f, "userIDEdit")->setText(user);
    child<QLineEdit>(f, "popServerEdit")->setText(server);
    child<QLineEdit>(f, "portEdit")->setText(port);
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), valid ? 0 : 1);
    QCOMPARE(fx.prompter.count(PromptKind::Error), valid ? 0 : 1);
    QCOMPARE(f->options.accounts.count(), valid ? 1 : 0);
    if (valid) // stored as typed, the trim only decides
        QCOMPARE(QString::fromStdString(f->options.accounts[0].userId), user);
}

// A nextPage of -1 means that Next is not pressed, because with the retrieve choice it would start
// a real check against the account's server.
void TestMainForm::welcomeChoices_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("nextPage");
    QTest::newRow("retrieve") << "RetrieveNowRadio" << true << -1;
    QTest::newRow("change settings") << "ChangeSettingRadio" << false << 1;
    QTest::newRow("go to finish") << "launchEclientRadio" << false << 3;
}

// The account choice and the size-only box only matter for a check; Next follows
// the chosen radio button.
void TestMainForm::welcomeChoices() {
    QFETCH(QString, radio);
    QFETCH(bool, enabled);
    QFETCH(int, nextPage);
    WizardFixture fx;
    // Two accounts with the second as default: "Work" showing in the combo proves that
    // defaultAccount is used and not simply the first entry. The second account needs no more than
    // a name since nothing connects to it.
    TOptions options = oneAccount();
    TAccount second;
    second.name = "Work";
    options.accounts.append(second);
    options.defaultAccount = 1;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    QVERIFY(child<QWidget>(f, "settingPanel")->isVisible());
    auto* accounts = child<QComboBox>(f, "accountsCombo");
    QCOMPARE(accounts->currentText(), QString("Work"));

    click(f, radio.toLatin1().constData());
    QCOMPARE(child<QWidget>(f, "SizeOnlyCheck")->isEnabled(), enabled);
    QCOMPARE(accounts->isEnabled(), enabled);
    // Going back to the retrieve choice must enable both widgets again, not just leave them as the
    // first click did. The row's own choice is then clicked once more so that Next follows it.
    click(f, "RetrieveNowRadio");
    QVERIFY(child<QWidget>(f, "SizeOnlyCheck")->isEnabled());
    QVERIFY(accounts->isEnabled());
    click(f, radio.toLatin1().constData());
    if (nextPage < 0)
        return;
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), nextPage);
    QCOMPARE(fx.prompter.count(), 0);
    if (nextPage == 1) {
        // The account page must show the account picked on the welcome page, here the second one.
        QCOMPARE(child<QGroupBox>(f, "accountGroup")->title(), QString("Work"));
    } else {
        // The finish page has no buttons of its own: the same Back and Next buttons take on new
        // captions.
        QCOMPARE(child<QPushButton>(f, "BackButton")->text(), QString("&Restart"));
        QCOMPARE(child<QPushButton>(f, "NextButton")->text(), QString("&Finish"));
        QVERIFY(child<QWidget>(f, "BackButton")->isVisible());
    }
}

void TestMainForm::failedCheckStaysOnWelcome() {
    WizardFixture fx;
    // The check is meant to fail at the connection, so no server has to be scripted.
    fx.saveBeforeStart(oneAccount("127.0.0.1", closedPort()), false);
    TmainForm* f = fx.start();
    // The password is put into the options the wizard has already loaded, not into the stored
    // ones.
    f->options.accounts[0].password = "secret";
    // The account chosen on the welcome page is the one checked, and is saved first.
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 0);
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    // rfind with position 0 matches at the very start only, which makes it a prefix test. The
    // details after the prefix are left open because they depend on how the connection failed.
    QVERIFY(fx.prompter.lastText().rfind("Sorry,  I am not able to login. \r\rDetails: ", 0) == 0);
    // The wizard is disabled while a check runs, so the failure path has to enable it again or the
    // user would be stuck.
    QVERIFY(f->isEnabled());
    QCOMPARE(fx.stored().accounts.count(), 1);
}

void TestMainForm::refusedStoredRuleToldAtStart() {
    // The Rules tab refuses such a rule; only a file written elsewhere holds one.
    TOptions options = oneAccount("127.0.0.1", "110");
    UserRule bad;
    bad.test = ruleMatches;
    // The opening parenthesis is never closed, which makes the text an invalid pattern.
    bad.text = "(unclosed";
    options.rules.rules = {bad};
    WizardFixture fx;
    fx.saveBeforeStart(options, false);
    fx.start();
    // The box appears during start(), before any button is pressed, and must quote the pattern so
    // the user can find the rule.
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    QVERIFY2(fx.prompter.lastText().find("(unclosed") != std::string::npos,
             fx.prompter.lastText().c_str());
    // The refused rule is reported but not dropped from the file.
    QCOMPARE(fx.stored().rules.rules.size(), std::size_t(1));
}

void TestMainForm::closeDuringCheckIgnored() {
    // A server that accepts and never greets keeps the check waiting.
    QTcpServer silent;
    // Port 0 lets the system pick a free port, which serverPort() then reports for the account.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount("127.0.0.1", std::to_string(silent.serverPort())), false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = "secret";
    bool closedWhileWaiting = false;
    // The click on Next does not return until the check is over, so the attempt to close has to
    // come from inside the wait. The new connection is the moment at which the wizard is known to
    // be waiting.
    QObject::connect(&silent, &QTcpServer::newConnection, f, [&] {
        // The title bar's close button of the disabled wizard, then the status window's Cancel.
        f->windowHandle()->close();
        closedWhileWaiting = !f->isVisible();
        // Posted rather than sent, so it is handled after this lambda returns, when the waiting
        // loop takes its next events. Nothing else in the test ends the wait for the silent
        // server.
        QCoreApplication::postEvent(f, new QEvent(abortRequestEvent));
    });
    // Attached before the click so that a close slipping through during the wait is counted too.
    QSignalSpy closed(f, &TmainForm::wizardClosed);
    click(f, "NextButton");
    QCOMPARE(closed.count(), 0);
    QVERIFY(!closedWhileWaiting);
    QVERIFY(f->isVisible());
    QVERIFY(f->isEnabled());
    // The refused close must not have torn down the connection object that the check was still
    // using.
    QVERIFY(f->pop3() != nullptr);
    QCOMPARE(f->currentPage(), 0);
    // Once the check is over, the close button works again.
    f->windowHandle()->close();
    // Counts 1 in total, so the earlier attempt was dropped and not merely put off until the check
    // ended.
    QCOMPARE(closed.count(), 1);
}

void TestMainForm::emptyMailboxLogoutKeepsWizardDisabled() {
    FakePop3Server server;
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    // The first number of a STAT reply is the message count, the second the size in bytes. With 0
    // messages the wizard has nothing to fetch and goes straight to QUIT, which is the state this
    // test needs.
    server.expect("STAT", "+OK 0 0\r\n");
    server.expect("QUIT", FakePop3Server::Reply()); // never answered
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(server.host(), server.portText()), false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = "secret";
    // Starts as true so that the test also fails if QUIT never arrives.
    bool enabledDuringQuit = true;
    // Runs for every command the server receives, but acts on QUIT alone. At that point the wizard
    // is waiting for a reply that will not come, so the close must be ignored and the posted abort
    // must end the wait.
    QObject::connect(&server, &FakePop3Server::commandReceived, f, [&](const QString& line) {
        if (line != "QUIT")
            return;
        enabledDuringQuit = f->isEnabled();
        f->windowHandle()->close();
        QCoreApplication::postEvent(f, new QEvent(abortRequestEvent));
    });
    QSignalSpy closed(f, &TmainForm::wizardClosed);
    click(f, "NextButton");
    QVERIFY(!enabledDuringQuit);
    QCOMPARE(closed.count(), 0);
    QVERIFY(f->isEnabled());
    // The mailbox was already known to be empty, so an aborted logout still leads to the finish
    // page and not back to welcome.
    QCOMPARE(f->currentPage(), 3);
    QCOMPARE(fx.prompter.lastText(), std::string("Aborted while logging out"));
    QVERIFY(child<QLabel>(f, "FinishLabel")->text().startsWith("The connection has been aborted."));
}

void TestMainForm::finishPageButtons() {
    WizardFixture fx;
    TOptions options = oneAccount();
    fx.saveBeforeStart(options, false);
    // Taken before start(), so the comparison at the end covers the whole run, including the start
    // itself.
    const std::string before = fx.settingsFile();
    TmainForm* f = fx.start();
    click(f, "launchEclientRadio");
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 3);
    // Restart keeps the radio choice.
    click(f, "BackButton");
    QCOMPARE(f->currentPage(), 0);
    QVERIFY(child<QRadioButton>(f, "launchEclientRadio")->isChecked());
    QVERIFY(!child<QWidget>(f, "BackButton")->isVisible());
    QCOMPARE(child<QPushButton>(f, "NextButton")->text(), QString("&Next >"));
    // The kept radio choice is what makes this Next lead straight to the finish page again,
    // without a check.
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 3);
    // Cancel on the finish page ends at once, without a question and without saving.
    child<QCheckBox>(f, "SizeOnlyCheck")->setChecked(true);
    click(f, "CancelButton");
    QVERIFY(!f->isVisible());
    QCOMPARE(fx.prompter.count(), 0);
    // Ticking the size-only box left an unsaved change, yet the file still equals the text taken
    // before the start.
    QCOMPARE(fx.settingsFile(), before);
}

// Both pages that ask are tried with both answers.
void TestMainForm::cancelAsks_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("yes");
    QTest::newRow("welcome, yes") << 0 << true;
    QTest::newRow("welcome, no") << 0 << false;
    QTest::newRow("account, yes") << 1 << true;
    QTest::newRow("account, no") << 1 << false;
}

void TestMainForm::cancelAsks() {
    QFETCH(int, page);
    QFETCH(bool, yes);
    WizardFixture fx;
    TmainForm* f = fx.start();
    if (page == 1)
        click(f, "NextButton");
    // Queued before the click because the question is asked, and answered, while the click is
    // still being handled.
    fx.prompter.addAnswer(yes);
    click(f, "CancelButton");
    QCOMPARE(fx.prompter.count(PromptKind::Confirm), 1);
    QCOMPARE(fx.prompter.lastText(), std::string("Are you sure you want to cancel?"));
    QCOMPARE(f->isVisible(), !yes);
    // The page does not change with either answer: yes hides the wizard where it stands, no leaves
    // it there.
    QCOMPARE(f->currentPage(), page);
    // These are first starts, so even a confirmed cancel must not write an account.
    QCOMPARE(fx.settingsFile().find("accountCount=1"), std::string::npos);
}

void TestMainForm::abortRequestOnlyOnNetworkPages() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    // Posts the event as the status window would, then delivers it at once. sendPostedEvents
    // handles what is queued for the wizard without a running event loop, so aborted() can be
    // checked on the next line.
    const auto post = [f] {
        QCoreApplication::postEvent(f, new QEvent(abortRequestEvent));
        QCoreApplication::sendPostedEvents(f);
    };
    // The welcome page is tested last, since its request does set the flag. The account and finish
    // pages come first, while aborted() is still known to be false.
    click(f, "ChangeSettingRadio");
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 1);
    post();
    QVERIFY(!f->pop3()->aborted());
    // The stored account is complete, so this Next returns to the welcome page, where the next
    // radio button can be clicked.
    click(f, "NextButton");
    click(f, "launchEclientRadio");
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), 3);
    post();
    QVERIFY(!f->pop3()->aborted());
    click(f, "BackButton");
    QCOMPARE(f->currentPage(), 0);
    post();
    QVERIFY(f->pop3()->aborted());
}

void TestMainForm::autoLoginOnce() {
    WizardFixture fx;
    TOptions options;
    options.enableAutoLogin = true;
    // A first-time user: the automatic Next leads to the account page; a second
    // Next there would show the incomplete-entry box.
    fx.saveBeforeStart(options, true);
    // Started without being shown, because the automatic Next waits for the window to appear. That
    // leaves time to see the pending flag still set on page 0.
    TmainForm* f = fx.start(false);
    QVERIFY(f->autoLoginPending);
    QCOMPARE(f->currentPage(), 0);
    f->show();
    // Runs the event loop until the page changes, as the automatic Next comes some time after
    // show() returns.
    QTRY_COMPARE(f->currentPage(), 1);
    QVERIFY(!f->autoLoginPending);
    // Repaints and event rounds give a second automatic Next every chance to fire. The prompter
    // count of 0 below shows that it did not.
    for (int i = 0; i < 3; ++i) {
        f->repaint();
        QCoreApplication::processEvents();
    }
    QCOMPARE(f->currentPage(), 1);
    QCOMPARE(fx.prompter.count(), 0);
}

// A port is replaced only when it is the default of the other kind: 110 becomes 995 for SSL/TLS,
// and 995 becomes 110 for STARTTLS or no security. Any port the user typed, such as 2110, stays as
// it is.
void TestMainForm::securityChangesDefaultPort_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("expected");
    QTest::newRow("110 to SSL/TLS") << "110" << int(securitySslTls) << "995";
    QTest::newRow("995 to STARTTLS") << "995" << int(securityStartTls) << "110";
    QTest::newRow("995 to none") << "995" << int(securityNone) << "110";
    QTest::newRow("typed port kept") << "2110" << int(securitySslTls) << "2110";
    QTest::newRow("110 to STARTTLS") << "110" << int(securityStartTls) << "110";
}

void TestMainForm::securityChangesDefaultPort() {
    QFETCH(QString, port);
    QFETCH(int, security);
    QFETCH(QString, expected);
    WizardFixture fx;
    TmainForm* f = fx.start();
    click(f, "NextButton");
    auto* combo = child<QComboBox>(f, "securityCombo");
    // Set before the security changes, because the new port depends on what the field holds at
    // that moment.
    child<QLineEdit>(f, "portEdit")->setText(port);
    combo->setCurrentIndex(security);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test has
    // to emit it. In the SSL/TLS rows the combo already stands at that index, and this signal is
    // then the only one there is.
    emit combo->activated(security);
    QCOMPARE(child<QLineEdit>(f, "portEdit")->text(), expected);
}

void TestMainForm::portAndSecurityKeptWithAccount() {
    WizardFixture fx;
    // Port 2110 with STARTTLS differs from the first-start values of 995 and SSL/TLS, so the
    // fields can only pass if they are filled from the account.
    TOptions options = oneAccount("pop.example.net", "2110");
    options.accounts[0].security = securityStartTls;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    click(f, "ChangeSettingRadio");
    click(f, "NextButton");
    QCOMPARE(child<QLineEdit>(f, "portEdit")->text(), QString("2110"));
    QCOMPARE(child<QComboBox>(f, "securityCombo")->currentIndex(), int(securityStartTls));
    child<QLineEdit>(f, "portEdit")->setText("1995");
    // No activated signal is emitted here, as this test is about storing the two values and not
    // about adjusting the port.
    child<QComboBox>(f, "securityCombo")->setCurrentIndex(securitySslTls);
    click(f, "NextButton");
    QCOMPARE(f->options.accounts[0].port, std::string("1995"));
    QCOMPARE(f->options.accounts[0].security, int(securitySslTls));
}

void TestMainForm::helpOpensTopics() {
    WizardFixture fx;
    TmainForm* f = fx.start();
    HelpWindow* help = fx.windows->helpWindow();
    // The help handler is shared by the whole process, not held by this wizard, which is why the
    // test clears it at the end.
    installHelp(help);
    click(f, "NextButton");
    auto* user = child<QLineEdit>(f, "userIDEdit");
    user->setFocus();
    // F1 opens the topic of the field that receives the key: 102 for the user id, 103 for the
    // port. The help button goes to the contents instead.
    QTest::keyClick(user, Qt::Key_F1);
    QVERIFY(help->isVisible());
    QCOMPARE(help->currentAnchor(), QString("topic-102"));
    QTest::keyClick(child<QWidget>(f, "portEdit"), Qt::Key_F1);
    QCOMPARE(help->currentAnchor(), QString("topic-103"));
    click(f, "helpButton");
    QCOMPARE(help->currentAnchor(), QString("contents"));
    fx.stop();
    // A request after the window has gone does nothing.
    QWidget other;
    // Topic 102 opened the window earlier, so this is a valid request whose target no longer
    // exists. There is nothing to compare afterwards; the test passes if the call returns without
    // touching the destroyed window.
    setHelpContext(&other, 102);
    requestHelp(&other);
    // Later tests must not inherit this handler.
    setHelpHandler({});
}

// The two rows cover both directions: tracing turned on after one untraced check, and turned off
// after one traced check.
void TestMainForm::traceSwitchedDuringRun_data() {
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atClose");
    QTest::newRow("switched on") << false << true;
    QTest::newRow("switched off") << true << false;
}

// Switching tracing in the options takes effect at once: the next check's lines are kept
// or not, and the log at close holds what was kept.
void TestMainForm::traceSwitchedDuringRun() {
    QFETCH(bool, atStart);
    QFETCH(bool, atClose);
    WizardFixture fx;
    // With a closed port each check ends quickly in an error box, yet still passes through the
    // code that traces.
    TOptions options = oneAccount("127.0.0.1", closedPort());
    options.enableTrace = atStart;
    fx.saveBeforeStart(options, false);
    // An older log is put in place so that the end of the test can tell a rewritten file from one
    // left alone.
    QFile old(fx.dir.filePath("velmora.log"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("from an earlier run\r\n");
    old.close();
    TmainForm* f = fx.start();
    f->options.accounts[0].password = "secret";
    click(f, "NextButton");
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    // The number of lines after the first check is the mark against which the second is measured.
    const std::size_t first = traceForm->lines().size();
    QCOMPARE(first > 0, atStart);
    // Changed directly in the running wizard's options, with no restart in between.
    f->options.enableTrace = atClose;
    click(f, "NextButton");
    QCOMPARE(fx.prompter.count(PromptKind::Error), 2);
    // A copy, taken before the close adds lines or does away with the trace window.
    const std::vector<std::string> lines = traceForm->lines();
    QCOMPARE(lines.size() > first, atClose);
    if (atClose)
        QVERIFY(lines.back().rfind("WINSOCK: ", 0) == 0 || lines.back().rfind("POP3: ", 0) == 0);
    f->close();
    QFile log(fx.dir.filePath("velmora.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Tracing on at close replaces the old log, so the text must begin with the kept lines, each
    // ended by CR LF, and not with the earlier run's line. Only the start is compared because
    // closing adds more.
    if (atClose) {
        QByteArray expected;
        for (const std::string& l : lines)
            expected += QByteArray::fromStdString(l) + "\r\n";
        // Then what closing the connection traced.
        QVERIFY2(text.startsWith(expected), text.constData());
    } else {
        // Tracing off at close leaves the old file untouched, even though the first check had kept
        // some lines.
        QCOMPARE(text, QByteArray("from an earlier run\r\n"));
    }
}

void TestMainForm::optionsFromTheWelcomePage() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    // Both drivers are set up before the action is triggered, because a modal dialog blocks until
    // it is closed. The click on AddAccButton opens the account dialog, which the second driver
    // fills in and accepts; only then does this one go on to okButton.
    ModalDriver options([](QWidget* dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton*>("AddAccButton"), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    ModalDriver account([](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("nameEdit")->setText("Work");
        dlg->findChild<QLineEdit*>("UserIDEdit")->setText("joe");
        dlg->findChild<QLineEdit*>("popServerEdit")->setText("pop.example.com");
        QTest::mouseClick(dlg->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    f->findChild<QAction*>("Options1")->trigger();
    // A step that fails inside a dialog is kept by its driver, so it has to be asked for here.
    // Without these checks a dialog that never opened would show up only as a wrong account count.
    QVERIFY2(options.ok(), qPrintable(options.failure()));
    QVERIFY2(account.ok(), qPrintable(account.failure()));
    QCOMPARE(f->currentPage(), 0);
    auto* accounts = child<QComboBox>(f, "accountsCombo");
    QCOMPARE(accounts->count(), 2);
    QCOMPARE(accounts->itemText(1), QString("Work"));
    // Adding an account must not move the selection to the new one.
    QCOMPARE(accounts->currentText(), QString("Home"));
    // OK saved the settings.
    QCOMPARE(fx.stored().accounts.count(), 2);
}

// OK and Cancel have to give the same result, since nothing is changed in the dialog.
void TestMainForm::optionsFromTheWelcomePageKeepTheAccount_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << "okButton";
    QTest::newRow("Cancel") << "cancelButton";
}

// The options opened before the account page was ever shown change nothing of the account:
// neither in the file nor on the page the wizard shows next.
void TestMainForm::optionsFromTheWelcomePageKeepTheAccount() {
    QFETCH(QString, button);
    WizardFixture fx;
    TOptions before = oneAccount("pop.example.com", "995", "jane", "s3cret");
    // Without this flag a missing password in the file would prove nothing, as the check on
    // storedPassword below relies on its being saved.
    before.accounts.entry(0).savePassword = true;
    fx.saveBeforeStart(before, false);
    TmainForm* f = fx.start();
    ModalDriver options([&](QWidget* dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    child<QPushButton>(f, "welcomeOptionsButton")->click();
    QVERIFY2(options.ok(), qPrintable(options.failure()));
    // Read back from the file, not from the wizard's memory. An OK that copied the still unfilled
    // account page into the account would show here as blank fields.
    const TOptions after = fx.stored();
    const TAccount& stored = after.accounts.entry(0);
    QCOMPARE(stored.userId, std::string("jane"));
    QCOMPARE(stored.popServer, std::string("pop.example.com"));
    QCOMPARE(stored.port, std::string("995"));
    // Only tested for being present; the password itself is compared in plain form on the account
    // page at the end.
    QVERIFY(!stored.storedPassword.empty());
    child<QRadioButton>(f, "ChangeSettingRadio")->setChecked(true);
    click(f, "NextButton");
    QCOMPARE(f->currentPage(), int(TmainForm::accountPage));
    QCOMPARE(child<QLineEdit>(f, "userIDEdit")->text(), QString("jane"));
    QCOMPARE(child<QLineEdit>(f, "popServerEdit")->text(), QString("pop.example.com"));
    QCOMPARE(child<QLineEdit>(f, "passWordEdit")->text(), QString("s3cret"));
}

// Supplies main() with the application object that widgets need. The moc file is included because
// a Q_OBJECT class declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestMainForm)
#include "MainFormTest.moc"

// Enter in a field moves on as Next does; Esc asks the Cancel question.
void TestMainForm::enterAndEscapeActAsInADialog() {
    WizardFixture fx;
    TmainForm* f = fx.start();
    QCOMPARE(f->currentPage(), int(TmainForm::welcomePage));
    // Sent to the form and not to a button, so the form has to pass the key on to Next itself.
    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(f->currentPage(), int(TmainForm::accountPage));
    f->userIDEdit->setFocus();
    QTest::keyClicks(f->userIDEdit, "jane");
    // Answering no keeps the wizard open, which shows that Esc asks first and does not close the
    // window by itself.
    fx.prompter.addAnswer(false);
    QTest::keyClick(f->userIDEdit, Qt::Key_Escape);
    QCOMPARE(fx.prompter.count(PromptKind::Confirm), 1);
    QCOMPARE(fx.prompter.lastText(), std::string("Are you sure you want to cancel?"));
    QVERIFY(f->isVisible());
}
