// Folder names from the user's UTF-8 to the server's form: modified UTF-7
// (RFC 3501 5.1.3) or UTF-8 itself, and the names that must never be sent.
#include "net/ImapFolderName.h"
#include "tests/support/Bytes.h"

#include <QtTest>

// Checks how a folder name becomes the bytes of an IMAP command, and which names are turned away.
// Qt Test runs encoded() and refused() once per row of the table built by the slot with the same
// name plus "_data"; inbox() has no table and loops over literals. imapMailboxName returns a
// problem text and writes its result to the last argument, so an empty return is success. Its bool
// picks the form: false for modified UTF-7, true for UTF-8. refused() also holds it to the same
// wording as imapFolderNameProblem.
class TestImapFolderName : public QObject {
    Q_OBJECT
private slots:
    void encoded_data();
    void encoded();
    void refused_data();
    void refused();
    void inbox();
};

void TestImapFolderName::encoded_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("utf7");
    QTest::newRow("ASCII as it is")
        << QByteArray("Archiv/2026 [x]") << QByteArray("Archiv/2026 [x]");
    QTest::newRow("ampersand") << QByteArray("A&B") << QByteArray("A&-B");
    // U+00FC is the 16-bit unit 00 FC, which base64 turns into "APw"; no "=" padding follows.
    QTest::newRow("umlaut") << QByteArray("Entw\xc3\xbcrfe") << QByteArray("Entw&APw-rfe");
    // RFC 3501 5.1.3's own example; "," stands for "/" in the base64.
    QTest::newRow("RFC example")
        << QByteArray("~peter/mail/\xe5\x8f\xb0\xe5\x8c\x97/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")
        << QByteArray("~peter/mail/&U,BTFw-/&ZeVnLIqe-");
    // Neighbouring characters share one shifted run: 00 C4 00 D6 gives "AMQA1g", not two runs.
    QTest::newRow("run of non-ASCII") << QByteArray("\xc3\x84\xc3\x96") << QByteArray("&AMQA1g-");
    // U+1F4E7 goes as the surrogate pair D83D DCE7 before the base64.
    QTest::newRow("outside the BMP") << QByteArray("\xf0\x9f\x93\xa7") << QByteArray("&2D3c5w-");
    QTest::newRow("control character") << QByteArray("a\tb") << QByteArray("a&AAk-b");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestImapFolderName::encoded() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, utf7);
    std::string wire;
    QCOMPARE(QString::fromStdString(imapMailboxName(name.toStdString(), false, wire)), QString());
    QCOMPARE(B(wire), utf7);
    // With UTF8=ACCEPT the name goes as typed.
    QCOMPARE(QString::fromStdString(imapMailboxName(name.toStdString(), true, wire)), QString());
    // wire still held the UTF-7 form, so this also shows that the call replaces old content
    // instead of appending.
    QCOMPARE(B(wire), name);
}

void TestImapFolderName::refused_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("CR LF") << QByteArray("x\r\nV1 DELETE INBOX")
                           << "The folder name must not contain a line break.";
    QTest::newRow("LF") << QByteArray("x\n") << "The folder name must not contain a line break.";
    QTest::newRow("CR") << QByteArray("x\ry") << "The folder name must not contain a line break.";
    // The length is given because the constructor would otherwise stop at the zero byte and test
    // just "x".
    QTest::newRow("NUL") << QByteArray("x\0y", 3)
                         << "The folder name must not contain a zero byte.";
    QTest::newRow("Latin-1 byte") << QByteArray("Entw\xfcrfe")
                                  << "The folder name is not valid UTF-8.";
    QTest::newRow("cut sequence") << QByteArray("x\xc3") << "The folder name is not valid UTF-8.";
}

void TestImapFolderName::refused() {
    QFETCH(QByteArray, name);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(imapFolderNameProblem(name.toStdString())), problem);
    for (const bool utf8 : {false, true}) {
        // Filled beforehand so that the empty result below proves a refusal clears the output.
        std::string wire = "left over";
        QCOMPARE(QString::fromStdString(imapMailboxName(name.toStdString(), utf8, wire)), problem);
        QCOMPARE(wire, std::string());
    }
}

void TestImapFolderName::inbox() {
    for (const char* name : {"", "INBOX", "inbox", "InBox"})
        QVERIFY2(imapIsInbox(name), name);
    // The whole name has to match: a child of INBOX or a leading blank makes it another folder.
    for (const char* name : {"INBOX.Sent", "Trash", " INBOX"})
        QVERIFY2(!imapIsInbox(name), name);
    QCOMPARE(imapFolderOrInbox(""), std::string("INBOX"));
    QCOMPARE(imapFolderOrInbox("Archiv"), std::string("Archiv"));
}

QTEST_GUILESS_MAIN(TestImapFolderName)
#include "ImapFolderNameTest.moc"
