// The finish page: what it reports, and the e-mail program started at Finish.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/AbortRequest.h"
#include "app/MainForm.h"
#include "net/Pop3Socket.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/FakePop3Server.h"
#include "tests/support/ModalDriver.h"

namespace {

// The closing text that the finish page shows after a visit without an abort, or alone when no
// visit was made. In the table below it stands by itself for the straight row and after a result
// sentence for the three non-aborted rows; the aborted row does without it.
const QString closing = "Newer versions of Velmora are published on its home page:\n"
                        "https://velmora.example.org\n"
                        "We would like to hear what you think of the program. Write to us at "
                        "support@velmora.example.org.";

// Choosing the launch radio first makes one click on Next lead straight to page 3, so the tests
// that use this helper need no mail server.
void toFinishPage(TmainForm* f) {
    QTest::mouseClick(f->launchEclientRadio, Qt::LeftButton);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 3);
}

// An e-mail program for the test: it writes its arguments and working folder to a file.
QString writeRecorder(const QString& dir, const QString& output) {
    QDir().mkpath(dir);
    // The blank in the file name is deliberate test data: a command line that names this script
    // works only if the path is quoted.
    const QString path = dir + "/record args.sh";
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // The script prints its working folder, then each argument in brackets on its own line, so an
    // argument that was split at a blank would show as two lines. It writes to a .tmp file and
    // renames it at the end; a test that waits for the output file to exist therefore never reads
    // a half-written one.
    script.write(("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + output +
                  ".tmp'\nmv '" + output + ".tmp' '" + output + "'\n")
                     .toUtf8());
    script.close();
    // Without the owner's execute bit the system would refuse to start the script. It is closed
    // first, so its whole text is on disk by then.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A file that can't be opened gives an empty string, which makes the caller's comparison fail with
// a readable difference.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Each test builds its own WizardFixture, saves options before start() so that the wizard finds
// them, and drives the real widgets with clicks. Message boxes go to the fixture's prompter, where
// the tests count them and read their text, while real dialogs are handled by a ModalDriver.
class TestFinishPage : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void abortedImapLogout();
    void launchWithoutProgramsCancelled();
    void launchAfterAddingAProgram();
    void finishStartsTheProgram();
    void finishWithMissingProgram();
    void finishWithNoProgramChosen();
    void finishWithoutLaunch();
};

void TestFinishPage::texts_data() {
    QTest::addColumn<bool>("straight");
    QTest::addColumn<bool>("aborted");
    QTest::addColumn<int>("mails");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("text");
    // All the other columns are set to values that would change the text after a visit, an abort
    // and two deletions, yet the expected text is the closing alone: with the launch radio chosen,
    // none of them counts.
    QTest::newRow("straight, whatever happened") << true << true << 3 << 2 << closing;
    // The abort outranks the counts: 3 mails and 2 deletions are given, but the text mentions
    // neither.
    QTest::newRow("aborted logout")
        << false << true << 3 << 2
        << "The connection has been aborted.  Your mailbox may not close properly.  It is "
           "advisable to end this program, wait for 10 min for the mail server to unlock the "
           "mailbox, before youtry again.";
    QTest::newRow("empty mailbox")
        << false << false << 0 << 0 << "You don't have any new mail.\n\n" + closing;
    // Four mails and no deletion tell this case apart from the empty mailbox, where the deleted
    // count is 0 as well.
    QTest::newRow("nothing deleted")
        << false << false << 4 << 0 << "You did not delete any mail.\n\n" + closing;
    QTest::newRow("three deleted")
        << false << false << 5 << 3 << "You have successfully deleted 3 mails.\n\n" + closing;
}

void TestFinishPage::texts() {
    QFETCH(bool, straight);
    QFETCH(bool, aborted);
    QFETCH(int, mails);
    QFETCH(int, deleted);
    QFETCH(QString, text);
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    // The state a visit would leave behind is set by hand, so no server is needed. Default-made
    // TMail records are enough, since the expected texts depend on how many there are and not on
    // what they hold.
    f->mails().clear();
    for (int i = 0; i < mails; ++i)
        f->mails().push_back(std::make_unique<TMail>());
    f->deletedCount() = deleted;
    f->pop3()->setAborted(aborted);
    (straight ? f->launchEclientRadio : f->RetrieveNowRadio)->setChecked(true);
    // The page builds its text from the radio, the mail list, the deleted count and the client's
    // aborted flag, so all four have to be set before this call.
    f->showFinishPage();
    QCOMPARE(f->FinishLabel->text(), text);
    // Plain text keeps the label from guessing at a rich text format, so the line breaks in the
    // text are shown as they are.
    QCOMPARE(f->FinishLabel->textFormat(), Qt::PlainText);
}

// Cancel reaches both of the session's clients; the text is that of the one the visit
// used, and an IMAP server holds no lock to wait for.
void TestFinishPage::abortedImapLogout() {
    FakePop3Server server;
    server.greet("* OK [CAPABILITY IMAP4rev1] ready\r\n");
    server.expect("V0001 LOGIN \"jane\" \"secret\"", "V0001 OK [CAPABILITY IMAP4rev1] in\r\n");
    // With 0 EXISTS there is nothing to list, so the visit goes from SELECT directly to LOGOUT and
    // no list dialog opens.
    server.expect("V0002 SELECT \"INBOX\"",
                  "* 0 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\nV0002 OK [READ-WRITE] done\r\n");
    server.expect("V0003 LOGOUT", FakePop3Server::Reply()); // never answered
    WizardFixture fx;
    TOptions options = oneAccount(server.host(), server.portText());
    options.accounts[0].protocol = protocolImap;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = "secret";
    // The abort is posted, not sent, so it is handled when the wizard next processes events, which
    // it does while it waits for the missing LOGOUT reply. The event must come from the heap
    // because postEvent takes ownership of it.
    QObject::connect(&server, &FakePop3Server::commandReceived, f, [&](const QString& line) {
        if (line == "V0003 LOGOUT")
            QCoreApplication::postEvent(f, new QEvent(abortRequestEvent));
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), int(TmainForm::finishPage));
    // All three scripted commands arrived, which proves that the abort hit the logout and not an
    // earlier step.
    QVERIFY(server.scriptDone());
    QCOMPARE(f->FinishLabel->text(),
             QString("The connection has been aborted.  You can check the mailbox again at once: "
                     "an IMAP server does not keep it locked."));
}

void TestFinishPage::launchWithoutProgramsCancelled() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    // The value -1 is no tab index, so the comparison with 1 below can't pass unless the driver
    // really saw the dialog.
    int tab = -1;
    // The driver must exist before the click that opens the dialog, because that click returns
    // only when the modal dialog has closed.
    ModalDriver options([&tab](QWidget* dlg) {
        tab = dlg->findChild<QTabWidget*>("PageControl1")->currentIndex();
        static_cast<QDialog*>(dlg)->reject();
    });
    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    QVERIFY2(options.ok(), qPrintable(options.failure()));
    QCOMPARE(tab, 1);
    QCOMPARE(fx.prompter.count(PromptKind::Info), 1);
    QCOMPARE(fx.prompter.lastText(), std::string("You have to configure at your email program "
                                                 "first before you can enable this option."));
    // Rejecting the dialog leaves no program to start, so the tick is taken back and the combo box
    // stays disabled.
    QVERIFY(!f->LaunchEclientCheck->isChecked());
    QVERIFY(!f->eclientsCombo->isEnabled());
}

void TestFinishPage::launchAfterAddingAProgram() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    // Two modal dialogs are nested here. The click on AddPrgButton returns once the program dialog
    // has closed, and only then does the click on okButton accept the options, which by that time
    // hold the new program.
    ModalDriver options([](QWidget* dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton*>("AddPrgButton"), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    // This driver fills in the inner dialog, so it too has to be in place before the click on the
    // check box sets the whole chain going.
    ModalDriver program([](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("programNameEdit")->setText("Mailer");
        dlg->findChild<QLineEdit*>("targetEdit")->setText("/bin/true");
        QTest::mouseClick(dlg->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    QVERIFY2(options.ok(), qPrintable(options.failure()));
    QVERIFY2(program.ok(), qPrintable(program.failure()));
    QVERIFY(f->LaunchEclientCheck->isChecked());
    QCOMPARE(f->eclientsCombo->currentText(), QString("Mailer"));
    QVERIFY(f->eclientsCombo->isEnabled());
    // OK in the options dialog saved the new program.
    QCOMPARE(fx.stored().eclients.count(), 1);
}

void TestFinishPage::finishStartsTheProgram() {
    WizardFixture fx;
    const QString output = fx.dir.filePath("args.txt");
    const QString program = writeRecorder(fx.dir.filePath("mail client"), output);
    const QString workDir = fx.dir.filePath("work dir");
    QDir().mkpath(workDir);
    TOptions options = oneAccount();
    // A first entry that can't be started makes the choice matter: if index 0 were used in place
    // of the stored index 1, no output file would appear.
    TExecutable other;
    other.name = "Other";
    other.target = "/nonexistent/other";
    options.eclients.append(other);
    TExecutable client;
    client.name = "Recorder";
    // The quotes are part of the target. They hold the program path with its blanks together and
    // make "two words" a single argument.
    client.target = ("\"" + program + "\" \"two words\"").toStdString();
    client.startIn = workDir.toStdString();
    client.run = 1;
    options.eclients.append(client);
    options.accounts[0].launchEClient = true;
    options.accounts[0].eClientIndex = 1;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    QVERIFY(f->LaunchEclientCheck->isChecked());
    QCOMPARE(f->eclientsCombo->currentText(), QString("Recorder"));
    QVERIFY(f->eclientsCombo->isEnabled());
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QCOMPARE(fx.prompter.count(), 0);
    // The program runs in a process of its own and may finish after the wizard has closed, so the
    // test polls for its output.
    QTRY_VERIFY(QFile::exists(output));
    // The first line is the output of pwd and so proves startIn; the single bracketed line proves
    // that the quoted argument arrived whole.
    QCOMPARE(readAll(output), workDir + "\n[two words]\n");
    const TOptions stored = fx.stored();
    QVERIFY(stored.accounts[0].launchEClient);
    QCOMPARE(stored.accounts[0].eClientIndex, 1);
}

void TestFinishPage::finishWithMissingProgram() {
    WizardFixture fx;
    TOptions options = oneAccount();
    TExecutable client;
    client.name = "Gone";
    // The path lies in the fixture's own folder, where nothing by that name was created, so the
    // start is sure to fail.
    client.target = fx.dir.filePath("no such program").toStdString();
    options.eclients.append(client);
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    QCOMPARE(f->eclientsCombo->currentIndex(), 0);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(fx.prompter.count(PromptKind::Info), 1);
    QCOMPARE(fx.prompter.lastText(), std::string("The system cannot find the file specified. "));
    QVERIFY(!f->isVisible());
    // The failed start does not stop the save.
    QVERIFY(fx.stored().accounts[0].launchEClient);
}

// Possible when the stored program choice no longer names a program.
void TestFinishPage::finishWithNoProgramChosen() {
    WizardFixture fx;
    TOptions options = oneAccount();
    TExecutable client;
    client.name = "Client";
    client.target = "/bin/true";
    options.eclients.append(client);
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    // Index -1 clears the combo box while the launch box stays ticked, which puts the page in the
    // state that Finish has to cope with: a launch is wanted but no program is chosen.
    f->eclientsCombo->setCurrentIndex(-1);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    // The user is told once, and the wizard still closes and saves.
    QCOMPARE(fx.prompter.count(PromptKind::Info), 1);
    QVERIFY(!f->isVisible());
    const TOptions stored = fx.stored();
    QCOMPARE(stored.accounts.count(), 1);
}

void TestFinishPage::finishWithoutLaunch() {
    WizardFixture fx;
    TOptions options = oneAccount();
    TExecutable client;
    client.name = "Client";
    client.target = "/bin/true";
    options.eclients.append(client);
    // The launch is stored as wanted, so the page opens with the box ticked and the click below
    // turns it off. Finish must then save the new choice over the stored one.
    options.accounts[0].launchEClient = true;
    fx.saveBeforeStart(options, false, false);
    TmainForm* f = fx.start();
    toFinishPage(f);
    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    QVERIFY(!f->LaunchEclientCheck->isChecked());
    QVERIFY(!f->eclientsCombo->isEnabled());
    f->SizeOnlyCheck->setChecked(true);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(fx.prompter.count(), 0);
    QVERIFY(!f->isVisible());
    // It starts as false, so the last check passes only if stored() filled it with the saved
    // setting. That call has to come first.
    bool sizeOnly = false;
    QVERIFY(!fx.stored(nullptr, &sizeOnly).accounts[0].launchEClient);
    QVERIFY(sizeOnly);
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestFinishPage)
#include "FinishPageTest.moc"
