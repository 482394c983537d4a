/*
 * Checks the driver that the dialog tests rely on: a callback is queued before a modal dialog
 * opens and runs once that dialog is up. Drivers serve dialogs in the order they were constructed,
 * one dialog each, and nested dialogs count as well. The later tests cover the failures, where no
 * dialog appears or the callback leaves one open.
 */
#include "tests/support/ModalDriver.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog as the program builds them: a named field and OK.
class NameDialog : public QDialog {
public:
    // The object names are how fillAndOk() finds the widgets, so both places must agree. The
    // dialog owns its children.
    NameDialog() {
        auto* l = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("nameEdit"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("okButton"));
        l->addWidget(edit);
        l->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* edit;
};

// Typing adds to whatever the field already holds, which reusedDialogTwice() counts on. The click
// on OK emits clicked synchronously, so its slots have run when this returns.
void fillAndOk(QWidget* w) {
    QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("Home"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
}

} // namespace

class ModalDriverTest : public QObject {
    Q_OBJECT
private slots:
    void drivesDialogExec();
    void drivesDialogCreatedByCodeUnderTest();
    void nestedDialogsInOrder();
    void reusedDialogTwice();
    void reportsDialogNeverShown();
    void closesDialogLeftOpen();
};

void ModalDriverTest::drivesDialogExec() {
    NameDialog dlg;
    QString failure;
    QCOMPARE(ModalDriver::exec(dlg, fillAndOk, &failure), int(QDialog::Accepted));
    QCOMPARE(failure, QString());
    QCOMPARE(dlg.edit->text(), QStringLiteral("Home"));
}

void ModalDriverTest::drivesDialogCreatedByCodeUnderTest() {
    // Armed before the dialog exists; the test never holds a pointer to the dialog made inside
    // codeUnderTest.
    auto drv = ModalDriver::onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    auto codeUnderTest = [] {
        NameDialog dlg;
        return dlg.exec();
    };
    QCOMPARE(codeUnderTest(), int(QDialog::Rejected));
    QVERIFY2(drv->ok(), qPrintable(drv->failure()));
}

void ModalDriverTest::nestedDialogsInOrder() {
    // The first dialog's OK asks a question before it closes.
    NameDialog dlg;
    // Removes the constructor's link from OK to accept(), which would otherwise close the dialog
    // whatever the question's answer.
    QObject::disconnect(dlg.findChild<QPushButton*>(QStringLiteral("okButton")), nullptr, &dlg,
                        nullptr);
    connect(dlg.findChild<QPushButton*>(QStringLiteral("okButton")), &QPushButton::clicked, &dlg,
            [&dlg] {
                // Runs a nested event loop inside the click made by fillAndOk(), so the first
                // callback is still unfinished while the second answers Yes.
                if (QMessageBox::question(&dlg, QStringLiteral("Q"), QStringLiteral("Sure?")) ==
                    QMessageBox::Yes)
                    dlg.accept();
            });
    QString seen;
    // Construction order matters: this driver takes the name dialog and the next one takes the
    // question.
    ModalDriver first(fillAndOk);
    ModalDriver second([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = box ? box->text() : QStringLiteral("not a box");
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QVERIFY2(first.ok(), qPrintable(first.failure()));
    QVERIFY2(second.ok(), qPrintable(second.failure()));
    QCOMPARE(seen, QStringLiteral("Sure?"));
}

void ModalDriverTest::reusedDialogTwice() {
    NameDialog dlg;
    ModalDriver a(fillAndOk);
    ModalDriver b(fillAndOk);
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QVERIFY(a.ok());
    QVERIFY(b.ok());
    // The field isn't cleared between runs, so "Home" typed twice shows that both drivers did
    // their work.
    QCOMPARE(dlg.edit->text(), QStringLiteral("HomeHome"));
}

void ModalDriverTest::reportsDialogNeverShown() {
    ModalDriver drv([](QWidget*) {});
    QVERIFY(!drv.fired());
    // A driver counts as failed until it has served a dialog, even when nothing went wrong.
    QVERIFY(!drv.ok());
    QCOMPARE(drv.failure(), QStringLiteral("no modal dialog was shown"));
}

void ModalDriverTest::closesDialogLeftOpen() {
    NameDialog dlg;
    ModalDriver drv([](QWidget*) {}); // forgets to close it
    // Set before exec(), which blocks until the driver gives up waiting and closes the dialog.
    drv.setCloseGrace(100);
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QVERIFY(drv.fired());
    // Having fired isn't enough for ok(); the callback must also have seen to it that the dialog
    // closes.
    QVERIFY(!drv.ok());
    QVERIFY(drv.failure().contains(QStringLiteral("left the dialog open")));
}

QTEST_MAIN(ModalDriverTest)
#include "ModalDriverTest.moc"
