/*
 * Tests the path from raw mail text to a filled TMail: normalizing and unfolding values, splitting
 * header from body, splitting the header into fields, reading the priority, and then parseMail()
 * as a whole. The later tests feed it malformed and huge input and check the limits on fields and
 * addresses, the counts of what was cut, and the memory used. For that the file replaces the
 * global operator new with one that adds up the bytes asked for, and a test reads the total before
 * and after a parse.
 */
#include "mail/HeaderParser.h"
#include "TestText.h"
#include "mail/ConvertError.h"

#include <QTest>
#include <cstdlib>
#include <ctime>
#include <new>

// Bytes asked of the heap, to show what parsing a hostile value costs.
static std::size_t heapBytes = 0;

// Replaces the global operator for the whole test program. The total only grows, since the deletes
// take nothing off it, so a difference of two readings is all that was asked for in between, not
// the peak in use.
void* operator new(std::size_t size) {
    heapBytes += size;
    // malloc(0) may return null, which would be taken here for a lack of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

class HeaderParserTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void normalize_data();
    void normalize();
    void unfold_data();
    void unfold();
    void split_data();
    void split();
    void headerFields();
    void priority_data();
    void priority();
    void wholeMail();
    void fields_data();
    void fields();
    void secondParse();
    void hostileText();
    void longValuesCostTheirSize_data();
    void longValuesCostTheirSize();
    void hostileSizesAreBounded_data();
    void hostileSizesAreBounded();
    void fieldListIsBounded();
    void cutsText();
};

// Qt Test runs this before the first test. The expected dates are written in UTC, so the local
// zone is fixed to it, and tzset() makes the C library take up the changed variable.
void HeaderParserTest::initTestCase() {
    setenv("TZ", "UTC", 1);
    tzset();
}

// A run of blanks and tabs becomes one space, except inside quotes. Leading blanks vanish
// altogether, while trailing ones leave a single space. A quote that is never closed protects the
// rest of the value.
void HeaderParserTest::normalize_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("normalized");
    QTest::newRow("runs of spaces") << QByteArray("  two   words  ") << QByteArray("two words ");
    QTest::newRow("tabs") << QByteArray("\ta\t \tb\t") << QByteArray("a b ");
    QTest::newRow("quotes keep spacing")
        << QByteArray(" \"a   b\"  c") << QByteArray("\"a   b\" c");
    QTest::newRow("unbalanced quote") << QByteArray(" \"a \t b") << QByteArray("\"a \t b");
    QTest::newRow("blank") << QByteArray(" \t ") << QByteArray("");
    // The length is given because the NUL in the middle would otherwise end the array.
    QTest::newRow("control bytes kept") << QByteArray("a\rb\n\0c", 6) << QByteArray("a\rb\n\0c", 6);
}

void HeaderParserTest::normalize() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, normalized);
    QCOMPARE(q(normalizeFieldValue(value.toStdString())), normalized);
}

// Only the CR LF of a fold is removed; the blank or tab after it stays, so "\r\n\tb" becomes
// "\tb".
void HeaderParserTest::unfold_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("unfolded");
    QTest::newRow("tab continuation")
        << QByteArray("Subject: a\r\n\tb\r\nTo: c") << QByteArray("Subject: a\tb\r\nTo: c");
    QTest::newRow("space continuation") << QByteArray("a\r\n b\r\n  c") << QByteArray("a b  c");
    QTest::newRow("CR LF at end stays") << QByteArray("a\r\n") << QByteArray("a\r\n");
    QTest::newRow("lone LF is no fold") << QByteArray("a\n b") << QByteArray("a\n b");
    // The first CR LF is followed by CR and stays, the second by a blank and goes. The result
    // again looks like a fold, but is not unfolded a second time.
    QTest::newRow("empty line then fold") << QByteArray("a\r\n\r\n b") << QByteArray("a\r\n b");
}

void HeaderParserTest::unfold() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, unfolded);
    QCOMPARE(q(unfoldHeader(header.toStdString())), unfolded);
}

// The header ends before the CR LF of its last line, and the body starts after the empty line, so
// neither piece holds the separator. Later empty lines belong to the body.
void HeaderParserTest::split_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("header and body")
        << QByteArray("A: 1\r\nB: 2\r\n\r\nline\r\n\r\nmore\r\n") << QByteArray("A: 1\r\nB: 2")
        << QByteArray("line\r\n\r\nmore\r\n");
    QTest::newRow("status line skipped")
        << QByteArray("+OK 9 octets\r\nA: 1\r\n\r\nb") << QByteArray("A: 1") << QByteArray("b");
    QTest::newRow("no body lines")
        << QByteArray("A: 1\r\n\r\n") << QByteArray("A: 1") << QByteArray("");
    QTest::newRow("empty header") << QByteArray("\r\n\r\nbody") << QByteArray("")
                                  << QByteArray("body");
    // Without an empty line nothing is a header; the text is kept as the body.
    QTest::newRow("no empty line")
        << QByteArray("A: 1\r\nB: 2\r\n") << QByteArray("") << QByteArray("A: 1\r\nB: 2\r\n");
    QTest::newRow("LF-only lines")
        << QByteArray("A: 1\n\nb") << QByteArray("") << QByteArray("A: 1\n\nb");
    QTest::newRow("status line, no empty line")
        << QByteArray("+OK\r\nA: 1\r\n") << QByteArray("") << QByteArray("A: 1\r\n");
    QTest::newRow("status line only") << QByteArray("+OK") << QByteArray("") << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
}

// Both pieces are there even when they are empty, header first, so the result can be indexed
// without a search.
void HeaderParserTest::split() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, body);
    const TTokens pieces = splitMail(text.toStdString());
    QCOMPARE(pieces.size(), std::size_t(2));
    QCOMPARE(q(pieces[0].name), QByteArray("$header"));
    QCOMPARE(q(pieces[0].text), header);
    QCOMPARE(q(pieces[1].name), QByteArray("$body"));
    QCOMPARE(q(pieces[1].text), body);
}

// A line is split at its first colon, so "A:b:c" gives the value "b:c". A line without a colon is
// kept under the name $unknown, and an empty line gives no field. A blank before the colon stays
// part of the name, which makes "Subject " a different name from "Subject".
void HeaderParserTest::headerFields() {
    const TTokens fields = splitHeaderFields(
        "Subject:  Hi  there \r\nX-Junk\r\n\r\nSubject :x\r\nA:b:c\r\n:empty name\r\nZ:");
    std::string out;
    for (const TToken& f : fields)
        out += f.name + "=" + f.text + "|";
    QCOMPARE(q(out),
             QByteArray("Subject=Hi there |$unknown=X-Junk|Subject =x|A=b:c|=empty name|Z=|"));
}

// The number must come first; what follows it, such as a comment, is ignored. A fraction is cut
// off, so "2.5" gives 2.
void HeaderParserTest::priority_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("priority"); // -99: the error
    QTest::newRow("with comment") << QByteArray("1 (Highest)") << 1;
    QTest::newRow("plain") << QByteArray("3") << 3;
    QTest::newRow("decimal") << QByteArray("2.5") << 2;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("word") << QByteArray("High") << -99;
    QTest::newRow("comment first") << QByteArray("(High) 1") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    // This is 2^32 + 1, which would wrap to a plausible 1 if it were squeezed into 32 bits.
    QTest::newRow("beyond 32 bits") << QByteArray("4294967297") << -99;
}

void HeaderParserTest::priority() {
    QFETCH(QByteArray, value);
    QFETCH(int, priority);
    // The result keeps -99 when parsePriority() throws, so one column can state both the number
    // and the failure.
    int result = -99;
    QByteArray error;
    try {
        result = parsePriority(value.toStdString());
    } catch (const EConvertError& e) {
        error = q(e.message());
    }
    QCOMPARE(result, priority);
    QCOMPARE(error, QByteArray(priority == -99 ? "Invalid priority format" : ""));
}

// Brings the awkward forms together in one mail: folded fields, a zone other than UTC, a comma
// inside a quoted name, a comment after an address, and a boundary that also appears in the body.
static const char fullMail[] =
    "Return-Path: <bounce@lists.example.org>\r\n"
    "Received: from mx.example.org (mx.example.org [192.0.2.1])\r\n"
    "\tby pop.example.net with ESMTP id 42; Tue, 3 Mar 1998 08:00:00 +0000\r\n"
    "Date: Mon, 2 Mar 1998 10:00:00 -0500\r\n"
    "From: \"Smith, J.\" <js@example.org> (work)\r\n"
    "To: Mary Jones <mj@example.net>, bob@example.net\r\n"
    "Cc: <carol@example.net>\r\n"
    "Bcc: dave@example.net\r\n"
    "Subject: Quarterly\r\n"
    "  figures\r\n"
    "X-Priority: 1 (Highest)\r\n"
    "Content-Type: multipart/mixed; boundary=\"=_b0\"\r\n"
    "\r\n"
    "--=_b0\r\n"
    "first line\r\n";

void HeaderParserTest::wholeMail() {
    TMail mail;
    parseMail(fullMail, mail);
    QCOMPARE(q(mailReturnPath(mail)), QByteArray("<bounce@lists.example.org>"));
    // 10:00 at -0500 is 15:00 in UTC.
    QCOMPARE(dateText(mail.date), QByteArray("1998-03-02 15:00:00"));
    // The parts are name, address and comment, with ";" between entries. The quoted comma does not
    // split the name. An address without angle brackets and name, like Bob's below, lands in the
    // name part.
    QCOMPARE(idsText(mail.from), QByteArray("Smith, J./js@example.org/(work)"));
    QCOMPARE(idsText(mail.ToWhom), QByteArray("Mary Jones/mj@example.net/;bob@example.net//"));
    QCOMPARE(idsText(mail.Cc), QByteArray("/carol@example.net/"));
    QCOMPARE(idsText(mail.Bcc), QByteArray("dave@example.net//"));
    // Unfolding leaves two blanks before "figures", and normalizing then reduces them to one.
    QCOMPARE(q(mail.subject), QByteArray("Quarterly figures"));
    QCOMPARE(mail.priority, 1);
    // The whole value is in upper case, including the boundary, so it can't be used to find the
    // boundary in the body.
    QCOMPARE(q(mailContentType(mail)), QByteArray("MULTIPART/MIXED; BOUNDARY=\"=_B0\""));
    QCOMPARE(mail.hasAttachment, true);
    QCOMPARE(q(mail.body()), QByteArray("--=_b0\r\nfirst line\r\n"));
    QCOMPARE(q(mail.source), QByteArray(fullMail));
}

// One field of a parsed mail, rendered for comparison.
static QByteArray fieldOf(const TMail& mail, const QByteArray& field) {
    if (field == "subject")
        return q(mail.subject);
    if (field == "from")
        return idsText(mail.from);
    if (field == "to")
        return idsText(mail.ToWhom);
    if (field == "date")
        return dateText(mail.date);
    // The subject is added to show that the fields after an unreadable priority are still read.
    if (field == "priority")
        return QByteArray::number(mail.priority) + " " + q(mail.subject);
    if (field == "type")
        return q(mailContentType(mail)) + (mail.hasAttachment ? " +" : " -");
    if (field == "returnPath")
        return q(mailReturnPath(mail));
    if (field == "body")
        return q(mail.body());
    // A misspelt field name in a row shows up as a failed comparison that names it.
    return "unknown field " + field;
}

void HeaderParserTest::fields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("subject right before empty line")
        << QByteArray("To: a@b\r\nSubject: Hello\r\n\r\nbody") << QByteArray("subject")
        << QByteArray("Hello");
    QTest::newRow("subject spacing") << QByteArray("Subject:  two   words  \r\n\r\n")
                                     << QByteArray("subject") << QByteArray("two words ");
    QTest::newRow("folded subject") << QByteArray("Subject: Hello\r\n\tWorld\r\n\r\n")
                                    << QByteArray("subject") << QByteArray("Hello World");
    QTest::newRow("quoted part") << QByteArray("Subject: a \"b   c\"  d\r\n\r\n")
                                 << QByteArray("subject") << QByteArray("a \"b   c\" d");
    // A repeated Subject replaces the earlier one, whereas repeated To fields add up in their
    // order.
    QTest::newRow("later subject wins") << QByteArray("Subject: one\r\nSUBJECT: two\r\n\r\n")
                                        << QByteArray("subject") << QByteArray("two");
    QTest::newRow("space before colon")
        << QByteArray("Subject : x\r\n\r\n") << QByteArray("subject") << QByteArray("");
    QTest::newRow("no empty line, no fields")
        << QByteArray("Subject: x\r\n") << QByteArray("subject") << QByteArray("");
    QTest::newRow("lower-case name")
        << QByteArray("from: Ann <a@b>\r\n\r\n") << QByteArray("from") << QByteArray("Ann/a@b/");
    QTest::newRow("two To fields") << QByteArray("To: a@b\r\nSubject: s\r\nto: c@d, e@f\r\n\r\n")
                                   << QByteArray("to") << QByteArray("a@b//;c@d//;e@f//");
    QTest::newRow("mixed any case")
        << QByteArray("Content-type: Multipart/MIXED; boundary=\"xYz\"\r\n\r\n")
        << QByteArray("type") << QByteArray("MULTIPART/MIXED; BOUNDARY=\"XYZ\" +");
    QTest::newRow("alternative") << QByteArray("Content-Type: multipart/alternative\r\n\r\n")
                                 << QByteArray("type") << QByteArray("MULTIPART/ALTERNATIVE -");
    // The attachment mark is set by multipart/mixed and is not taken back when a later
    // Content-Type replaces the text.
    QTest::newRow("later type keeps attachment")
        << QByteArray("Content-Type: multipart/mixed\r\nContent-Type: text/plain\r\n\r\n")
        << QByteArray("type") << QByteArray("TEXT/PLAIN +");
    QTest::newRow("priority with comment") << QByteArray("X-Priority: 1 (Highest)\r\n\r\n")
                                           << QByteArray("priority") << QByteArray("1 ");
    QTest::newRow("priority 3") << QByteArray("X-Priority: 3\r\n\r\n") << QByteArray("priority")
                                << QByteArray("3 ");
    // An unreadable priority leaves the value as it was: 0 in a new mail, or the number from an
    // earlier field.
    QTest::newRow("priority word skipped")
        << QByteArray("X-Priority: High\r\nSubject: still read\r\n\r\n") << QByteArray("priority")
        << QByteArray("0 still read");
    QTest::newRow("bad later priority keeps earlier")
        << QByteArray("X-Priority: 2\r\nX-Priority: x\r\n\r\n") << QByteArray("priority")
        << QByteArray("2 ");
    // The second date has no time, and the 10:00 of the first does not show through.
    QTest::newRow("later date read over")
        << QByteArray("Date: 2 Mar 1998 10:00:00 GMT\r\nDate: Wed, 4 Mar 1998\r\n\r\n")
        << QByteArray("date") << QByteArray("1998-03-04 00:00:00");
    QTest::newRow("return path as written") << QByteArray("Return-Path:   <a@b>  \r\n\r\n")
                                            << QByteArray("returnPath") << QByteArray("<a@b> ");
    QTest::newRow("no body lines")
        << QByteArray("Subject: s\r\n\r\n") << QByteArray("body") << QByteArray("");
}

void HeaderParserTest::fields() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, expected);
    TMail mail;
    parseMail(text.toStdString(), mail);
    QCOMPARE(fieldOf(mail, field), expected);
}

// A longer preview parses the same mail again into the same record.
void HeaderParserTest::secondParse() {
    TMail mail;
    // These members do not come from the mail text, so a parse must leave them alone. The subject
    // is a placeholder that only a Subject field may replace.
    mail.msgNumber = 3;
    mail.size = 4242;
    mail.markedForDeletion = true;
    mail.subject = "[Only size information is valid]";
    parseMail("From: a@b\r\nTo: c@d\r\nDate: 2 Mar 1998 10:00:00 GMT\r\n\r\nline 1\r\n", mail);
    QCOMPARE(q(mail.subject), QByteArray("[Only size information is valid]"));
    QCOMPARE(dateText(mail.date), QByteArray("1998-03-02 10:00:00"));

    // The month can't be read, so the date of the first parse has to survive. The address lists
    // must start afresh, or each address would be there twice.
    parseMail("From: a@b\r\nTo: c@d\r\nDate: 2 Foo 1998\r\n\r\nline 1\r\nline 2\r\n", mail);
    QCOMPARE(idsText(mail.from), QByteArray("a@b//"));
    QCOMPARE(idsText(mail.ToWhom), QByteArray("c@d//"));
    QCOMPARE(dateText(mail.date), QByteArray("1998-03-02 10:00:00"));
    QCOMPARE(q(mail.body()), QByteArray("line 1\r\nline 2\r\n"));
    QCOMPARE(mail.msgNumber, 3);
    QCOMPARE(mail.size, 4242);
    QCOMPARE(mail.markedForDeletion, true);
}

// Whatever the server sends, the parse completes and keeps the text.
void HeaderParserTest::hostileText() {
    const std::string longLine = "Subject: " + std::string(1 << 20, 'x') + "\r\n\r\n";
    // The array form lets sizeof count the bytes beyond the embedded NULs. The 1 taken off is the
    // terminator the compiler adds; the NUL written at the end of the literal is kept.
    static const char withNul[] = "From: \0<a@b\0>\r\nSubject: nul\0byte\r\n\r\n\0";
    const std::string texts[] = {
        std::string(withNul, sizeof withNul - 1),
        "From: \"unbalanced <a@b\r\nTo: ((((a@b\r\nCc: >>>,,,<<<\r\nBcc: )))\r\n\r\n",
        "Subject: lone\rCR\r\nTo: lone\nLF\r\n\r\n",
        "Date: \r\nDate: ,,,\r\nDate: 1 Jan 1 0:0:0 +9999\r\nX-Priority:\r\n\r\n",
        "\r\n\r\n\r\n",
        "+",
        ":\r\n:\r\n\r\n",
        longLine,
        std::string("\xff\xfe\x80Subject: \xe9\r\n\r\n"),
    };
    for (const std::string& text : texts) {
        TMail mail;
        parseMail(text, mail);
        QCOMPARE(q(mail.source), q(text));
    }
    TMail mail;
    parseMail(longLine, mail);
    // A long value is not shortened: all 1,048,576 bytes arrive in the subject.
    QCOMPARE(mail.subject.size(), std::size_t(1 << 20));
}

void HeaderParserTest::longValuesCostTheirSize_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("Date") << QByteArray("Date");
    QTest::newRow("X-Priority") << QByteArray("X-Priority");
    QTest::newRow("Subject") << QByteArray("Subject");
    QTest::newRow("unknown field") << QByteArray("X-Junk");
}

// A megabyte value of one-character tokens: the readers that look at the
// first few tokens must not keep a million of them.
void HeaderParserTest::longValuesCostTheirSize() {
    QFETCH(QByteArray, field);
    // The value starts as a valid date, so the Date reader finds what it needs in the first few
    // tokens and the rest is only ballast.
    std::string text = field.toStdString() + ": 2 Mar 1998 10:00:00 GMT";
    while (text.size() < (1 << 20))
        text += " a,";
    text += "\r\n\r\n";
    TMail mail;
    // Read after the text is built, so that only the parse is charged.
    const std::size_t before = heapBytes;
    parseMail(text, mail);
    const std::size_t used = heapBytes - before;
    // Each " a," is 3 bytes of text and thus allows 24 bytes of heap. A growing list that kept a
    // 32-byte string for each would overrun that.
    QVERIFY2(used < 8 * text.size(), qPrintable(QString::number(used)));
}

void HeaderParserTest::hostileSizesAreBounded_data() {
    // text = head + piece repeated + tail, then cut after cutAt bytes when not 0
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<qlonglong>("cutAt");
    QTest::addColumn<int>("to");            // entries kept in ToWhom
    QTest::addColumn<qlonglong>("subject"); // bytes kept in subject
    QTest::addColumn<QByteArray>("from");   // the From list as the mail list shows it
    QTest::addColumn<qlonglong>("fieldsCut");
    QTest::addColumn<qlonglong>("idsCut");
    // The limits come from the parser's own constants, so the rows follow if these change. The
    // texts expected in cutsText() spell both as 5,000 and would have to be edited by hand.
    const int n = int(maxEmailIds);
    const int fields = int(maxHeaderFields);
    // Each comma ends an entry, even an empty one.
    QTest::newRow("To of 10 MB of commas")
        << QByteArray("To: ") << QByteArray(",") << 10000000 << QByteArray("\r\n\r\n") << 0LL << n
        << 0LL << QByteArray() << 0LL << qlonglong(10000000 - n);
    // The first field holds n + 1 addresses and the second 2, so 3 are over. The limit holds for
    // the whole list, not for each field.
    QTest::newRow("two To fields over the limit")
        << QByteArray("To: a@b") << QByteArray(",c@d") << n
        << QByteArray("\r\nTo: e@f, g@h\r\n\r\n") << 0LL << n << 0LL << QByteArray() << 0LL << 3LL;
    // Only the first fields are read: the late Subject is not.
    QTest::newRow("1,000,000 header fields")
        << QByteArray("Subject: first\r\n") << QByteArray("To: a@b, c@d\r\n") << 1000000
        << QByteArray("Subject: late\r\n\r\nbody\r\n") << 0LL << n << 5LL << QByteArray()
        << qlonglong(1000000 + 2 - fields) << qlonglong(2 * (fields - 1) - n);
    // Lines without a colon count towards the limit too, so the To field after them is not
    // reached.
    QTest::newRow("1,000,000 lines without colon")
        << QByteArray("") << QByteArray("x\r\n") << 1000000 << QByteArray("To: a@b\r\n\r\n") << 0LL
        << 0 << 0LL << QByteArray() << qlonglong(1000000 + 1 - fields) << 0LL;
    QTest::newRow("endless Subject line")
        << QByteArray("Subject: ") << QByteArray("x") << 10000000 << QByteArray("\r\n\r\n") << 0LL
        << 0 << 10000000LL << QByteArray() << 0LL << 0LL;
    // Each fold adds a blank and an "x" to the first "s": 1 + 2 * 2,000,000 bytes. Only the number
    // of fields and addresses is limited, not the length of a value.
    QTest::newRow("endless folded Subject")
        << QByteArray("Subject: s") << QByteArray("\r\n x") << 2000000 << QByteArray("\r\n\r\n")
        << 0LL << 0 << 4000001LL << QByteArray() << 0LL << 0LL;
    QTest::newRow("endless To name")
        << QByteArray("To: ") << QByteArray("a ") << 5000000 << QByteArray("\r\n\r\n") << 0LL << 1
        << 0LL << QByteArray() << 0LL << 0LL;
    // This text is not marked as cut, so without an empty line all of it is body and no field is
    // read.
    QTest::newRow("endless line, no empty line")
        << QByteArray("Subject: ") << QByteArray("x,") << 5000000 << QByteArray("") << 0LL << 0
        << 0LL << QByteArray() << 0LL << 0LL;

    // Cut as the POP3 client cuts a TOP reply at its limit: the kept start, then
    // CR LF, and no empty line. What was kept is still the header.
    const qlonglong limit = 2 * 1024 * 1024;
    // These two fields come first so that they survive the cut; the rows below expect "Ann" and
    // the 3 bytes of "big".
    const QByteArray start = "From: Ann <ann@example.org>\r\nSubject: big\r\n";
    QTest::newRow("50 MB header line, cut")
        << start + "X-Junk: " << QByteArray("j") << 50000000 << QByteArray("\r\n\r\nbody\r\n")
        << limit << 0 << 3LL << QByteArray("Ann") << 0LL << 0LL;
    // The start takes 43 of the 2,097,152 bytes, which leaves 2,097,109: 262,138 whole lines of 8
    // bytes and 5 bytes of another. That broken line counts as a field as well, so with the two at
    // the start there are 262,141.
    const qlonglong shortKept = limit - start.size(); // bytes of "X-F: v\r\n" lines kept
    const qlonglong shortLines = 2 + shortKept / 8 + (shortKept % 8 != 0 ? 1 : 0);
    QTest::newRow("1,000,000 short fields, cut")
        << start << QByteArray("X-F: v\r\n") << 1000000 << QByteArray("\r\n") << limit << 0 << 3LL
        << QByteArray("Ann") << qlonglong(shortLines - fields) << 0LL;
    // The 4 is the length of "To: "; the remaining bytes up to the limit are all commas, and each
    // ends one entry.
    const qlonglong commas = limit - start.size() - 4;
    QTest::newRow("To of 10 MB of commas, cut")
        << start + "To: " << QByteArray(",") << 10000000 << QByteArray("\r\n\r\n") << limit << n
        << 3LL << QByteArray("Ann") << 0LL << qlonglong(commas - n);
}

// However large the header, what is kept stays within the limits and the
// parse costs a few bytes of memory per byte of text; the rest is counted.
void HeaderParserTest::hostileSizesAreBounded() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, piece);
    QFETCH(int, repeat);
    QFETCH(QByteArray, tail);
    QFETCH(qlonglong, cutAt);
    QFETCH(int, to);
    QFETCH(qlonglong, subject);
    QFETCH(QByteArray, from);
    QFETCH(qlonglong, fieldsCut);
    QFETCH(qlonglong, idsCut);
    std::string text = head.toStdString();
    text.reserve(text.size() + std::size_t(piece.size()) * std::size_t(repeat) + tail.size());
    for (int i = 0; i < repeat; ++i)
        text.append(piece.constData(), std::size_t(piece.size()));
    text += tail.toStdString();
    if (cutAt != 0) {
        // The built text must be longer than cutAt, as it is in the rows that set it; otherwise
        // resize() would pad it with NULs instead of cutting.
        text.resize(std::size_t(cutAt));
        text += "\r\n";
        // resize() keeps the capacity of the full text, up to 50 MB here, so it is asked to give
        // that back. This happens before the heap total is read and is not charged to the parse.
        text.shrink_to_fit();
    }

    TMail mail;
    const std::size_t before = heapBytes;
    // The last argument says that the text was cut, so a missing empty line means the header goes
    // on to the end, not that there is none.
    const ParseCuts cuts = parseMail(text, mail, cutAt != 0);
    const std::size_t used = heapBytes - before;
    QCOMPARE(mail.ToWhom.size(), std::size_t(to));
    QCOMPARE(qlonglong(mail.subject.size()), subject);
    QCOMPARE(q(emailIdsToText(mail.from)), from);
    QCOMPARE(qlonglong(cuts.headerFields), fieldsCut);
    QCOMPARE(qlonglong(cuts.emailIds), idsCut);
    QCOMPARE(cuts.any(), fieldsCut != 0 || idsCut != 0);
    QCOMPARE(mail.source.size(), text.size());
    // The cut falls inside the header in these rows, so nothing is left for the body.
    if (cutAt != 0)
        QCOMPARE(mail.body().size(), std::size_t(0));
    // The list itself may cost what a full list of short entries costs.
    const std::size_t list = 4 * maxEmailIds * sizeof(TEmailID);
    QVERIFY2(used < 8 * text.size() + list,
             qPrintable(QString("%1 bytes for %2").arg(used).arg(text.size())));
}

void HeaderParserTest::fieldListIsBounded() {
    std::string header;
    // The empty line after each field takes no place in the list and is not counted as dropped, so
    // exactly 7 are left over.
    for (std::size_t i = 0; i < maxHeaderFields + 7; ++i)
        header += "X-" + std::to_string(i) + ": v\r\n\r\n";
    std::size_t dropped = 0;
    const TTokens fields = splitHeaderFields(header, &dropped);
    QCOMPARE(fields.size(), maxHeaderFields);
    QCOMPARE(dropped, std::size_t(7));
    // The first fields are the ones kept. Numbering starts at 0, so the last of them carries the
    // limit minus 1.
    QCOMPARE(q(fields.back().name), q("X-" + std::to_string(maxHeaderFields - 1)));
}

// Nothing cut gives an empty text, and a count of zero leaves out its half of the sentence. The
// large numbers are those of the million-field and comma rows in hostileSizesAreBounded_data().
void HeaderParserTest::cutsText() {
    QCOMPARE(q(parseCutsText(ParseCuts())), QByteArray());
    QCOMPARE(q(parseCutsText(ParseCuts{995002, 0})),
             QByteArray("995,002 header lines after the first 5,000 were not read."));
    QCOMPARE(q(parseCutsText(ParseCuts{0, 9995000})),
             QByteArray("9,995,000 addresses beyond 5,000 in one address list were not kept."));
    // With both counts set the halves are joined by a semicolon, and a count of 1 takes the
    // singular "line" and "was".
    QCOMPARE(q(parseCutsText(ParseCuts{1, 2})),
             QByteArray("1 header line after the first 5,000 was not read; 2 addresses beyond "
                        "5,000 in one address list were not kept."));
}

QTEST_APPLESS_MAIN(HeaderParserTest)
#include "HeaderParserTest.moc"
