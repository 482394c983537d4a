/*
 * Each test arms a ModalDriver with a callback and then makes a blocking call into a message box
 * or file dialog. While that call waits, the callback receives the live widget, reads its
 * properties and closes it. The test body then compares what the callback stored with the expected
 * values and asks the driver whether its part went well. The driver must exist before the blocking
 * call, or nothing would answer the dialog.
 */
#include "util/MessageBoxes.h"
#include "tests/support/ModalDriver.h"
#include "util/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The real boxes and file dialogs, driven as a user would.
class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void confirmAnswers_data();
    void confirmAnswers();
    void confirmLooks();
    void okBoxes_data();
    void okBoxes();
    void serverTextStaysPlain();
    void saveDialogReplacesWithoutAsking();
    void openDialogOffersAllFiles();
};

namespace {

// Sorting makes the result independent of the order in which the box holds its buttons. The
// ampersand sorts before letters, so a confirmation gives "&No", "&Yes", "Cancel".
QStringList buttonTexts(QMessageBox* box) {
    QStringList t;
    for (QAbstractButton* b : box->buttons())
        t << b->text();
    t.sort();
    return t;
}

// Anything other than the three gesture names is taken as a button's exact text, mnemonic
// ampersand included. Text that matches no button clicks nothing and leaves the box open.
void act(QMessageBox* box, const QString& how) {
    if (how == QLatin1String("escape"))
        QTest::keyClick(box, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (how == QLatin1String("close"))
        box->close();
    else
        for (QAbstractButton* b : box->buttons())
            if (b->text() == how)
                QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

void MessageBoxesTest::confirmAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << "&Yes" << true;
    QTest::newRow("No") << "&No" << false;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    // The key goes to the box and not to a button, so the dialog's default button answers. That is
    // "&Yes", hence true.
    QTest::newRow("Enter takes the default") << "enter" << true;
    QTest::newRow("closed from the title bar") << "close" << false;
}

void MessageBoxesTest::confirmAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, result);
    ModalDriver drv([&](QWidget* w) { act(qobject_cast<QMessageBox*>(w), how); });
    // Blocks until act() has closed the box, which happens inside this call.
    QCOMPARE(confirmBox("Delete?"), result);
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));
}

void MessageBoxesTest::confirmLooks() {
    QString title, defaultText, escapeText;
    QStringList buttons;
    // Starts at a value the test doesn't expect, so a callback that never ran can't pass the icon
    // check.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalDriver drv([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        title = box->windowTitle();
        icon = box->icon();
        buttons = buttonTexts(box);
        // A missing button becomes an empty string, which fails the comparison below instead of
        // dereferencing null.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        box->reject();
    });
    confirmBox("Sure?");
    // The comparisons wait until the box is closed, because a failing QCOMPARE inside the lambda
    // would return from the lambda alone.
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
    QCOMPARE(defaultText, QStringLiteral("&Yes"));
    QCOMPARE(escapeText, QStringLiteral("Cancel"));
}

void MessageBoxesTest::okBoxes_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    // Carried as int to match gotIcon in okBoxes(), since QCOMPARE wants the same type on both
    // sides.
    QTest::addColumn<int>("icon");
    QTest::newRow("error OK") << true << "OK"
                              << "Error" << int(QMessageBox::Critical);
    QTest::newRow("error Escape") << true << "escape"
                                  << "Error" << int(QMessageBox::Critical);
    QTest::newRow("info Enter") << false << "enter"
                                << "Information" << int(QMessageBox::Information);
    QTest::newRow("info closed") << false << "close"
                                 << "Information" << int(QMessageBox::Information);
}

void MessageBoxesTest::okBoxes() {
    QFETCH(bool, error);
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QString gotTitle;
    QStringList buttons;
    // No QMessageBox icon has the value -1, so an unset result can't match a row.
    int gotIcon = -1;
    ModalDriver drv([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        gotTitle = box->windowTitle();
        gotIcon = box->icon();
        buttons = buttonTexts(box);
        // Comes last because it closes the box; the properties are read while it is still open.
        act(box, how);
    });
    if (error)
        errorBox("Failed");
    else
        infoBox("Done");
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));
    QCOMPARE(gotTitle, title);
    QCOMPARE(gotIcon, icon);
    // With a single button, QMessageBox also uses it for Escape and the title bar, which the
    // "escape" and "close" rows depend on.
    QCOMPARE(buttons, QStringList{"OK"});
}

void MessageBoxesTest::serverTextStaysPlain() {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    ModalDriver drv([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        text = box->text();
        format = box->textFormat();
        box->accept();
    });
    // The last three bytes alone would be valid UTF-8 for one character, but the two \xe9 before
    // them make the whole string invalid. Each byte therefore becomes one character.
    errorBox("Sorry,  I am not able to login. \r\rDetails: <b>-ERR</b> \xe9\xe9\xe2\x80\xae");
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));
    // In plain format the <b> tags are shown as typed and not taken as markup.
    QCOMPARE(format, Qt::PlainText);
    // Not valid UTF-8, so Latin-1 (0x80 is a C1 control); the CRs are line breaks.
    QCOMPARE(text, QString::fromLatin1(
                       "Sorry,  I am not able to login. \n\nDetails: <b>-ERR</b> \xe9\xe9\xe2") +
                       QChar(0xFFFD) + QChar(0xAE));
}

void MessageBoxesTest::saveDialogReplacesWithoutAsking() {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("mail.txt"));
    QFile f(existing);
    // The file has to exist, since an overwrite question can only arise for a name already taken.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FileDialogOptions o;
    o.filter = "Text (*.txt)|*.txt|Microsoft Internet Mail (*.eml)|*.eml";
    o.defaultExt = "txt";
    o.initialDir = QFile::encodeName(dir.path()).toStdString();
    ModalDriver drv([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        // A failed check returns from the lambda only, leaving the dialog open for the driver to
        // close.
        QVERIFY(dlg);
        QCOMPARE(dlg->acceptMode(), QFileDialog::AcceptSave);
        dlg->selectFile(existing);
        static_cast<QDialog*>(dlg)->accept(); // QFileDialog hides its accept()
    });
    QCOMPARE(QString::fromStdString(saveFileDialog(o)), existing);
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));

    // A bare name gets the default extension.
    ModalDriver named([&](QWidget* w) {
        // The first driver is still in scope but has had its dialog, so this one goes to the
        // second.
        auto* dlg = qobject_cast<QFileDialog*>(w);
        dlg->selectFile(dir.filePath(QStringLiteral("new")));
        static_cast<QDialog*>(dlg)->accept(); // QFileDialog hides its accept()
    });
    // "new" plus defaultExt "txt" gives "new.txt", while "mail.txt" above came back unchanged.
    QCOMPARE(QString::fromStdString(saveFileDialog(o)), dir.filePath(QStringLiteral("new.txt")));
    QVERIFY2(named.ok(), qPrintable(named.failure()));
}

void MessageBoxesTest::openDialogOffersAllFiles() {
    QTemporaryDir dir;
    QStringList filters;
    ModalDriver drv([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        QVERIFY(dlg);
        filters = dlg->nameFilters();
        dlg->reject();
    });
    FileDialogOptions o;
    o.filter = "Executables (*.exe, *.com)|*.exe;*.com|All Files (*.*)|*.*";
    o.initialDir = QFile::encodeName(dir.path()).toStdString();
    // A rejected dialog is reported as an empty path.
    QCOMPARE(openFileDialog(o), std::string());
    QVERIFY2(drv.ok(), qPrintable(drv.failure()));
    QCOMPARE(filters.size(), 2);
    // The label stays whole and its pattern *.* turns into *, which also matches names without a
    // dot.
    QCOMPARE(filters.last(), QStringLiteral("All Files (*.*) (*)"));
}

// Widgets need the QApplication that this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
