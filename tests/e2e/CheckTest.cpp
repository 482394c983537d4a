// A whole check from the first start on, through the real windows, against the
// private dovecot.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/MainForm.h"
#include "net/Pop3Socket.h"
#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ModalDriver.h"

namespace {

// Mail i has 3 * i body lines, three for the first and fifteen for the fifth, so the sizes differ
// and mixed-up rows would show.
std::vector<std::string> testMails(int count) {
    std::vector<std::string> mails;
    for (int i = 1; i <= count; ++i) {
        std::string body;
        for (int j = 0; j < i * 3; ++j)
            body += "Body line " + std::to_string(j) + "\r\n";
        // The number is put straight after "09:3", so mail 5 is dated 09:35. Keep count below 10,
        // as 10 would give 09:310.
        mails.push_back("From: Sender " + std::to_string(i) + " <sender" + std::to_string(i) +
                        "@example.org>\r\nTo: jane@example.net\r\nSubject: Offer " +
                        std::to_string(i) + "\r\nDate: Tue, 8 Dec 2026 09:3" + std::to_string(i) +
                        ":00 +0100\r\n\r\n" + body);
    }
    return mails;
}

// Goes from the welcome page to the account page and back, and leaves the wizard with
// RetrieveNowRadio checked, so the caller's next click on NextButton starts the check. A failure
// in here returns to the caller, which carries on.
void setUpFirstAccount(TmainForm* f, const DovecotServer& dovecot, const DovecotMailbox& box) {
    QCOMPARE(f->currentPage(), 0);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 1);
    QTest::keyClicks(f->userIDEdit, QString::fromStdString(box.user));
    QTest::keyClicks(f->passWordEdit, QString::fromStdString(box.password));
    QTest::keyClicks(f->popServerEdit, QString::fromStdString(dovecot.host()));
    // Typed keys are added to what the field holds, so a port already filled in has to go first.
    f->portEdit->clear();
    QTest::keyClicks(f->portEdit, QString::number(dovecot.port()));
    f->findChild<QComboBox*>("securityCombo")->setCurrentIndex(securityNone);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 0);
    QVERIFY(f->RetrieveNowRadio->isChecked());
}

// The viewport is the widget that takes a view's mouse events, and visualRect is in its
// coordinates. The row must be scrolled into view for the click to hit it.
void clickRow(QAbstractItemView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Each test has its own mailboxes and fixture, so none depends on what another left behind. The
// click that starts a check returns after the mail list has closed; the ModalDriver that works the
// list and the answers to message boxes must therefore be ready before it.
class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void deleteTwoOfFive();
    void cancelInTheListDeletesNothing();
    void layoutWriteFailureStillFinishes();
    void twoAccountsAndProgramsSurviveARestart();
};

void TestEndToEnd::deleteTwoOfFive() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(testMails(5));
    WizardFixture fx;
    TmainForm* f = fx.start();
    setUpFirstAccount(f, dovecot, box);

    // Filled while the list is open and compared after it has closed. A comparison failing inside
    // the lambda would leave it before the click that closes the list.
    bool wizardHidden = false;
    QStringList subjects;
    fx.prompter.addAnswer(true); // "delete the selected mails?"
    ModalDriver list([&](QWidget* dlg) {
        wizardHidden = !f->isVisible();
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        for (int row = 0; row < view->model()->rowCount(); ++row)
            subjects << view->model()->index(row, 5).data().toString();
        // Rows count from 0, so these are mails 2 and 4, and 1, 3 and 5 must remain. The second
        // plain click adds to the selection instead of replacing it.
        clickRow(view, 1);
        clickRow(view, 3);
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QVERIFY(wizardHidden);
    QCOMPARE(subjects, QStringList({"Offer 1", "Offer 2", "Offer 3", "Offer 4", "Offer 5"}));
    // Compared with the mail as the server sends it, not with the text given to createMailbox.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f->mails()[i]->size, int(DovecotServer::servedForm(box.mails[i]).size()));
    // One confirmation and one box in all, so no error or notice came up as well.
    QCOMPARE(fx.prompter.count(PromptKind::Confirm), 1);
    QCOMPARE(fx.prompter.count(), 1);

    QCOMPARE(f->currentPage(), 3);
    QVERIFY(f->isVisible());
    QCOMPARE(f->deletedCount(), 2);
    // A POP3 server removes marked mails when the session is ended with QUIT, so the session must
    // be over before the mailbox is looked at.
    QVERIFY(!f->pop3()->loggedIn());
    QVERIFY(f->FinishLabel->text().startsWith("You have successfully deleted 2 mails.\n\n"));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));
    // The account set up on the first start was saved before the check.
    const TOptions stored = fx.stored();
    QCOMPARE(stored.accounts.count(), 1);
    QCOMPARE(stored.accounts[0].userId, box.user);
    QCOMPARE(stored.accounts[0].port, std::to_string(dovecot.port()));
}

void TestEndToEnd::cancelInTheListDeletesNothing() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(testMails(3));
    WizardFixture fx;
    TmainForm* f = fx.start();
    setUpFirstAccount(f, dovecot, box);
    fx.prompter.addAnswer(true); // "cancel?"
    ModalDriver list([](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        // A mail is selected first, so that cancelling has something it must leave alone.
        clickRow(view, 0);
        QTest::mouseClick(dlg->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(f->currentPage(), 3);
    QCOMPARE(f->deletedCount(), 0);
    QVERIFY(!f->pop3()->loggedIn());
    QVERIFY(f->FinishLabel->text().startsWith("You did not delete any mail.\n\n"));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 2, 3}));

    // Restart and check again: the same mails are there.
    QTest::mouseClick(f->BackButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 0);
    // Each cancelled list asks once more, so the second round needs an answer of its own.
    fx.prompter.addAnswer(true);
    ModalDriver again([](QWidget* dlg) {
        QCOMPARE(dlg->findChild<QAbstractItemView*>("ListBox1")->model()->rowCount(), 3);
        QTest::mouseClick(dlg->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(again.ok(), qPrintable(again.failure()));
    QCOMPARE(f->currentPage(), 3);
}

void TestEndToEnd::layoutWriteFailureStillFinishes() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(testMails(2));
    WizardFixture fx;
    TmainForm* f = fx.start();
    setUpFirstAccount(f, dovecot, box);
    fx.prompter.addAnswer(true); // "cancel?"
    ModalDriver list([&](QWidget* dlg) {
        // A folder where the settings file was: writing the window layout fails.
        const QString file = settingsFilePath();
        // Succeeds because the account has been saved before the check, so the file exists by the
        // time the list is open.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        QTest::mouseClick(dlg->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(f->currentPage(), 3);
    QVERIFY(f->isVisible());
    QVERIFY(!f->pop3()->loggedIn());
    QVERIFY(f->FinishLabel->text().startsWith("You did not delete any mail.\n\n"));
    // The failure is shown exactly once, and the wizard still logs out and reaches the finish
    // page.
    QCOMPARE(fx.prompter.count(PromptKind::Error), 1);
    QVERIFY(fx.prompter.lastText().find("put data error") != std::string::npos);
    QCOMPARE(box.remaining(), (std::vector<int>{1, 2}));
    // The store holds the unreadable file for the next start of this process.
    takeSettingsProblems();
}

// Switch the default account, check it, delete two mails, and let Finish start
// the chosen program; a restart shows the same choices.
void TestEndToEnd::twoAccountsAndProgramsSurviveARestart() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox first = dovecot.createMailbox(testMails(2));
    const DovecotMailbox second = dovecot.createMailbox(testMails(4));
    WizardFixture fx;
    const QString output = fx.dir.filePath("launched.txt");
    const QString script = fx.dir.filePath("client.sh");
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes the working folder on the first line and the arguments on the second, so one file
        // proves both startIn and the command line.
        f.write(("#!/bin/sh\n{ pwd; echo \"$@\"; } > '" + output + "'\n").toUtf8());
        f.close();
        // The target runs the script directly, so it needs the permission to execute.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TOptions options;
    for (const DovecotMailbox* box : {&first, &second}) {
        TAccount account;
        account.name = box == &first ? "First" : "Second";
        account.userId = box->user;
        account.popServer = dovecot.host();
        account.port = std::to_string(dovecot.port());
        account.security = securityNone;
        options.accounts.append(account);
    }
    for (const char* name : {"Reader", "Writer"}) {
        TExecutable program;
        program.name = name;
        // The quotes keep a path with a space in one piece; the name after them reaches the script
        // as its argument.
        program.target = ("\"" + script + "\" " + name).toStdString();
        program.startIn = fx.dir.path().toStdString();
        program.run = 1;
        options.eclients.append(program);
    }
    options.previewLines = 5;
    fx.saveBeforeStart(options, false);

    TmainForm* f = fx.start();
    QCOMPARE(f->accountsCombo->currentText(), QString("First"));
    f->accountsCombo->setCurrentIndex(1);
    // Qt sends activated when the user makes a choice, not for setCurrentIndex, so the test sends
    // it for any slot that waits for it.
    emit f->accountsCombo->activated(1);
    QCOMPARE(f->options.defaultAccount, 1);
    // The account was saved without a password, so it is handed to the running wizard directly.
    f->options.accounts[1].password = second.password;

    fx.prompter.addAnswer(true);
    ModalDriver list([](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        // Rows 0 and 2 are mails 1 and 3, which leaves 2 and 4.
        clickRow(view, 0);
        clickRow(view, 2);
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(f->currentPage(), 3);
    QCOMPARE(second.remaining(), (std::vector<int>{2, 4}));
    // The other mailbox is untouched, which shows that the check used the account chosen in the
    // combo box.
    QCOMPARE(first.remaining(), (std::vector<int>{1, 2}));

    QTest::mouseClick(f->LaunchEclientCheck, Qt::LeftButton);
    f->eclientsCombo->setCurrentIndex(1);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QTRY_VERIFY(QFile::exists(output));
    // The shell creates the file before the commands write to it, so it can exist and still be
    // empty. The lambda reads it afresh on each try until both lines are there.
    QTRY_COMPARE(QString::fromUtf8([&] {
                     QFile out(output);
                     out.open(QIODevice::ReadOnly);
                     return out.readAll();
                 }()),
                 fx.dir.path() + "\nWriter\n");

    // Destroys the wizard f points to, so f is set anew. The settings stay, because the folder
    // belongs to the fixture.
    fx.stop();
    f = fx.start();
    QCOMPARE(f->accountsCombo->count(), 2);
    QCOMPARE(f->accountsCombo->currentText(), QString("Second"));
    // This choice goes to the finish page without a check, so no ModalDriver or answer is needed.
    QTest::mouseClick(f->launchEclientRadio, Qt::LeftButton);
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), 3);
    QVERIFY(f->LaunchEclientCheck->isChecked());
    QCOMPARE(f->eclientsCombo->count(), 2);
    QCOMPARE(f->eclientsCombo->currentText(), QString("Writer"));
    // The prompter outlives the restart, so this covers both runs.
    QCOMPARE(fx.prompter.count(PromptKind::Error), 0);
}

QTEST_MAIN(TestEndToEnd)
#include "CheckTest.moc"
