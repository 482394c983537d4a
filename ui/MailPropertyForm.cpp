#include "ui/MailPropertyForm.h"

#include "mail/GroupedNumber.h"
#include "mail/Mail.h"
#include "mime/HeaderText.h"
#include "mime/ReadableMail.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTreeWidget>

#include <exception>

namespace {

const char* const saveDialogFilter = "Mail (*.eml)|*.eml|Text (*.txt)|*.txt";
const std::string mailViewKeyPath = std::string(settingsKeyPath) + "\\MailView";
// The first size of a viewer: the classic 382 x 415 made wider, since the
// General tab now also lists attachments and the fields are cut, not wrapped.
constexpr int defaultWidth = 480;
constexpr int defaultHeight = 440;

const char* const previewNote =
    "[Only the first lines of this mail have been fetched: the rest of its text and any "
    "further attachments are not shown. \"Retrieve Entire message\" in the list's menu "
    "fetches the whole mail.]";
const char* const nothingFetchedNote =
    "[Nothing of this mail has been fetched yet, only its size. \"Preview\" after \"Retrieve "
    "first 100 lines\" or \"Retrieve Entire message\" in the list's menu shows it.]";
const char* const headerMissingNote = QT_TRANSLATE_NOOP(
    "TmailPropertyForm", "[The header of this mail could not be read: no empty line follows it. "
                         "The whole mail is shown as its text.]");

QLabel* boldCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// One line of untrusted text that never widens the window: cut with "…" at
// its width, the whole text in its tool tip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const char* name, const QString& accessibleName, QWidget* parent) : QLabel(parent) {
        setObjectName(QString::fromLatin1(name));
        setAccessibleName(accessibleName);
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    void setFullText(const QString& text) {
        full_ = text;
        setToolTip(plainToolTip(text));
        setAccessibleDescription(text);
        elide();
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        const QString shown =
            fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, contentsRect().width()));
        if (shown != text())
            setText(shown);
    }
    QString full_;
};

void setValue(QLabel* label, const QString& text) {
    static_cast<ElidedLabel*>(label)->setFullText(text);
}

// Characters that Windows, macOS, Linux desktops or shells trip on in a name.
bool unsafeInFileName(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

TmailPropertyForm::TmailPropertyForm(QWidget* parent) : QDialog(parent) {
    FormCreate();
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
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Every close frees the window.
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("&General"));
    PageControl1->addTab(TabSheet2, QStringLiteral("S&ource"));

    fromLabel = new ElidedLabel("fromLabel", QStringLiteral("From"), TabSheet1);
    DateLabel = new ElidedLabel("DateLabel", QStringLiteral("Date"), TabSheet1);
    ToMemo = new ElidedLabel("ToMemo", QStringLiteral("To"), TabSheet1);
    ccMemo = new ElidedLabel("ccMemo", QStringLiteral("Cc"), TabSheet1);
    bccMemo = new ElidedLabel("bccMemo", QStringLiteral("Bcc"), TabSheet1);
    subjectLabel = new ElidedLabel("subjectLabel", QStringLiteral("Subject"), TabSheet1);
    subjectLabel->setMinimumWidth(281);

    sizeLabel = new QLabel(TabSheet1);
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel->setTextFormat(Qt::PlainText);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    sizeLabel->setAccessibleName(QStringLiteral("Size"));
    urgentLabel = new QLabel(TabSheet1);
    urgentLabel->setObjectName(QStringLiteral("urgentLabel"));
    urgentLabel->setTextFormat(Qt::PlainText);
    urgentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    urgentLabel->setAccessibleName(QStringLiteral("Urgency"));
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
    AttachImage->setAccessibleName(tr("Attachment"));
    AttachImage->setVisible(false);

    auto* panel = new QGridLayout;
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setHorizontalSpacing(8);
    panel->setVerticalSpacing(2);
    const char* captions[] = {"From:", "Date:", "To:", "Cc:", "Bcc:", "Subject:"};
    QLabel* values[] = {fromLabel, DateLabel, ToMemo, ccMemo, bccMemo, subjectLabel};
    for (int i = 0; i < 6; ++i) {
        QLabel* caption = boldCaption(QString::fromLatin1(captions[i]), TabSheet1);
        caption->setBuddy(values[i]);
        panel->addWidget(caption, i, 0);
    }
    // From and Date share their rows with the size and urgency; the others
    // have the whole width.
    for (int i = 0; i < 2; ++i)
        panel->addWidget(values[i], i, 1);
    for (int i = 2; i < 6; ++i)
        panel->addWidget(values[i], i, 1, 1, 3);
    auto* signs = new QVBoxLayout;
    signs->setSpacing(2);
    signs->addWidget(sizeLabel);
    signs->addWidget(urgentLabel);
    signs->addStretch(1);
    panel->addLayout(signs, 0, 2, 2, 1);
    panel->addWidget(AttachImage, 0, 3, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    panel->setColumnStretch(1, 1);
    panel->setColumnMinimumWidth(2, 90);
    panel->setColumnMinimumWidth(3, 10);

    bodyMemo = makeTextMemo("bodyMemo");
    // The readable text: paragraphs of HTML mail are single long lines.
    bodyMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bodyMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    bodyMemo->setMinimumSize(200, 120);
    bodyMemo->setAccessibleName(QStringLiteral("Mail text"));

    attachmentsLabel = boldCaption(QStringLiteral("Attachments:"), TabSheet1);
    attachmentsLabel->setObjectName(QStringLiteral("attachmentsLabel"));
    attachmentList = new QTreeWidget(TabSheet1);
    attachmentList->setObjectName(QStringLiteral("attachmentList"));
    attachmentList->setAccessibleName(QStringLiteral("Attachments"));
    attachmentList->setColumnCount(3);
    attachmentList->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size")});
    attachmentList->setRootIsDecorated(false);
    attachmentList->setUniformRowHeights(true);
    attachmentList->setSelectionMode(QAbstractItemView::SingleSelection);
    attachmentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    attachmentList->header()->setStretchLastSection(false);
    attachmentList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    attachmentList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    attachmentList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    attachmentList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    attachmentsLabel->setBuddy(attachmentList);
    attachmentsLabel->hide();
    attachmentList->hide();

    auto* general = new QVBoxLayout(TabSheet1);
    general->setContentsMargins(8, 8, 8, 8);
    general->addLayout(panel);
    general->addWidget(bodyMemo, 1);
    general->addWidget(attachmentsLabel);
    general->addWidget(attachmentList);

    auto* sourceCaption = new QLabel(
        QStringLiteral("Below shows the actual mail content received from the sender."), TabSheet2);
    sourceCaption->setWordWrap(true);
    sourceMemo = makeTextMemo("sourceMemo");
    sourceMemo->setMinimumSize(200, 120);
    sourceMemo->setAccessibleName(QStringLiteral("Mail source"));
    // Raw mail text lines up in columns more often than not.
    sourceMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* source = new QVBoxLayout(TabSheet2);
    source->setContentsMargins(8, 8, 8, 8);
    source->addWidget(sourceCaption);
    source->addWidget(sourceMemo, 1);

    saveAsButton = new QPushButton(QStringLiteral("&Save As ..."), this);
    saveAsButton->setObjectName(QStringLiteral("saveAsButton"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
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

    setHelpContext(bodyMemo, HelpTopic::viewMail);
    setHelpContext(sourceMemo, HelpTopic::source);
    setHelpContext(saveAsButton, HelpTopic::saveAs);
    installHelpKeys(this);

    connect(closeButton, &QPushButton::clicked, this, &TmailPropertyForm::closeButtonClick);
    connect(saveAsButton, &QPushButton::clicked, this, &TmailPropertyForm::saveAsButtonClick);

    // Esc must close the window whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    resize(qMax(defaultWidth, minimumSizeHint().width()),
           qMax(defaultHeight, minimumSizeHint().height()));
    loadSize();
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

QString TmailPropertyForm::suggestedFileName(const std::string& subject) {
    const QString decoded = QString::fromStdString(decodeHeaderText(subject.substr(0, 4000)));
    // A run of blanks and unsafe characters becomes one blank when it holds a
    // blank, else one "_".
    QString name;
    bool inRun = false;
    bool runHasBlank = false;
    for (const QChar c : decoded) {
        const bool blank = c.isSpace();
        if (blank || unsafeInFileName(c)) {
            inRun = true;
            runHasBlank = runHasBlank || blank;
            continue;
        }
        if (inRun && !name.isEmpty())
            name += runHasBlank ? QLatin1Char(' ') : QLatin1Char('_');
        inRun = runHasBlank = false;
        name += c;
    }
    // Hidden files start with a dot; some systems drop trailing dots.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    if (name.size() > 100) {
        name.truncate(100);
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("mail");
    return name + QStringLiteral(".eml");
}

QString TmailPropertyForm::readableText(const TMail& mail, ReadableMail* details) {
    // The whole mail is there when the fetched text is as long as the server
    // says the mail is.
    const bool complete =
        mail.size >= 0 && mail.source.size() >= static_cast<std::size_t>(mail.size);
    ReadableMail readable = buildReadableMail(mail.source, complete);
    QString text = memoText(readable.text, false);
    if (readable.headerMissing)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + tr(headerMissingNote);
    if (mail.source.empty())
        text = QString::fromLatin1(nothingFetchedNote);
    else if (readable.partial)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                QString::fromLatin1(previewNote);
    if (details)
        *details = std::move(readable);
    return text;
}

void TmailPropertyForm::setMail(TMail& mail) {
    mail_ = &mail;
    // Everything here comes from the sender or the server.
    setValue(fromLabel, plainDisplayLine(emailIdsToText(mail.from)));
    setValue(DateLabel, mailDateText(mail.date));
    setValue(ToMemo, plainDisplayLine(emailIdsToText(mail.ToWhom)));
    setValue(ccMemo, plainDisplayLine(emailIdsToText(mail.Cc)));
    setValue(bccMemo, plainDisplayLine(emailIdsToText(mail.Bcc)));
    setValue(subjectLabel, plainDisplayLine(mail.subject));
    sizeLabel->setText(toDisplay(intToGroupedStr(mail.size)) + QStringLiteral(" Bytes"));
    urgentLabel->setText(mail.priority == 1 ? QStringLiteral("Urgent!") : QString());
    AttachImage->setVisible(mail.hasAttachment);
    ReadableMail readable;
    bodyMemo->setPlainText(readableText(mail, &readable));
    showAttachments(readable);
    sourceMemo->setPlainText(memoText(mail.source, true));
}

void TmailPropertyForm::showAttachments(const ReadableMail& readable) {
    attachmentList->clear();
    const bool any = !readable.attachments.empty();
    attachmentsLabel->setVisible(any);
    attachmentList->setVisible(any);
    if (!any)
        return;
    QList<QTreeWidgetItem*> items;
    for (const MailAttachment& a : readable.attachments) {
        const QString name =
            a.fileName.empty() ? QStringLiteral("(no name)") : toPlainDisplay(a.fileName);
        QString size = QString::fromStdString(approximateSizeText(a.size));
        if (a.cut)
            size = QStringLiteral("at least ") + size;
        auto* item = new QTreeWidgetItem({name, toPlainDisplay(a.contentType), size});
        item->setToolTip(0, plainToolTip(name));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    attachmentList->addTopLevelItems(items);
    // Up to four rows without scrolling; more scroll.
    const int rows = qMin<int>(4, items.size());
    const int rowHeight = qMax(attachmentList->sizeHintForRow(0), fontMetrics().height() + 4);
    attachmentList->setFixedHeight(attachmentList->header()->sizeHint().height() +
                                   rows * rowHeight + 2 * attachmentList->frameWidth() + 2);
}

void TmailPropertyForm::loadSize() {
    try {
        Registry registry;
        if (!registry.keyExists(mailViewKeyPath) || !registry.openKey(mailViewKeyPath, false))
            return;
        const int w = registry.readInteger("width");
        const int h = registry.readInteger("height");
        resize(qMax(w, minimumSizeHint().width()), qMax(h, minimumSizeHint().height()));
    } catch (const std::exception&) {
        // A missing or damaged size: the first size stands.
    }
}

void TmailPropertyForm::saveSize() {
    try {
        Registry registry;
        registry.openKey(mailViewKeyPath, true);
        registry.writeInteger("width", width());
        registry.writeInteger("height", height());
        registry.closeKey();
    } catch (const std::exception&) {
        // Only a convenience: settings that cannot be written are reported
        // where the list's layout and the settings are saved.
    }
}

void TmailPropertyForm::hideEvent(QHideEvent* event) {
    saveSize();
    QDialog::hideEvent(event);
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
    options.defaultExt = "eml";
    if (mail_)
        options.fileName = QFile::encodeName(suggestedFileName(mail_->subject)).toStdString();
    // The question before replacing a file is asked here, after the default
    // extension has been added, so it is asked for the name really written.
    options.confirmOverwrite = false;
    std::string path = saveFileDialog(options);
    if (path.empty())
        return;
    const QString name = QFile::decodeName(path.c_str());
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.')))
        path += ".eml";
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
