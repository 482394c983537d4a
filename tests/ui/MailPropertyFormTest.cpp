/*
 * Drives the mail property window through its real widgets and checks what a user would see, save
 * or open. A test builds a mail record, hands it to a shared helper that shows the window, finds
 * widgets by object name, then clicks or types and compares texts, files and prompts. Dialog
 * answers come from a scripted prompter, so they have to be queued before the click that needs
 * them. The temporary folder, prompter and window pointer are renewed around each test and data
 * row, and the folder serves both as config folder and as the place for saved files.
 */
#include "ui/MailPropertyForm.h"
#include "settings/ConfigDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/ui/MailSamples.h"
#include "ui/HelpContext.h"
#include "ui/MailFetcher.h"
#include "ui/MailTexts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStandardPaths>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>
#include <QtMath>

namespace {

QByteArray readAll(const QString& path) {
    // A file that cannot be opened gives a marker text instead of empty bytes, so a missing file
    // cannot pass for one that was written empty, and the failed comparison shows what happened.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Returns void because QVERIFY leaves the function with a bare return when it fails. That return
// ends this helper, not the calling test. The QFile destructor flushes and closes, so the bytes
// are on disk when the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every byte value, CR LF line ends and a missing final line break.
std::string rawSource(std::size_t size) {
    std::string s;
    s.reserve(size);
    // Eighty passes add 81 bytes, as the last of them adds CR LF instead of one byte. A value
    // replaced that way turns up in a later round: 79 is lost at i = 79 but comes at i = 335,
    // because 335 % 256 = 79 and 335 % 80 = 15.
    for (std::size_t i = 0; s.size() < size; ++i)
        s += (i % 80 == 79) ? std::string("\r\n") : std::string(1, char(i % 256));
    // A CR LF can overshoot the wanted size by one byte, so the string is cut back to it. For
    // 70000 nothing is cut: 864 full rounds give 69984 bytes and 16 single bytes follow.
    s.resize(size);
    return s;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table
// first, and the test of the same name then runs once for each row, with init() and cleanup()
// around every run.
class TestMailPropertyForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fieldsShowTheRecord_data();
    void fieldsShowTheRecord();
    void untrustedTextStaysPlain();
    void longTextsAreShortenedVisibly();
    void encodedWordsShownDecoded();
    void readableView_data();
    void readableView();
    void htmlLoadsNothing();
    void longFieldsAreCutWithEllipsis();
    void recipientFieldsShowOneLineOnThePage();
    void resizableAndRemembersItsSize();
    void escapeClosesOnEitherTab_data();
    void escapeClosesOnEitherTab();
    void closeButtonDestroysTheWindow();
    void helpContexts();
    void firstSizeFitsSeventyEightColumns();
    void sizeAndUrgencyAreReadWithTheirValues();
    void headerFieldsAreReachedWithTab();
    void noFixedColours();

    void saveAttachmentWritesDecodedBytes_data();
    void saveAttachmentWritesDecodedBytes();
    void safeAttachmentName_data();
    void safeAttachmentName();
    void openAttachmentHandsAPrivateCopyToTheDesktop();
    void openProgramAsksFirst_data();
    void openProgramAsksFirst();
    void previewAttachmentOffersTheWholeMail_data();
    void previewAttachmentOffersTheWholeMail();

    void saveWritesTheWholeSource();
    void saveOffersTheTwoFileTypes();
    void suggestedFileName_data();
    void suggestedFileName();
    void saveOverAnExistingFileAsksFirst_data();
    void saveOverAnExistingFileAsksFirst();
    void saveAddsTheDefaultExtension();
    void cancelledSaveWritesNothing();
    void unwritableFileIsReported();

private:
    // Shows a new window for the mail and keeps it in form_. The mail is a local of the calling
    // test while the window lives until cleanup(), so the window can outlast the record it was
    // given.
    TmailPropertyForm* open(TMail& mail);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    // Turns null by itself when the window is destroyed. The tests for closing wait for exactly
    // that, and cleanup() can delete through it whether or not the window has already gone.
    QPointer<TmailPropertyForm> form_;
};

void TestMailPropertyForm::init() {
    // The folder has to exist before its path is handed over as the config folder. A new one for
    // each run keeps settings and saved files of one test out of the next.
    dir_ = std::make_unique<QTemporaryDir>();
    setConfigDir(dir_->path());
    prompter_ = std::make_unique<ScriptedPrompter>();
}

void TestMailPropertyForm::cleanup() {
    // The window goes first, while the prompter and the config folder are still in place for its
    // destructor. Deleting a null pointer does nothing, which covers the tests that closed the
    // window themselves. The config path is reset before the folder behind it is removed.
    delete form_.data();
    prompter_.reset();
    setConfigDir(QString());
    dir_.reset();
}

TmailPropertyForm* TestMailPropertyForm::open(TMail& mail) {
    form_ = new TmailPropertyForm;
    // The record is set before the window is shown, so the first layout already has the real
    // texts. A second call in one test overwrites form_, so the earlier window must be gone by
    // then, or cleanup() would no longer reach it.
    form_->setMail(mail);
    form_->setWindowTitle(QString::fromStdString(mail.subject));
    form_->show();
    return form_;
}

void TestMailPropertyForm::fieldsShowTheRecord_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("attachment");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("urgentText");
    // Of the priorities 1, 0, 2 and 5 just 1 gives the urgent text; the others leave the label
    // empty. The sizes cover zero, a number below a thousand and numbers with one and two
    // thousands separators.
    QTest::newRow("1234 bytes, urgent, clip") << 1234 << 1 << true << "1,234 Bytes"
                                              << "Urgent!";
    QTest::newRow("0 bytes") << 0 << 0 << false << "0 Bytes"
                             << "";
    QTest::newRow("priority 2") << 1500000 << 2 << false << "1,500,000 Bytes"
                                << "";
    QTest::newRow("priority 5") << 999 << 5 << true << "999 Bytes"
                                << "";
}

void TestMailPropertyForm::fieldsShowTheRecord() {
    QFETCH(int, size);
    QFETCH(int, priority);
    QFETCH(bool, attachment);
    QFETCH(QString, sizeText);
    QFETCH(QString, urgentText);
    // The size shown must come from the record and not from the source: the source set below has
    // 41 bytes, while the rows expect sizes such as 1,234. The quotes around the sender's name
    // protect its comma and are not shown.
    auto mail = makeMail({.size = size,
                          .date = 45000.5,
                          .from = "\"Doe, Jane\" <jane@example.org>",
                          .subject = "Quarterly report",
                          .priority = priority,
                          .attachment = attachment});
    parseEmailIds("bob@example.org, Carol <carol@example.org>", mail->ToWhom);
    parseEmailIds("dave@example.org", mail->Cc);
    mail->source = "Subject: Quarterly report\r\n\r\nHello\r\nthere";
    open(*mail);
    QCOMPARE(form_->findChild<QLabel*>("sizeLabel")->text(), sizeText);
    QCOMPARE(form_->findChild<QLabel*>("urgentLabel")->text(), urgentText);
    // isVisible() is also false for a child of a hidden window, so the true rows depend on open()
    // having shown the form.
    QCOMPARE(form_->findChild<QLabel*>("AttachImage")->isVisible(), attachment);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(),
             QString("Doe, Jane <jane@example.org>"));
    QCOMPARE(form_->findChild<QLabel*>("DateLabel")->text(), mailDateText(45000.5));
    QCOMPARE(form_->findChild<QLabel*>("subjectLabel")->text(), QString("Quarterly report"));
    QCOMPARE(form_->findChild<QLabel*>("ToMemo")->text(),
             QString("bob@example.org, Carol <carol@example.org>"));
    QCOMPARE(form_->findChild<QLabel*>("ccMemo")->text(), QString("dave@example.org"));
    QCOMPARE(form_->findChild<QLabel*>("bccMemo")->text(), QString());
    // The header and the empty line are dropped and CR LF becomes one line feed. Just the start is
    // compared, because a record whose size is larger than its source can get a note after the
    // text.
    QVERIFY(
        form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText().startsWith("Hello\nthere"));
    QVERIFY(form_->findChild<QPlainTextEdit*>("bodyMemo")->isReadOnly());
    QCOMPARE(form_->findChild<QPlainTextEdit*>("sourceMemo")->lineWrapMode(),
             QPlainTextEdit::NoWrap);
    auto* tabs = form_->findChild<QTabWidget*>("PageControl1");
    QCOMPARE(tabs->tabText(0), QString("&General"));
    QCOMPARE(tabs->tabText(1), QString("S&ource"));
    QCOMPARE(form_->findChild<QPushButton*>("saveAsButton")->text(), QString("&Save As ..."));
    QCOMPARE(form_->findChild<QPushButton*>("closeButton")->text(), QString("&Close"));
}

void TestMailPropertyForm::untrustedTextStaysPlain() {
    // The subject holds markup, the right-to-left override U+202E and an escape sequence. The
    // override would make "txt.exe" read as "exe.txt" on screen, and the escape is a control
    // character with no place in a label.
    auto mail = makeMail({.from = "\"<img src=http://evil/x.png>\" <a@b>",
                          .subject = "<b>bold</b> \xE2\x80\xAEtxt.exe \x1b[2J"});
    mail->source = "Subject: x\r\n\r\n<script>x</script>\x07";
    open(*mail);
    // With the default automatic format a QLabel would render text that looks like markup, so the
    // plain format is checked on the labels as well as the text they show.
    for (const char* name : {"fromLabel", "subjectLabel", "DateLabel", "sizeLabel", "urgentLabel"})
        QCOMPARE(form_->findChild<QLabel*>(name)->textFormat(), Qt::PlainText);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(),
             QString("<img src=http://evil/x.png> <a@b>"));
    const QString subject = form_->findChild<QLabel*>("subjectLabel")->text();
    // The tags stay readable as typed characters; just the override and the control character have
    // to go. The bell character at the end of the body is held to the same rule below.
    QVERIFY(subject.startsWith("<b>bold</b> "));
    QVERIFY(!subject.contains(QChar(0x202E)));
    QVERIFY(!subject.contains(QChar(0x1b)));
    QVERIFY(!form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText().contains(QChar(7)));
    // Tool tips would take markup as rich text; theirs is escaped.
    QVERIFY(form_->findChild<QLabel*>("fromLabel")->toolTip().contains("&lt;img"));
}

void TestMailPropertyForm::longTextsAreShortenedVisibly() {
    auto mail = makeMail({.size = 70000});
    // The header and its empty line take 14 bytes, so the source is 70000 bytes and the body
    // 69986. Both are above the limit of 61440, and the source and body views each cut their own
    // text.
    mail->source = "Subject: s\r\n\r\n" + std::string(70000 - 14, 'x');
    open(*mail);
    const QString source = form_->findChild<QPlainTextEdit*>("sourceMemo")->toPlainText();
    // The limit counts the bytes of the source, header included: 61440 - 14 = 61426 letters
    // remain. The next check looks for 61427 in a row, so a cut one byte too late fails.
    QVERIFY(source.startsWith("Subject: s\n\n" + QString(61440 - 14, 'x') + "\n"));
    QVERIFY(!source.contains(QString(61441 - 14, 'x')));
    QVERIFY2(source.contains("the first 61,440 of 70,000 bytes"), qPrintable(source.right(120)));
    const QString body = form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText();
    // The body is measured by itself, so it keeps a full 61440 letters and its note names 69,986
    // bytes, not the size of the whole mail.
    QVERIFY(body.startsWith(QString(61440, 'x') + "\n\n[Shortened: the first 61,440 of 69,986"));
    // Exactly at the limit nothing is cut or added.
    QCOMPARE(TmailPropertyForm::memoText(std::string(61440, 'y'), false), QString(61440, 'y'));
    // A multi-byte character is not split at the cut.
    std::string utf8(61439, 'a');
    // The two-byte character takes bytes 61440 and 61441, so a cut at 61440 would leave half of
    // it. The whole character is dropped, and the text ends after 61439 letters.
    utf8 += "\xC3\xA9tail";
    QVERIFY(TmailPropertyForm::memoText(utf8, false).startsWith(QString(61439, 'a') + "\n"));
}

void TestMailPropertyForm::encodedWordsShownDecoded() {
    // The space between two neighbouring encoded words is not part of the text. The space before
    // "aus" comes from the underscore that opens the second word.
    auto mail = makeMail({.from = "=?ISO-8859-1?Q?J=F6rg?= <j@x.de>",
                          .subject = "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?= =?UTF-8?Q?_aus_K=C3=B6ln?="});
    parseEmailIds("=?UTF-8?B?w4VzYQ==?= <a@x.se>, b@x.se", mail->ToWhom);
    // The same euro sign is byte 80 in windows-1252 and byte A4 in ISO-8859-15, so decoding with
    // the wrong charset shows another character. In ISO-8859-1, for one, A4 is the general
    // currency sign.
    parseEmailIds("=?windows-1252?Q?=80uro?= <c@x.de>", mail->Cc);
    parseEmailIds("=?ISO-8859-15?Q?=A4?= <d@x.de>", mail->Bcc);
    mail->source = "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\n";
    // A second call adds to the list and does not replace it, so the Bcc field is expected to show
    // both addresses, joined by a comma.
    parseEmailIds("=?KOI8-R?B?8NLJ18XU?= <p@x.ru>", mail->Bcc);
    open(*mail);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(), QStringLiteral("J\u00f6rg <j@x.de>"));
    QCOMPARE(form_->findChild<QLabel*>("subjectLabel")->text(),
             QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"));
    QCOMPARE(form_->findChild<QLabel*>("ToMemo")->text(),
             QStringLiteral("\u00c5sa <a@x.se>, b@x.se"));
    QCOMPARE(form_->findChild<QLabel*>("ccMemo")->text(), QStringLiteral("\u20acuro <c@x.de>"));
    QCOMPARE(form_->findChild<QLabel*>("bccMemo")->text(),
             QStringLiteral("\u20ac <d@x.de>, \u041f\u0440\u0438\u0432\u0435\u0442 <p@x.ru>"));
    // The source is the mail as sent.
    QVERIFY(form_->findChild<QPlainTextEdit*>("sourceMemo")
                ->toPlainText()
                .startsWith("Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?="));
}

void TestMailPropertyForm::readableView_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("attachments"); // "name|type|size" per row
    const QByteArray mixed = "Subject: files\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                             "--b\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                             "Gr=C3=BC=C3=9Fe\r\n"
                             "--b\r\nContent-Type: application/pdf;\r\n"
                             " name=\"=?UTF-8?Q?B=C3=BCcher.pdf?=\"\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\n"
                             "JVBERi0xLjQK\r\n--b--\r\n";
    // Twelve base64 characters without padding give 12 / 4 * 3 = 9 bytes, so the list shows the
    // decoded size and not the length of the encoded text. The type comes without its name
    // parameter.
    QTest::newRow("text and an attachment")
        << mixed << int(mixed.size()) << QStringLiteral("Gr\u00fc\u00dfe")
        << QStringList{QStringLiteral("B\u00fccher.pdf|application/pdf|9 bytes")};
    // The cut falls right before the attachment's data: its header is complete, so name and type
    // are known, but there is no content. The size passed with it is still that of the whole mail,
    // and this difference marks the source as a preview.
    const QByteArray cut = mixed.left(mixed.indexOf("JVBER"));
    QTest::newRow("preview says the rest was not fetched")
        << cut << int(mixed.size())
        << QStringLiteral("Gr\u00fc\u00dfe\n\n[Only the first lines of this mail have been fetched")
        << QStringList{QStringLiteral("B\u00fccher.pdf|application/pdf|not fetched")};
    QTest::newRow("nothing fetched")
        << QByteArray() << 5000 << QStringLiteral("[Nothing of this mail has been fetched yet")
        << QStringList();
    const QByteArray noEmptyLine = "From: anna@example.org\r\nSubject: lost\r\n"
                                   "X-Note: every line looks like a field\r\n";
    // Here size and source length agree, so the mail is complete and the note about the first
    // lines must not appear. With no empty line there is no body to split off, and the whole text
    // is shown with a note of its own.
    QTest::newRow("no empty line after the header: the text and a note")
        << noEmptyLine << int(noEmptyLine.size())
        << QStringLiteral("From: anna@example.org\nSubject: lost\n"
                          "X-Note: every line looks like a field\n\n"
                          "[The header of this mail could not be read: no empty line follows it. "
                          "The whole mail is shown as its text.]")
        << QStringList();
}

void TestMailPropertyForm::readableView() {
    QFETCH(QByteArray, source);
    QFETCH(int, size);
    QFETCH(QString, body);
    QFETCH(QStringList, attachments);
    auto mail = makeMail({.size = size, .subject = "files"});
    mail->source = source.toStdString();
    open(*mail);
    const QString shown = form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText();
    // The rows for previews give just the opening words of the note, so the comparison stops
    // there. The full text is printed on failure, as QVERIFY2 would otherwise not show what
    // differed.
    QVERIFY2(shown.startsWith(body), qPrintable(shown));
    auto* list = form_->findChild<QTreeWidget*>("attachmentList");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << item->text(0) + '|' + item->text(1) + '|' + item->text(2);
    }
    QCOMPARE(rows, attachments);
    // A mail without attachments hides the whole list instead of showing an empty one.
    QCOMPARE(list->isVisible(), !attachments.isEmpty());
    // A preview's attachment says it is not complete.
    QCOMPARE(form_->findChild<QLabel*>("fetchNoteLabel")->isVisible(),
             attachments.join(' ').contains("not fetched"));
    // The Source tab and the record keep the bytes as sent.
    QCOMPARE(mail->source, source.toStdString());
    QVERIFY(form_->findChild<QPlainTextEdit*>("sourceMemo")
                ->toPlainText()
                .startsWith(QString::fromLatin1(source.left(20)).replace("\r\n", "\n")));
}

// An HTML mail whose images and tracking pixel point at a local server:
// showing it connects nowhere, and its text is there.
void TestMailPropertyForm::htmlLoadsNothing() {
    QTcpServer server;
    // Without a port number the system picks a free one, so parallel runs do not collide. The
    // address is built from that port afterwards, which is why listen() comes first.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    const QByteArray source = "Subject: offer\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                              "<html><head><link rel=stylesheet href=\"" +
                              base +
                              "/s.css\"></head><body>"
                              "<p>Great <b>offer</b></p><img src=\"" +
                              base +
                              "/banner.png\">"
                              "<img src=\"" +
                              base +
                              "/pixel.gif?id=42\" width=1 height=1>"
                              "<p style=\"background:url(" +
                              base + "/bg.png)\">Click <a href=\"" + base +
                              "/go\">here</a></p></body></html>\r\n";
    auto mail = makeMail({.size = int(source.size())});
    mail->source = source.toStdString();
    open(*mail);
    // Some content would be loaded only when the window is painted, so the test waits until it is
    // on screen and then runs the event loop for 200 ms. A connection attempt in that time would
    // be pending at the server.
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    QTest::qWait(200);
    QVERIFY(!server.hasPendingConnections());
    // Text from neighbouring tags is joined and paragraphs are parted by an empty line. The link's
    // address is written out after its text, so the reader sees where it leads without following
    // it; images leave no trace.
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText(),
             QString("Great offer\n\nClick here <" + base + "/go>"));
}

// From, To, Cc and Bcc take one line: a long text ends in "…" with the whole
// of it in the tool tip, and no scroll bar.
void TestMailPropertyForm::longFieldsAreCutWithEllipsis() {
    auto mail =
        makeMail({.from = "A very long sender name that goes on and on and on and on and on "
                          "and on and on and on <x@example.org>"});
    parseEmailIds("one@example.org", mail->ToWhom);
    std::string all;
    for (int i = 0; i < 30; ++i) {
        const std::string address = "recipient" + std::to_string(i) + "@example.org";
        parseEmailIds(address, mail->Cc);
        // Builds the text the Cc field would show with unlimited width, with a comma and a space
        // between addresses and none before the first. It is the measure for both the cut text and
        // the complete tool tip.
        all += (i ? ", " : "") + address;
    }
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    auto* cc = form_->findChild<QLabel*>("ccMemo");
    QVERIFY(cc->text().endsWith(QChar(0x2026)));
    QVERIFY(cc->text().size() < int(all.size()));
    QVERIFY(cc->toolTip().contains(QString::fromStdString(all)));
    QVERIFY(form_->findChild<QLabel*>("fromLabel")->text().endsWith(QChar(0x2026)));
    QCOMPARE(form_->findChild<QLabel*>("ToMemo")->text(), QString("one@example.org"));
    // Less than two line heights means the label has not wrapped to a second line, whatever font
    // the desktop uses.
    QVERIFY(cc->height() < 2 * cc->fontMetrics().lineSpacing());
    // Makes sure the loop below has something to look at; with no scroll bars found it would pass
    // without checking anything. A visible bar is mapped into the Cc label's parent first, as two
    // rectangles can be compared only in the same coordinates.
    QVERIFY(!form_->findChildren<QScrollBar*>().isEmpty()); // the memos' own
    for (QScrollBar* bar : form_->findChildren<QScrollBar*>())
        QVERIFY(!bar->isVisible() || !cc->geometry().intersects(QRect(
                                         bar->mapTo(cc->parentWidget(), QPoint()), bar->size())));
    // Wider, more of it shows.
    const int before = cc->text().size();
    // The text has to be cut anew for the new width and not just once when the mail is set. The
    // layout follows through the event loop, hence the check that retries.
    form_->resize(form_->width() + 300, form_->height());
    QTRY_VERIFY(cc->text().size() > before);
}

// The recipient fields blend into the page around them.
void TestMailPropertyForm::recipientFieldsShowOneLineOnThePage() {
    auto mail = makeMail({});
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    auto* page = form_->findChild<QWidget*>("PageControl1");
    // This mail sets no Bcc address, so the middle of the field shows bare background and no
    // letter can fall on the sampled pixel.
    auto* bcc = form_->findChild<QLabel*>("bccMemo");
    const QImage shot = page->grab().toImage();
    const QPoint inside = bcc->mapTo(page, bcc->rect().center());
    // An x of -3 lies three pixels left of the label, on the page itself. Both points are mapped
    // to the page because the picture is taken from there.
    const QPoint beside = bcc->mapTo(page, QPoint(-3, bcc->height() / 2));
    QCOMPARE(shot.pixelColor(inside), shot.pixelColor(beside));
}

void TestMailPropertyForm::resizableAndRemembersItsSize() {
    auto mail = makeMail({});
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    QVERIFY(form_->minimumWidth() < form_->maximumWidth());
    QVERIFY(form_->width() >= 382 && form_->height() >= 415);
    form_->resize(700, 560);
    QTRY_COMPARE(form_->size(), QSize(700, 560));
    form_->close();
    // Closing destroys the window from the event loop, not at once, so the test has to wait. The
    // next open() then makes a new object, and the size it shows can only have come from what was
    // remembered.
    QTRY_VERIFY(form_.isNull());
    open(*mail);
    QCOMPARE(form_->size(), QSize(700, 560));
}

void TestMailPropertyForm::escapeClosesOnEitherTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::newRow("General, body") << 0 << "bodyMemo";
    QTest::newRow("General, Save As") << 0 << "saveAsButton";
    QTest::newRow("Source, source") << 1 << "sourceMemo";
}

void TestMailPropertyForm::escapeClosesOnEitherTab() {
    QFETCH(int, tab);
    QFETCH(QString, focus);
    auto mail = makeMail({});
    mail->source = "x";
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    // The tab is switched before the focus is set, because a widget on a hidden page cannot take
    // the focus. The rows cover both pages, a text view that handles keys itself and a button.
    form_->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
    QWidget* target = form_->findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_VERIFY(form_.isNull());
}

void TestMailPropertyForm::closeButtonDestroysTheWindow() {
    auto mail = makeMail({});
    open(*mail);
    // The window must be destroyed and not just hidden: form_ turns null only when the object is
    // gone.
    QTest::mouseClick(form_->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QTRY_VERIFY(form_.isNull());
}

void TestMailPropertyForm::helpContexts() {
    auto mail = makeMail({});
    open(*mail);
    // The three numbers differ, so mixing up the two tabs or the button makes one of the
    // comparisons fail.
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("bodyMemo")), 137);
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("sourceMemo")), 138);
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("saveAsButton")), 141);
}

void TestMailPropertyForm::saveWritesTheWholeSource() {
    auto mail = makeMail({});
    // The 70000 bytes are more than the 61440 the views show, and they include zero bytes and
    // values that are not valid text. A save that took its data from the view would come out short
    // or changed.
    mail->source = rawSource(70000);
    open(*mail);
    const QString path = dir_->filePath("mail.eml");
    prompter_->addPath(path.toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    const QByteArray written = readAll(path);
    QCOMPARE(written.size(), 70000);
    QVERIFY(written == QByteArray::fromStdString(mail->source));
    // The file did not exist before, so nothing has to be confirmed. After a successful save the
    // window stays open.
    QCOMPARE(prompter_->count(PromptKind::Confirm), 0);
    QCOMPARE(prompter_->count(PromptKind::Error), 0);
    QVERIFY(form_->isVisible());
}

void TestMailPropertyForm::saveOffersTheTwoFileTypes() {
    auto mail = makeMail({});
    open(*mail);
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::SaveFile), 1);
    const FileDialogOptions& o = prompter_->shown()[0].file;
    QCOMPARE(QString::fromStdString(o.filter), QString("Mail (*.eml)|*.eml|Text (*.txt)|*.txt"));
    QCOMPARE(QString::fromStdString(o.defaultExt), QString("eml"));
    // The name is only a proposal in the dialog; the user can change it before anything is
    // written.
    QCOMPARE(QString::fromStdString(o.fileName), QString("mail.eml"));
    // Not the program's working folder: the user's documents, else home.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(QString::fromStdString(o.initialDir),
             QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

void TestMailPropertyForm::suggestedFileName_data() {
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QByteArray("Quarterly report") << "Quarterly report.eml";
    QTest::newRow("decoded") << QByteArray("=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=")
                             << QStringLiteral("Gr\u00fc\u00dfe.eml");
    // A slash or backslash turns into an underscore, while the colon and the other characters
    // vanish beside a space: "Re: a/b\c" becomes "Re a_b_c". Spaces do not pile up where
    // characters were dropped.
    QTest::newRow("unsafe characters") << QByteArray("Re: a/b\\c *?\"<x>|") << "Re a_b_c x.eml";
    QTest::newRow("no hidden file, no trailing dots")
        << QByteArray("...hidden. . ") << "hidden.eml";
    // The tab becomes a space, and the escape and U+202E together give one underscore. The letter
    // c stands in a literal of its own because a hex escape takes in every hex digit that follows
    // it.
    QTest::newRow("control and bidi characters") << QByteArray("a\tb\x1b\xE2\x80\xAE"
                                                               "c")
                                                 << "a b_c.eml";
    QTest::newRow("empty") << QByteArray() << "mail.eml";
    // Slashes alone would leave nothing but replacements, which is no useful name, so the fallback
    // is the same as for an empty subject.
    QTest::newRow("only unsafe") << QByteArray("///") << "mail.eml";
    // The name is cut to 100 characters and the extension is added after that, so the result has
    // 104 and still ends in ".eml".
    QTest::newRow("long") << QByteArray(300, 'x') << QString(100, 'x') + ".eml";
}

void TestMailPropertyForm::suggestedFileName() {
    QFETCH(QByteArray, subject);
    QFETCH(QString, name);
    QCOMPARE(TmailPropertyForm::suggestedFileName(subject.toStdString()), name);
}

void TestMailPropertyForm::saveOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes replaces") << true;
    QTest::newRow("No keeps the file") << false;
}

void TestMailPropertyForm::saveOverAnExistingFileAsksFirst() {
    QFETCH(bool, yes);
    auto mail = makeMail({});
    mail->source = "new text";
    open(*mail);
    const QString path = dir_->filePath("old.txt");
    // The old text has 22 characters and the new one 8. If the file were written without being
    // emptied first, the tail of the old text would remain and the comparison would fail.
    writeFile(path, "a much longer old text");
    prompter_->addPath(path.toStdString());
    // The path answers the save dialog and the answer belongs to the question that follows. Both
    // must be queued before the click, since the whole exchange runs inside it.
    prompter_->addAnswer(yes);
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::Confirm), 1);
    // The question has to name the file, so that the user knows what would be replaced.
    QVERIFY(QString::fromStdString(prompter_->texts(PromptKind::Confirm)[0]).contains("old.txt"));
    QCOMPARE(readAll(path), yes ? QByteArray("new text") : QByteArray("a much longer old text"));
}

void TestMailPropertyForm::saveAddsTheDefaultExtension() {
    auto mail = makeMail({});
    mail->source = "abc";
    open(*mail);
    // A path without an extension gets the default one. The overwriting test above shows the other
    // side: "old.txt" keeps the extension it has.
    prompter_->addPath(dir_->filePath("plain").toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(readAll(dir_->filePath("plain.eml")), QByteArray("abc"));
}

void TestMailPropertyForm::cancelledSaveWritesNothing() {
    auto mail = makeMail({});
    open(*mail);
    // An empty path is how the scripted dialog reports that the user cancelled.
    prompter_->addPath("");
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    // The save dialog is the one prompt expected: cancelling is no error and must not be answered
    // with a message. The folder checked above is also the config folder, so a settings file
    // written there by now would fail the test as well.
    QCOMPARE(prompter_->count(), 1);
}

void TestMailPropertyForm::unwritableFileIsReported() {
    auto mail = makeMail({});
    mail->source = "abc";
    open(*mail);
    // The folders in this path do not exist and the program is not meant to create them, so
    // opening the file fails. The message has to name the file, and the window stays open so the
    // user can pick another place.
    prompter_->addPath(dir_->filePath("missing/dir/mail.txt").toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::Error), 1);
    QVERIFY(QString::fromStdString(prompter_->texts(PromptKind::Error)[0]).contains("mail.txt"));
    QVERIFY(form_->isVisible());
}

// A hard-wrapped mail's lines keep their breaks at the first size.
void TestMailPropertyForm::firstSizeFitsSeventyEightColumns() {
    auto mail = makeMail({});
    const std::string line =
        "Dear customer, we are pleased to inform you that your order has been shipped";
    QCOMPARE(line.size(), std::size_t(76));
    mail->source = "Subject: s\r\n\r\n" + line + "\r\n" + line + "\r\n";
    // The size matches the source, so the mail counts as complete. Otherwise a note would follow
    // the text and add lines to those counted below.
    mail->size = int(mail->source.size());
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    auto* body = form_->findChild<QPlainTextEdit*>("bodyMemo");
    // Each line of the mail is one block. A final line break kept in the view would make a third,
    // empty block.
    QTRY_COMPARE(body->document()->blockCount(), 2);
    // A block's layout counts the rows it takes on screen. More than one row means the 76
    // characters did not fit and the view wrapped them.
    for (QTextBlock b = body->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.layout()->lineCount(), 1);
}

void TestMailPropertyForm::sizeAndUrgencyAreReadWithTheirValues() {
    auto mail = makeMail({.size = 1234, .from = "Jane <jane@example.org>", .priority = 1});
    open(*mail);
    // A screen reader speaks the accessible name, so it has to carry the caption and the value
    // together. The urgency is given as a word, without the exclamation mark shown on screen.
    QCOMPARE(form_->findChild<QLabel*>("sizeLabel")->accessibleName(),
             QString("Size: 1,234 Bytes"));
    QCOMPARE(form_->findChild<QLabel*>("urgentLabel")->accessibleName(),
             QString("Urgency: urgent"));
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->accessibleName(),
             QString("From: Jane <jane@example.org>"));
}

// From, Date, To and Subject are fields a keyboard reaches, in reading order.
void TestMailPropertyForm::headerFieldsAreReachedWithTab() {
    auto mail = makeMail({.from = "Pharmacy Online <sales@pills.example.info>"});
    open(*mail);
    // Without an active window the application has no focus widget, and the key presses below
    // would have no target.
    QApplication::setActiveWindow(form_);
    QVERIFY(QTest::qWaitForWindowActive(form_.data()));
    auto* tabs = form_->findChild<QTabWidget*>("PageControl1");
    tabs->tabBar()->setFocus();
    QStringList reached;
    // Each key press goes to whatever has the focus then, so the loop walks the tab order as a
    // user would. Twelve steps are more than the five fields need, which leaves room for other
    // widgets in between.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char* name : {"fromLabel", "DateLabel", "ToMemo", "ccMemo", "subjectLabel"})
        QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
    // indexOf() gives the first visit, so a second round through the window does not change the
    // order found.
    QVERIFY(reached.indexOf("fromLabel") < reached.indexOf("subjectLabel"));
}

// The size and urgency take the desktop's colours, light or dark.
void TestMailPropertyForm::noFixedColours() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // The palette is set before the window is made, as widgets take it over when they are created.
    // It belongs to the whole application and cleanup() does not touch it, so the last line of
    // this test puts the default back.
    QApplication::setPalette(dark);
    auto mail = makeMail({.size = 5, .priority = 1});
    open(*mail);
    for (const char* name : {"sizeLabel", "urgentLabel", "fromLabel"})
        QCOMPARE(form_->findChild<QLabel*>(name)->palette().color(QPalette::WindowText),
                 QColor(230, 230, 230));
    QApplication::setPalette(QPalette());
}

namespace {

// A PDF (base64), a text in quoted-printable and a name that climbs out of the folder.
const QByteArray attachmentMail =
    "Subject: files\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
    "--b\r\nContent-Type: text/plain\r\n\r\nSee attached.\r\n"
    "--b\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\n"
    "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "JVBERi0xLjQKAAEC/w==\r\n"
    "--b\r\nContent-Type: text/plain; name=\"../../notes.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"../../notes.txt\"\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
    "caf=C3=A9=\r\n au lait\r\n"
    "--b\r\nContent-Type: application/x-sh; name=\"setup.sh\"\r\n"
    "Content-Disposition: attachment; filename=\"setup.sh\"\r\n\r\n"
    "echo hi\r\n"
    "--b--\r\n";

// Stands in for the mail server: asking for the first lines fails, asking for the whole mail
// replaces the source with the text given at construction. The count of calls shows whether the
// user's answer was respected.
class FetchWhole : public MailFetcher {
public:
    explicit FetchWhole(std::string whole) : whole_(std::move(whole)) {}
    bool retrieveMailTop(TMail&, int) override { return false; }
    bool retrieveMail(TMail& mail) override {
        ++calls;
        mail.source = whole_;
        return true;
    }
    int calls = 0;

private:
    std::string whole_;
};

} // namespace

void TestMailPropertyForm::saveAttachmentWritesDecodedBytes_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("base64 PDF") << 0 << "report.pdf"
                                << QByteArray::fromBase64("JVBERi0xLjQKAAEC/w==");
    // The equals sign at the end of a quoted-printable line joins it with the next, so the text is
    // one line. The line break before the boundary belongs to the boundary and is not part of the
    // file.
    QTest::newRow("quoted-printable, ../ in the name")
        << 1 << "notes.txt" << QByteArray("caf\xC3\xA9 au lait");
}

void TestMailPropertyForm::saveAttachmentWritesDecodedBytes() {
    QFETCH(int, row);
    QFETCH(QString, savedName);
    QFETCH(QByteArray, bytes);
    auto mail = makeMail({.size = int(attachmentMail.size())});
    mail->source = attachmentMail.toStdString();
    open(*mail);
    auto* list = form_->findChild<QTreeWidget*>("attachmentList");
    // The mail has four parts, but the first text has no name and is shown as the body, which
    // leaves three rows.
    QCOMPARE(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(row));
    const QString folder = dir_->filePath("chosen");
    QVERIFY(QDir().mkpath(folder));
    // The scripted dialog answers with a folder and not with a full path, so the file's name is
    // the one the form proposes. This is what puts the cleaned name to the test.
    prompter_->addFolder(folder.toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAttachmentButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::SaveFile), 1);
    const FileDialogOptions& o = prompter_->shown()[0].file;
    QCOMPARE(QString::fromStdString(o.fileName), savedName);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QCOMPARE(QString::fromStdString(o.initialDir),
             QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{savedName});
    QCOMPARE(readAll(folder + "/" + savedName), bytes);
    // Nothing landed beside or above the chosen folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(prompter_->count(PromptKind::Error), 0);
}

void TestMailPropertyForm::safeAttachmentName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QByteArray("report.pdf") << "report.pdf";
    // The folders are dropped first and the leading dot after that, so the result is not a hidden
    // file. Backslashes part folders too, whatever system the program runs on, as the row for
    // windows folders shows.
    QTest::newRow("folders up") << QByteArray("../../.bashrc") << "bashrc";
    QTest::newRow("absolute") << QByteArray("/etc/passwd") << "passwd";
    QTest::newRow("windows folders") << QByteArray("C:\\Users\\x\\run.exe") << "run.exe";
    // Once the folders are gone nothing is left of this name, so it takes the same fallback as an
    // empty one.
    QTest::newRow("only folders") << QByteArray("../") << "attachment";
    QTest::newRow("empty") << QByteArray() << "attachment";
    QTest::newRow("control characters") << QByteArray("a\x01"
                                                      "b\xE2\x80\xAE.txt")
                                        << "a_b_.txt";
    // The limit counts the extension: 196 letters and the 4 characters of ".pdf" make 200. The
    // stem is shortened and not the end, since the ending decides which program opens the file.
    QTest::newRow("long keeps the extension")
        << QByteArray(300, 'x') + ".pdf" << QString(196, 'x') + ".pdf";
}

void TestMailPropertyForm::safeAttachmentName() {
    QFETCH(QByteArray, name);
    QFETCH(QString, safe);
    QCOMPARE(TmailPropertyForm::safeAttachmentName(name.toStdString()), safe);
}

namespace {

// Stands in for the desktop's default application.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, so openUrl has to stay a slot with this spelling
    // and a QUrl parameter. The handler holds for the whole application, and the destructor takes
    // it back before this object is gone.
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "openUrl"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl& url) { urls << url; }
};

} // namespace

void TestMailPropertyForm::openAttachmentHandsAPrivateCopyToTheDesktop() {
    // Has to exist before the first click; otherwise the file would go to the real desktop and
    // start a program there.
    UrlCatcher desktop;
    auto mail = makeMail({.size = int(attachmentMail.size())});
    mail->source = attachmentMail.toStdString();
    open(*mail);
    auto* list = form_->findChild<QTreeWidget*>("attachmentList");
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(form_->findChild<QPushButton*>("openAttachmentButton"), Qt::LeftButton);
    QCOMPARE(desktop.urls.size(), 1);
    // A PDF is opened without a question. The attachment that is a program is the one that asks,
    // in the test further down.
    QCOMPARE(prompter_->count(), 0);
    const QString path = desktop.urls[0].toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), QString("report.pdf"));
    // The copy lies in a folder of its own below the common attachment folder, which lets it keep
    // its plain name without meeting another file called the same.
    QVERIFY2(path.startsWith(TmailPropertyForm::attachmentFolder() + "/"), qPrintable(path));
    QCOMPARE(readAll(path), QByteArray::fromBase64("JVBERi0xLjQKAAEC/w=="));
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& folder :
         {QFileInfo(path).absolutePath(), TmailPropertyForm::attachmentFolder()}) {
        const auto p = QFileInfo(folder).permissions();
        // Masks out the rights of the owner, which Qt also reports as those of the current user.
        // What remains are the rights of group and others, and there must be none on either
        // folder.
        QCOMPARE(
            p & ~(owner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            QFileDevice::Permissions());
    }
    QVERIFY(!QFileInfo(path).isExecutable());
    // A second opening gets a folder of its own.
    QTest::mouseClick(form_->findChild<QPushButton*>("openAttachmentButton"), Qt::LeftButton);
    QCOMPARE(desktop.urls.size(), 2);
    // A separate path means the second copy does not overwrite the first, which a program may
    // still have open.
    QVERIFY(desktop.urls[1].toLocalFile() != path);
}

void TestMailPropertyForm::openProgramAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No opens nothing") << false;
    QTest::newRow("Yes opens it, not executable") << true;
}

void TestMailPropertyForm::openProgramAsksFirst() {
    QFETCH(bool, yes);
    UrlCatcher desktop;
    auto mail = makeMail({.size = int(attachmentMail.size())});
    mail->source = attachmentMail.toStdString();
    open(*mail);
    auto* list = form_->findChild<QTreeWidget*>("attachmentList");
    // Row 2 is the shell script. The choice is made before the click because the button acts on
    // the current row.
    list->setCurrentItem(list->topLevelItem(2));
    prompter_->addAnswer(yes);
    QTest::mouseClick(form_->findChild<QPushButton*>("openAttachmentButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::Confirm), 1);
    QVERIFY(QString::fromStdString(prompter_->texts(PromptKind::Confirm)[0]).contains("setup.sh"));
    QCOMPARE(desktop.urls.size(), yes ? 1 : 0);
    if (yes) {
        // Even after a Yes the file has no right to be executed: the desktop may show it, but the
        // copy cannot be started directly.
        QVERIFY(!QFileInfo(desktop.urls[0].toLocalFile()).isExecutable());
        QCOMPARE(readAll(desktop.urls[0].toLocalFile()), QByteArray("echo hi"));
    }
}

void TestMailPropertyForm::previewAttachmentOffersTheWholeMail_data() {
    QTest::addColumn<bool>("withFetcher");
    QTest::addColumn<bool>("yes");
    QTest::newRow("fetched on Yes") << true << true;
    QTest::newRow("nothing on No") << true << false;
    QTest::newRow("without a connection: how to") << false << false;
}

void TestMailPropertyForm::previewAttachmentOffersTheWholeMail() {
    QFETCH(bool, withFetcher);
    QFETCH(bool, yes);
    FetchWhole fetcher(attachmentMail.toStdString());
    auto mail = makeMail({.size = int(attachmentMail.size())});
    // The source ends four characters into the PDF's base64 data. A few bytes could be decoded,
    // yet the attachment counts as not fetched, because the record's size says that more is to
    // come.
    mail->source = attachmentMail.left(attachmentMail.indexOf("JVBER") + 4).toStdString();
    open(*mail);
    if (withFetcher)
        form_->setMailFetcher(&fetcher);
    auto* list = form_->findChild<QTreeWidget*>("attachmentList");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(2), QString("not fetched"));
    QCOMPARE(form_->findChild<QPushButton*>("fetchMailButton")->isVisible(), withFetcher);
    const QString folder = dir_->filePath("chosen");
    QVERIFY(QDir().mkpath(folder));
    // With a fetcher the form asks a question and needs an answer. Without one it just tells the
    // user how to go on, and an answer queued here would be left over.
    if (withFetcher)
        prompter_->addAnswer(yes);
    prompter_->addFolder(folder.toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAttachmentButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(withFetcher ? PromptKind::Confirm : PromptKind::Info), 1);
    // A No leads to neither a fetch nor a save dialog, so the queued folder stays unused. On Yes
    // the save goes on by itself after the fetch, with no second click.
    QCOMPARE(fetcher.calls, yes ? 1 : 0);
    QCOMPARE(prompter_->count(PromptKind::SaveFile), yes ? 1 : 0);
    if (yes) {
        // The list is filled again from the whole mail, so the two attachments behind the cut
        // appear too. The saved file has the complete data, not the piece the preview held.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(readAll(folder + "/report.pdf"), QByteArray::fromBase64("JVBERi0xLjQKAAEC/w=="));
        QVERIFY(!form_->findChild<QLabel*>("fetchNoteLabel")->isVisible());
    }
}

// Supplies main() with a QApplication, which the widgets need before any of them is made. The
// generated file is included after it because the classes with Q_OBJECT are defined in this source
// file and not in a header.
QTEST_MAIN(TestMailPropertyForm)
#include "MailPropertyFormTest.moc"
