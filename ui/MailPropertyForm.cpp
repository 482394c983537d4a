#include "ui/MailPropertyForm.h"

#include "mail/EmailId.h"
#include "mail/EncodedWords.h"
#include "mail/GroupedNumber.h"
#include "mail/Mail.h"
#include "ui/HelpContext.h"
#include "ui/MailSigns.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"
#include "util/FileDialogs.h"
#include "util/MessageBoxes.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextLayout>

namespace {

const char* const saveDialogFilter = "Text (*.txt)|*.txt|Microsoft Internet Mail (*.eml)|*.eml";

QLabel* boldCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A label for untrusted text: plain, one line, never widening the window;
// the whole text is in its tool tip.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void setValue(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(plainToolTip(text));
}

void setMemo(QPlainTextEdit* memo, const QString& text) {
    memo->setPlainText(text);
    memo->setToolTip(plainToolTip(text));
}

// Lines the text takes when wrapped the way the memo wraps it.
int wrappedLineCount(const QPlainTextEdit* memo) {
    const qreal width = memo->viewport()->width() - 2 * memo->document()->documentMargin();
    if (width <= 0)
        return 1;
    int lines = 0;
    const QStringList paragraphs = memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, memo->font());
        QTextOption option;
        option.setWrapMode(memo->wordWrapMode());
        layout.setTextOption(option);
        layout.beginLayout();
        int here = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++here;
        }
        layout.endLayout();
        lines += qMax(1, here);
    }
    return lines;
}

} // namespace

TmailPropertyForm::TmailPropertyForm(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

QPlainTextEdit* TmailPropertyForm::makeLineMemo(const char* name) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setBackgroundVisible(false);
    memo->document()->setDocumentMargin(0);
    // No fill of its own: the page behind shows through, whatever colour the
    // style gives the tab page.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    memo->setPalette(palette);
    memo->viewport()->setAutoFillBackground(false);
    // Exactly one line: any more shows the top of a wrapped second line.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing());
    memo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    memo->setFocusPolicy(Qt::ClickFocus);
    return memo;
}

QPlainTextEdit* TmailPropertyForm::makeTextMemo(const char* name) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return memo;
}

void TmailPropertyForm::FormCreate() {
    setObjectName(QStringLiteral("mailPropertyForm"));
    setWindowTitle(QStringLiteral("Mail Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    // Every close frees the window.
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("General"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Source"));

    fromLabel = valueLabel("fromLabel", TabSheet1);
    DateLabel = valueLabel("DateLabel", TabSheet1);
    subjectLabel = valueLabel("subjectLabel", TabSheet1);
    subjectLabel->setMinimumWidth(281);
    ToMemo = makeLineMemo("ToMemo");
    ccMemo = makeLineMemo("ccMemo");
    bccMemo = makeLineMemo("bccMemo");

    sizeLabel = new QLabel(TabSheet1);
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel->setTextFormat(Qt::PlainText);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    urgentLabel = new QLabel(TabSheet1);
    urgentLabel->setObjectName(QStringLiteral("urgentLabel"));
    urgentLabel->setTextFormat(Qt::PlainText);
    urgentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = sizeLabel->font();
    bold.setBold(true);
    sizeLabel->setFont(bold);
    urgentLabel->setFont(bold);
    QPalette navy = sizeLabel->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    sizeLabel->setPalette(navy);
    QPalette red = urgentLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    urgentLabel->setPalette(red);

    AttachImage = new QLabel(TabSheet1);
    AttachImage->setObjectName(QStringLiteral("AttachImage"));
    AttachImage->setFixedSize(10, 14);
    AttachImage->setPixmap(
        attachSignPixmap(10, 14, palette().color(QPalette::WindowText), devicePixelRatioF()));
    AttachImage->setToolTip(tr("Attachment"));
    AttachImage->setVisible(false);

    auto* panel = new QGridLayout;
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setHorizontalSpacing(8);
    panel->setVerticalSpacing(2);
    const char* captions[] = {"From:", "Date:", "To:", "Cc:", "Bcc:", "Subject:"};
    QWidget* values[] = {fromLabel, DateLabel, ToMemo, ccMemo, bccMemo, subjectLabel};
    for (int i = 0; i < 6; ++i)
        panel->addWidget(boldCaption(QString::fromLatin1(captions[i]), TabSheet1), i, 0);
    for (int i = 0; i < 5; ++i)
        panel->addWidget(values[i], i, 1);
    panel->addWidget(subjectLabel, 5, 1, 1, 3);
    auto* signs = new QVBoxLayout;
    signs->setSpacing(2);
    signs->addWidget(sizeLabel);
    signs->addWidget(urgentLabel);
    signs->addStretch(1);
    panel->addLayout(signs, 0, 2, 3, 1);
    panel->addWidget(AttachImage, 0, 3, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    panel->setColumnStretch(1, 1);
    panel->setColumnMinimumWidth(2, 90);
    panel->setColumnMinimumWidth(3, 10);

    bodyMemo = makeTextMemo("bodyMemo");
    bodyMemo->setMinimumSize(337, 221);
    auto* general = new QVBoxLayout(TabSheet1);
    general->setContentsMargins(8, 8, 8, 8);
    general->addLayout(panel);
    general->addWidget(bodyMemo, 1);

    auto* sourceCaption = new QLabel(
        QStringLiteral("Below shows the actual mail content received from the sender."), TabSheet2);
    sourceCaption->setWordWrap(true);
    sourceMemo = makeTextMemo("sourceMemo");
    sourceMemo->setMinimumSize(337, 289);
    // Raw mail text lines up in columns more often than not.
    sourceMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* source = new QVBoxLayout(TabSheet2);
    source->setContentsMargins(8, 8, 8, 8);
    source->addWidget(sourceCaption);
    source->addWidget(sourceMemo, 1);

    saveAsButton = new QPushButton(QStringLiteral("Save As ..."), this);
    saveAsButton->setObjectName(QStringLiteral("saveAsButton"));
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* b : {saveAsButton, closeButton}) {
        b->setMinimumSize(75, 25);
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveAsButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setHelpContext(bodyMemo, 137);
    setHelpContext(sourceMemo, 138);
    setHelpContext(saveAsButton, 141);
    installHelpKeys(this);

    connect(closeButton, &QPushButton::clicked, this, &TmailPropertyForm::closeButtonClick);
    connect(saveAsButton, &QPushButton::clicked, this, &TmailPropertyForm::saveAsButtonClick);

    // Esc must close the window whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QString TmailPropertyForm::memoText(const std::string& text, bool isSource) {
    if (text.size() <= shownTextLimit)
        return toPlainDisplay(text, true);
    // Cut before a character's continuation bytes, not inside a UTF-8 sequence.
    std::size_t cut = shownTextLimit;
    while (cut > shownTextLimit - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    QString shown = toPlainDisplay(text.substr(0, cut), true);
    shown += QStringLiteral("\n\n[Shortened: the first %1 of %2 bytes are shown.")
                 .arg(QString::fromStdString(intToGroupedStr(static_cast<std::int32_t>(cut))),
                      QString::fromStdString(intToGroupedStr(static_cast<std::int32_t>(
                          std::min<std::size_t>(text.size(), INT32_MAX)))));
    shown +=
        isSource ? QStringLiteral(" \"Save As ...\" saves the whole text.]") : QStringLiteral("]");
    return shown;
}

QString TmailPropertyForm::saveFilter() {
    return QString::fromLatin1(saveDialogFilter);
}

void TmailPropertyForm::setMail(TMail& mail) {
    mail_ = &mail;
    // Everything here comes from the sender or the server.
    setValue(fromLabel, plainDisplayLine(emailIdsToText(mail.from)));
    setValue(DateLabel, mailDateText(mail.date));
    setMemo(ToMemo, toPlainDisplay(decodeEncodedWords(emailIdsToText(mail.ToWhom))));
    setMemo(ccMemo, toPlainDisplay(decodeEncodedWords(emailIdsToText(mail.Cc))));
    setMemo(bccMemo, toPlainDisplay(decodeEncodedWords(emailIdsToText(mail.Bcc))));
    setValue(subjectLabel, plainDisplayLine(mail.subject));
    sizeLabel->setText(toDisplay(intToGroupedStr(mail.size)) + QStringLiteral(" Bytes"));
    urgentLabel->setText(mail.priority == 1 ? QStringLiteral("Urgent!") : QString());
    AttachImage->setVisible(mail.hasAttachment);
    bodyMemo->setPlainText(memoText(mail.body, false));
    sourceMemo->setPlainText(memoText(mail.source, true));
}

void TmailPropertyForm::adjustScrollBars() {
    if (layout())
        layout()->activate();
    for (QPlainTextEdit* memo : {ToMemo, ccMemo, bccMemo})
        memo->setVerticalScrollBarPolicy(wrappedLineCount(memo) > 1 ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
}

void TmailPropertyForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The real widths are known only now.
    adjustScrollBars();
}

void TmailPropertyForm::closeButtonClick() {
    close();
}

void TmailPropertyForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TmailPropertyForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TmailPropertyForm::saveAsButtonClick() {
    FileDialogOptions options;
    options.title = "Save As";
    options.filter = saveDialogFilter;
    options.defaultExt = "txt";
    // The question before replacing a file is asked here, after the default
    // extension has been added, so it is asked for the name really written.
    options.confirmOverwrite = false;
    std::string path = saveFileDialog(options);
    if (path.empty())
        return;
    const QString name = QFile::decodeName(path.c_str());
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.')))
        path += ".txt";
    const QFileInfo target(QFile::decodeName(path.c_str()));
    if (target.exists() && !confirmBox(path + " already exists.\rDo you want to replace it?"))
        return;
    saveSource(path);
}

bool TmailPropertyForm::saveSource(const std::string& path) {
    if (!mail_)
        return false;
    // The whole raw text as received, byte for byte, not the shortened memo.
    const std::string& bytes = mail_->source;
    QSaveFile file(QFile::decodeName(path.c_str()));
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok && !bytes.empty())
        ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
    if (ok)
        ok = file.commit();
    if (!ok) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        errorBox("Unable to save the mail to " + path + ". (Reason: " + reason + ")");
    }
    return ok;
}
