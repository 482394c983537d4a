// The streaming reader of a multi-line reply against the whole-reply reader:
// the same text for every way the bytes can be cut into pieces, and the bytes
// after the terminator left for the next reply.
#include <QTest>

#include "net/MultiLineStream.h"
#include "net/Pop3Reply.h"
#include "tests/support/Bytes.h"

class MultiLineStreamTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsWholeReplyAtEveryCut_data();
    void sameAsWholeReplyAtEveryCut();
    void waitsForTheTerminator();
};

void MultiLineStreamTest::sameAsWholeReplyAtEveryCut_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty mail") << QByteArray(".\r\n");
    QTest::newRow("plain lines") << QByteArray("Subject: a\r\n\r\nline 1\r\nline 2\r\n.\r\n");
    QTest::newRow("stuffed dots") << QByteArray("a\r\n..\r\n...x\r\n.. \r\n.\r\n");
    QTest::newRow("dot CR not LF") << QByteArray("a\r\n.\rb\r\n..\r\r\n.\r\n");
    QTest::newRow("bare LF lines") << QByteArray("a\n.b\n\n.\r\n");
    QTest::newRow("8-bit and NUL") << QByteArray("\xe4\xf6\r\n\0x\r\n.\r\n", 11);
    QTest::newRow("no final line end before terminator") << QByteArray("tail.\r\n.\r\n");
}

void MultiLineStreamTest::sameAsWholeReplyAtEveryCut() {
    QFETCH(QByteArray, body);
    const std::string reply = "+OK\r\n" + body.toStdString();
    const std::string next = "+OK next\r\n";
    const std::string expected = StripReply(reply);
    const std::string stream = body.toStdString() + next;
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        MultiLineStream reader;
        std::string out;
        std::size_t at = 0;
        while (at < stream.size() && !reader.done()) {
            const std::size_t size = std::min(piece, stream.size() - at);
            at += reader.feed(stream.data() + at, size, out);
        }
        QVERIFY2(reader.done(), qPrintable(QString("piece %1").arg(piece)));
        QCOMPARE(B(out), B(expected));
        QCOMPARE(B(stream.substr(at)), B(next));
    }
}

// A line of "." alone only ends the reply with its CR LF; "." + CR at a piece's
// end is held back, not written, until the next byte says what it is.
void MultiLineStreamTest::waitsForTheTerminator() {
    MultiLineStream reader;
    std::string out;
    QCOMPARE(reader.feed("x\r\n.\r", 5, out), std::size_t(5));
    QVERIFY(!reader.done());
    QCOMPARE(B(out), B("x\r\n"));
    QCOMPARE(reader.feed("y\r\n", 3, out), std::size_t(3));
    QVERIFY(!reader.done());
    QCOMPARE(B(out), B("x\r\n\ry\r\n"));
}

QTEST_APPLESS_MAIN(MultiLineStreamTest)
#include "MultiLineStreamTest.moc"
