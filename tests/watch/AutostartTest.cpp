// The autostart entry: written with an Exec line the desktop reads back as the same
// arguments, valid for desktop-file-validate, removed again; and from the Others tab.
#include <QCheckBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/FindChild.h"
#include "ui/OptionForm.h"
#include "watch/Autostart.h"

// The temporary directory is shared by all the tests of the class, so each has to start without
// the file that an earlier one may have left.
class AutostartTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void execQuoting_data();
    void execQuoting();
    void writtenValidatedRemoved();
    void othersTabSwitch();

private:
    QTemporaryDir home_;
};

void AutostartTest::init() {
    QVERIFY(home_.isValid());
    // Points the configuration to the temporary directory, so that the tests never touch the
    // autostart entry of the person running them. It must come before the first call of
    // autostartFilePath().
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + "/config"));
    QFile::remove(autostartFilePath());
}

// Gives the program, the extra arguments and the Exec value expected for them. --background comes
// straight after the program, and only parts that need quotes get them. In the last row the one
// backslash of the path becomes four, and the percent sign is doubled because a single one would
// begin a field code.
void AutostartTest::execQuoting_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/velmora" << QStringList()
                           << "/usr/bin/velmora --background";
    QTest::newRow("blank in the path")
        << "/opt/My Apps/velmora" << QStringList{"--config-dir", "/home/u/mail set"}
        << "\"/opt/My Apps/velmora\" --background --config-dir \"/home/u/mail set\"";
    // Inside quotes ", `, $ and \ take a backslash, which the value's escape doubles.
    QTest::newRow("reserved characters")
        << "/usr/bin/velmora" << QStringList{"--config-dir", "/tmp/a\"b$c\\d 50%"}
        << "/usr/bin/velmora --background --config-dir \"/tmp/a\\\\\"b\\\\$c\\\\\\\\d 50%%\"";
}

void AutostartTest::execQuoting() {
    QFETCH(QString, program);
    QFETCH(QStringList, extra);
    QFETCH(QString, exec);
    const QStringList lines = autostartEntry(program, extra).split('\n');
    // A whole line has to match, so anything added after the arguments fails as well.
    QVERIFY(lines.contains("Exec=" + exec));
}

void AutostartTest::writtenValidatedRemoved() {
    QVERIFY(!autostartEnabled());
    QString error;
    QVERIFY(setAutostart(true, "/opt/My Apps/velmora", {"--config-dir", "/tmp/a\"b$c"}, &error));
    QVERIFY(autostartEnabled());
    QCOMPARE(autostartFilePath(), home_.path() + "/config/autostart/velmora.desktop");
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) {
        qWarning("desktop-file-validate is not installed (package desktop-file-utils)");
    } else {
        QProcess validate;
        // Both output channels are read as one, so a complaint counts wherever it is printed.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {autostartFilePath()});
        QVERIFY(validate.waitForFinished(20000));
        // Any output is a failure even with exit code 0, so mere warnings are caught too.
        QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(),
                 "desktop-file-validate found faults");
    }
    // Removal needs neither program nor arguments, so both stay empty.
    QVERIFY(setAutostart(false, {}, {}, &error));
    QVERIFY(!autostartEnabled());
    // Removing what is not there is no fault.
    QVERIFY(setAutostart(false, {}, {}, &error));
}

void AutostartTest::othersTabSwitch() {
    TOptions options;
    ToptionForm form;
    form.setOptions(&options);
    auto* check = child<QCheckBox>(&form, "autostartCheck");
    QVERIFY(!check->isChecked());
    check->setChecked(true);
    // Ticking the box changes nothing on disk; the entry is written only when getOptions runs.
    form.getOptions();
    QVERIFY(autostartEnabled());
    QFile file(autostartFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The path is expected without quotes, so the test program must lie in a directory whose path
    // has no blanks or reserved characters.
    QVERIFY2(text.contains("Exec=" + QFile::encodeName(QCoreApplication::applicationFilePath()) +
                           " --background"),
             text.constData());

    // The box shows the file, and unticking it removes the file.
    ToptionForm again;
    again.setOptions(&options);
    auto* shown = child<QCheckBox>(&again, "autostartCheck");
    QVERIFY(shown->isChecked());
    shown->setChecked(false);
    again.getOptions();
    QVERIFY(!autostartEnabled());
}

QTEST_MAIN(AutostartTest)
#include "AutostartTest.moc"
