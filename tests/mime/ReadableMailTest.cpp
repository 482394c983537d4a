/*
 * Checks the readable view built from a raw mail: its text, its attachment list and the flags for
 * a partial view, a missing header and parts left out. Each row writes a whole message with plain
 * line feeds, which view() turns into CR LF before calling buildReadableMail and comparing the
 * results. The rows cover part selection, transfer encodings, charsets, attachment names, cut
 * previews and faulty structure. Separate tests cover rounded size texts and messages with extreme
 * nesting or numbers of parts, which must end in a notice.
 */
#include "mime/ReadableMail.h"

#include <QTest>

// Real-world shapes of mail, written out: what the General tab shows and
// which attachments it lists.
class TestReadableMail : public QObject {
    Q_OBJECT
private slots:
    void view_data();
    void view();
    void sizeText_data();
    void sizeText();
    void hostileStructureIsBounded_data();
    void hostileStructureIsBounded();
};

namespace {

// Expects bare line feeds only: a CR LF already in the text would become CR CR LF. The argument is
// a copy, so the caller's text is untouched.
QByteArray crlf(QByteArray text) {
    return text.replace("\n", "\r\n");
}

// "name|type|size" per attachment, "|cut" for one the preview ends in.
QByteArray attachmentsText(const ReadableMail& mail) {
    // Attachments are listed in the order of mail.attachments and joined with "; "; a mail without
    // any gives an empty text.
    QByteArrayList items;
    for (const MailAttachment& a : mail.attachments) {
        QByteArray item = QByteArray::fromStdString(a.fileName) + '|' +
                          QByteArray::fromStdString(a.contentType) + '|' +
                          QByteArray::number(qulonglong(a.size));
        if (a.cut)
            item += "|cut";
        items << item;
    }
    return items.join("; ");
}

// Ends without the empty line that closes a header, so a row can add its Content-Type and then
// close the header itself.
const char* const header = "From: Anna <anna@example.org>\n"
                           "To: bob@example.org\n"
                           "Subject: test\n"
                           "MIME-Version: 1.0\n";

} // namespace

void TestReadableMail::view_data() {
    QTest::addColumn<QByteArray>("source"); // "\n" written for CR LF
    // False means that the source is only the beginning of a mail, as in a preview; the rows then
    // expect partial to be true.
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("attachments");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<bool>("headerMissing");

    // Without MIME fields the body is plain text. The line break at its end is not shown, here and
    // in the other rows.
    QTest::newRow("no MIME at all")
        << QByteArray("Subject: x\n\nJust text.\nTwo lines.\n") << true
        << QByteArray("Just text.\nTwo lines.") << QByteArray() << false << false;
    // Text before the first boundary is a note for old mail programs and is left out. The "=" at
    // the line end is a soft break in quoted-printable, so "um" and "gebrochen" join into one
    // word.
    QTest::newRow("alternative: the plain part, not the HTML")
        << QByteArray(header) + "Content-Type: multipart/alternative; boundary=\"alt\"\n\n"
                                "This is a multi-part message in MIME format.\n"
                                "--alt\n"
                                "Content-Type: text/plain; charset=UTF-8\n"
                                "Content-Transfer-Encoding: quoted-printable\n\n"
                                "Hallo J=C3=B6rg, das ist eine l=C3=A4ngere Zeile, die weich um=\n"
                                "gebrochen ist.\n"
                                "--alt\n"
                                "Content-Type: text/html; charset=UTF-8\n\n"
                                "<p>Hallo <b>J&ouml;rg</b></p>\n"
                                "--alt--\n"
        << true
        << QByteArray("Hallo J\xc3\xb6rg, das ist eine l\xc3\xa4ngere Zeile, die weich "
                      "umgebrochen ist.")
        << QByteArray() << false << false;
    // The soft break falls inside the href, so quoted-printable must be undone before the HTML is
    // read; "=3D" stands for "=". The image with alt text shows as "[Bank logo]" and the one
    // without leaves nothing. The mailto link is not repeated, because its address is already the
    // visible text.
    QTest::newRow("HTML only: text, link targets, no scripts or styles")
        << QByteArray(header) +
               "Content-Type: text/html; charset=iso-8859-1\n"
               "Content-Transfer-Encoding: quoted-printable\n\n"
               "<html><head><title>Offer</title><style>p {color: red}</style></head>\n"
               "<body><h1>Dear   customer,</h1><p>Your account at <a href=3D\"http://evil.ex=\n"
               "ample/login\">www.bank.example</a> needs you.<br>Gr=FC=DFe &amp; &euro;5</p>\n"
               "<img src=3D\"http://tracker.example/p.gif\" width=3D1 height=3D1>"
               "<img src=3D\"cid:logo\" alt=3D\"Bank logo\">\n"
               "<script>document.write('x')</script><ul><li>one</li><li>two</li></ul>\n"
               "<p>Mail <a href=3D\"mailto:help@bank.example\">help@bank.example</a></p>"
               "</body></html>\n"
        << true
        << QByteArray("Dear customer,\n\nYour account at www.bank.example "
                      "<http://evil.example/login> needs you.\nGr\xc3\xbc\xc3\x9f"
                      "e & \xe2\x82\xac"
                      "5\n\n[Bank logo]\n\n\xe2\x80\xa2 one\n\xe2\x80\xa2 two\n\nMail "
                      "help@bank.example")
        << QByteArray() << false << false;
    // The forwarded message is shown in place with its decoded sender and subject, and its
    // attachment joins the outer mail's list. The twelve base64 characters without padding are the
    // 9 bytes in the expected size, so sizes count decoded data.
    QTest::newRow("nested mixed with a forwarded message")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=outer\n\n"
                                "--outer\n"
                                "Content-Type: text/plain\n\n"
                                "See below.\n"
                                "--outer\n"
                                "Content-Type: message/rfc822\n\n"
                                "From: =?ISO-8859-1?Q?J=F6rg?= <j@example.org>\n"
                                "Subject: Plan\n"
                                "Content-Type: multipart/mixed; boundary=inner\n\n"
                                "--inner\n"
                                "Content-Type: text/plain; charset=us-ascii\n\n"
                                "The plan.\n"
                                "--inner\n"
                                "Content-Type: application/pdf; name=plan.pdf\n"
                                "Content-Disposition: attachment; filename=plan.pdf\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "JVBERi0xLjQK\n"
                                "--inner--\n"
                                "--outer--\n"
        << true
        << QByteArray("See below.\n\n---------- Forwarded message ----------\nFrom: J\xc3\xb6rg "
                      "<j@example.org>\nSubject: Plan\n\nThe plan.")
        << QByteArray("plan.pdf|application/pdf|9") << false << false;
    // The encoded text itself contains CR LF, which shows as a plain line feed.
    QTest::newRow("base64 UTF-8") << QByteArray(header) +
                                         "Content-Type: text/plain; charset=utf-8\n"
                                         "Content-Transfer-Encoding: base64\n\n"
                                         "R3LDvMOfZSBhdXMgS8O2bG4NClp3ZWl0ZSBaZWlsZQ0K\n"
                                  << true
                                  << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                "e aus K\xc3\xb6ln\nZweite Zeile")
                                  << QByteArray() << false << false;
    // Byte 80 has no printable meaning in ISO-8859-1 but shows as a euro sign: the label is read
    // as Windows-1252, which agrees with it on all printable characters.
    QTest::newRow("quoted-printable ISO-8859-1")
        << QByteArray(header) + "Content-Type: text/plain; charset=\"ISO-8859-1\"\n"
                                "Content-Transfer-Encoding: quoted-printable\n\n"
                                "Gr=FC=DFe, =A3 and =80\n"
        << true
        << QByteArray("Gr\xc3\xbc\xc3\x9f"
                      "e, \xc2\xa3 and \xe2\x82\xac")
        << QByteArray() << false << false;
    QTest::newRow("base64 Windows-1251")
        << QByteArray(header) + "Content-Type: text/plain; charset=windows-1251\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "z/Do4uXyLCDs6PA=\n"
        << true
        << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, "
                      "\xd0\xbc\xd0\xb8\xd1\x80")
        << QByteArray() << false << false;
    // The body is pure 7-bit data: ESC $ B switches to two-byte characters and ESC ( B back to
    // ASCII, so the bytes between must not be taken for ASCII text.
    QTest::newRow("7bit ISO-2022-JP")
        << QByteArray(header) + "Content-Type: text/plain; charset=ISO-2022-JP\n"
                                "Content-Transfer-Encoding: 7bit\n\n"
                                "\x1b$BF|K\\8l$N%a!<%k\x1b(B\n"
        << true
        << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xbc"
                      "\xe3\x83\xab")
        << QByteArray() << false << false;
    QTest::newRow("base64 Shift_JIS")
        << QByteArray(header) + "Content-Type: text/plain; charset=Shift_JIS\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "k/qWe4zqgsyDgYFbg4s=\n"
        << true
        << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xbc"
                      "\xe3\x83\xab")
        << QByteArray() << false << false;
    QTest::newRow("base64 GB2312")
        << QByteArray(header) + "Content-Type: text/plain; charset=gb2312\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "xOO6w6OsysC95w==\n"
        << true << QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c")
        << QByteArray() << false << false;
    // The first name comes in numbered pieces that are joined in order. Those marked with a
    // trailing "*" are percent-decoded, so "%2E" becomes "."; the middle one is taken literally,
    // and the charset is named only once, in piece 0. The second part has no Content-Disposition
    // and gets its name from Content-Type. The size 3 for "abc" shows that the line break before a
    // boundary belongs to the boundary and not to the part.
    QTest::newRow("attachment names: RFC 2231 continuations with charset, RFC 2047")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=b\n\n"
                                "--b\n"
                                "Content-Type: text/plain\n\n"
                                "Two files.\n"
                                "--b\n"
                                "Content-Type: text/plain; charset=utf-8\n"
                                "Content-Disposition: attachment;\n"
                                " filename*0*=UTF-8''%E6%97%A5%E6%9C%AC;\n"
                                " filename*1=\"_notes\";\n"
                                " filename*2*=%2Etxt\n\n"
                                "abc\n"
                                "--b\n"
                                "Content-Type: application/pdf;\n"
                                " name=\"=?ISO-8859-1?Q?r=E9sum=E9?= =?UTF-8?B?LnBkZg==?=\"\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "JVBERi0xLjQK\n"
                                "--b--\n"
        << true << QByteArray("Two files.")
        << QByteArray("\xe6\x97\xa5\xe6\x9c\xac_notes.txt|text/plain|3; "
                      "r\xc3\xa9sum\xc3\xa9.pdf|application/pdf|9")
        << false << false;
    // The first line of 76 characters gives 57 bytes. The second has 22, of which five full groups
    // of four give 15 more, so the size is 72; the two characters left over are an unfinished
    // group and do not count.
    QTest::newRow("preview cut by TOP in the middle of base64")
        << QByteArray(header) +
               "Content-Type: multipart/mixed; boundary=b\n\n"
               "--b\n"
               "Content-Type: text/plain; charset=utf-8\n\n"
               "Photo attached.\n"
               "--b\n"
               "Content-Type: image/jpeg; name=photo.jpg\n"
               "Content-Transfer-Encoding: base64\n\n"
               "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEy"
               "MzQ1Njc4\n"
               "OTo7PD0+P0BBQkNERUZHSE\n"
        << false << QByteArray("Photo attached.") << QByteArray("photo.jpg|image/jpeg|72|cut")
        << true << false;
    // Twenty characters decode to 15 bytes, which end just after a complete character, so the text
    // so far shows without a replacement mark.
    QTest::newRow("preview cut in a base64 text part")
        << QByteArray(header) + "Content-Type: text/plain; charset=utf-8\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "R3LDvMOfZSBhdXMgS8O2\n"
        << false
        << QByteArray("Gr\xc3\xbc\xc3\x9f"
                      "e aus K\xc3\xb6")
        << QByteArray() << true << false;
    // No part has arrived yet: the view is empty and partial, but the header was complete, so
    // headerMissing stays false.
    QTest::newRow("preview of the header only")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=b\n\n"
        << false << QByteArray() << QByteArray() << true << false;
    // The end of the data closes the last part. As the source was declared complete, the view is
    // not partial and the attachment is not marked as cut.
    QTest::newRow("missing closing boundary")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=b\n\n"
                                "--b\n"
                                "Content-Type: text/plain\n\n"
                                "Body text.\n"
                                "--b\n"
                                "Content-Type: application/zip; name=a.zip\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "UEsDBA==\n"
        << true << QByteArray("Body text.") << QByteArray("a.zip|application/zip|4") << false
        << false;
    // The notice goes into the text itself, so the reader learns why characters may look wrong.
    // The body is not valid UTF-8, so E9 is then read as Windows-1252.
    QTest::newRow("unknown charset falls back visibly")
        << QByteArray(header) + "Content-Type: text/plain; charset=x-no-such-charset\n\n"
                                "Caf\xe9 ok\n"
        << true
        << QByteArray("[Unknown character set \"x-no-such-charset\": the text is shown as UTF-8 "
                      "or Windows-1252.]\nCaf\xc3\xa9 ok")
        << QByteArray() << false << false;
    // With a charset that is known, bad bytes do not cause a change to Windows-1252; each of the
    // two becomes one replacement character.
    QTest::newRow("bytes invalid in their charset become U+FFFD")
        << QByteArray(header) + "Content-Type: text/plain; charset=utf-8\n\n"
                                "ok \xff\xfe end\n"
        << true << QByteArray("ok \xef\xbf\xbd\xef\xbf\xbd end") << QByteArray() << false << false;
    QTest::newRow("unlabelled 8-bit body is Windows-1252 unless UTF-8")
        << QByteArray("Subject: x\n\n\x93quoted\x94 and \x80\n") << true
        << QByteArray("\xe2\x80\x9cquoted\xe2\x80\x9d and \xe2\x82\xac") << QByteArray() << false
        << false;
    // The mail has no multipart around it: the top level itself is the attachment, and the text
    // stays empty.
    QTest::newRow("attachment-only mail")
        << QByteArray(header) + "Content-Type: application/octet-stream\n"
                                "Content-Disposition: attachment; filename=\"data.bin\"\n"
                                "Content-Transfer-Encoding: base64\n\n"
                                "AAECAw==\n"
        << true << QByteArray() << QByteArray("data.bin|application/octet-stream|4") << false
        << false;
    // The plain part is normally preferred, but one holding only blanks would leave the reader
    // with an empty view.
    QTest::newRow("alternative: a blank plain part gives way to the HTML")
        << QByteArray(header) + "Content-Type: multipart/alternative; boundary=alt\n\n"
                                "--alt\n"
                                "Content-Type: text/plain; charset=utf-8\n\n"
                                " \n\n"
                                "--alt\n"
                                "Content-Type: text/html; charset=utf-8\n\n"
                                "<p>Only the <b>HTML</b> has the text.</p>\n"
                                "--alt--\n"
        << true << QByteArray("Only the HTML has the text.") << QByteArray() << false << false;
    // A line ending in a blank flows into the next one if both have the same quote depth, so ">>
    // Deeper and" stays apart from the "> " line after it. One leading blank is stuffing and is
    // removed. The signature line "-- " ends in a blank too but never joins "Anna". With DelSp=Yes
    // the blank at the break is dropped as well, which turns "Ein lan " and "ges Wort." into "Ein
    // langes Wort."; parameter names and values match in either case.
    QTest::newRow("format=flowed: joined, unstuffed, by quote depth, DelSp")
        << QByteArray(header) +
               "Content-Type: multipart/mixed; boundary=b\n\n"
               "--b\n"
               "Content-Type: text/plain; charset=utf-8; format=flowed\n\n"
               "A paragraph that the \n"
               "sender wrapped.\n"
               " From now on, stuffed.\n"
               "\n"
               "> Quoted text that \n"
               "> flows on.\n"
               ">> Deeper and \n"
               "> not joined across depths.\n"
               ">\n"
               "-- \n"
               "Anna\n"
               "--b\n"
               "Content-Type: text/plain; charset=utf-8; Format=Flowed; DelSp=Yes\n\n"
               "Ein lan \n"
               "ges Wort.\n"
               "--b--\n"
        << true
        << QByteArray("A paragraph that the sender wrapped.\nFrom now on, stuffed.\n\n"
                      "> Quoted text that flows on.\n>> Deeper and\n> not joined across depths.\n"
                      ">\n-- \nAnna\n\nEin langes Wort.")
        << QByteArray() << false << false;
    // Text labelled us-ascii should have no 8-bit bytes; where it does, they are treated like an
    // unlabelled body. The choice is made for each part, so one mail can mix both.
    QTest::newRow("8-bit text labelled us-ascii: UTF-8, else Windows-1252")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=b\n\n"
                                "--b\n"
                                "Content-Type: text/plain; charset=us-ascii\n\n"
                                "Gr\xc3\xbc\xc3\x9f"
                                "e\n"
                                "--b\n"
                                "Content-Type: text/plain; charset=\"US-ASCII\"\n\n"
                                "\x93quoted\x94\n"
                                "--b--\n"
        << true
        << QByteArray("Gr\xc3\xbc\xc3\x9f"
                      "e\n\n\xe2\x80\x9cquoted\xe2\x80\x9d")
        << QByteArray() << false << false;
    QTest::newRow("type without a subtype is plain text")
        << QByteArray(header) + "Content-Type: text; charset=us-ascii\n\n"
                                "Hello there.\n"
        << true << QByteArray("Hello there.") << QByteArray() << false << false;
    // The type ";;;" cannot be parsed and falls back to plain text. A comment in parentheses
    // before a valid type is skipped, so that part must stay an attachment and not fall back as
    // well.
    QTest::newRow("unparsable part type is plain text, real types stay")
        << QByteArray(header) + "Content-Type: multipart/mixed; boundary=b\n\n"
                                "--b\n"
                                "Content-Type: ;;; charset=utf-8\n\n"
                                "First part.\n"
                                "--b\n"
                                "Content-Type: (a comment) application/octet-stream\n"
                                "Content-Disposition: attachment; filename=x.bin\n\n"
                                "data\n"
                                "--b--\n"
        << true << QByteArray("First part.") << QByteArray("x.bin|application/octet-stream|4")
        << false << false;
    // "Hello Bob," is no header field and no empty line came before it. The whole source is shown,
    // header lines included, so that nothing is lost, and headerMissing reports it.
    QTest::newRow("header without the empty line after it")
        << QByteArray("From: anna@example.org\n"
                      "Subject: no break\n"
                      "Hello Bob,\n"
                      "the text follows the header at once.\n")
        << true
        << QByteArray("From: anna@example.org\nSubject: no break\nHello Bob,\n"
                      "the text follows the header at once.")
        << QByteArray() << false << true;
}

void TestReadableMail::view() {
    QFETCH(QByteArray, source);
    QFETCH(bool, complete);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, attachments);
    QFETCH(bool, partial);
    QFETCH(bool, headerMissing);
    const QByteArray raw = crlf(source);
    const ReadableMail mail = buildReadableMail(raw.toStdString(), complete);
    QCOMPARE(QByteArray::fromStdString(mail.text), text);
    QCOMPARE(attachmentsText(mail), attachments);
    QCOMPARE(mail.partial, partial);
    QCOMPARE(mail.headerMissing, headerMissing);
    // None of the ordinary rows may come near the limits that the hostile messages are meant to
    // hit.
    QVERIFY(!mail.partsLeftOut);
}

void TestReadableMail::sizeText_data() {
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<QByteArray>("text");
    // The values carry the suffix ull because the type streamed into a row must match the column's
    // qulonglong.
    QTest::newRow("0") << 0ull << QByteArray("0 bytes");
    QTest::newRow("999") << 999ull << QByteArray("999 bytes");
    // Kilobytes begin at 1000 bytes and not at 1024, so a size in bytes never has more than three
    // digits.
    QTest::newRow("1000") << 1000ull << QByteArray("1 KB");
    QTest::newRow("12 KB") << 12345ull << QByteArray("12 KB");
    // 3,565,158 divided by 1,048,576 is just under 3.4, so a megabyte is 1024 times 1024 bytes
    // here; with decimal megabytes it would be about 3.6.
    QTest::newRow("3.4 MB") << 3565158ull << QByteArray("3.4 MB");
}

void TestReadableMail::sizeText() {
    QFETCH(qulonglong, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(approximateSizeText(bytes)), text);
}

// Shapes that make a MIME parser slow or large: the view is cut, says so,
// and still shows what it has.
void TestReadableMail::hostileStructureIsBounded_data() {
    QTest::addColumn<QByteArray>("source");
    // Each part is itself a multipart with a boundary of its own and none is ever closed, which
    // makes 20,000 levels. A parser that recursed without a limit could run out of stack.
    QByteArray deep = "Subject: x\r\nContent-Type: multipart/mixed; boundary=b0\r\n\r\n";
    for (int i = 1; i < 20000; ++i)
        deep += "--b" + QByteArray::number(i - 1) +
                "\r\nContent-Type: multipart/mixed; boundary=b" + QByteArray::number(i) +
                "\r\n\r\n";
    QTest::newRow("deep nesting") << deep;
    // Here the structure is flat, but each of the 100,000 parts has an empty header and so counts
    // as a small text of its own.
    QByteArray many = "Subject: x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
    for (int i = 0; i < 100000; ++i)
        many += "--b\r\n\r\nx\r\n";
    QTest::newRow("100,000 parts") << many;
}

void TestReadableMail::hostileStructureIsBounded() {
    QFETCH(QByteArray, source);
    // The sources already use CR LF and skip crlf(). They are passed as complete, so parts are
    // missing because of a limit and not because the data ended.
    const ReadableMail mail = buildReadableMail(source.toStdString(), true);
    QVERIFY(mail.partsLeftOut);
    // Only the start of the notice is compared, which leaves the rest of its wording free.
    QVERIFY(mail.text.find("[This mail has more parts") != std::string::npos);
}

// Creates a main() without an application object, which is enough because these tests need no
// event loop.
QTEST_APPLESS_MAIN(TestReadableMail)
#include "ReadableMailTest.moc"
