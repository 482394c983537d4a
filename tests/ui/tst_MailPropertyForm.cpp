/*
 * Drives a real mail property window: a record built by makeMail() goes through open(), and the
 * tests then read the child widgets, found by object name, or press keys and buttons. Saving is
 * scripted, since prompter_ holds the paths and answers to give and records the prompts shown,
 * while dir_ receives the files. init() builds both afresh and cleanup() takes them down. form_
 * turns null once the window is destroyed, which the closing tests wait for.
 */
#include "tests/support/ScriptedPrompter.h"
#include "tests/ui/MailSamples.h"
#include "ui/HelpContext.h"
#include "ui/MailPropertyForm.h"
#include "ui/MailTexts.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

// A file that cannot be opened yields a marker text instead of an empty array, so a comparison
// fails visibly and a missing file is not taken for an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every byte value, CR LF line ends and a missing final line break.
std::string rawSource(std::size_t size) {
    std::string s;
    s.reserve(size);
    // Each run of 80 steps adds 81 bytes, because the last step adds two, so the loop tests
    // s.size() and not i. For 70000 bytes, 864 runs give 69984 and 16 plain bytes follow, values 0
    // to 15, which leaves the end without a line break.
    for (std::size_t i = 0; s.size() < size; ++i)
        s += (i % 80 == 79) ? std::string("\r\n") : std::string(1, char(i % 256));
    // A line end added in the last step can overshoot by one byte; this cuts it back to the asked
    // size.
    s.resize(size);
    return s;
}

} // namespace

// Qt Test fills a test's rows from the slot of the same name ending in _data and calls init() and
// cleanup() around each row, so no row sees the window, files or prompts of another.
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
    void recipientScrollBarOnlyWhenWrapping();
    void recipientMemosShowOneLineOnThePage();
    void escapeClosesOnEitherTab_data();
    void escapeClosesOnEitherTab();
    void closeButtonDestroysTheWindow();
    void helpContexts();

    void saveWritesTheWholeSource();
    void saveOffersTheTwoFileTypes();
    void saveOverAnExistingFileAsksFirst_data();
    void saveOverAnExistingFileAsksFirst();
    void saveAddsTheDefaultExtension();
    void cancelledSaveWritesNothing();
    void unwritableFileIsReported();

private:
    TmailPropertyForm* open(TMail& mail);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    // A guarded pointer, because a closed window destroys itself: it then reads null, and
    // cleanup() can still delete it without freeing it twice.
    QPointer<TmailPropertyForm> form_;
};

void TestMailPropertyForm::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_ = std::make_unique<ScriptedPrompter>();
}

void TestMailPropertyForm::cleanup() {
    // The window goes first, while the prompter and the folder still exist.
    delete form_.data();
    prompter_.reset();
    dir_.reset();
}

// Shows the window before adjusting the scroll bars, because line wrapping depends on the laid-out
// width. It must also be shown for the tests that ask isVisible() of a child, which is true only
// inside a visible window.
TmailPropertyForm* TestMailPropertyForm::open(TMail& mail) {
    form_ = new TmailPropertyForm;
    form_->setMail(mail);
    form_->setWindowTitle(QString::fromStdString(mail.subject));
    form_->show();
    form_->adjustScrollBars();
    return form_;
}

void TestMailPropertyForm::fieldsShowTheRecord_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("attachment");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("urgentText");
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
    // The size is a field of the record, not a measurement: the source set below is far shorter
    // than 1234 bytes, yet the label must say "1,234 Bytes".
    auto mail = makeMail({.size = size,
                          .date = 45000.5,
                          .from = "\"Doe, Jane\" <jane@example.org>",
                          .subject = "Quarterly report",
                          .priority = priority,
                          .attachment = attachment});
    parseEmailIds("bob@example.org, Carol <carol@example.org>", mail->ToWhom);
    parseEmailIds("dave@example.org", mail->Cc);
    mail->body = "Hello\r\nthere";
    mail->source = "Subject: Quarterly report\r\n\r\nHello\r\nthere";
    open(*mail);
    QCOMPARE(form_->findChild<QLabel*>("sizeLabel")->text(), sizeText);
    QCOMPARE(form_->findChild<QLabel*>("urgentLabel")->text(), urgentText);
    QCOMPARE(form_->findChild<QLabel*>("AttachImage")->isVisible(), attachment);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(), QString("Doe, Jane"));
    QCOMPARE(form_->findChild<QLabel*>("DateLabel")->text(), mailDateText(45000.5));
    QCOMPARE(form_->findChild<QLabel*>("subjectLabel")->text(), QString("Quarterly report"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ToMemo")->toPlainText(),
             QString("bob@example.org, Carol"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ccMemo")->toPlainText(),
             QString("dave@example.org"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bccMemo")->toPlainText(), QString());
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText(), QString("Hello\nthere"));
    QVERIFY(form_->findChild<QPlainTextEdit*>("bodyMemo")->isReadOnly());
    QCOMPARE(form_->findChild<QPlainTextEdit*>("sourceMemo")->lineWrapMode(),
             QPlainTextEdit::NoWrap);
    auto* tabs = form_->findChild<QTabWidget*>("PageControl1");
    QCOMPARE(tabs->tabText(0), QString("General"));
    QCOMPARE(tabs->tabText(1), QString("Source"));
}

void TestMailPropertyForm::untrustedTextStaysPlain() {
    // The subject carries bold markup, the right-to-left override U+202E (bytes E2 80 AE) and an
    // escape character; the body carries a bell, byte 7.
    auto mail = makeMail({.from = "\"<img src=http://evil/x.png>\" <a@b>",
                          .subject = "<b>bold</b> \xE2\x80\xAEtxt.exe \x1b[2J"});
    mail->body = "<script>x</script>\x07";
    open(*mail);
    // QLabel's default format guesses and would render text that looks like HTML, so each label
    // must be set to plain text explicitly.
    for (const char* name : {"fromLabel", "subjectLabel", "DateLabel", "sizeLabel", "urgentLabel"})
        QCOMPARE(form_->findChild<QLabel*>(name)->textFormat(), Qt::PlainText);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(),
             QString("<img src=http://evil/x.png>"));
    const QString subject = form_->findChild<QLabel*>("subjectLabel")->text();
    QVERIFY(subject.startsWith("<b>bold</b> "));
    QVERIFY(!subject.contains(QChar(0x202E)));
    QVERIFY(!subject.contains(QChar(0x1b)));
    QVERIFY(!form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText().contains(QChar(7)));
    // Tool tips would take markup as rich text; theirs is escaped.
    QVERIFY(form_->findChild<QLabel*>("fromLabel")->toolTip().contains("&lt;img"));
}

// Both memos share a limit of 61440 bytes. Beyond it the text is cut, and a notice with the shown
// and full sizes follows on a new line. The 'x' source exceeds the limit by 8560 bytes, the 'y'
// body meets it exactly.
void TestMailPropertyForm::longTextsAreShortenedVisibly() {
    auto mail = makeMail({});
    mail->source = std::string(70000, 'x');
    mail->body = std::string(61440, 'y');
    open(*mail);
    const QString source = form_->findChild<QPlainTextEdit*>("sourceMemo")->toPlainText();
    QVERIFY(source.startsWith(QString(61440, 'x') + "\n"));
    QVERIFY(!source.contains(QString(61441, 'x')));
    QVERIFY2(source.contains("the first 61,440 of 70,000 bytes"), qPrintable(source.right(120)));
    // Exactly at the limit nothing is cut or added.
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bodyMemo")->toPlainText(), QString(61440, 'y'));
    // A multi-byte character is not split at the cut.
    std::string utf8(61439, 'a');
    // The two bytes of the accented letter are the 61440th and 61441st, so a cut at 61440 would
    // keep half of it; the text must end after the 61439 letters instead.
    utf8 += "\xC3\xA9tail";
    QVERIFY(TmailPropertyForm::memoText(utf8, false).startsWith(QString(61439, 'a') + "\n"));
}

void TestMailPropertyForm::encodedWordsShownDecoded() {
    // In the Q form an underscore is a blank, while the blank between two adjacent encoded words
    // is dropped. Both blanks in the decoded subject therefore come from underscores.
    auto mail = makeMail({.from = "=?ISO-8859-1?Q?J=F6rg?= <j@x.de>",
                          .subject = "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?= =?UTF-8?Q?_aus_K=C3=B6ln?="});
    parseEmailIds("=?UTF-8?B?w4VzYQ==?= <a@x.se>, b@x.se", mail->ToWhom);
    // Byte 80 is the euro sign in windows-1252 and A4 is the euro sign in ISO-8859-15; reading
    // either as ISO-8859-1 would give another character.
    parseEmailIds("=?windows-1252?Q?=80uro?= <c@x.de>", mail->Cc);
    parseEmailIds("=?ISO-8859-15?Q?=A4?= <d@x.de>", mail->Bcc);
    mail->source = "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\n";
    open(*mail);
    QCOMPARE(form_->findChild<QLabel*>("fromLabel")->text(), QStringLiteral("J\u00f6rg"));
    QCOMPARE(form_->findChild<QLabel*>("subjectLabel")->text(),
             QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ToMemo")->toPlainText(),
             QStringLiteral("\u00c5sa, b@x.se"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ccMemo")->toPlainText(),
             QStringLiteral("\u20acuro"));
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bccMemo")->toPlainText(), QStringLiteral("\u20ac"));
    // The source is the mail as sent.
    QVERIFY(form_->findChild<QPlainTextEdit*>("sourceMemo")
                ->toPlainText()
                .startsWith("Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?="));
}

void TestMailPropertyForm::recipientScrollBarOnlyWhenWrapping() {
    auto mail = makeMail({});
    parseEmailIds("one@example.org", mail->ToWhom);
    // Each call adds to the list it is given, so Cc ends up with 30 addresses, too many for one
    // line, while To has one and Bcc none.
    for (int i = 0; i < 30; ++i)
        parseEmailIds("recipient" + std::to_string(i) + "@example.org", mail->Cc);
    open(*mail);
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ToMemo")->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
    QCOMPARE(form_->findChild<QPlainTextEdit*>("ccMemo")->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOn);
    QCOMPARE(form_->findChild<QPlainTextEdit*>("bccMemo")->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
}

// The one-line fields show no sliver of a wrapped second line and blend into
// the page around them.
void TestMailPropertyForm::recipientMemosShowOneLineOnThePage() {
    auto mail = makeMail({});
    for (int i = 0; i < 30; ++i)
        parseEmailIds("recipient" + std::to_string(i) + "@example.org", mail->Cc);
    open(*mail);
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    auto* cc = form_->findChild<QPlainTextEdit*>("ccMemo");
    const QTextLayout* wrapped = cc->document()->firstBlock().layout();
    QVERIFY(wrapped->lineCount() > 1);
    // The viewport must hold the first wrapped line in full and end before the second starts.
    // Rounding the height up and the start down to whole pixels keeps a fraction of a pixel from
    // passing.
    QVERIFY(cc->viewport()->height() >= qCeil(wrapped->lineAt(0).height()));
    QVERIFY(cc->viewport()->height() <= qFloor(wrapped->lineAt(1).y()));

    // The tab widget paints the page's face behind the page's controls.
    auto* page = form_->findChild<QWidget*>("PageControl1");
    auto* bcc = form_->findChild<QPlainTextEdit*>("bccMemo");
    const QImage shot = page->grab().toImage();
    // bcc is empty, so its centre shows bare background with no letter in the way. The second
    // point lies 3 pixels left of the field, on the page; equal colours mean the field does not
    // stand out.
    const QPoint inside = bcc->mapTo(page, bcc->rect().center());
    const QPoint beside = bcc->mapTo(page, QPoint(-3, bcc->height() / 2));
    QCOMPARE(shot.pixelColor(inside), shot.pixelColor(beside));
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
    // The tab is switched first, since a widget on a hidden tab page cannot take the focus.
    form_->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
    QWidget* target = form_->findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    // The window may be deleted later from the event loop and not within the key press, so the
    // check repeats while events run.
    QTRY_VERIFY(form_.isNull());
}

void TestMailPropertyForm::closeButtonDestroysTheWindow() {
    auto mail = makeMail({});
    open(*mail);
    QTest::mouseClick(form_->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QTRY_VERIFY(form_.isNull());
}

void TestMailPropertyForm::helpContexts() {
    auto mail = makeMail({});
    open(*mail);
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("bodyMemo")), 137);
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("sourceMemo")), 138);
    QCOMPARE(helpContextOf(form_->findChild<QWidget*>("saveAsButton")), 141);
}

void TestMailPropertyForm::saveWritesTheWholeSource() {
    auto mail = makeMail({});
    // 70000 bytes is more than the memo shows, so saving the memo's text would give a shorter
    // file. The NUL bytes and mixed line ends also catch a save that goes through a C string or a
    // text conversion.
    mail->source = rawSource(70000);
    open(*mail);
    const QString path = dir_->filePath("mail.eml");
    prompter_->addPath(path.toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    const QByteArray written = readAll(path);
    QCOMPARE(written.size(), 70000);
    QVERIFY(written == QByteArray::fromStdString(mail->source));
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
    QCOMPARE(QString::fromStdString(o.filter),
             QString("Text (*.txt)|*.txt|Microsoft Internet Mail (*.eml)|*.eml"));
    QCOMPARE(QString::fromStdString(o.defaultExt), QString("txt"));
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
    // The old text is 22 bytes and the new one 8, so a save that did not truncate the file would
    // leave 14 old bytes at its end.
    writeFile(path, "a much longer old text");
    prompter_->addPath(path.toStdString());
    prompter_->addAnswer(yes);
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::Confirm), 1);
    QVERIFY(QString::fromStdString(prompter_->texts(PromptKind::Confirm)[0]).contains("old.txt"));
    QCOMPARE(readAll(path), yes ? QByteArray("new text") : QByteArray("a much longer old text"));
}

void TestMailPropertyForm::saveAddsTheDefaultExtension() {
    auto mail = makeMail({});
    mail->source = "abc";
    open(*mail);
    prompter_->addPath(dir_->filePath("plain").toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(readAll(dir_->filePath("plain.txt")), QByteArray("abc"));
}

void TestMailPropertyForm::cancelledSaveWritesNothing() {
    auto mail = makeMail({});
    open(*mail);
    // An empty path stands for a cancelled file dialog.
    prompter_->addPath("");
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    // Counting prompts of every kind shows that the file dialog was the only one: neither a
    // question nor an error follows.
    QCOMPARE(prompter_->count(), 1);
}

void TestMailPropertyForm::unwritableFileIsReported() {
    auto mail = makeMail({});
    mail->source = "abc";
    open(*mail);
    // The folder missing/dir is never made, so the file cannot be created there.
    prompter_->addPath(dir_->filePath("missing/dir/mail.txt").toStdString());
    QTest::mouseClick(form_->findChild<QPushButton*>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(prompter_->count(PromptKind::Error), 1);
    QVERIFY(QString::fromStdString(prompter_->texts(PromptKind::Error)[0]).contains("mail.txt"));
    QVERIFY(form_->isVisible());
}

QTEST_MAIN(TestMailPropertyForm)
#include "tst_MailPropertyForm.moc"
