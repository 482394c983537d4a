// The rules against the private dovecot: a mailbox with spam-flagged mails, a
// blocked sender and a friend opens with exactly the rules' mails marked, and
// after the confirmation exactly those are gone; the list's sender commands
// change the rules at once and for the next start.
#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ModalDriver.h"
#include "ui/MailListForm.h"
#include "ui/MailListModel.h"

namespace {

// Builds one raw message with CR LF line ends. The filter text goes in front of From unchanged, so
// it must bring its own CR LF after each field; left empty, the header starts with From.
std::string mail(const std::string& from, const std::string& subject,
                 const std::string& filter = {}) {
    // The filter's fields on top, as the receiving server writes them.
    return filter + "From: " + from + "\r\nTo: jane@example.net\r\nSubject: " + subject +
           "\r\nDate: Tue, 8 Dec 2026 09:30:00 +0100\r\n\r\nHello.\r\n";
}

// The order matters: the list shows the first mail in row 0, while the mailbox numbers it 1, so
// row 2 is message 3. The tests' row numbers, reasons and remaining() lists all depend on it. The
// fifth mail carries X-Spam-Flag: NO, so it shows that the field alone does not mark a mail.
const std::vector<std::string> mailbox = {
    mail("Ann <ann@example.org>", "Lunch"),
    mail("Win <win@lotto.example>", "You won", "X-Spam-Flag: YES\r\nX-Spam-Score: 9.1\r\n"),
    mail("News <letter@news.example.com>", "Weekly news"),
    mail("The Boss <boss@example.org>", "Budget", "X-Spam-Status: Yes, score=6.0\r\n"),
    mail("Bob <bob@example.org>", "Photos", "X-Spam-Flag: NO\r\nX-Spam-Score: 0.4\r\n"),
    mail("=?UTF-8?Q?Gl=C3=BCck?= <luck@casino.example>", "Spin again",
         "X-Spam-Status: Yes, score=12.5 required=5.0\r\n"),
};

TOptions withRules(const DovecotServer& dovecot, const DovecotMailbox& box) {
    TOptions options = oneAccount(dovecot.host(), std::to_string(dovecot.port()), box.user);
    options.rules.friends = {"boss@example.org"};
    options.rules.blocked = {"*@news.example.com"};
    options.rules.spamFlag = true;
    options.rules.spamStatus = true;
    return options;
}

QStringList column(QAbstractItemView* view, int column) {
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        out << view->model()->index(row, column).data().toString();
    return out;
}

// The tick is kept as the check state of its own column, not as text, so it is read by role, and
// the subject then comes from another column of the same row.
QStringList markedSubjects(QAbstractItemView* view) {
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->model()->index(row, MailListModel::TickColumn).data(Qt::CheckStateRole) ==
            Qt::Checked)
            out << view->model()->index(row, MailListModel::SubjectColumn).data().toString();
    return out;
}

} // namespace

class TestEndToEndRules : public QObject {
    Q_OBJECT
private slots:
    void rulesMarkAndTheConfirmedOnesGo();
    void senderCommandsChangeTheRules();
};

void TestEndToEndRules::rulesMarkAndTheConfirmedOnesGo() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailbox);
    WizardFixture fx;
    fx.saveBeforeStart(withRules(dovecot, box), false);
    TmainForm* f = fx.start();
    // The password goes into the running form's options, and must be there before the click on
    // NextButton starts the work with the server.
    f->options.accounts[0].password = box.password;

    QStringList marked, reasons;
    QString description;
    fx.prompter.addAnswer(true); // "You have selected 3 mails for deletion. ..."
    // The lambda only collects values, and the checks follow after the dialog has closed. A
    // failing QCOMPARE returns from the function it stands in; in here it would leave just the
    // lambda, before the click that closes the list.
    ModalDriver list([&](QWidget* dlg) {
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        marked = markedSubjects(view);
        reasons = column(view, MailListModel::ReasonColumn);
        description = dlg->findChild<QLabel*>("descLabel")->text();
        QTest::mouseClick(dlg->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    });
    // The driver and the queued answer must both be in place before this click, since the list and
    // the confirmation appear while it is being handled.
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(marked, QStringList({"You won", "Weekly news", "Spin again"}));
    // One reason for each row, marked or not. Row 3 names the friend entry although the mail stays
    // unmarked, and the two empty texts belong to mails that no rule decided.
    QCOMPARE(reasons,
             QStringList({"", "Server says spam (X-Spam-Flag)", "Blocked sender *@news.example.com",
                          "Friend boss@example.org", "", "Server says spam (X-Spam-Status)"}));
    QVERIFY2(description.contains("You've selected 3 out of 6 mails") &&
                 description.endsWith("The rules marked 3 of them."),
             qPrintable(description));
    QCOMPARE(fx.prompter.texts(PromptKind::Confirm),
             std::vector<std::string>({"You have selected 3 mails for deletion.  Are you sure to "
                                       "continue? Click Yes to proceed deleting mails."}));
    QCOMPARE(f->currentPage(), 3);
    // Rows 1, 2 and 5 were marked, which are messages 2, 3 and 6; the others keep their numbers.
    QCOMPARE(box.remaining(), (std::vector<int>{1, 4, 5}));
}

void TestEndToEndRules::senderCommandsChangeTheRules() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box = dovecot.createMailbox(mailbox);
    WizardFixture fx;
    fx.saveBeforeStart(withRules(dovecot, box), false);
    TmainForm* f = fx.start();
    f->options.accounts[0].password = box.password;

    QStringList afterKeep, afterMark, afterFriend;
    fx.prompter.addAnswer(true); // "cancel?"
    ModalDriver list([&](QWidget* dlg) {
        auto* form = static_cast<TmailListForm*>(dlg);
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        // The blocked sender becomes a friend; the mail is unmarked at once.
        form->popupRow = 2;
        form->AlwaysKeepSender1Click();
        afterKeep = markedSubjects(view);
        // Ann's mail, unmarked so far, is marked from now on.
        form->popupRow = 0;
        form->AlwaysMarkSender1Click();
        afterMark = markedSubjects(view);
        // A friend's wildcard covers the sender: the mail stays unmarked, and
        // the user is told why.
        f->options.rules.friends.push_back("*@lotto.example");
        // This mail is already marked by its spam flag. The friend entry was put straight into the
        // options, and the marks are read again only after the command has run.
        form->popupRow = 1;
        form->AlwaysMarkSender1Click();
        afterFriend = markedSubjects(view);
        // Cancelling brings up the question that the queued answer confirms, so the wizard ends
        // without deleting.
        QTest::mouseClick(dlg->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(f->NextButton, Qt::LeftButton);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(afterKeep, QStringList({"You won", "Spin again"}));
    QCOMPARE(afterMark, QStringList({"Lunch", "You won", "Spin again"}));
    // "You won" has lost its mark although its sender was just blocked: the friend wildcard
    // outweighs both the block and the spam flag.
    QCOMPARE(afterFriend, QStringList({"Lunch", "Spin again"}));
    QCOMPARE(fx.prompter.texts(PromptKind::Info),
             std::vector<std::string>({"Mails from win@lotto.example stay unmarked: the friend "
                                       "entry *@lotto.example covers them, and friends are "
                                       "never marked."}));
    QCOMPARE(box.remaining(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Saved at once, although the wizard was cancelled.
    const TOptions stored = fx.stored();
    // New entries are appended in the order they came. The wildcard the test added by hand is
    // stored too, because the command that followed saved the whole list.
    QCOMPARE(stored.rules.friends,
             std::vector<std::string>(
                 {"boss@example.org", "letter@news.example.com", "*@lotto.example"}));
    QCOMPARE(
        stored.rules.blocked,
        std::vector<std::string>({"*@news.example.com", "ann@example.org", "win@lotto.example"}));
    QCOMPARE(fx.prompter.count(PromptKind::Error), 0);
}

QTEST_MAIN(TestEndToEndRules)
#include "RulesTest.moc"
