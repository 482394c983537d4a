// The welcome page's ways on for a new user: the options in sight, the demo
// on a first start; and the help window's keys.
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/HelpWindow.h"
#include "app/MainForm.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/FindChild.h"
#include "tests/support/ModalDriver.h"

// Starts the wizard as a new or a returning user and tries what the welcome page offers; the help
// window is tested by itself. Whether settings were saved before start() is what tells the two
// users apart. Dialogs are answered by a driver set up before the click that opens them. The demo
// is a separate process, so the test puts a small script in its place and learns from a file how
// it was called.
class TestWelcomePage : public QObject {
    Q_OBJECT
private slots:
    void optionsButtonOpensTheOptions();
    void demoOfferedOnAFirstStart_data();
    void demoOfferedOnAFirstStart();
    void helpWindowCloses_data();
    void helpWindowCloses();
};

void TestWelcomePage::optionsButtonOpensTheOptions() {
    WizardFixture fx;
    fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    auto* button = child<QPushButton>(f, "welcomeOptionsButton");
    QVERIFY(button->isVisible());
    QString title;
    // The click on the options button returns only when the dialog is closed, so the driver must
    // be ready beforehand. It notes the title and then leaves by Cancel.
    ModalDriver options([&title](QWidget* dlg) {
        title = dlg->windowTitle();
        QTest::mouseClick(dlg->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(options.ok(), qPrintable(options.failure()));
    QCOMPARE(title, QString("Advance Options"));
    QCOMPARE(f->currentPage(), int(TmainForm::welcomePage));
}

void TestWelcomePage::demoOfferedOnAFirstStart_data() {
    QTest::addColumn<bool>("firstStart");
    QTest::newRow("first start") << true;
    QTest::newRow("returning user") << false;
}

void TestWelcomePage::demoOfferedOnAFirstStart() {
    QFETCH(bool, firstStart);
    WizardFixture fx;
    // Without this step the fixture has no saved settings, which makes it a first start.
    if (!firstStart)
        fx.saveBeforeStart(oneAccount(), false);
    TmainForm* f = fx.start();
    auto* panel = child<QWidget>(f, "demoPanel");
    // A returning user must not see the panel even where the demo could run. This comes before the
    // skip, so a hidden panel is checked on machines without Dovecot too.
    QCOMPARE(panel->isVisible(), firstStart && TmainForm::demoAvailable());
    if (!firstStart)
        return;
    if (!TmainForm::demoAvailable())
        QSKIP("dovecot is not installed: no demo to offer");
    // The demo is a new process of the program; here a script that notes its arguments.
    const QString script = fx.dir.filePath("velmora");
    const QString noted = fx.dir.filePath("args");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The arguments go into a ".part" file that is then renamed. The awaited name thus appears
    // only with its full content; written directly, it could be found while still empty.
    file.write("#!/bin/sh\necho \"$@\" > '" + noted.toUtf8() + ".part' && mv '" + noted.toUtf8() +
               ".part' '" + noted.toUtf8() + "'\n");
    // Closed before it is run: this writes out the buffer, and Linux does not execute a file that
    // is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner));
    f->demoProgram = script;
    QTest::mouseClick(child<QPushButton>(f, "demoButton"), Qt::LeftButton);
    // The script runs on its own after the click, so the test waits for its file.
    QTRY_VERIFY(QFile::exists(noted));
    QFile args(noted);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), QByteArray("--demo\n"));
    QCOMPARE(fx.prompter.count(), 0);
    // A demo that cannot start says so.
    f->demoProgram = fx.dir.filePath("missing");
    QTest::mouseClick(child<QPushButton>(f, "demoButton"), Qt::LeftButton);
    QCOMPARE(fx.prompter.count(PromptKind::Info), 1);
    QVERIFY(QString::fromStdString(fx.prompter.lastText()).startsWith("The demo could not be"));
}

void TestWelcomePage::helpWindowCloses_data() {
    // Key and modifiers travel as plain ints, which need no metatype of their own, and are cast
    // back for keyClick().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

void TestWelcomePage::helpWindowCloses() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    HelpWindow help;
    help.showContents();
    QApplication::setActiveWindow(&help);
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QWidget* browser = help.findChild<QWidget*>("helpBrowser");
    // The key goes to the text view, not the window, as it would for a reader. The window has to
    // close even though a child has the focus.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!help.isVisible());
}

QTEST_MAIN(TestWelcomePage)
#include "WelcomePageTest.moc"
