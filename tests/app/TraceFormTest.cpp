#include "app/TraceForm.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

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
};

namespace {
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
        QFile earlier(QStringLiteral("velmora.log"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(1000, 'x'));
    }
    TTraceForm trace;
    trace.traceLine("WINSOCK: Connecting");
    trace.traceLine("POP3: USER joe");
    trace.traceLine("POP3: PASS *****");
    trace.traceLine("POP3: +OK caf\xe9");
    const bool ok = trace.saveLog("velmora.log");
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
    QVERIFY(trace.saveLog(QFile::encodeName(path).toStdString()));
    QCOMPARE(readAll(path), QByteArray());
}

void TraceFormTest::boundedMemoryKeepsStartAndEnd() {
    TTraceForm trace;
    trace.setLimitBytes(100); // 50 for the start, 50 for the end
    for (int i = 0; i < 50; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %04d", i); // 9 bytes
        trace.traceLine(line);
    }
    QCOMPARE(trace.droppedLines(), std::size_t(40));
    const Lines kept = trace.lines();
    QCOMPARE(kept.size(), std::size_t(5 + 1 + 5));
    QCOMPARE(kept.front(), std::string("line 0000"));
    QCOMPARE(kept[4], std::string("line 0004"));
    QCOMPARE(kept[5], std::string("*** 40 trace lines left out ***"));
    QCOMPARE(kept[6], std::string("line 0045"));
    QCOMPARE(kept.back(), std::string("line 0049"));
}

void TraceFormTest::longLineIsCut() {
    TTraceForm trace;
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
    trace.show();
    QCOMPARE(trace.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
             QStringLiteral("POP3: STAT\nPOP3: +OK 0 0"));
}

QTEST_MAIN(TraceFormTest)
#include "TraceFormTest.moc"
