/*
 * Builds and runs a dialog that shows one mail as readable text, attachments and raw source, and
 * saves or opens parts of it. FormCreate makes the widgets once, and setMail then fills them from
 * a mail that the form refers to but does not copy. The parse result is kept in readable_, where
 * the attachment list's row numbers index into it, so both are renewed together. Saving or opening
 * goes through chosenAttachment, which can have the whole mail fetched first when only part of an
 * attachment is there. Strings from the mail are turned into display text or a cleaned file name
 * before they reach a widget or the disk.
 */
#include "ui/MailPropertyForm.h"

#include "mail/Mail.h"
#include "mime/HeaderText.h"
#include "mime/ReadableMail.h"
#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "ui/Accessibility.h"
#include "ui/HelpContext.h"
#include "ui/MailFetcher.h"
#include "ui/MailSigns.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"
#include "util/FileDialogs.h"
#include "util/MessageBoxes.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QtMath>

#include <exception>
#include <string_view>

namespace {

// Stored untranslated: QT_TRANSLATE_NOOP only marks the text for extraction under the form's
// context. saveAsButtonClick applies tr() when the dialog opens, while saveFilter() hands out the
// English text as it is.
const char* const saveDialogFilter =
    QT_TRANSLATE_NOOP("TmailPropertyForm", "Mail (*.eml)|*.eml|Text (*.txt)|*.txt");
// loadSize and saveSize both use this path, with the values "width" and "height" beneath it.
const std::string mailViewKeyPath = std::string(settingsKeyPath) + "\\MailView";
// The first size of a viewer: wide enough for a hard-wrapped mail's lines,
// at least the classic 382 x 415.
constexpr int columns = 78;
constexpr int minimumFirstWidth = 382;
constexpr int defaultHeight = 440;

// Appended by readableText when the parser reports a partial mail and at least some source is
// there.
const char* const previewNote = QT_TRANSLATE_NOOP(
    "TmailPropertyForm",
    "[Only the first lines of this mail have been fetched: the rest of its text and any "
    "further attachments are not shown. \"Retrieve Entire message\" in the list's menu "
    "fetches the whole mail.]");
// Takes the place of the whole text, other notes included, when the source is empty.
const char* const nothingFetchedNote = QT_TRANSLATE_NOOP(
    "TmailPropertyForm",
    "[Nothing of this mail has been fetched yet, only its size. \"Preview\" after \"Retrieve "
    "first 100 lines\" or \"Retrieve Entire message\" in the list's menu shows it.]");
const char* const headerMissingNote = QT_TRANSLATE_NOOP(
    "TmailPropertyForm", "[The header of this mail could not be read: no empty line follows it. "
                         "The whole mail is shown as its text.]");

// The readable view's own notes, as it writes them in English.
constexpr char unknownCharsetText[] = QT_TRANSLATE_NOOP(
    "TmailPropertyForm",
    "[Unknown character set \"%1\": the text is shown as UTF-8 or Windows-1252.]");
constexpr char partsLeftOutText[] = QT_TRANSLATE_NOOP(
    "TmailPropertyForm", "[This mail has more parts or deeper nesting than are shown here.]");
// translatedNotes recognises a note by its exact English wording. These checks stop the build when
// the parser's wording and the copies here drift apart, since otherwise the notes would quietly
// stay in English.
static_assert(std::string_view(unknownCharsetText) == unknownCharsetNote);
static_assert(std::string_view(partsLeftOutText) == partsLeftOutNote);

// The readable view's notes in the user's language: each is a line of its own.
QString translatedNotes(const QString& text) {
    // The template is split around "%1" so that a note can be recognised whatever charset name it
    // carries. For the name x-foo, a line starts with the 24 characters up to the opening quote
    // and ends with the text from the closing quote on; what lies between them is x-foo.
    const QString unknown = QString::fromLatin1(unknownCharsetText);
    const qsizetype blank = unknown.indexOf(QLatin1String("%1"));
    const QString before = unknown.left(blank);
    // The 2 is the length of "%1" itself.
    const QString after = unknown.mid(blank + 2);
    const QString partsLeftOut = QString::fromLatin1(partsLeftOutText);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only whole lines are compared, so a note's words inside a longer line stay as they are. The
    // length test on the charset note keeps its start and end from overlapping in a short line,
    // which would make the length given to mid() negative.
    for (QString& line : lines) {
        if (line == partsLeftOut)
            line = TmailPropertyForm::tr(partsLeftOutText);
        else if (line.startsWith(before) && line.endsWith(after) &&
                 line.size() >= before.size() + after.size())
            line = TmailPropertyForm::tr(unknownCharsetText)
                       .arg(line.mid(before.size(), line.size() - before.size() - after.size()));
    }
    return lines.join(QLatin1Char('\n'));
}

// The caller sets the buddy. A caption with an "&" in its text needs one for its Alt key to move
// the focus.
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
    ElidedLabel(const char* name, const QString& caption, QWidget* parent)
        : QLabel(parent), caption_(caption) {
        setObjectName(QString::fromLatin1(name));
        setAccessibleName(caption);
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        // With the Ignored policy the layout takes no notice of how long the text is and gives the
        // label whatever width is left; elide() then cuts the text to that width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Reachable with Tab, so a keyboard or screen reader user gets every field.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The full text is kept apart from the label's own text, because text() holds only the cut
    // form and could not be widened again after a resize.
    void setFullText(const QString& text) {
        full_ = text;
        setToolTip(plainToolTip(text));
        // A label's name is all a screen reader says of it: the value goes with it.
        setAccessibleName(text.isEmpty() ? caption_ : caption_ + QStringLiteral(": ") + text);
        setAccessibleDescription(text);
        elide();
    }
    const QString& fullText() const { return full_; }

protected:
    // The base class goes first; the cut is then made again for the new width.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // The width is held at 0 or more, as contentsRect() can come out negative while the label is
    // very small. Text that comes out the same is not set again, so such a resize does not ask for
    // another layout.
    void elide() {
        const QString shown =
            fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, contentsRect().width()));
        if (shown != text())
            setText(shown);
    }
    QString caption_;
    QString full_;
};

// The label must have been created as an ElidedLabel: the cast is not checked at run time. The six
// value labels made in FormCreate are; sizeLabel and urgentLabel are plain QLabels and must not be
// passed here.
void setValue(QLabel* label, const QString& text) {
    static_cast<ElidedLabel*>(label)->setFullText(text);
}

// "Name <address>": the address is what tells a sender apart, so it is shown
// beside the name. A bare address is its entry's name.
std::string addressesText(const TEmailIDs& ids) {
    std::string text;
    for (const TEmailID& id : ids) {
        if (!text.empty())
            text += ", ";
        // Name A with address B gives "A <B>". When both are the same text it is shown once, and
        // when only one of them is set that one stands alone. The comment is used only when both
        // are empty.
        if (!id.name.empty() && !id.address.empty() && id.name != id.address)
            text.append(id.name).append(" <").append(id.address).append(">");
        else if (!id.name.empty())
            text += id.name;
        else if (!id.address.empty())
            text += id.address;
        else
            text += id.comment;
    }
    return text;
}

// Types a desktop may run rather than show: asked about before opening.
bool mayRunAsProgram(const QString& name, const std::string& declaredType) {
    // Compared through inherits(), so a type that the MIME database derives from one of these
    // counts as well as the type itself.
    static const QStringList programTypes = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/java-archive"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-executable-script"),
        QStringLiteral("application/x-appimage"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/x-bat"),
        QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("text/javascript"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-powershell"),
        QStringLiteral("text/vbscript"),
    };
    // Lower case and without the dot, to match the suffix as it is prepared in the test below.
    static const QStringList programSuffixes = {
        QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("scr"),      QStringLiteral("pif"),
        QStringLiteral("msi"),     QStringLiteral("jar"),      QStringLiteral("js"),
        QStringLiteral("vbs"),     QStringLiteral("ps1"),      QStringLiteral("sh"),
        QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("run"),
        QStringLiteral("py"),      QStringLiteral("pl"),       QStringLiteral("lnk")};
    const QMimeDatabase db;
    auto isProgram = [&](const QMimeType& type) {
        // A type name the database does not know gives an invalid type, which counts as no match;
        // the other two tests still decide.
        if (!type.isValid())
            return false;
        for (const QString& t : programTypes)
            if (type.inherits(t))
                return true;
        return false;
    };
    // One hit of the three is enough: the suffix, the type the sender declared, or the type the
    // database derives from the name. For "invoice.pdf.EXE" the suffix is the part after the last
    // dot, in lower case "exe", so it matches even when the mail declares a PDF. MatchExtension
    // looks at the name alone, so no file has to exist yet.
    return programSuffixes.contains(QFileInfo(name).suffix().toLower()) ||
           isProgram(db.mimeTypeForName(QString::fromStdString(declaredType))) ||
           isProgram(db.mimeTypeForFile(name, QMimeDatabase::MatchExtension));
}

// A folder only the user may enter, created on demand.
bool makePrivateDir(const QString& path) {
    // mkpath also succeeds when the folder is already there, so the permissions are set again on
    // each call and an existing folder is narrowed to its owner too. A failure of either step is
    // reported as false.
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

// writableLocation may give an empty path or name a folder that does not exist; in both cases the
// file dialog starts in the home folder.
QString startFolder(QStandardPaths::StandardLocation location) {
    const QString dir = QStandardPaths::writableLocation(location);
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::homePath();
}

// Characters that Windows, macOS, Linux desktops or shells trip on in a name.
bool unsafeInFileName(QChar c) {
    // The control group holds line feeds and tabs; the format group holds invisible characters
    // such as the right-to-left override, which can make a name's extension appear elsewhere than
    // it is. Both name functions below use this test, so a character added here changes suggested
    // mail names and attachment names alike.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

TmailPropertyForm::TmailPropertyForm(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

// Defined here, where mime/ReadableMail.h is included and readable_ can destroy a complete
// ReadableMail.
TmailPropertyForm::~TmailPropertyForm() = default;

// The memo starts as a child of the dialog and moves to its tab page when it is added to that
// page's layout. NoWrap suits the raw source; FormCreate switches the readable text to wrapping
// afterwards.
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
    installAccessibility();
    setWindowTitle(tr("Mail Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Every close frees the window.
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are made without a parent; addTab gives them to the tab widget, which then deletes
    // them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, tr("&General"));
    PageControl1->addTab(TabSheet2, tr("S&ource"));

    fromLabel = new ElidedLabel("fromLabel", tr("From"), TabSheet1);
    DateLabel = new ElidedLabel("DateLabel", tr("Date"), TabSheet1);
    ToMemo = new ElidedLabel("ToMemo", tr("To"), TabSheet1);
    ccMemo = new ElidedLabel("ccMemo", tr("Cc"), TabSheet1);
    bccMemo = new ElidedLabel("bccMemo", tr("Bcc"), TabSheet1);
    subjectLabel = new ElidedLabel("subjectLabel", tr("Subject"), TabSheet1);
    // A floor for the value columns: with the Ignored policy alone the layout could shrink the
    // labels to nothing.
    subjectLabel->setMinimumWidth(281);

    sizeLabel = new QLabel(TabSheet1);
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel->setTextFormat(Qt::PlainText);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    sizeLabel->setAccessibleName(tr("Size"));
    urgentLabel = new QLabel(TabSheet1);
    urgentLabel->setObjectName(QStringLiteral("urgentLabel"));
    urgentLabel->setTextFormat(Qt::PlainText);
    urgentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    urgentLabel->setAccessibleName(tr("Urgency"));
    QFont bold = sizeLabel->font();
    bold.setBold(true);
    sizeLabel->setFont(bold);
    urgentLabel->setFont(bold);
    // Bold in the desktop's own colours: fixed colours fail on dark palettes.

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
    // captions and values run in parallel: entry i of both lands in grid row i. A new field needs
    // the same place in both arrays, and the bounds of the loops below must grow with them.
    const char* captions[] = {QT_TR_NOOP("From:"), QT_TR_NOOP("Date:"), QT_TR_NOOP("To:"),
                              QT_TR_NOOP("Cc:"),   QT_TR_NOOP("Bcc:"),  QT_TR_NOOP("Subject:")};
    QLabel* values[] = {fromLabel, DateLabel, ToMemo, ccMemo, bccMemo, subjectLabel};
    for (int i = 0; i < 6; ++i) {
        QLabel* caption = boldCaption(tr(captions[i]), TabSheet1);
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
    // The signs fill column 2 over rows 0 and 1, which is why the first two values stop at column
    // 1 while the others span columns 1 to 3.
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
    bodyMemo->setAccessibleName(tr("Mail text"));

    attachmentsLabel = boldCaption(tr("&Attachments:"), TabSheet1);
    attachmentsLabel->setObjectName(QStringLiteral("attachmentsLabel"));
    attachmentList = new QTreeWidget(TabSheet1);
    attachmentList->setObjectName(QStringLiteral("attachmentList"));
    attachmentList->setAccessibleName(tr("Attachments"));
    attachmentList->setColumnCount(3);
    attachmentList->setHeaderLabels({tr("Name"), tr("Type"), tr("Size")});
    attachmentList->setRootIsDecorated(false);
    attachmentList->setUniformRowHeights(true);
    attachmentList->setSelectionMode(QAbstractItemView::SingleSelection);
    attachmentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The name takes what the other columns leave; cut in the middle so the
    // extension stays, with the whole name in the tool tip.
    attachmentList->setTextElideMode(Qt::ElideMiddle);
    attachmentList->header()->setStretchLastSection(false);
    attachmentList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    attachmentList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    attachmentList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    attachmentList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The "&" in the caption and this buddy together let Alt+A move the focus to the list.
    attachmentsLabel->setBuddy(attachmentList);

    saveAttachmentButton = new QPushButton(tr("Sa&ve ..."), TabSheet1);
    saveAttachmentButton->setObjectName(QStringLiteral("saveAttachmentButton"));
    saveAttachmentButton->setAccessibleName(tr("Save attachment"));
    openAttachmentButton = new QPushButton(tr("O&pen"), TabSheet1);
    openAttachmentButton->setObjectName(QStringLiteral("openAttachmentButton"));
    openAttachmentButton->setAccessibleName(tr("Open attachment"));
    fetchNoteLabel = new QLabel(TabSheet1);
    fetchNoteLabel->setObjectName(QStringLiteral("fetchNoteLabel"));
    fetchNoteLabel->setWordWrap(true);
    fetchNoteLabel->setTextFormat(Qt::PlainText);
    fetchMailButton = new QPushButton(tr("&Fetch whole mail"), TabSheet1);
    fetchMailButton->setObjectName(QStringLiteral("fetchMailButton"));
    // QDialog lets Enter press an auto-default button. With that off, Enter on a row of the list
    // only activates that row.
    for (QPushButton* b : {saveAttachmentButton, openAttachmentButton, fetchMailButton})
        b->setAutoDefault(false);

    auto* attachmentButtons = new QVBoxLayout;
    attachmentButtons->addWidget(saveAttachmentButton);
    attachmentButtons->addWidget(openAttachmentButton);
    attachmentButtons->addStretch(1);
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(attachmentList, 1);
    attachmentRow->addLayout(attachmentButtons);
    auto* fetchRow = new QHBoxLayout;
    fetchRow->addWidget(fetchNoteLabel, 1);
    fetchRow->addWidget(fetchMailButton, 0, Qt::AlignTop);
    // One container for the caption, list, buttons and fetch note, so showAttachments can show or
    // hide them all with a single call. It stays hidden until a mail with attachments is set.
    attachmentsBox = new QWidget(TabSheet1);
    attachmentsBox->setObjectName(QStringLiteral("attachmentsBox"));
    auto* attachments = new QVBoxLayout(attachmentsBox);
    attachments->setContentsMargins(0, 0, 0, 0);
    attachments->addWidget(attachmentsLabel);
    attachments->addLayout(attachmentRow, 1);
    attachments->addLayout(fetchRow);
    attachmentsBox->hide();

    auto* general = new QVBoxLayout(TabSheet1);
    general->setContentsMargins(8, 8, 8, 8);
    general->addLayout(panel);
    // Spare height is shared three to one between the text and the attachments; with the box
    // hidden the text gets all of it.
    general->addWidget(bodyMemo, 3);
    general->addWidget(attachmentsBox, 1);

    auto* sourceCaption =
        new QLabel(tr("Below shows the actual mail content received from the sender."), TabSheet2);
    sourceCaption->setWordWrap(true);
    sourceMemo = makeTextMemo("sourceMemo");
    sourceMemo->setMinimumSize(200, 120);
    sourceMemo->setAccessibleName(tr("Mail source"));
    // Raw mail text lines up in columns more often than not.
    sourceMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* source = new QVBoxLayout(TabSheet2);
    source->setContentsMargins(8, 8, 8, 8);
    source->addWidget(sourceCaption);
    source->addWidget(sourceMemo, 1);

    saveAsButton = new QPushButton(tr("&Save As ..."), this);
    saveAsButton->setObjectName(QStringLiteral("saveAsButton"));
    closeButton = new QPushButton(tr("&Close"), this);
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
    connect(saveAttachmentButton, &QPushButton::clicked, this,
            &TmailPropertyForm::saveAttachmentClick);
    connect(openAttachmentButton, &QPushButton::clicked, this,
            &TmailPropertyForm::openAttachmentClick);
    // Activating a row, by double click or Enter as the desktop has it, takes the same path as the
    // Open button, question about programs included.
    connect(attachmentList, &QTreeWidget::itemActivated, this,
            &TmailPropertyForm::openAttachmentClick);
    connect(attachmentList, &QTreeWidget::itemSelectionChanged, this,
            &TmailPropertyForm::updateAttachmentButtons);
    connect(fetchMailButton, &QPushButton::clicked, this, &TmailPropertyForm::fetchWholeMail);

    // Esc must close the window whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The computed size is set first and loadSize then replaces it if a stored one can be read, so
    // this order must stay. minimumSizeHint() needs the finished layout, so both calls come after
    // it.
    resize(qMax(firstWidth(), minimumSizeHint().width()),
           qMax(defaultHeight, minimumSizeHint().height()));
    loadSize();
}

int TmailPropertyForm::firstWidth() const {
    // 78 columns of the text's font, plus what frames the text: its frame,
    // document margin and scroll bar, the page, the tabs and the window.
    const QFontMetrics fm = bodyMemo->fontMetrics();
    // With an "n" 8 pixels wide the text takes 78 * 8 = 624. A frame of 1, a margin of 4 and a
    // scroll bar of 16 make memo 2 + 8 + 16 + 4 = 30; a default frame width of 2 makes frame 16 +
    // 16 + 4 + 4 = 40. The window then starts 694 wide.
    const int text = columns * fm.horizontalAdvance(QLatin1Char('n'));
    const int memo = 2 * bodyMemo->frameWidth() +
                     2 * qCeil(bodyMemo->document()->documentMargin()) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    const int frame = 2 * 8 + 2 * 8 + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    int width = qMax(minimumFirstWidth, text + memo + frame);
    // The screen has the last word, even over minimumFirstWidth: on a screen 640 wide the 694
    // above becomes 600. The caller still raises the result to the layout's own minimum.
    if (const QScreen* s = screen())
        width = qMin(width, s->availableGeometry().width() - 40);
    return width;
}

QString TmailPropertyForm::memoText(const std::string& text, bool isSource) {
    if (text.size() <= shownTextLimit)
        return toPlainDisplay(text, true);
    // Cut before a character's continuation bytes, not inside a UTF-8 sequence.
    std::size_t cut = shownTextLimit;
    // text[cut] is the first byte left out, and it exists because the text is longer than the
    // limit. While it is a continuation byte (10xxxxxx) the cut moves back, at most 3 steps, as a
    // UTF-8 character has at most 4 bytes. If a 4-byte character starts 2 bytes before the limit,
    // cut steps back twice to its lead byte and the whole character is left out.
    while (cut > shownTextLimit - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    QString shown = toPlainDisplay(text.substr(0, cut), true);
    // The first number is the real cut, which may be up to 3 bytes below the limit. The total is
    // held at INT32_MAX before the cast, so a huge text cannot show up as a negative count.
    shown += QStringLiteral("\n\n") + tr("[Shortened: the first %1 of %2 bytes are shown.")
                                          .arg(groupedNumberText(static_cast<std::int32_t>(cut)),
                                               groupedNumberText(static_cast<std::int32_t>(
                                                   std::min<std::size_t>(text.size(), INT32_MAX))));
    // The pointer to "Save As ..." is given for the source only, since that button writes the raw
    // mail and not the readable text.
    shown += isSource ? tr(" \"Save As ...\" saves the whole text.]") : QStringLiteral("]");
    return shown;
}

QString TmailPropertyForm::saveFilter() {
    return QString::fromLatin1(saveDialogFilter);
}

QString TmailPropertyForm::suggestedFileName(const std::string& subject) {
    // The subject is cut to 4000 bytes before decoding, which bounds the work for an overlong
    // header; the name itself is cut further below.
    const QString decoded = QString::fromStdString(decodeHeaderText(subject.substr(0, 4000)));
    // A run of blanks and unsafe characters becomes one blank when it holds a
    // blank, else one "_".
    QString name;
    // A run is only remembered here and written when the next usable character arrives. A run at
    // the start is therefore dropped because name is still empty, and one at the end is never
    // written. "Re: Plan a/b" becomes "Re Plan a_b.eml": the colon and blank form one run holding
    // a blank, the slash a run without one.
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
    // The length counts UTF-16 units, so the cut may fall between the two halves of one character;
    // a lone first half is removed.
    if (name.size() > 100) {
        name.truncate(100);
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    // Comes after the cut to 100, which can itself leave a dot or blank at the end.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // A subject that is empty or made up of unusable characters only still gives "mail.eml".
    if (name.isEmpty())
        name = QStringLiteral("mail");
    return name + QStringLiteral(".eml");
}

// Gives the text for the body memo and, when details is not null, hands over the parse result as
// well. The notes are added after shortening, so they stay visible however long the mail is.
QString TmailPropertyForm::readableText(const TMail& mail, ReadableMail* details) {
    // The whole mail is there when the fetched text is as long as the server
    // says the mail is.
    const bool complete =
        mail.size >= 0 && mail.source.size() >= static_cast<std::size_t>(mail.size);
    // A mail listed with 5000 bytes counts as complete once 5000 or more are there; with 3000
    // fetched, or with a negative size, it does not. The parser is told which case applies.
    ReadableMail readable = buildReadableMail(mail.source, complete);
    QString text = translatedNotes(memoText(readable.text, false));
    if (readable.headerMissing)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + tr(headerMissingNote);
    if (mail.source.empty())
        text = tr(nothingFetchedNote);
    else if (readable.partial)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + tr(previewNote);
    // The result is moved out, so readable must not be used after this point.
    if (details)
        *details = std::move(readable);
    return text;
}

// Can be called again for the same or another mail; each call replaces all that is shown.
void TmailPropertyForm::setMail(TMail& mail) {
    // Only the address is kept: the mail must outlive its use by this form, because saving and
    // fetching go back to it later.
    mail_ = &mail;
    // Everything here comes from the sender or the server.
    setValue(fromLabel, plainDisplayLine(addressesText(mail.from)));
    setValue(DateLabel, mailDateText(mail.date));
    setValue(ToMemo, plainDisplayLine(addressesText(mail.ToWhom)));
    setValue(ccMemo, plainDisplayLine(addressesText(mail.Cc)));
    setValue(bccMemo, plainDisplayLine(addressesText(mail.Bcc)));
    setValue(subjectLabel, plainDisplayLine(mail.subject));
    sizeLabel->setText(byteCountText(mail.size));
    sizeLabel->setAccessibleName(tr("Size: %1").arg(sizeLabel->text()));
    // Only priority 1 shows a text. The accessible name speaks of the urgency in either case, as
    // an empty label would tell a screen reader nothing.
    urgentLabel->setText(mail.priority == 1 ? tr("Urgent!") : QString());
    urgentLabel->setAccessibleName(mail.priority == 1 ? tr("Urgency: urgent")
                                                      : tr("Urgency: normal"));
    // The sign follows the mail's own flag, while the list below follows the parsed attachments;
    // the two are not compared.
    AttachImage->setVisible(mail.hasAttachment);
    // The former result is freed here, so pointers that chosenAttachment returned for it become
    // invalid.
    readable_ = std::make_unique<ReadableMail>();
    bodyMemo->setPlainText(readableText(mail, readable_.get()));
    showAttachments(*readable_);
    sourceMemo->setPlainText(memoText(mail.source, true));
}

// The fetcher is borrowed and may be null; it must stay alive as long as the form can call it. A
// mail already on show is listed again, because the fetch button and its note depend on whether
// there is a fetcher.
void TmailPropertyForm::setMailFetcher(MailFetcher* fetcher) {
    fetcher_ = fetcher;
    if (readable_)
        showAttachments(*readable_);
}

void TmailPropertyForm::showAttachments(const ReadableMail& readable) {
    attachmentList->clear();
    const bool any = !readable.attachments.empty();
    attachmentsBox->setVisible(any);
    // From here on the list has at least one entry, which items.front() below relies on.
    if (!any)
        return;
    QList<QTreeWidgetItem*> items;
    bool anyCut = false;
    for (const MailAttachment& a : readable.attachments) {
        const QString name = a.fileName.empty() ? tr("(no name)") : toPlainDisplay(a.fileName);
        const QString type = toPlainDisplay(a.contentType);
        const QString size = approximateSizeDisplay(a.size);
        anyCut = anyCut || a.cut;
        auto* item = new QTreeWidgetItem({name, type, a.cut ? tr("not fetched") : size});
        // All three values go into one arg() call, which fills the places in a single pass. With
        // chained calls a "%2" inside the sender's file name would be taken for a place to fill.
        const QString tip = a.cut ? tr("%1\n%2, only the first %3 fetched").arg(name, type, size)
                                  : tr("%1\n%2, %3").arg(name, type, size);
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, plainToolTip(tip));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    // Row n must stay attachments[n]: chosenAttachment uses the row as an index, so sorting the
    // list or leaving out entries here would make it pick the wrong one.
    attachmentList->addTopLevelItems(items);
    // At least two rows, more as the window grows.
    const int rowHeight = qMax(attachmentList->sizeHintForRow(0), fontMetrics().height() + 4);
    // With a header of 24, rows of 20 and a frame of 1 the minimum is 24 + 40 + 2 + 2 = 68. The
    // rows have to be in the list already, or sizeHintForRow(0) has nothing to measure.
    attachmentList->setMinimumHeight(attachmentList->header()->sizeHint().height() + 2 * rowHeight +
                                     2 * attachmentList->frameWidth() + 2);
    // The first row is made current so that Save and Open have a target at once.
    attachmentList->setCurrentItem(items.front());
    fetchNoteLabel->setVisible(anyCut);
    // The button needs both an incomplete attachment and a fetcher. Without a fetcher the note
    // below names the menu command instead.
    fetchMailButton->setVisible(anyCut && fetcher_ != nullptr);
    fetchNoteLabel->setText(
        fetcher_ != nullptr
            ? tr("Only the first lines of this mail have been fetched, so an attachment marked "
                 "\"not fetched\" is not complete yet.")
            : tr("Only the first lines of this mail have been fetched, so an attachment marked "
                 "\"not fetched\" is not complete yet. \"Retrieve Entire message\" in the "
                 "list's menu fetches the whole mail."));
    updateAttachmentButtons();
}

// Runs on each change of selection and once more after the list is filled. It looks at the current
// item, the same one chosenAttachment uses, so the buttons and the action agree.
void TmailPropertyForm::updateAttachmentButtons() {
    const bool chosen = attachmentList->currentItem() != nullptr;
    saveAttachmentButton->setEnabled(chosen);
    openAttachmentButton->setEnabled(chosen);
}

// Returns the attachment of the current row, complete, or null when there is none, the user
// declines or the fetch fails. The pointer leads into readable_ and holds only until the next
// setMail.
const MailAttachment* TmailPropertyForm::chosenAttachment() {
    if (!readable_ || !mail_)
        return nullptr;
    // With no current item the index is -1, which the range test turns away.
    const int row = attachmentList->indexOfTopLevelItem(attachmentList->currentItem());
    if (row < 0 || row >= static_cast<int>(readable_->attachments.size()))
        return nullptr;
    if (!readable_->attachments[row].cut)
        return &readable_->attachments[row];
    // Half an attachment is of no use: offer the whole mail first.
    if (fetcher_ == nullptr) {
        infoBox(tr("This attachment has not been fetched completely. \"Retrieve Entire "
                   "message\" in the list's menu fetches the whole mail.")
                    .toStdString());
        return nullptr;
    }
    if (!confirmBox(tr("This attachment has not been fetched completely. Fetch the whole mail "
                       "now?")
                        .toStdString()))
        return nullptr;
    // A successful fetch runs setMail, which replaces readable_ and refills the list. Only the row
    // number survives that, so the entry is looked up afresh and its range and cut flag are tested
    // again.
    if (!fetchWholeMail())
        return nullptr;
    if (row >= static_cast<int>(readable_->attachments.size()) || readable_->attachments[row].cut)
        return nullptr;
    // Refilling the list made its first row current; this goes back to the row the user had
    // chosen.
    attachmentList->setCurrentItem(attachmentList->topLevelItem(row));
    return &readable_->attachments[row];
}

// Used as the button's slot, where the result is ignored, and by chosenAttachment, which stops on
// false.
bool TmailPropertyForm::fetchWholeMail() {
    if (fetcher_ == nullptr || mail_ == nullptr)
        return false;
    const QString title = windowTitle();
    if (!fetcher_->retrieveMail(*mail_))
        return false;
    // The fetcher was given the form's own mail object, so showing that same object again brings
    // in what was fetched.
    setMail(*mail_);
    setWindowTitle(title);
    return true;
}

QString TmailPropertyForm::safeAttachmentName(const std::string& fileName) {
    // The sender's name may carry folders ("../../.bashrc"): only its last part counts.
    QString name = toPlainDisplay(fileName);
    // Both kinds of slash count on every system. "../../.bashrc" leaves ".bashrc" here, and the
    // trimming below makes it "bashrc".
    const qsizetype cut =
        qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    QString safe;
    for (const QChar c : name)
        safe += unsafeInFileName(c) || c == QChar::ReplacementCharacter ? QLatin1Char('_') : c;
    while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char('-')) ||
           safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    if (safe.size() > 200) {
        // Keep the extension, which tells the desktop what the file is.
        const QString suffix = QFileInfo(safe).suffix().left(20);
        // For a name of 250 characters ending in ".pdf" the suffix has 3, so 200 - 3 - 1 = 196 are
        // kept, and ".pdf" brings the result back to 200. The suffix is itself limited to 20,
        // which keeps the count positive and safe.back() valid.
        safe = safe.left(200 - suffix.size() - 1);
        if (safe.back().isHighSurrogate())
            safe.chop(1);
        if (!suffix.isEmpty())
            safe += QLatin1Char('.') + suffix;
    }
    // Names that consist only of dots, dashes at the start or blanks have been trimmed away
    // entirely by now.
    return safe.isEmpty() ? QStringLiteral("attachment") : safe;
}

// Returns whether the file was written; a failure has already been shown to the user, so callers
// only need to stop. Empty permissions leave the file's mode to QSaveFile.
bool TmailPropertyForm::writeFile(const QString& path, const std::string& bytes,
                                  QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, which keeps an existing file
    // until the new one is complete. The fallback allows writing straight to the target where no
    // temporary file can be made in its folder, at the price of that protection.
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly);
    // Set before the first byte goes in, so the content is not on disk under wider permissions
    // even for a moment.
    if (ok && permissions != QFileDevice::Permissions())
        ok = file.setPermissions(permissions);
    if (ok && !bytes.empty())
        ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
    if (ok)
        ok = file.commit();
    if (!ok) {
        // Read before cancelWriting, which puts an error text of its own in place of the real
        // reason.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        errorBox(tr("Unable to save to %1. (Reason: %2)")
                     .arg(path, QString::fromStdString(reason))
                     .toStdString());
    }
    return ok;
}

void TmailPropertyForm::saveAttachmentClick() {
    const MailAttachment* attachment = chosenAttachment();
    if (attachment == nullptr)
        return;
    FileDialogOptions options;
    options.title = tr("Save Attachment").toStdString();
    options.filter = tr("All Files (*.*)|*.*").toStdString();
    options.initialDir =
        QFile::encodeName(startFolder(QStandardPaths::DownloadLocation)).toStdString();
    // The dialog takes byte strings, so names go through encodeName on the way in and decodeName
    // on the way out, in the system's file name encoding.
    options.fileName = QFile::encodeName(safeAttachmentName(attachment->fileName)).toStdString();
    // The dialog itself can ask about replacing here, because nothing is added to the chosen name
    // afterwards, unlike in saveAsButtonClick.
    options.confirmOverwrite = true;
    const std::string path = saveFileDialog(options);
    if (path.empty())
        return;
    writeFile(QFile::decodeName(path.c_str()), attachment->content, {});
}

// An overridden configuration folder also takes the attachments; otherwise they go below the
// user's cache folder.
QString TmailPropertyForm::attachmentFolder() {
    const QString base =
        configDirOverride().isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                  QStringLiteral("/velmora")
            : configDirOverride();
    return base + QStringLiteral("/attachments");
}

void TmailPropertyForm::openAttachmentClick() {
    const MailAttachment* attachment = chosenAttachment();
    if (attachment == nullptr)
        return;
    const QString name = safeAttachmentName(attachment->fileName);
    // Asked before any folder or file is made, so a refusal leaves nothing on the disk. The test
    // uses the cleaned name, the one the file will really carry.
    if (mayRunAsProgram(name, attachment->contentType) &&
        !confirmBox(tr("\"%1\" is a program or script. Opened, it may run on this computer "
                       "with your rights. Open it only if you trust the sender. Open it?")
                        .arg(name)
                        .toStdString()))
        return;
    // A folder of its own for each opening: names from different mails never
    // meet, and nobody else can read what the user opens.
    const QString base = attachmentFolder();
    if (!makePrivateDir(base)) {
        errorBox(tr("Unable to make a folder for the attachment in %1.").arg(base).toStdString());
        return;
    }
    QTemporaryDir dir(base + QStringLiteral("/XXXXXX"));
    // The folder has to outlast this function: openUrl returns while the other program may still
    // be about to read the file.
    dir.setAutoRemove(false);
    if (!dir.isValid() || !makePrivateDir(dir.path())) {
        errorBox(tr("Unable to make a folder for the attachment in %1.").arg(base).toStdString());
        return;
    }
    const QString path = dir.filePath(name);
    // Read-only for the user, and never executable: the desktop shows it, nobody runs it.
    if (!writeFile(path, attachment->content, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    // The file is kept even when nothing opens it, and the message gives its path so the user can
    // get at it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        errorBox(tr("No program on this computer opens %1. It has been saved as %2.")
                     .arg(name, path)
                     .toStdString());
}

void TmailPropertyForm::loadSize() {
    try {
        Registry registry;
        if (!registry.keyExists(mailViewKeyPath) || !registry.openKey(mailViewKeyPath, false))
            return;
        // Both numbers are read before resize, so a failure at the second one leaves the first
        // size whole. Stored values that are too small, even 0, are raised to the layout's
        // minimum.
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

// Closing a window hides it, so the button, Esc and the title bar all store the size through this
// one place, while the window still has it.
void TmailPropertyForm::hideEvent(QHideEvent* event) {
    saveSize();
    QDialog::hideEvent(event);
}

void TmailPropertyForm::closeButtonClick() {
    close();
}

// Catches Esc when it reaches the dialog itself. QDialog would answer with reject(); calling
// close() keeps it on the same path as the Close button.
void TmailPropertyForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the keys of the child widgets before they do. Returning true ends the handling of Esc
// there, so neither the control nor keyPressEvent acts on it a second time.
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
    options.title = tr("Save As").toStdString();
    options.filter = tr(saveDialogFilter).toStdString();
    options.initialDir =
        QFile::encodeName(startFolder(QStandardPaths::DocumentsLocation)).toStdString();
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
    // "notes" becomes "notes.eml", while "notes.txt" keeps its suffix. A name typed with a dot at
    // its end, such as "notes.", is taken as a wish for no extension and stays as it is.
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.')))
        path += ".eml";
    // Built again from path, since the extension may just have been added and name still holds the
    // old form.
    const QFileInfo target(QFile::decodeName(path.c_str()));
    if (target.exists() && !confirmBox(tr("%1 already exists.\rDo you want to replace it?")
                                           .arg(toDisplay(path))
                                           .toStdString()))
        return;
    saveSource(path);
}

// Returns false without a message when no mail has been set; other failures are shown to the user
// here.
bool TmailPropertyForm::saveSource(const std::string& path) {
    if (!mail_)
        return false;
    // The whole raw text as received, byte for byte, not the shortened memo.
    const std::string& bytes = mail_->source;
    QSaveFile file(QFile::decodeName(path.c_str()));
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly);
    // An empty source skips the write, and commit then still creates an empty file.
    if (ok && !bytes.empty())
        ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
    if (ok)
        ok = file.commit();
    if (!ok) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        errorBox(tr("Unable to save the mail to %1. (Reason: %2)")
                     .arg(toDisplay(path), toDisplay(reason))
                     .toStdString());
    }
    return ok;
}
