// The wizard's own mailbox operations against the private dovecot, and against a
// scripted server for the faults a real one does not make.
#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "app/StatusForm.h"
#include "net/Pop3Socket.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ModalDriver.h"

namespace {

std::string mailText(int n, const std::string& subject) {
    std::string body;
    for (int i = 1; i <= 20; ++i)
        body += "line " + std::to_string(i) + " of mail " + std::to_string(n) + "\r\n";
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.org>\r\nTo: jane@example.net\r\nSubject: " + subject +
           "\r\nDate: Mon, 7 Dec 2026 10:00:00 +0000\r\nMessage-ID: <m" + std::to_string(n) +
           "@example.org>\r\n\r\n" + body;
}

std::vector<std::string> mailsNamed(int count) {
    std::vector<std::string> mails;
    for (int i = 1; i <= count; ++i)
        mails.push_back(mailText(i, "Subject " + std::to_string(i)));
    return mails;
}

// A missing label gives an empty string, so the caller's comparison fails instead of the test
// crashing.
QString statusText() {
    auto* label = statusWindow()->findChild<QLabel*>("statusLabel");
    return label != nullptr ? label->text() : QString();
}

// One command as the client sent it, with what the user saw at that moment: the status text, and
// whether the wizard accepted input.
struct Sent {
    std::string line;
    QString status;
    bool wizardEnabled;
};

// Records every command the client sends, with the status text shown meanwhile.
std::vector<Sent>* watchCommands(TmainForm* f) {
    // The caller owns this vector and the trace handler keeps the bare pointer, so no command may
    // be traced once the vector is gone.
    auto* sent = new std::vector<Sent>;
    f->pop3()->onTrace = [sent, f](const std::string& line) {
        // The commands that take an argument are listed with their blank; STAT and LIST are sent
        // without one here.
        static const char* const commands[] = {"USER ", "PASS ", "STAT",  "LIST",
                                               "TOP ",  "RETR ", "DELE ", "QUIT"};
        for (const char* command : commands) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test. The prefix "POP3: " has six characters, hence the
            // substr(6) that leaves the bare command. Other trace lines are passed over.
            if (line.rfind(std::string("POP3: ") + command, 0) == 0) {
                sent->push_back({line.substr(6), statusText(), f->isEnabled()});
                return;
            }
        }
    };
    return sent;
}

// The text is compared in full, with its \r line breaks, so a change of wording in the wizard has
// to be made here too.
const std::string loginAbortText =
    "You have aborted the login process. \r\rYou have cancelled a read operation while the "
    "program is waiting for data. This may cause communication problem between the program "
    "and your email server which may lead to improper shutdown of connection.  If you "
    "experience problem, you can cancel the Wizard and try again later. \r\rClick OK to "
    "continue.";

// What the client itself says when the script fails at that point.
std::string clientMessage(const std::function<void(FakePop3Server&)>& script,
                          const std::function<void(TPop3Socket&)>& run) {
    // A bare client runs against its own server with the same script, so a test can compare the
    // wizard's box with the client's real message without repeating its wording.
    FakePop3Server server;
    script(server);
    TPop3Socket pop3;
    pop3.server = server.host();
    pop3.port = server.portText();
    pop3.account = "jane";
    pop3.password = "secret";
    try {
        run(pop3);
    } catch (const Exception& e) {
        return e.message();
    }
    // If the script didn't make the client fail, this text is returned, and the comparison with
    // the wizard's message fails.
    return "(no failure)";
}

// Scripts a login to a mailbox of the given size, in the order in which the commands must come.
// Mail i has 100 * i bytes: for 3 mails LIST gives 100, 200 and 300, and STAT answers "+OK 3 600".
void loginScript(FakePop3Server& s, int count) {
    s.expect("USER jane", "+OK\r\n");
    s.expect("PASS secret", "+OK logged in\r\n");
    std::string list = "+OK\r\n";
    int total = 0;
    for (int i = 1; i <= count; ++i) {
        list += std::to_string(i) + " " + std::to_string(100 * i) + "\r\n";
        total += 100 * i;
    }
    s.expect("STAT", "+OK " + std::to_string(count) + " " + std::to_string(total) + "\r\n");
    // An empty mailbox is known from STAT alone, so no LIST is expected for it.
    if (count > 0)
        s.expect("LIST", list + ".\r\n");
}

} // namespace

// The dovecot tests check results in a real mailbox; the scripted ones fix the exact replies, so
// they can refuse a command or hold an answer back. The tests call the wizard's operations
// directly, except the last, which goes through Next.
class TestMailboxOperations : public QObject {
    Q_OBJECT
private slots:
    void headersFetchedInOrder_data();
    void headersFetchedInOrder();
    void sizeOnlySendsNoTop();
    void deletesExactlyTheMarkedMails_data();
    void deletesExactlyTheMarkedMails();
    void viewerFetchesAgain();
    void refusedPassword();
    void cancelWhileFetchingHeaders();
    void refusedDeletionStopsTheLoop();
    void cancelWhileDeleting();
    void failedViewerFetchLogsOut();
    void cancelledPasswordPromptConnectsNowhere();
    void typedPasswordIsUsed();
    void traceOfEmptyMailbox();
};

void TestMailboxOperations::headersFetchedInOrder_data() {
    QTest::addColumn<bool>("lockstep");
    QTest::newRow("one at a time") << true;
    QTest::newRow("pipelined") << false;
}

void TestMailboxOperations::headersFetchedInOrder() {
    QFETCH(bool, lockstep);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNamed(3));
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->options.previewLines = 10;
    // Set before the connection is made, since it decides whether the client waits for each reply
    // or sends several commands at once.
    f->pop3()->lockstepOnly = lockstep;
    fillAccount(f, dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    std::unique_ptr<std::vector<Sent>> sent(watchCommands(f));

    // The whole operation ends inside this call, so the recorded commands are complete when the
    // loop below reads them.
    QVERIFY(f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 0);
    std::vector<std::string> tops;
    for (const Sent& s : *sent) {
        if (s.line.rfind("TOP", 0) != 0)
            continue;
        // The count of TOP commands so far gives the expected number. One at a time, the second
        // TOP goes out under "header 2 of 3"; pipelined, it still goes out under "header 1 of 3".
        tops.push_back(s.line);
        // Pipelined, all three go out while the first header is awaited.
        const int p = lockstep ? static_cast<int>(tops.size()) : 1;
        QCOMPARE(s.status, QString("Retrieving header %1 of 3 ... Please wait.").arg(p));
        QVERIFY(!s.wizardEnabled);
    }
    QCOMPARE(tops, (std::vector<std::string>{"TOP 1 10", "TOP 2 10", "TOP 3 10"}));
    // The first command is already sent under the connecting text, so the user sees the server and
    // user id from the start.
    QCOMPARE(sent->front().status,
             QString::fromStdString("Connecting to " + dovecot.host() +
                                    " with user id = " + box.user + "... Please wait."));
    QCOMPARE(int(f->mails().size()), 3);
    for (int i = 0; i < 3; ++i) {
        const TMail& mail = *f->mails()[i];
        QCOMPARE(mail.msgNumber, i + 1);
        QCOMPARE(mail.subject, "Subject " + std::to_string(i + 1));
        // The size comes from the server, so it is compared with the mail in the form the server
        // sends and not with the text handed to createMailbox.
        QCOMPARE(mail.size, int(DovecotServer::servedForm(box.mails[i]).size()));
        // Ten body lines came with the header.
        QVERIFY(mail.body().find("line 10 of") != std::string::npos);
        QCOMPARE(mail.body().find("line 11 of"), std::string::npos);
    }
    // The wizard was disabled for each TOP, so it has to be given back, and the status window
    // hidden, when the operation ends.
    QVERIFY(f->isEnabled());
    QVERIFY(!statusWindow()->isVisible());
    f->logoutMailbox();
    QVERIFY(!f->pop3()->loggedIn());
}

void TestMailboxOperations::sizeOnlySendsNoTop() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNamed(2));
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    std::unique_ptr<std::vector<Sent>> sent(watchCommands(f));
    QVERIFY(f->retrieveHeaders());
    // Every recorded command is looked at, from the login on, so a single stray TOP would fail the
    // test.
    for (const Sent& s : *sent)
        QVERIFY2(s.line.rfind("TOP", 0) != 0, s.line.c_str());
    QCOMPARE(int(f->mails().size()), 2);
    for (int i = 0; i < 2; ++i) {
        // Without a header there is no subject to show, so the record carries this notice, and the
        // sender stays empty.
        QCOMPARE(f->mails()[i]->subject, std::string("[Only size information is valid]"));
        QCOMPARE(f->mails()[i]->size, int(DovecotServer::servedForm(box.mails[i]).size()));
        QVERIFY(f->mails()[i]->from.empty());
    }
    f->logoutMailbox();
}

void TestMailboxOperations::deletesExactlyTheMarkedMails_data() {
    QTest::addColumn<bool>("lockstep");
    QTest::newRow("one at a time") << true;
    QTest::newRow("pipelined") << false;
}

void TestMailboxOperations::deletesExactlyTheMarkedMails() {
    QFETCH(bool, lockstep);
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNamed(5));
    WizardFixture fx;
    TmainForm* f = fx.start();
    // The DELE commands alone; the copies before them are the session's tests.
    f->options.keepRemovedCopies = false;
    f->pop3()->lockstepOnly = lockstep;
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    std::unique_ptr<std::vector<Sent>> sent(watchCommands(f));
    QVERIFY(f->retrieveHeaders());
    // The list counts from 0 and the server from 1, so records 1 and 3 are messages 2 and 4.
    f->mails()[1]->markedForDeletion = true;
    f->mails()[3]->markedForDeletion = true;
    // Drops the commands of the login and listing, so that the size check below counts just what
    // the deletion sent.
    sent->clear();
    QVERIFY(f->deleteSelectedMails());
    QCOMPARE(f->deletedCount(), 2);
    QCOMPARE(sent->size(), std::size_t(2));
    QCOMPARE((*sent)[0].line, std::string("DELE 2"));
    // The status counts the marked mails and not the message numbers: message 2 is "mail 1 of 2".
    QCOMPARE((*sent)[0].status, QString("Deleting mail 1 of 2 ..."));
    QCOMPARE((*sent)[1].line, std::string("DELE 4"));
    // Pipelined, DELE 4 leaves while the reply to DELE 2 is still awaited, so the text has not
    // moved on to 2.
    QCOMPARE((*sent)[1].status, QString("Deleting mail %1 of 2 ...").arg(lockstep ? 2 : 1));
    QVERIFY(!(*sent)[1].wizardEnabled);
    QVERIFY(f->isEnabled());
    // A POP3 server removes marked mails when the session ends with QUIT, so the logout has to
    // come before the mailbox is inspected.
    f->logoutMailbox();
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));
    QCOMPARE(fx.prompter.count(), 0);
}

void TestMailboxOperations::viewerFetchesAgain() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailsNamed(2));
    WizardFixture fx;
    TmainForm* f = fx.start();
    // With no preview lines the listing brings headers alone, so the body found later must come
    // from the viewer's own fetch.
    f->options.previewLines = 0;
    fillAccount(f, dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    std::unique_ptr<std::vector<Sent>> sent(watchCommands(f));
    QVERIFY(f->retrieveHeaders());
    // The reference points into the wizard's list and stays good because the two fetches fill this
    // record and don't rebuild the list.
    TMail& second = *f->mails()[1];
    QVERIFY(second.body().empty());
    sent->clear();
    QVERIFY(f->retrieveMailTop(second, 5));
    QCOMPARE(sent->back().line, std::string("TOP 2 5"));
    QCOMPARE(sent->back().status, QString("Retrieving mail 2 ... Please wait."));
    QVERIFY(second.body().find("line 5 of mail 2") != std::string::npos);
    QCOMPARE(second.body().find("line 6 of mail 2"), std::string::npos);
    QVERIFY(f->retrieveMail(second));
    QCOMPARE(sent->back().line, std::string("RETR 2"));
    // RETR replaces the shortened text with the whole mail, equal byte for byte to what the server
    // sends.
    QCOMPARE(second.source, DovecotServer::servedForm(box.mails[1]));
    QCOMPARE(second.subject, std::string("Subject 2"));
    QVERIFY(!statusWindow()->isVisible());
    QCOMPARE(fx.prompter.count(), 0);
    f->logoutMailbox();
}

void TestMailboxOperations::refusedPassword() {
    // The script is a lambda because it is played twice: once to a bare client for the expected
    // message, then to the wizard.
    const auto script = [](FakePop3Server& s) {
        s.expect("USER jane", "+OK\r\n");
        s.expect("PASS secret", "-ERR [AUTH] Authentication failed.\r\n");
    };
    const std::string message = clientMessage(script, [](TPop3Socket& p) { p.Login(); });
    FakePop3Server server;
    script(server);
    WizardFixture fx;
    TmainForm* f = fx.start();
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(!f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 1);
    QCOMPARE(fx.prompter.shown()[0].kind, PromptKind::Error);
    // The wizard puts its own sentence before the client's message and the user id and server
    // after it, so the user can see which login was refused.
    QCOMPARE(fx.prompter.lastText(), "Sorry,  I am not able to login. \r\rDetails: " + message +
                                         "\r\rUser id: jane, server: 127.0.0.1.");
    QVERIFY(message.find("Authentication failed.") != std::string::npos);
    QVERIFY(f->isEnabled());
    QVERIFY(!statusWindow()->isVisible());
}

void TestMailboxOperations::cancelWhileFetchingHeaders() {
    FakePop3Server server;
    loginScript(server, 3);
    server.expect("TOP 1 10", "+OK\r\nSubject: one\r\n\r\n.\r\n");
    // A slow server: the cancelled reply arrives only after QUIT was sent.
    server.expect("TOP 2 10", FakePop3Server::Reply(""));
    // The reply to QUIT first delivers the late answer to TOP 2 and then its own "+OK bye". The
    // client has to read the two in that order to end the session properly.
    server.expect("QUIT", "+OK\r\nSubject: two\r\n\r\n.\r\n+OK bye\r\n");
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->options.previewLines = 10;
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    // Noted at the moment the box is shown, since by the time the call returns the status window
    // is hidden in any case.
    bool statusShownAtBox = false;
    fx.prompter.onShow(
        [&](const ScriptedPrompter::Shown&) { statusShownAtBox = statusWindow()->isVisible(); });
    // The cancel button is clicked while the client waits for the reply to TOP 2, which the script
    // holds back, so the cancel always falls into the same step.
    QObject::connect(&server, &FakePop3Server::commandReceived, [](const QString& line) {
        if (line == "TOP 2 10")
            QTest::mouseClick(statusWindow()->findChild<QPushButton*>("cancelButton"),
                              Qt::LeftButton);
    });
    QVERIFY(!f->retrieveHeaders());
    QCOMPARE(fx.prompter.count(), 1);
    QCOMPARE(fx.prompter.shown()[0].kind, PromptKind::Info);
    QCOMPARE(fx.prompter.lastText(), loginAbortText);
    // Nothing says "Please wait" behind the box: the operation has ended.
    QVERIFY(!statusShownAtBox);
    QTRY_COMPARE(server.received().back(), std::string("QUIT"));
    QVERIFY(!f->pop3()->loggedIn());
    // The first record got its header; the others keep what LIST gave.
    QCOMPARE(f->mails()[0]->subject, std::string("one"));
    QCOMPARE(f->mails()[2]->subject, std::string());
    // The size is from LIST: mail 3 has 100 * 3 bytes.
    QCOMPARE(f->mails()[2]->size, 300);
    QVERIFY(f->isEnabled());
    QVERIFY(!statusWindow()->isVisible());
}

void TestMailboxOperations::refusedDeletionStopsTheLoop() {
    const auto script = [](FakePop3Server& s) {
        loginScript(s, 3);
        s.expect("DELE 1", "+OK\r\n");
        s.expect("DELE 3", "-ERR no such message\r\n");
    };
    // The bare client has to send the same deletions in the same order, because the script expects
    // DELE 1 and then DELE 3.
    const std::string message = clientMessage(script, [](TPop3Socket& p) {
        p.Login();
        p.Delete(1);
        p.Delete(3);
    });
    FakePop3Server server;
    script(server);
    WizardFixture fx;
    TmainForm* f = fx.start();
    // With copies turned off, DELE is the next command after the login, as the script expects;
    // keeping copies would fetch the mails first.
    f->options.keepRemovedCopies = false;
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(f->retrieveHeaders());
    f->mails()[0]->markedForDeletion = true;
    f->mails()[2]->markedForDeletion = true;
    QVERIFY(!f->deleteSelectedMails());
    // DELE 1 was accepted before DELE 3 was refused, so the count keeps the one success although
    // the call reports failure.
    QCOMPARE(f->deletedCount(), 1);
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    QCOMPARE(fx.prompter.lastText(), message);
    QVERIFY(f->isEnabled());
}

void TestMailboxOperations::cancelWhileDeleting() {
    FakePop3Server server;
    loginScript(server, 3);
    server.expect("DELE 1", "+OK\r\n");
    server.expect("DELE 2", FakePop3Server::Reply("")); // answered only after QUIT
    // Two replies in one: the first +OK belongs to DELE 2, the second to QUIT itself.
    server.expect("QUIT", "+OK\r\n+OK bye\r\n");
    QObject::connect(&server, &FakePop3Server::commandReceived, [](const QString& line) {
        if (line == "DELE 2")
            QTest::mouseClick(statusWindow()->cancelButton, Qt::LeftButton);
    });
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->options.keepRemovedCopies = false;
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(f->retrieveHeaders());
    // All three are marked, so there is a third deletion left for the cancel to prevent.
    for (auto& mail : f->mails())
        mail->markedForDeletion = true;
    QVERIFY(!f->deleteSelectedMails());
    // The DELE under way was answered +OK (behind QUIT): it counts, and QUIT committed it.
    QCOMPARE(f->deletedCount(), 2);
    // The record of the last deletion says that it was cancelled, which the false result alone
    // doesn't show: a refused DELE gives false as well.
    QVERIFY(f->lastDeletion().cancelled);
    QCOMPARE(fx.prompter.count(), 1);
    QCOMPARE(fx.prompter.shown()[0].kind, PromptKind::Info);
    QCOMPARE(fx.prompter.lastText(),
             std::string("You have aborted the deletion activity. 2 of the 3 marked mail(s) were "
                         "deleted before it stopped. Click OK to go on to the finish page."));
    QVERIFY(f->isEnabled());
    QVERIFY(!statusWindow()->isVisible());
    f->logoutMailbox();
    QCOMPARE(server.received().back(), std::string("QUIT"));
    // DELE 3 was never sent.
    QCOMPARE(std::count(server.received().begin(), server.received().end(), "DELE 3"), 0);
}

void TestMailboxOperations::failedViewerFetchLogsOut() {
    const auto script = [](FakePop3Server& s) {
        loginScript(s, 2);
        s.expect("RETR 2", "-ERR message is locked\r\n");
        s.expect("QUIT", "+OK bye\r\n");
    };
    // The message number must match the script: RETR 2 here is record 1 of the wizard's list
    // below.
    const std::string message = clientMessage(script, [](TPop3Socket& p) {
        p.Login();
        p.Retrieve(2);
    });
    FakePop3Server server;
    script(server);
    WizardFixture fx;
    TmainForm* f = fx.start();
    f->SizeOnlyCheck->setChecked(true);
    fillAccount(f, server.host(), server.portText(), "jane", "secret");
    QVERIFY(f->retrieveHeaders());
    QVERIFY(!f->retrieveMail(*f->mails()[1]));
    QCOMPARE(fx.prompter.count(PromptKind::Info), 1);
    QCOMPARE(fx.prompter.lastText(),
             "Sorry, I am having problem retrieving the message you've requested. "
             "\r\rDetails: " +
                 message);
    // A failed fetch ends the session with QUIT, and the next lines rely on that closed state.
    QVERIFY(!f->pop3()->loggedIn());
    QCOMPARE(server.received().back(), std::string("QUIT"));
    // The mailbox is closed now, so a deletion in the same visit fails.
    f->mails()[0]->markedForDeletion = true;
    QVERIFY(!f->deleteSelectedMails());
    QCOMPARE(f->deletedCount(), 0);
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    // Just the presence of a text is checked, because its wording is not what this test is about.
    QVERIFY(!fx.prompter.lastText().empty());
}

void TestMailboxOperations::cancelledPasswordPromptConnectsNowhere() {
    FakePop3Server server;
    WizardFixture fx;
    TmainForm* f = fx.start();
    // The empty password makes the wizard ask for one before it connects.
    fillAccount(f, server.host(), server.portText(), "jane", "");
    ModalDriver prompt([](QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    QVERIFY(!f->retrieveHeaders());
    QVERIFY2(prompt.ok(), qPrintable(prompt.failure()));
    QCOMPARE(fx.prompter.count(), 0);
    // The refusal comes before any connection is opened, and no message box follows, since the
    // user cancelled on purpose.
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(f->isEnabled());
    QVERIFY(!statusWindow()->isVisible());
}

void TestMailboxOperations::typedPasswordIsUsed() {
    FakePop3Server server;
    loginScript(server, 0);
    WizardFixture fx;
    TmainForm* f = fx.start();
    // Together with the account added below, this gives the wizard an existing account in which to
    // keep the typed password; the last checks read it from accounts[0].
    f->firstTime = false;
    TAccount home;
    home.name = "Home";
    f->options.accounts.append(home);
    fillAccount(f, server.host(), server.portText(), "jane", "");
    // Read inside the dialog, because it can't be asked once the prompt has closed. A widget
    // counts as disabled when one of its parents is, so the edit field is checked as well as the
    // dialog.
    bool promptEnabled = false;
    ModalDriver prompt([&promptEnabled](QWidget* dlg) {
        promptEnabled = dlg->isEnabled() && dlg->findChild<QLineEdit*>("passwordEdit")->isEnabled();
        dlg->findChild<QLineEdit*>("passwordEdit")->setText("secret");
        dlg->findChild<QCheckBox*>("SavePasswordCheck")->setChecked(true);
        static_cast<QDialog*>(dlg)->accept();
    });
    QVERIFY(f->retrieveHeaders());
    QVERIFY2(prompt.ok(), qPrintable(prompt.failure()));
    // The wizard is disabled while it connects; its prompt must not be.
    QVERIFY(promptEnabled);
    // The script accepts "PASS secret" and nothing else, so its end proves that the typed password
    // was the one sent.
    QVERIFY(server.scriptDone());
    QCOMPARE(f->passWordEdit->text(), QString("secret"));
    QVERIFY(f->SavePasswordCheck->isChecked());
    // The account keeps the password for the rest of the run.
    QCOMPARE(f->options.accounts[0].password, std::string("secret"));
    QVERIFY(f->options.accounts[0].savePassword);
}

void TestMailboxOperations::traceOfEmptyMailbox() {
    FakePop3Server server;
    // With no mails the visit needs no list dialog and goes from STAT to QUIT, and the wizard
    // lands on page 3.
    loginScript(server, 0);
    server.expect("QUIT", "+OK bye\r\n");
    WizardFixture fx;
    TOptions options = oneAccount(server.host(), server.portText(), "jane");
    options.enableTrace = true;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = "secret";
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 3);
    // The wizard is closed before the log is read, so that the file is complete.
    f->close();
    QFile log(fx.dir.filePath("velmora.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const std::string text = log.readAll().toStdString();
    // The login did send the password, so its absence here shows that the trace masks it.
    QCOMPARE(text.find("secret"), std::string::npos);
    // Each search starts where the last one matched, so the lines must appear in this order; other
    // lines may stand between them.
    std::size_t at = 0;
    for (const char* line : {"WINSOCK: ", "POP3: USER jane\r\n", "POP3: PASS *****\r\n",
                             "POP3: STAT\r\n", "POP3: QUIT\r\n"}) {
        const std::size_t found = text.find(line, at);
        QVERIFY2(found != std::string::npos, line);
        at = found;
    }
    // The last line must be complete. The length is tested first because size() - 2 would wrap
    // round to a huge number for a shorter text.
    QVERIFY(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n");
}

QTEST_MAIN(TestMailboxOperations)
#include "MailboxOperationsTest.moc"
