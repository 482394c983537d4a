// The wizard's part of signing in: the plain-text question asked through the
// message boxes and remembered with the account, OAuth2 without a password, and
// a refused password asked for again instead of sent again.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "net/Pop3Socket.h"
#include "settings/SignInSettings.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"

namespace {

// Drives the wizard's sign-in from the account settings to the commands the server sees. The
// plain-text and OAuth2 tests use startOn(), which saves an account, starts the wizard and fills
// its page, against a server whose script fixes each expected command. The refused-password test
// uses a real Dovecot and counts lines in its log, since the log shows how often a password was
// really tried. Answers to message boxes and drivers for dialogs have to be in place before the
// check starts, because the check blocks while it asks.
const std::string question = "The connection to 127.0.0.1 is not encrypted: your password would "
                             "be sent as plain text. Continue?";

// A returning user's account on the scripted server, shown on the account page.
TmainForm* startOn(WizardFixture& fx, const FakePop3Server& server, const TAccount& changes,
                   bool askOnLoopback) {
    // Only the sign-in method and the token command are taken from `changes`; anything else set
    // there has no effect.
    TOptions options = oneAccount(server.host(), server.portText(), "jane", "secret");
    TAccount& a = options.accounts.entry(0);
    a.signIn = changes.signIn;
    a.tokenCommand = changes.tokenCommand;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    f->loadAccountPage();
    // The page is edited after loadAccountPage(), which would otherwise overwrite these fields.
    f->portEdit->setText(QString::fromStdString(server.portText()));
    f->passWordEdit->setText("secret");
    // The scripted server is on loopback, which asks no question by itself.
    f->pop3()->loopbackIsPrivate = !askOnLoopback;
    return f;
}

// Answers the password prompt with `password`.
ModalDriver::Action typePassword(const std::string& password) {
    // The password is captured as a copy, so the caller's string need not outlive the call.
    return [password](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("passwordEdit")->setText(QString::fromStdString(password));
        static_cast<QDialog*>(dlg)->accept();
    };
}

// Lines of the server's log that say `what` about `user`.
int logLines(const DovecotServer& dovecot, const std::string& user, const QByteArray& what) {
    // An unreadable log gives -1, which no expected count equals, so it cannot pass for "no such
    // line".
    QFile log(QString::fromStdString(dovecot.logPath()));
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    // The angle brackets make the name match as a whole: "user=<ann>" is not found in a line about
    // "user=<anna>".
    const QByteArray name = "user=<" + QByteArray::fromStdString(user) + ">";
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        count += int(line.contains(what) && line.contains(name));
    return count;
}

} // namespace

class TestSignIn : public QObject {
    Q_OBJECT
private slots:
    void plainTextQuestion_data();
    void plainTextQuestion();
    void oauth2AsksForNoPassword_data();
    void oauth2AsksForNoPassword();
    void refusedPasswordIsAskedForAtTheNextCheck_data();
    void refusedPasswordIsAskedForAtTheNextCheck();
};

void TestSignIn::plainTextQuestion_data() {
    QTest::addColumn<bool>("agree");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The same check is run with both answers. The stored consent has to equal the answer, and after a
// "no" the password must not have left the program.
void TestSignIn::plainTextQuestion() {
    QFETCH(bool, agree);
    FakePop3Server server;
    // Refusing CAPA means the server offers neither encryption nor a SASL method, so only USER and
    // PASS are left, which send the password readable.
    server.expect("CAPA", "-ERR no\r\n");
    if (agree) {
        server.expect("USER jane", "+OK\r\n");
        server.expect("PASS secret", "+OK\r\n");
        server.expect("STAT", "+OK 0 0\r\n");
        server.expect("QUIT", "+OK\r\n");
    }
    WizardFixture fx;
    TmainForm* f = startOn(fx, server, TAccount{}, true);
    fx.prompter.addAnswer(agree);
    QCOMPARE(f->retrieveHeaders(), agree);
    QCOMPARE(fx.prompter.shown().at(0).kind, PromptKind::Confirm);
    QCOMPARE(fx.prompter.shown().at(0).text, question);
    // Remembered at once with the account, even if the run ends here.
    QCOMPARE(fx.stored().accounts.entry(0).plainTextConsent, agree);
    if (!agree) {
        // Two boxes: the question and then the failure. CAPA, as the only command received, shows
        // that the login was never begun.
        QCOMPARE(fx.prompter.count(), 2);
        QCOMPARE(fx.prompter.lastText(),
                 "Sorry,  I am not able to login. \r\rDetails: Unable to login to mail server (The "
                 "password was not sent, because the connection is not encrypted. Choose "
                 "STARTTLS or SSL/TLS, or another sign-in method, in the account's settings.)"
                 "\r\rUser id: jane, server: 127.0.0.1.");
        QCOMPARE(server.received(), (std::vector<std::string>{"CAPA"}));
        return;
    }
    QCOMPARE(fx.prompter.count(), 1);
    f->logoutMailbox();
    // Asked once for the account: the next check goes ahead without a box.
    server.expect("CAPA", "-ERR no\r\n");
    // The script is extended for a second connection, after the logout has used up the first QUIT.
    // The prompter is not cleared, so a count that is still 1 means that no new box came.
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    server.expect("STAT", "+OK 0 0\r\n");
    QVERIFY(f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 1);
}

// An empty box text stands for success; otherwise it is the beginning of the expected error
// message.
void TestSignIn::oauth2AsksForNoPassword_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::newRow("token") << "echo ya29.t0k" << QString();
    // The command writes to its error output and exits with 2, and the message has to carry both
    // the text and the code.
    QTest::newRow("failing command")
        << R"(sh -c "echo 'no refresh token for jane' >&2; exit 2")"
        << "Sorry,  I am not able to login. \r\rDetails: Unable to login to mail server (The token "
           "command failed with exit code 2. Its error output:\rno refresh token for jane)";
}

void TestSignIn::oauth2AsksForNoPassword() {
    QFETCH(QString, command);
    QFETCH(QString, box);
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nSASL XOAUTH2\r\n.\r\n");
    if (box.isEmpty()) {
        // The literal is split after \x01 because a hex escape takes in all hex digits that
        // follow: in "\x01auth" the "a" would become part of the number.
        const QByteArray initial = QByteArray("user=jane\x01"
                                              "auth=Bearer ya29.t0k\x01\x01")
                                       .toBase64();
        server.expect("AUTH XOAUTH2 " + initial.toStdString(), "+OK\r\n");
        server.expect("STAT", "+OK 0 0\r\n");
    }
    WizardFixture fx;
    TAccount oauth;
    oauth.signIn = signInOAuth2;
    oauth.tokenCommand = command.toStdString();
    // The last argument leaves loopback counted as private, so the plain-text question does not
    // get in the way.
    TmainForm* f = startOn(fx, server, oauth, false);
    QCOMPARE(child<QComboBox>(f, "signInCombo")->currentIndex(), int(signInOAuth2));
    // startOn() has filled in a password. It is cleared, so that a wizard that wanted one would
    // have to open the prompt.
    f->passWordEdit->clear();
    // A password prompt would be a fault: it is closed at once and noticed.
    ModalDriver prompt([](QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    QCOMPARE(f->retrieveHeaders(), box.isEmpty());
    QVERIFY(!prompt.fired());
    // For the failing command the script holds CAPA alone, so the token command is run after CAPA
    // and no AUTH is sent without a token.
    QVERIFY(server.scriptDone());
    if (box.isEmpty()) {
        QCOMPARE(fx.prompter.count(), 0);
        f->logoutMailbox();
    } else {
        QCOMPARE(fx.prompter.count(), 1);
        QCOMPARE(QString::fromStdString(fx.prompter.lastText()),
                 box + "\r\rUser id: jane, server: 127.0.0.1.");
    }
}

// Saved and typed passwords are each tried with USER/PASS and with the automatic choice, because a
// refusal arrives by a different exchange in each.
void TestSignIn::refusedPasswordIsAskedForAtTheNextCheck_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("method");
    QTest::newRow("typed, USER/PASS") << false << int(signInPassword);
    QTest::newRow("saved, USER/PASS") << true << int(signInPassword);
    QTest::newRow("typed, SCRAM") << false << int(signInAutomatic);
    QTest::newRow("saved, SCRAM") << true << int(signInAutomatic);
}

// Next with a wrong password, then Next again: the second check asks for the
// password, and the server never sees the wrong one a second time.
void TestSignIn::refusedPasswordIsAskedForAtTheNextCheck() {
    QFETCH(bool, saved);
    QFETCH(int, method);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    // The mailbox is left empty, so a successful check has no list to show and goes straight to
    // the finish page.
    const DovecotMailbox box = dovecot.createMailbox({});
    TOptions options =
        oneAccount(dovecot.host(), std::to_string(dovecot.port()), box.user, saved ? "wrong" : "");
    options.accounts.entry(0).savePassword = saved;
    options.accounts.entry(0).signIn = method;
    WizardFixture fx;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    {
        // The driver is needed only when the page has no password. It is gone at the end of the
        // block, before the next driver is made for the second prompt.
        std::unique_ptr<ModalDriver> prompt;
        if (!saved)
            prompt = ModalDriver::onNextModal(typePassword("wrong"));
        // The click returns only when the check is over, so the page and the boxes can be looked
        // at right after it.
        QTest::mouseClick(f->NextButton, Qt::LeftButton);
        if (prompt)
            QVERIFY2(prompt->ok(), qPrintable(prompt->failure()));
    }
    QCOMPARE(f->currentPage(), int(TmainForm::welcomePage));
    QCOMPARE(fx.prompter.count(), 1);
    const std::string refusal = fx.prompter.lastText();
    QVERIFY2(refusal.rfind("Sorry,  I am not able to login.", 0) == 0, refusal.c_str());
    QCOMPARE(refusal.find("The saved password was refused") != std::string::npos, saved);
    // Dovecot writes its log in its own time, so the test keeps looking until the line is there.
    QTRY_COMPARE(logLines(dovecot, box.user, "auth failed"), 1);
    // Gone from the settings file too: the next start asks as well.
    QCOMPARE(fx.stored().accounts.entry(0).password, std::string());
    // The whole file is searched, so the refused password may not remain under another key either.
    QVERIFY(fx.settingsFile().find("wrong") == std::string::npos);

    ModalDriver again(typePassword(box.password));
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(again.ok(), qPrintable(again.failure()));
    QCOMPARE(f->currentPage(), int(TmainForm::finishPage));
    QCOMPARE(fx.prompter.count(), 1);
    QTRY_COMPARE(logLines(dovecot, box.user, "Login: "), 1);
    // Checked after the line for the good login has appeared. Had the wrong password been sent
    // again first, there would be two failures by now.
    QCOMPARE(logLines(dovecot, box.user, "auth failed"), 1);
}

QTEST_MAIN(TestSignIn)
#include "SignInTest.moc"
