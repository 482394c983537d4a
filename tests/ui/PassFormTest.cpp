/*
 * Runs the password dialog modally, types or clicks as a user would, and then reads the result
 * code, the password and the save choice from the form. ModalDriver performs the action while exec
 * is running, and its failure text is checked before the results are read.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/ModalDriver.h"
#include "ui/PassForm.h"

class TestPassForm : public QObject {
    Q_OBJECT
private slots:
    void okReturnsTypedPasswordAndChoice_data();
    void okReturnsTypedPasswordAndChoice();
    void cancelIsReported();
    void entryIsMaskedAndFocused();
};

void TestPassForm::okReturnsTypedPasswordAndChoice_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << "s3cret pass" << true;
    // An empty password is a valid entry: OK still accepts the dialog.
    QTest::newRow("empty is accepted") << "" << false;
}

void TestPassForm::okReturnsTypedPasswordAndChoice() {
    QFETCH(QString, typed);
    QFETCH(bool, save);
    TPassForm form;
    QString failure;
    const int result = ModalDriver::exec(
        form,
        [&](QWidget* dlg) {
            // Sends key presses to the field, so the blank in "s3cret pass" must survive typing.
            QTest::keyClicks(dlg->findChild<QLineEdit*>("passwordEdit"), typed);
            dlg->findChild<QCheckBox*>("SavePasswordCheck")->setChecked(save);
            QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        },
        &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Accepted));
    // The form outlives its modal run, so the values can still be read afterwards.
    QCOMPARE(QString::fromStdString(form.password()), typed);
    QCOMPARE(form.savePassword(), save);
}

void TestPassForm::cancelIsReported() {
    TPassForm form;
    QString failure;
    const int result = ModalDriver::exec(
        form,
        [](QWidget* dlg) {
            QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        },
        &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestPassForm::entryIsMaskedAndFocused() {
    TPassForm form;
    auto* edit = form.findChild<QLineEdit*>("passwordEdit");
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // Without these two hints the window asks for neither a system menu nor a close button.
    QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    form.show();
    // The field has the focus as soon as the form is shown, so typing can start at once.
    QCOMPARE(form.focusWidget(), edit);
}

QTEST_MAIN(TestPassForm)
#include "PassFormTest.moc"
