// The token command: a token line is taken whole or refused, never cut, and
// nothing the command starts outlives it, however it ends.
#include "net/TokenCommand.h"
#include "tests/support/Raised.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Whether pid still runs; a zombie has ended, only its parent has not looked yet.
bool running(int pid) {
    // On Linux this file disappears with the process, so failing to open it means the process has
    // ended.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold brackets and spaces, so
    // the last bracket counts. In "42 (a) b) S 1" it is at index 8, and the state S at index 10.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

// Gives 0 for a missing file or text that is not a number; no child has that pid, so the caller
// tests for more than 0.
int readPid(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toInt();
}

// A helper that starts a child of its own and writes the child's pid to $1
// (complete once the file is there); with "stubborn" both ignore SIGTERM, with
// "hang" the helper never ends by itself.
const char* const helperScript = R"(#!/bin/sh
[ "$2" = stubborn ] && trap '' TERM
sleep 1000 &
echo $! > "$1.new" && mv "$1.new" "$1"
[ "$3" = hang ] && while :; do sleep 1; done
echo tok.123
)";

} // namespace

class TestTokenCommand : public QObject {
    Q_OBJECT
private slots:
    void tokenLineLength_data();
    void tokenLineLength();
    void childrenEndWithTheCommand_data();
    void childrenEndWithTheCommand();
};

// printf pads an empty string to the given width with spaces and tr turns them into letters. The
// limit is 64 * 1024 = 65536 bytes without the line end: the CR LF row prints 65538 bytes and
// still gives a token of 65536.
void TestTokenCommand::tokenLineLength_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tokenSize");
    QTest::addColumn<QString>("error");
    const QString tooLong = "error: The token command printed a line longer than 64 KiB.";
    QTest::newRow("64 KiB, line end")
        << R"(sh -c "printf '%65536s\n' '' | tr ' ' a")" << 65536 << QString();
    QTest::newRow("64 KiB, CR LF")
        << R"(sh -c "printf '%65536s\r\n' '' | tr ' ' a")" << 65536 << QString();
    QTest::newRow("64 KiB, no line end")
        << R"(sh -c "printf '%65536s' '' | tr ' ' a")" << 65536 << QString();
    // An error leaves the token unassigned, so the size expected beside it is 0.
    QTest::newRow("one byte more") << R"(sh -c "printf '%65537s\n' '' | tr ' ' a")" << 0 << tooLong;
    QTest::newRow("one byte more, no line end")
        << R"(sh -c "printf '%65537s' '' | tr ' ' a")" << 0 << tooLong;
    QTest::newRow("a megabyte on one line")
        << R"(sh -c "printf '%1048576s' '' | tr ' ' a")" << 0 << tooLong;
    // Only the first line is the token, here the 3 bytes of "tok"; the length of what follows does
    // not matter.
    QTest::newRow("long second line")
        << R"(sh -c "echo tok; printf '%200000s' '' | tr ' ' a")" << 3 << QString();
}

void TestTokenCommand::tokenLineLength() {
    QFETCH(QString, command);
    QFETCH(int, tokenSize);
    QFETCH(QString, error);
    TokenCommand cmd;
    std::string token;
    QCOMPARE(raised([&] { token = cmd.run(command.toStdString()); }), error);
    QCOMPARE(int(token.size()), tokenSize);
}

void TestTokenCommand::childrenEndWithTheCommand_data() {
    QTest::addColumn<bool>("stubborn");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("result");
    const QString limit =
        "error: The token command did not finish within 1 second and was stopped.";
    const QString cancel = "abort: Aborted while waiting for the token command.";
    // The helper's child inherits its output and sleeps for 1000 seconds. run() must therefore not
    // wait for the output to close once the helper has ended, or this row would reach the time
    // limit.
    QTest::newRow("ends") << false << "end"
                          << "tok.123";
    // SIGTERM has no effect on the child in the stubborn rows, so a stronger signal is needed to
    // end it.
    QTest::newRow("ends, child ignores SIGTERM") << true << "end"
                                                 << "tok.123";
    QTest::newRow("time limit") << false << "hang" << limit;
    QTest::newRow("time limit, SIGTERM ignored") << true << "hang" << limit;
    QTest::newRow("cancel") << false << "cancel" << cancel;
    QTest::newRow("cancel, SIGTERM ignored") << true << "cancel" << cancel;
}

void TestTokenCommand::childrenEndWithTheCommand() {
    QFETCH(bool, stubborn);
    QFETCH(QString, ending);
    QFETCH(QString, result);
    QTemporaryDir dir;
    const QString script = dir.filePath("token-helper");
    {
        // The inner block closes the file before the command runs. That writes out the buffer, and
        // Linux refuses to execute a file still open for writing.
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(helperScript);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    const QString pidFile = dir.filePath("child.pid");
    TokenCommand cmd;
    // With 60 seconds the limit cannot get ahead of the cancel; the 1000 ms of the other rows are
    // the "1 second" in the expected message.
    cmd.timeLimitMs = ending == "cancel" ? 60000 : 1000;
    // Cancel once the child is there, as a user would while the helper hangs.
    QTimer poll;
    // The timer fires only while run() lets events through. It keeps firing until the test
    // returns, so abort() may be called repeatedly, even after run() has ended; cmd is declared
    // before the timer and outlives it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFile::exists(pidFile))
            cmd.abort();
    });
    if (ending == "cancel")
        poll.start(20);
    std::string token;
    const QString error = raised([&] {
        // The cancel rows also pass "hang", so that the helper cannot finish before it is
        // cancelled.
        token = cmd.run(QString("%1 %2 %3 %4")
                            .arg(script, pidFile, stubborn ? "stubborn" : "kind",
                                 ending == "end" ? "end" : "hang")
                            .toStdString());
    });
    // One column serves both outcomes: the token if nothing was raised, else the error text.
    QCOMPARE(error.isEmpty() ? QString::fromStdString(token) : error, result);
    const int child = readPid(pidFile);
    QVERIFY(child > 0);
    // Repeated for a few seconds, as a killed process may take a moment to disappear.
    QTRY_VERIFY2(!running(child), qPrintable(QString("child %1 still runs").arg(child)));
}

QTEST_GUILESS_MAIN(TestTokenCommand)
#include "TokenCommandTest.moc"
