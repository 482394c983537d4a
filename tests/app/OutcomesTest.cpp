// Every wait ends and every outcome is told truly: a refused password is asked
// again, a silent server is given up after the time-out (or at once by Cancel), a
// cancelled deletion reports what the server really deleted.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "net/Pop3Socket.h"
#include "settings/SignInSettings.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ModalDriver.h"

namespace {

// Answers the password prompt with `password`.
ModalDriver::Action typePassword(const char* password) {
    // The lambda keeps only the pointer, not a copy of the text, so the text must live until the
    // prompt opens. The callers here pass string literals, which always do. accept() then ends the
    // dialog's modal loop and lets the blocked check go on.
    return [password](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("passwordEdit")->setText(password);
        static_cast<QDialog*>(dlg)->accept();
    };
}

// The click is queued, not made on the spot, because callers sit inside a server signal or a trace
// callback. It arrives when the event loop next turns, by which time the client is waiting for a
// reply. Clicking directly would run the Cancel handler in the middle of the caller.
void clickCancelSoon() {
    QMetaObject::invokeMethod(
        statusWindow(), [] { QTest::mouseClick(statusWindow()->cancelButton, Qt::LeftButton); },
        Qt::QueuedConnection);
}

// Mails are numbered from 1, as POP3 numbers them: plainMails(2) gives the subjects "mail 1" and
// "mail 2". The blank line after the subject ends the header.
std::vector<std::string> plainMails(int count) {
    std::vector<std::string> mails;
    for (int i = 1; i <= count; ++i)
        mails.push_back("Subject: mail " + std::to_string(i) + "\r\n\r\nbody\r\n");
    return mails;
}

} // namespace

// Each test builds its own server and wizard, so neither is carried from one data row to the next.
// The scripted server is used where a reply must be wrong or missing. Only the deletion test needs
// a real Dovecot, because its count is compared with what is left in a mailbox.
class TestOutcomes : public QObject {
    Q_OBJECT
private slots:
    void refusedPasswordIsAskedAgain_data();
    void refusedPasswordIsAskedAgain();
    void brokenExchangeKeepsThePassword_data();
    void brokenExchangeKeepsThePassword();
    void failedLoginClosesTheConnection();
    void silentServerEnds_data();
    void silentServerEnds();
    void oneCancelEndsAStalledServer();
    void cancelledDeletionCountsTrue_data();
    void cancelledDeletionCountsTrue();
};

// The flag decides where the wrong password comes from: the account page with saving switched on,
// or the prompt.
void TestOutcomes::refusedPasswordIsAskedAgain_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("typed") << false;
    QTest::newRow("saved") << true;
}

// The script holds two logins but "PASS wrong" only once. A client that sent the refused password
// again would not match the script, and the checks at the end would notice.
void TestOutcomes::refusedPasswordIsAskedAgain() {
    QFETCH(bool, saved);
    FakePop3Server server;
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS wrong", "-ERR [AUTH] Authentication failed.\r\n");
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS right", "+OK\r\n");
    server.expect("STAT", "+OK 0 0\r\n");
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->SavePasswordCheck->setChecked(saved);
    // With an empty password on the page the check has to open the prompt; with "wrong" on the
    // page it must log in without one.
    fillAccount(f, server.host(), server.portText(), "jane", saved ? "wrong" : "");
    {
        // The driver has to exist before retrieveHeaders(), which blocks while the prompt is open.
        // The block ends its life before the second driver is made, so the two never wait for the
        // same dialog.
        std::unique_ptr<ModalDriver> prompt;
        if (!saved)
            prompt = ModalDriver::onNextModal(typePassword("wrong"));
        QVERIFY(!f->retrieveHeaders());
        if (prompt)
            QVERIFY2(prompt->ok(), qPrintable(prompt->failure()));
    }
    QCOMPARE(fx.prompter.count(), 1);
    const std::string box = fx.prompter.lastText();
    QVERIFY2(box.find("User id: jane, server: 127.0.0.1.") != std::string::npos, box.c_str());
    // Compared with the flag, so the test works both ways: the hint must appear for a saved
    // password and must be absent for a typed one.
    QCOMPARE(box.find("check the user id and password under 'change existing settings'") !=
                 std::string::npos,
             saved);
    // The next check asks instead of sending the refused password again.
    ModalDriver again(typePassword("right"));
    QVERIFY(f->retrieveHeaders());
    QVERIFY2(again.ok(), qPrintable(again.failure()));
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
}

void TestOutcomes::brokenExchangeKeepsThePassword_data() {
    QTest::addColumn<QStringList>("challenges");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("refused");
    // The asterisk is not in the base64 alphabet, so this challenge cannot be decoded.
    QTest::newRow("challenge not base64")
        << QStringList{"+ not*base64"}
        << "The server broke the PLAIN exchange: its message was not understood" << false;
    // Nine empty challenges: the first answers the AUTH command, the next eight each answer an
    // empty line from the client. At the ninth the client has to stop and cancel.
    QStringList endless;
    for (int i = 0; i < 9; ++i)
        endless << "+ ";
    QTest::newRow("endless challenges")
        << endless << "The server broke the PLAIN exchange: it kept on asking." << false;
    // The counterpart to the broken exchanges: here the server does judge the password, so it must
    // be dropped and the box must say so.
    QTest::newRow("wrong password") << QStringList{"-ERR [AUTH] Authentication failed."}
                                    << "[AUTH] Authentication failed." << true;
}

// A server that breaks the SASL exchange has said nothing about the saved password:
// it is kept, and the box does not call it refused.
void TestOutcomes::brokenExchangeKeepsThePassword() {
    QFETCH(QStringList, challenges);
    QFETCH(QString, reason);
    QFETCH(bool, refused);
    FakePop3Server server;
    server.expect("CAPA", "+OK\r\nSASL PLAIN\r\n.\r\n");
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. It is 1 + 4 + 1 + 6 = 12: a zero, "jane", a zero, "secret".
    std::string command = "AUTH PLAIN " + QByteArray("\0jane\0secret", 12).toBase64().toStdString();
    for (const QString& challenge : challenges) {
        server.expect(command, challenge.toStdString() + "\r\n");
        // Only the first challenge follows the AUTH command. Later ones follow the client's
        // answers, which are expected to be empty lines.
        command.clear();
    }
    // A client leaves a SASL exchange by sending a lone asterisk, which the server answers with
    // -ERR. In the refused row the server's own -ERR has already ended the exchange, so no
    // asterisk may come.
    if (!refused)
        server.expect("*", "-ERR exchange cancelled\r\n");
    TOptions options = oneAccount(server.host(), server.portText(), "jane", "secret");
    options.accounts.entry(0).savePassword = true;
    options.accounts.entry(0).signIn = signInPlain;
    WizardFixture fx;
    // The settings are written before start(), so that the wizard finds the password as a saved
    // one.
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    f->loadAccountPage();
    QVERIFY(!f->retrieveHeaders());
    QVERIFY(server.scriptDone());
    QVERIFY(server.unexpected().empty());
    QCOMPARE(fx.prompter.count(), 1);
    const QString box = QString::fromStdString(fx.prompter.lastText());
    QVERIFY2(box.contains(reason), qPrintable(box));
    QCOMPARE(box.contains("The saved password was refused"), refused);
    // The password is looked up in two places, the edit field and the settings file. Both must be
    // emptied after a refusal and both left alone after a broken exchange.
    QCOMPARE(f->passWordEdit->text(), refused ? QString() : QString("secret"));
    QCOMPARE(fx.stored().accounts.entry(0).password, refused ? std::string() : "secret");
}

void TestOutcomes::failedLoginClosesTheConnection() {
    FakePop3Server server;
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "-ERR [AUTH] Authentication failed.\r\n");
    // The spy is set up before the login, since the connection may close while retrieveHeaders()
    // is still running.
    QSignalSpy gone(&server, &FakePop3Server::clientGone);
    WizardFixture fx;
    TmainForm* f = fx.start();
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(!f->retrieveHeaders());
    // Closed by the client at once, not at the next attempt.
    QCOMPARE(gone.size() + int(gone.wait(1000)), 1);
}

// "where" names the point at which the server falls silent. An empty message means that the box is
// checked by its kind and not by its text.
void TestOutcomes::silentServerEnds_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("byCancel");
    QTest::addColumn<QString>("message");
    // The "1 second" in the text comes from the time-out that silentServerEnds() sets for the rows
    // without Cancel. Change both together.
    const QString login = "Sorry,  I am not able to login. \r\rDetails: Unable to login to mail "
                          "server (The server did not answer within 1 second.)\r\rUser id: "
                          "jane, server: 127.0.0.1.";
    QTest::newRow("before the greeting") << "greeting" << false << login;
    QTest::newRow("after the greeting") << "USER" << false << login;
    // Here the login succeeds and only the goodbye stalls, so the message speaks of the logout.
    QTest::newRow("after QUIT")
        << "QUIT" << false
        << "Cannot logout properly. (Reason: The server did not answer within 1 second.)";
    QTest::newRow("before the greeting, Cancel") << "greeting" << true << QString();
    QTest::newRow("after QUIT, Cancel") << "QUIT" << true << "Aborted while logging out";
}

// One script serves all rows: an empty reply makes the server silent at the chosen point, and the
// entries after it are not reached. That is why the test does not ask whether the script was
// finished.
void TestOutcomes::silentServerEnds() {
    QFETCH(QString, where);
    QFETCH(bool, byCancel);
    QFETCH(QString, message);
    FakePop3Server server;
    if (where == "greeting")
        server.greet(FakePop3Server::Reply(""));
    server.expect("USER jane", where == "USER" ? FakePop3Server::Reply("") : "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    server.expect("STAT", "+OK 0 0\r\n");
    server.expect("QUIT", FakePop3Server::Reply(""));
    WizardFixture fx;
    TmainForm* f = fx.start();
    // The Cancel rows set 0, so that the click and not the one-second time-out ends the wait.
    f->options.serverTimeout = byCancel ? 0 : 1;
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QString statusWhileQuitWaits;
    // The title is noted at the moment the server gets QUIT, while the client waits. After
    // logoutMailbox() the window is hidden again and it would be too late to look.
    QObject::connect(&server, &FakePop3Server::commandReceived, [&](const QString& line) {
        if (line == "QUIT")
            statusWhileQuitWaits =
                statusWindow()->isVisible() ? statusWindow()->windowTitle() : "hidden";
    });
    // Before the greeting the client has sent nothing that could trigger the click, so a timer
    // does it, 300 ms into the wait.
    if (byCancel && where == "greeting")
        QTimer::singleShot(300,
                           [] { QTest::mouseClick(statusWindow()->cancelButton, Qt::LeftButton); });
    // QUIT is sent only after a good login, so these rows first need a check that succeeds and
    // then log out.
    if (where == "QUIT") {
        QVERIFY(f->retrieveHeaders());
        if (byCancel)
            QObject::connect(&server, &FakePop3Server::commandReceived, [](const QString& line) {
                if (line == "QUIT")
                    clickCancelSoon();
            });
        f->logoutMailbox();
        QCOMPARE(statusWhileQuitWaits, QString("Logging out ..."));
    } else {
        QVERIFY(!f->retrieveHeaders());
    }
    if (message.isEmpty()) {
        QCOMPARE(fx.prompter.count(), 1);
        QCOMPARE(fx.prompter.shown()[0].kind, PromptKind::Info);
    } else {
        QCOMPARE(QString::fromStdString(fx.prompter.lastText()), message);
    }
    // However the wait ended, the wizard must be usable again: connection closed, status window
    // gone, main form enabled.
    QVERIFY(!f->pop3()->connected());
    QVERIFY(!statusWindow()->isVisible());
    QVERIFY(f->isEnabled());
}

// Cancel while a reply stalls, and QUIT stalls too: one Cancel and a short grace
// bring the wizard back; the connection is closed, not kept until the program ends.
void TestOutcomes::oneCancelEndsAStalledServer() {
    FakePop3Server server;
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    server.expect("STAT", "+OK 2 200\r\n");
    server.expect("LIST", "+OK\r\n1 100\r\n2 100\r\n.\r\n");
    server.expect("TOP 1 10", "+OK\r\nSubject: one\r\n\r\n.\r\n");
    server.expect("TOP 2 10", FakePop3Server::Reply(""));
    server.expect("QUIT", FakePop3Server::Reply(""));
    // The second TOP gets no answer, and its arrival triggers the only click of the test. QUIT
    // stalls as well, so that one click has to be enough for both waits.
    QObject::connect(&server, &FakePop3Server::commandReceived, [](const QString& line) {
        if (line == "TOP 2 10")
            clickCancelSoon();
    });
    QSignalSpy gone(&server, &FakePop3Server::clientGone);
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->options.serverTimeout = 0;
    // This gives the 10 in the scripted "TOP 1 10" and "TOP 2 10"; with another value the commands
    // would not match.
    f->options.previewLines = 10;
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(!f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 1);
    QVERIFY(!f->pop3()->connected());
    // wait() sees only signals that come after it is called, so a close that has already happened
    // is looked for first.
    QVERIFY(gone.size() == 1 || gone.wait(2000));
    QVERIFY(f->isEnabled());
}

// The first row sends each DELE after the reply to the one before; the second may have several on
// their way when Cancel comes.
void TestOutcomes::cancelledDeletionCountsTrue_data() {
    QTest::addColumn<bool>("lockstep");
    QTest::newRow("one at a time") << true;
    QTest::newRow("pipelined") << false;
}

// Cancel at DELE 10 of 40: the finish page's count is what is really gone.
void TestOutcomes::cancelledDeletionCountsTrue() {
    QFETCH(bool, lockstep);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(plainMails(40));
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->pop3()->lockstepOnly = lockstep;
    // Replies already read ahead are taken without a turn of the event loop,
    // so with all 40 DELE in flight a slow client (a sanitizer build) could
    // finish before the click is seen; a small window keeps it waiting.
    f->pop3()->pipelineWindow = 4;
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    QVERIFY(f->retrieveHeaders());
    // All 40 are marked, so that the run surely gets to DELE 10, where Cancel is triggered.
    for (auto& mail : f->mails())
        mail->markedForDeletion = true;
    // The trace line is the trigger here, as a real server gives the test no signal when a command
    // arrives.
    f->pop3()->onTrace = [](const std::string& line) {
        if (line == "POP3: DELE 10")
            clickCancelSoon();
    };
    QVERIFY(!f->deleteSelectedMails());
    f->logoutMailbox();
    // Counted after logoutMailbox(), because a POP3 server removes the marked mails only at QUIT.
    // With 30 left, for example, 10 are gone, and the wizard has to report 10.
    const int gone = 40 - int(box.remaining().size());
    QCOMPARE(f->deletedCount(), gone);
    // DELE 1 to 9 went out before the one that triggers the click, so at least nine mails must be
    // gone.
    QVERIFY(gone >= 9);
    // One at a time, DELE 10 itself and at most one more may get through before the click is
    // handled: 9 to 11 in all. The pipelined row has no such upper limit.
    if (lockstep)
        QVERIFY2(gone <= 11, qPrintable(QString::number(gone)));
    QVERIFY(fx.prompter.lastText().find(std::to_string(gone) + " of the 40 marked mail(s) were "
                                                               "deleted") != std::string::npos);
    f->showFinishPage();
    QVERIFY2(f->FinishLabel->text().startsWith(
                 QString("The deletion was cancelled after %1 of 40 mails.").arg(gone)),
             qPrintable(f->FinishLabel->text()));
}

QTEST_MAIN(TestOutcomes)
#include "OutcomesTest.moc"
