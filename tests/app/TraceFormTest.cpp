/*
 * Feeds lines to the trace form through traceLine and checks the three places they come out:
 * lines(), the text box of the window and the log file. Memory is limited by keeping the start and
 * the end of a trace and dropping the middle. saveLog returns success or failure, and
 * saveLogOrTell turns a failure into a message box. File tests work in temporary folders; those
 * using a relative log name change the current folder and put it back before they check the
 * result.
 */
#include "app/TraceForm.h"
#include "tests/support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Lines = std::vector<std::string>;

class TraceFormTest : public QObject {
    Q_OBJECT
private slots:
    void logReplacesEarlierFileWithCrLf();
    void logFailsOnBadPath();
    void emptyTraceWritesEmptyLog();
    void boundedMemoryKeepsStartAndEnd();
    void longLineIsCut();
    void windowShowsLines();
    void serverLinesOnceEach_data();
    void serverLinesOnceEach();
    void logIsPrivate_data();
    void logIsPrivate();
    void symlinkIsRefusedWithABox();
};

namespace {
// The marker for a file that cannot be opened keeps a missing log apart from an empty one, which
// emptyTraceWritesEmptyLog depends on.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

void TraceFormTest::logReplacesEarlierFileWithCrLf() {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        // The 1000 bytes are longer than the new log, so a file that was overwritten but not cut
        // short would show a tail of x. Leaving the block closes the file before saveLog opens it.
        QFile earlier(QStringLiteral("velmora.log"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(1000, 'x'));
    }
    TTraceForm trace;
    trace.traceLine("WINSOCK: Connecting");
    trace.traceLine("POP3: USER joe");
    trace.traceLine("POP3: PASS *****");
    // The byte e9 alone is not valid UTF-8. It has to reach the file as it is, so the trace must
    // not pass through a text conversion on its way to the log.
    trace.traceLine("POP3: +OK caf\xe9");
    const bool ok = trace.saveLog("velmora.log");
    // Read before the folder is changed back, because the name is relative.
    const QByteArray written = readAll(QStringLiteral("velmora.log"));
    QVERIFY(QDir::setCurrent(old));
    QVERIFY(ok);
    QCOMPARE(written, QByteArray("WINSOCK: Connecting\r\nPOP3: USER joe\r\nPOP3: PASS *****\r\n"
                                 "POP3: +OK caf\xe9\r\n"));
}

void TraceFormTest::logFailsOnBadPath() {
    TTraceForm trace;
    trace.traceLine("POP3: STAT");
    QTemporaryDir dir;
    // The temporary folder exists but no/such in it does not, so saveLog must fail rather than
    // create folders.
    QVERIFY(!trace.saveLog(
        QFile::encodeName(dir.filePath(QStringLiteral("no/such/velmora.log"))).toStdString()));
}

void TraceFormTest::emptyTraceWritesEmptyLog() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.log"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("old lines\r\n");
    }
    TTraceForm trace;
    // A trace without lines is still saved with success, and it empties the earlier file instead
    // of leaving old lines that look like the new run's.
    QVERIFY(trace.saveLog(QFile::encodeName(path).toStdString()));
    QCOMPARE(readAll(path), QByteArray());
}

void TraceFormTest::boundedMemoryKeepsStartAndEnd() {
    TTraceForm trace;
    // Each half holds five lines of 9 bytes, 45 in all; a sixth would make 54. Of the 50 lines, 0
    // to 4 and 45 to 49 stay and 40 are dropped.
    trace.setLimitBytes(100); // 50 for the start, 50 for the end
    for (int i = 0; i < 50; ++i) {
        // Nine characters and the terminating zero fit easily.
        char line[16];
        std::snprintf(line, sizeof line, "line %04d", i); // 9 bytes
        trace.traceLine(line);
    }
    QCOMPARE(trace.droppedLines(), std::size_t(40));
    const Lines kept = trace.lines();
    QCOMPARE(kept.size(), std::size_t(5 + 1 + 5));
    QCOMPARE(kept.front(), std::string("line 0000"));
    QCOMPARE(kept[4], std::string("line 0004"));
    // The marker is put in by lines() at the gap, so it adds one entry to the ten that were kept.
    QCOMPARE(kept[5], std::string("*** 40 trace lines left out ***"));
    QCOMPARE(kept[6], std::string("line 0045"));
    QCOMPARE(kept.back(), std::string("line 0049"));
}

void TraceFormTest::longLineIsCut() {
    TTraceForm trace;
    // Ten bytes over the limit. The line is cut to maxLineBytes and then gets the four bytes of "
    // ...", so the stored line is longer than the limit by four.
    trace.traceLine(std::string(TTraceForm::maxLineBytes + 10, 'a'));
    const Lines kept = trace.lines();
    QCOMPARE(kept.size(), std::size_t(1));
    QCOMPARE(kept[0].size(), TTraceForm::maxLineBytes + 4);
    QVERIFY(kept[0].ends_with(" ..."));
}

void TraceFormTest::windowShowsLines() {
    TTraceForm trace;
    QCOMPARE(trace.windowTitle(), QStringLiteral("Trace Form"));
    trace.traceLine("POP3: STAT");
    trace.traceLine("POP3: +OK 0 0");
    // Both lines were traced while the window was hidden, so showing it must bring in what was
    // collected before.
    trace.show();
    QCOMPARE(trace.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
             QStringLiteral("POP3: STAT\nPOP3: +OK 0 0"));
}

// One line end at the end of a traced text is taken off and the log adds its own, so a reply that
// already ends in CR LF gives no blank line. Inner line ends, bare or paired, come out as CR LF:
// "POP3: a\nb\n" is written as two lines. An empty text still counts as one empty line.
void TraceFormTest::serverLinesOnceEach_data() {
    QTest::addColumn<QByteArrayList>("traced");
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("reply with its line end")
        << QByteArrayList{"POP3: +OK ready\r\n", "POP3: USER joe"}
        << QByteArray("POP3: +OK ready\r\nPOP3: USER joe\r\n");
    QTest::newRow("multi-line reply") << QByteArrayList{"POP3: +OK\r\n1 120\r\n2 80\r\n.\r\n"}
                                      << QByteArray("POP3: +OK\r\n1 120\r\n2 80\r\n.\r\n");
    QTest::newRow("bare line feeds")
        << QByteArrayList{"POP3: a\nb\n"} << QByteArray("POP3: a\r\nb\r\n");
    QTest::newRow("empty line inside kept")
        << QByteArrayList{"POP3: a\r\n\r\nb"} << QByteArray("POP3: a\r\n\r\nb\r\n");
    QTest::newRow("empty trace line") << QByteArrayList{""} << QByteArray("\r\n");
}
void TraceFormTest::serverLinesOnceEach() {
    QFETCH(QByteArrayList, traced);
    QFETCH(QByteArray, log);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.log"));
    TTraceForm trace;
    for (const QByteArray& t : traced)
        trace.traceLine(t.toStdString());
    QVERIFY(trace.saveLog(QFile::encodeName(path).toStdString()));
    QCOMPARE(readAll(path), log);
}

void TraceFormTest::logIsPrivate_data() {
    QTest::addColumn<int>("earlierMode"); // -1: no earlier file
    QTest::newRow("new file") << -1;
    QTest::newRow("earlier file readable by all") << 0644;
}
void TraceFormTest::logIsPrivate() {
    QFETCH(int, earlierMode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.log"));
    if (earlierMode >= 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Longer than the new log, so leftover bytes would show in the final compare.
        f.write("a much longer text of an earlier run\r\n");
        f.close();
        // Set explicitly, since the mode of a newly created file depends on the umask of whoever
        // runs the test.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(earlierMode)) == 0);
    }
    // With this mask a file created in the usual way would be 0644, so a result of 0600 has to
    // come from saveLog itself. The old mask is restored before the checks, because a failing
    // QVERIFY returns at once.
    const mode_t oldMask = ::umask(022);
    TTraceForm trace;
    trace.traceLine("POP3: USER joe");
    const bool ok = trace.saveLog(QFile::encodeName(path).toStdString());
    ::umask(oldMask);
    QVERIFY(ok);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask removes the file type bits and leaves the nine permission bits.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(readAll(path), QByteArray("POP3: USER joe\r\n"));
}

void TraceFormTest::symlinkIsRefusedWithABox() {
    // A link planted in the current folder must not make the log replace its target.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString target = dir.filePath(QStringLiteral("elsewhere/precious"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // The link carries the log's own name, so opening it in the ordinary way would follow it and
    // overwrite the target.
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("velmora.log"))));
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    TTraceForm trace;
    trace.traceLine("POP3: USER joe");
    std::string why;
    const bool ok = trace.saveLog("velmora.log", &why);
    // Has to exist before saveLogOrTell runs, so that its message box is answered and counted
    // here.
    ScriptedPrompter prompter;
    trace.saveLogOrTell("velmora.log");
    QVERIFY(QDir::setCurrent(old));
    QVERIFY(!ok);
    QCOMPARE(why, std::string("it is a symbolic link"));
    QCOMPARE(readAll(target), QByteArray("keep me"));
    QCOMPARE(prompter.count(PromptKind::Error), 1);
    // The box repeats the reason that saveLog gives through its second argument, so a change of
    // wording affects both checks.
    QCOMPARE(prompter.lastText(),
             std::string("The trace log velmora.log could not be written: it is a symbolic link."));
}

QTEST_MAIN(TraceFormTest)
#include "TraceFormTest.moc"
