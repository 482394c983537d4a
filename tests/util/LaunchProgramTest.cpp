/*
 * Launches programs in different ways and judges the result by the code the launch returns and by
 * a file the started program writes. For the argument dumper, init() names that file in
 * VELMORA_ARGDUMP, which the program inherits, and makes a new folder for each row. runAndRead()
 * starts it, waits for the file and returns its lines, first the working directory and then the
 * arguments. Tests that change the current directory restore it before they compare the code,
 * since a failed comparison leaves the function at once.
 */
#include "util/LaunchProgram.h"
#include "util/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

// The started test program writes its working directory and arguments here.
class LaunchProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failures_data();
    void failures();
    void startsInWorkingDirectory();
    void commandLineKeepsQuotedWordWhole();
    void parametersSplitIntoWords();
    void relativeProgramIsTheCallersFile();
    void bareNameIsSearchedOnPathOnly_data();
    void bareNameIsSearchedOnPathOnly();
    void startedProgramGetsTheUsersBusBack_data();
    void startedProgramGetsTheUsersBusBack();

private:
    QStringList runAndRead(const std::function<int()>& start);
    std::unique_ptr<QTemporaryDir> dir_;
    // Must not exist before a launch, since its appearing is the sign that the dumper ran; a new
    // folder per row ensures that.
    QString dump_;
    QString argDump_;
    // Set by runAndRead() and turned into a failure by cleanup(), because QVERIFY returns without
    // a value and so cannot be used in a function that returns a list.
    bool childLeft_ = false;
};

void LaunchProgramTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dump_ = dir_->filePath(QStringLiteral("dump.txt"));
    qputenv("VELMORA_ARGDUMP", QFile::encodeName(dump_));
    // VELMORA_BINARY_DIR has to be set for the test run; without it the path begins at /tests and
    // the check below is meant to stop the test.
    argDump_ = QString::fromLocal8Bit(qgetenv("VELMORA_BINARY_DIR")) +
               QStringLiteral("/tests/util/velmora_argdump");
    QVERIFY2(QFile::exists(argDump_), qPrintable(argDump_));
}

void LaunchProgramTest::cleanup() {
    QVERIFY2(!childLeft_, "a child process of the test was left to reap");
    childLeft_ = false;
}

// A failed launch, or a file that does not come within 20 seconds, gives an empty list, which no
// caller expects, so the caller's comparison fails. waitpid() with -1 reports ECHILD only if this
// process has no child at all, running or finished.
QStringList LaunchProgramTest::runAndRead(const std::function<int()>& start) {
    const int rc = start();
    if (rc != 0) {
        qWarning("launch failed with %d", rc);
        return {};
    }
    // Nothing of ours is left to reap: the program was not started as our child.
    if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD)
        childLeft_ = true;
    QFile f(dump_);
    if (!QTest::qWaitFor([&] { return f.exists(); }, 20000) || !f.open(QIODevice::ReadOnly))
        return {};
    // The text "/w\n-x\n" splits into /w, -x and an empty piece, which is removed. Only one piece
    // goes, so an empty last argument is kept.
    QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void LaunchProgramTest::failures_data() {
    QTest::addColumn<QString>("program"); // relative to the temporary dir
    QTest::addColumn<QString>("workDir"); // "" for the caller's, else relative
    QTest::addColumn<int>("code");
    // The codes tell the causes apart: 2 for a missing file or an empty name, 3 if the folder on
    // the way to it is missing or is a file, 5 if it may not be executed, 193 if it has no
    // executable format, 267 for a bad working directory.
    QTest::newRow("missing file") << "missing"
                                  << "" << 2;
    QTest::newRow("missing folder") << "nofolder/prog"
                                    << "" << 3;
    QTest::newRow("folder is a file") << "plain/prog"
                                      << "" << 3;
    QTest::newRow("missing working dir") << "@argdump"
                                         << "nowhere" << 267;
    QTest::newRow("working dir is a file") << "@argdump"
                                           << "plain" << 267;
    QTest::newRow("not executable") << "plain"
                                    << "" << 5;
    QTest::newRow("a folder") << "sub"
                              << "" << 5;
    QTest::newRow("not an executable format") << "garbage"
                                              << "" << 193;
    QTest::newRow("empty name") << "@empty"
                                << "" << 2;
}

void LaunchProgramTest::failures() {
    QFETCH(QString, program);
    QFETCH(QString, workDir);
    QFETCH(int, code);
    const QDir d(dir_->path());
    QVERIFY(d.mkdir(QStringLiteral("sub")));
    {
        QFile plain(d.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\nexit 0\n");
        plain.close();
        // plain has a valid script line but no execute permission, while garbage has the
        // permission but no format the system knows, so each fails for one reason only.
        QVERIFY(plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QFile garbage(d.filePath(QStringLiteral("garbage")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is no program\n");
        // Closed before the launch, because Linux refuses to execute a file that is open for
        // writing.
        garbage.close();
        QVERIFY(garbage.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    std::string prog;
    if (program == QLatin1String("@argdump"))
        prog = QFile::encodeName(argDump_).toStdString();
    else if (program != QLatin1String("@empty"))
        prog = QFile::encodeName(d.filePath(program)).toStdString();
    // An empty name is passed on as it is, because filePath() would turn it into the temporary
    // folder.
    const std::string wd =
        workDir.isEmpty() ? std::string() : QFile::encodeName(d.filePath(workDir)).toStdString();
    QCOMPARE(launchProgram(prog, "x", wd, 1), code);
    // In the rows with a bad working directory the program itself could run, so this shows that it
    // is not started somewhere else instead.
    QVERIFY(!QFile::exists(dump_));
}

void LaunchProgramTest::startsInWorkingDirectory() {
    const QString work = dir_->filePath(QStringLiteral("work dir"));
    QVERIFY(QDir().mkpath(work));
    const QStringList lines = runAndRead([&] {
        return launchProgram(QFile::encodeName(argDump_).toStdString(), "",
                             QFile::encodeName(work).toStdString(), 1);
    });
    // The dumper reports what getcwd() gives, with symbolic links resolved, so the expected path
    // is made canonical too.
    QCOMPARE(lines, QStringList{QDir(work).canonicalPath()});
}

void LaunchProgramTest::commandLineKeepsQuotedWordWhole() {
    // A program in a folder with a blank, a switch and a quoted parameter with a blank.
    const QString folder = dir_->filePath(QStringLiteral("My Programs"));
    QVERIFY(QDir().mkpath(folder));
    const QString prog = folder + QStringLiteral("/arg dump");
    QVERIFY(QFile::copy(argDump_, prog));
    const QString work = dir_->filePath(QStringLiteral("start in"));
    QVERIFY(QDir().mkpath(work));
    const std::string target =
        "\"" + QFile::encodeName(prog).toStdString() + "\" -x \"hello world\"";
    const QStringList lines = runAndRead(
        [&] { return launchCommandLine(target, QFile::encodeName(work).toStdString(), 5); });
    QCOMPARE(lines, (QStringList{QDir(work).canonicalPath(), "-x", "hello world"}));
}

void LaunchProgramTest::parametersSplitIntoWords() {
    const QStringList lines = runAndRead([&] {
        return launchProgram(QFile::encodeName(argDump_).toStdString(), "a \"b c\"  d, e", "", 1);
    });
    QCOMPARE(lines, (QStringList{QDir::current().canonicalPath(), "a", "b c", "d,e"}));
}

void LaunchProgramTest::relativeProgramIsTheCallersFile() {
    // A name with a slash is looked up in the caller's directory, not in the new one.
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(argDump_, dir_->filePath(QStringLiteral("bin/argdump"))));
    const QString work = dir_->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(work));
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    // Looked up from the new directory, bin/argdump would not be found, since that folder is
    // empty.
    const int rc = launchProgram("bin/argdump", "", QFile::encodeName(work).toStdString(), 1);
    QVERIFY(QDir::setCurrent(old));
    QCOMPARE(rc, 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dump_), 20000);
}

void LaunchProgramTest::bareNameIsSearchedOnPathOnly_data() {
    QTest::addColumn<QString>("path"); // PATH, "@" standing for the folder on it
    QTest::addColumn<bool>("inCurrentDir");
    QTest::addColumn<int>("code");
    QTest::newRow("found on PATH") << "/nonexistent:@" << false << 0;
    QTest::newRow("on PATH and planted here") << "@" << true << 0;
    QTest::newRow("only in the current folder") << "/usr/bin" << true << 2;
    // By Unix convention an empty PATH entry means the current directory; here it must be skipped,
    // like the dot in the next row, so the planted file is not found and the code is 2.
    QTest::newRow("empty entry is not the current folder") << ":/usr/bin:" << true << 2;
    QTest::newRow("dot entry is not the current folder") << ".:/usr/bin" << true << 2;
    QTest::newRow("not executable on PATH") << "@plain" << false << 5;
}
void LaunchProgramTest::bareNameIsSearchedOnPathOnly() {
    QFETCH(QString, path);
    QFETCH(bool, inCurrentDir);
    QFETCH(int, code);
    const QDir d(dir_->path());
    QVERIFY(d.mkpath(QStringLiteral("onpath")) && d.mkpath(QStringLiteral("plain")) &&
            d.mkpath(QStringLiteral("here")));
    QVERIFY(QFile::copy(argDump_, d.filePath(QStringLiteral("onpath/velmora-test-prog"))));
    {
        QFile plain(d.filePath(QStringLiteral("plain/velmora-test-prog")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\nexit 0\n");
    }
    // A planted file that would leave a mark if it ran.
    const QString planted = d.filePath(QStringLiteral("here/velmora-test-prog"));
    const QString mark = d.filePath(QStringLiteral("planted-ran"));
    if (inCurrentDir) {
        QFile f(planted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\ntouch '" + mark + "'\n").toLocal8Bit());
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The longer mark has to go first; otherwise the "@" in "@plain" would be replaced alone and
    // give the onpath folder's name with "plain" attached.
    path.replace(QStringLiteral("@plain"), d.filePath(QStringLiteral("plain")));
    path.replace(QStringLiteral("@"), d.filePath(QStringLiteral("onpath")));
    const QByteArray oldPath = qgetenv("PATH");
    const QString oldDir = QDir::currentPath();
    qputenv("PATH", QFile::encodeName(path));
    QVERIFY(QDir::setCurrent(d.filePath(QStringLiteral("here"))));
    const int rc = launchProgram("velmora-test-prog", "", "", 1);
    QVERIFY(QDir::setCurrent(oldDir));
    qputenv("PATH", oldPath);
    QCOMPARE(rc, code);
    if (code == 0)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dump_), 20000);
    // After a success the dump file has already been waited for. After a failure the 200 ms give a
    // planted program that was started by mistake time to leave its mark.
    QTest::qWait(code == 0 ? 0 : 200);
    QVERIFY(!QFile::exists(mark));
}

// The program set its own bus address aside (a silent or missing bus); what it starts
// gets the user's own back.
void LaunchProgramTest::startedProgramGetsTheUsersBusBack_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("seen");
    // The part after the bar is VELMORA_ORIGINAL_DBUS_ADDRESS as the started program sees it; it
    // is expected to be empty, so the saved value is not passed on.
    QTest::newRow("bus that was set")
        << QByteArray("set:unix:path=/run/user/1/bus") << QByteArray("unix:path=/run/user/1/bus|");
    QTest::newRow("no bus") << QByteArray("unset") << QByteArray("<unset>|");
}
void LaunchProgramTest::startedProgramGetsTheUsersBusBack() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, seen);
    const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-no-session-bus");
    qputenv("VELMORA_ORIGINAL_DBUS_ADDRESS", original);
    const QString out = dir_->filePath(QStringLiteral("env.txt"));
    // The shell takes the word after the script as $0, here the output path. The dash without a
    // colon in the first expansion replaces only a variable that is not set, so an empty address
    // would show as empty. Writing to a .tmp file and moving it makes the result appear complete.
    const int rc = launchProgramArgs(
        "/bin/sh",
        {"-c",
         "printf '%s|%s' \"${DBUS_SESSION_BUS_ADDRESS-<unset>}\" "
         "\"$VELMORA_ORIGINAL_DBUS_ADDRESS\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"",
         QFile::encodeName(out).toStdString()},
        "", 1);
    qunsetenv("VELMORA_ORIGINAL_DBUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
    QCOMPARE(rc, 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 20000);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), seen);
}

QTEST_GUILESS_MAIN(LaunchProgramTest)
#include "LaunchProgramTest.moc"
