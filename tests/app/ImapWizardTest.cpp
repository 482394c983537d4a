// An IMAP account in the wizard against the private dovecot: chosen on the
// account page, checked with Next, listed, and the marked mails moved to the
// server's trash folder; the rest stays unread.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/MainForm.h"
#include "app/WizardMailboxUser.h"
#include "settings/Options.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ModalDriver.h"

namespace {

// The number must have a single digit because it also ends the minutes of the date: 7 gives 09:37,
// while 10 would give 09:310. The text is the same on every call, so a test can compare a stored
// mail with a fresh copy.
std::string mailText(int n) {
    const std::string k = std::to_string(n);
    return "From: Sender " + k + " <sender" + k +
           "@example.org>\r\nTo: jane@example.net\r\n"
           "Subject: Offer " +
           k + "\r\nDate: Tue, 8 Dec 2026 09:3" + k +
           ":00 +0100\r\n\r\nBody line 1\r\nBody line 2\r\n";
}

// visualRect() answers in viewport coordinates, so the click has to go to the viewport and not to
// the view itself.
void clickRow(QAbstractItemView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Except for the question test, which needs no server, each test creates its own mailbox on the
// dovecot, so no test depends on the mails another one moved or deleted.
class TestImapWizard : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this once before the first test. The variable has to be set before a wizard opens
    // a TLS connection, so that the dovecot's own certificate authority is known to it.
    void initTestCase() {
        qputenv("VELMORA_TLS_CA_FILE",
                QByteArray::fromStdString(DovecotServer::fromEnvironment().caCertificatePath()));
    }
    void checkAndDeleteTwoOfFive();
    void moveToTrashInsteadIsAsked_data();
    void moveToTrashInsteadIsAsked();
    void storedFolderIsChecked();
};

void TestImapWizard::moveToTrashInsteadIsAsked_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// A server that cannot delete for good safely: the wizard asks, naming the
// server and why, and the answer is the user's.
void TestImapWizard::moveToTrashInsteadIsAsked() {
    QFETCH(bool, yes);
    WizardFixture fx;
    TmainForm* f = fx.start();
    WizardMailboxUser user(*f);
    // The answer is queued before the call, because the question is asked and answered within it.
    // The two data rows then show that the return value is the user's answer and not a fixed one.
    fx.prompter.addAnswer(yes);
    QCOMPARE(user.moveToTrashInstead("mail.example"), yes);
    QCOMPARE(fx.prompter.shown().size(), std::size_t(1));
    const std::string& text = fx.prompter.shown()[0].text;
    QVERIFY2(text.find("mail.example") != std::string::npos, text.c_str());
    QVERIFY2(text.find("UIDPLUS") != std::string::npos, text.c_str());
    QVERIFY(fx.prompter.shown()[0].answered);
}

void TestImapWizard::checkAndDeleteTwoOfFive() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails;
    for (int n = 1; n <= 5; ++n)
        mails.push_back(mailText(n));
    const DovecotMailbox box = dovecot.createMailbox(mails);
    WizardFixture fx;
    TmainForm* f = fx.start();
    // Nothing was saved before the start, so Next leads to the account page, where the fields are
    // filled in by typing.
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), int(TmainForm::accountPage));
    QTest::keyClicks(f->userIDEdit, QString::fromStdString(box.user));
    QTest::keyClicks(f->passWordEdit, QString::fromStdString(box.password));
    QTest::keyClicks(f->popServerEdit, QString::fromStdString(dovecot.host()));
    // The choice moves the secure default port to IMAP's.
    auto* protocol = f->findChild<QComboBox*>("protocolCombo");
    QVERIFY(protocol != nullptr);
    QCOMPARE(f->portEdit->text(), QString("995"));
    protocol->setCurrentIndex(protocolImap);
    // Setting the index from code doesn't emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it to set off the change of port and labels.
    emit protocol->activated(protocolImap);
    QCOMPARE(f->portEdit->text(), QString("993"));
    // The fields name the protocol chosen.
    auto* serverLabel = f->findChild<QLabel*>("serverLabel");
    QVERIFY(serverLabel != nullptr);
    QCOMPARE(serverLabel->text(), QString("IMAP Se&rver"));
    QVERIFY(f->portEdit->toolTip().startsWith("Default port is 993"));
    // keyClicks adds to the text already there. Without the clear, the dovecot's port would be
    // appended to 993.
    f->portEdit->clear();
    QTest::keyClicks(f->portEdit, QString::number(dovecot.imapsPort()));
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QCOMPARE(f->currentPage(), int(TmainForm::welcomePage));
    QVERIFY(f->RetrieveNowRadio->isChecked());

    QStringList subjects;
    // Queued ahead of time, because the question comes up inside the click on Next further down.
    fx.prompter.addAnswer(true); // "delete the selected mails?"
    // The subjects are read from column 5 before anything is clicked. Rows count from 0, so rows 1
    // and 3 are Offer 2 and Offer 4, and the second click adds to the first mark.
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        for (int row = 0; row < view->model()->rowCount(); ++row)
            subjects << view->model()->index(row, 5).data().toString();
        clickRow(view, 1);
        clickRow(view, 3);
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    // This one click covers the whole visit: fetching, the list dialog, the question, the deletion
    // and the logout. It returns when the finish page is up.
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(subjects, QStringList({"Offer 1", "Offer 2", "Offer 3", "Offer 4", "Offer 5"}));
    QCOMPARE(fx.prompter.count(), 1);
    QCOMPARE(f->currentPage(), int(TmainForm::finishPage));
    QCOMPARE(f->deletedCount(), 2);
    QVERIFY(f->FinishLabel->text().startsWith("You have successfully deleted 2 mails.\n\n"));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 3, 5}));
    // Together with the line above, this shows that the two mails were moved and not just removed.
    QCOMPARE(box.folderMails("Trash").size(), std::size_t(2));
    // Empty flags mean that fetching the headers did not mark the mails as seen.
    for (const int n : {1, 3, 5})
        QCOMPARE(QString::fromStdString(box.flags(n)), QString());
    const TOptions stored = fx.stored();
    QCOMPARE(stored.accounts.count(), 1);
    QCOMPARE(stored.accounts[0].protocol, int(protocolImap));
    QCOMPARE(stored.accounts[0].port, std::to_string(dovecot.imapsPort()));
}

// The stored account's folder and its "Delete for good" reach the wizard's
// check and deletion, though the account page shows neither.
void TestImapWizard::storedFolderIsChecked() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox({mailText(1)});
    // The folder holds mails 7 to 9 and the inbox mail 1, so the subjects in the list tell which
    // of the two was opened.
    std::vector<std::string> archived;
    for (int n = 7; n <= 9; ++n)
        archived.push_back(mailText(n));
    dovecot.addFolder(box, "Archiv", archived);
    TOptions options;
    TAccount account;
    account.name = "Home";
    account.userId = box.user;
    account.popServer = dovecot.host();
    account.port = std::to_string(dovecot.imapsPort());
    account.security = securitySslTls;
    account.protocol = protocolImap;
    account.imapFolder = "Archiv";
    account.deleteForGood = true;
    options.accounts.append("Home", account);
    WizardFixture fx;
    fx.saveBeforeStart(options, false);
    TmainForm* f = fx.start();
    // The password is given to the running wizard, so the visit can log in without asking for it.
    f->options.accounts[0].password = box.password;
    QVERIFY(f->RetrieveNowRadio->isChecked());

    QStringList subjects;
    fx.prompter.addAnswer(true); // "delete the selected mails?"
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        for (int row = 0; row < view->model()->rowCount(); ++row)
            subjects << view->model()->index(row, 5).data().toString();
        clickRow(view, 1);
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(subjects, QStringList({"Offer 7", "Offer 8", "Offer 9"}));
    QCOMPARE(f->deletedCount(), 1);
    // Row 1 was Offer 8, so mails 7 and 9 must be left with their text unchanged.
    QCOMPARE(box.folderMails("Archiv"), (std::vector<std::string>{mailText(7), mailText(9)}));
    // With deleteForGood set, the mail must not turn up in the trash; the inbox, checked next,
    // must not be touched either.
    QVERIFY(box.folderMails("Trash").empty());
    QCOMPARE(box.remaining(), std::vector<int>{1});
}

QTEST_MAIN(TestImapWizard)
#include "ImapWizardTest.moc"
