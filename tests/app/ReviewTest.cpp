// "Review" of a background check's notification: the running program opens the
// wizard on that account and goes straight on to its list.
#include <QAbstractItemView>
#include <QDialog>
#include <QTest>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/RunningProgram.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/Dovecot.h"
#include "tests/support/ModalDriver.h"
#include "watch/SingleInstance.h"

class TestReview : public QObject {
    Q_OBJECT
private slots:
    void reviewOpensTheAccountsList();
};

void TestReview::reviewOpensTheAccountsList() {
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    const DovecotMailbox box =
        dovecot.createMailbox({"From: a@example.org\r\nSubject: one\r\n\r\nHello\r\n",
                               "From: b@example.org\r\nSubject: two\r\n\r\nWorld\r\n"});
    WizardFixture fx;
    // Two accounts: the review names the second, which is not the default one.
    TOptions options = oneAccount(dovecot.host(), "1", "nobody");
    TOptions second =
        oneAccount(dovecot.host(), std::to_string(dovecot.port()), box.user, box.password);
    second.accounts[0].name = "Dovecot";
    second.accounts[0].savePassword = true;
    options.accounts.append(second.accounts[0].name, second.accounts[0]);
    fx.saveBeforeStart(options, false);

    SingleInstance instance(fx.dir.path());
    RunningProgram program(instance, true);
    QVERIFY(program.start());
    QVERIFY(!program.windows());
    // The list is the check's modal page: read what it shows and leave it.
    QStringList subjects;
    int askedBefore = -1;
    ModalDriver list([&](QWidget* dlg) {
        askedBefore = fx.prompter.count();
        auto* view = dlg->findChild<QAbstractItemView*>("ListBox1");
        for (int row = 0; row < view->model()->rowCount(); ++row)
            subjects << view->model()->index(row, 5).data().toString();
        qobject_cast<QDialog*>(dlg)->reject();
    });
    program.review(QStringLiteral("Dovecot"));
    QVERIFY(program.windows());
    QTRY_VERIFY_WITH_TIMEOUT(list.fired(), 20000);
    QVERIFY2(list.ok(), qPrintable(list.failure()));
    QCOMPARE(subjects, QStringList({"one", "two"}));
    // Nothing asked on the way: no password, no question.
    QCOMPARE(askedBefore, 0);
}

QTEST_MAIN(TestReview)
#include "ReviewTest.moc"
