/*
 * Lists the mail copies held by the store and lets the user read, export, open or delete them.
 * reload reads the store into copies_ and builds one row per copy, then filters and refreshes the
 * view; each change of selection runs showCurrent, which sets the buttons and the text. Rows and
 * copies_ are tied by file path alone, so the list may be sorted and filtered freely. Saving and
 * opening work on one copy and leave the kept file as it is, while deleting takes every selected
 * row and ends in a new reload.
 */
#include "ui/RemovedForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "mail/Mail.h"
#include "mime/HeaderText.h"
#include "mime/ReadableMail.h"
#include "ui/MailPropertyForm.h"
#include "ui/MailTexts.h"
#include "ui/RuleTextDisplay.h"
#include "util/CommandLine.h"
#include "util/DisplayText.h"
#include "util/FileDialogs.h"
#include "util/MessageBoxes.h"
#include "util/SystemErrorText.h"

namespace {

// Item data role, on the removed column, that holds the path of the kept file. It is the row's
// identity: the row number says nothing about the place in copies_ once the list is sorted.
constexpr int pathRole = Qt::UserRole;

// A kept copy's reason is stored in the words of the program that removed it: one the rules
// or the user's mark give reads in today's language, anything else as it was stored.
QString shownRemovedReason(const std::string& stored) {
    // QT_TRANSLATE_NOOP marks the words for translation but leaves them in English here, so they
    // can be compared with the stored text. Translating them before the comparison would make it
    // fail in any other language.
    const char* const byYou = QT_TRANSLATE_NOOP("RemovedStore", "marked by you");
    if (stored == byYou)
        return QCoreApplication::translate("RemovedStore", byYou);
    return shownReason(stored);
}

} // namespace

// Builds the widgets, connects them and fills the list. The call to reload comes last because it
// uses the list, the filter, the text view and all three action buttons.
RemovedForm::RemovedForm(QString root, QWidget* parent) : QDialog(parent), store_(std::move(root)) {
    setObjectName(QStringLiteral("RemovedForm"));
    setWindowTitle(tr("Recently Removed"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    restoreLabel = new QLabel(
        tr("Copies of the mails Velmora deleted on the server. A POP3 server cannot take a mail "
           "back: to restore one, open it in your mail program or save it as a file."),
        this);
    restoreLabel->setObjectName(QStringLiteral("restoreLabel"));
    restoreLabel->setWordWrap(true);
    layout->addWidget(restoreLabel);

    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(tr("Filter by sender, subject, account or reason"));
    filterEdit->setClearButtonEnabled(true);
    layout->addWidget(filterEdit);

    // Widgets created with the splitter as parent join it in that order: the list on top, the text
    // below.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    removedList = new QTreeWidget(splitter);
    removedList->setObjectName(QStringLiteral("removedList"));
    removedList->setRootIsDecorated(false);
    removedList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    removedList->setSortingEnabled(true);
    removedList->setHeaderLabels(
        {tr("Removed"), tr("Account"), tr("From"), tr("Subject"), tr("Size"), tr("Why")});
    // The subject takes the room the others leave; the short columns fit their texts.
    removedList->header()->setStretchLastSection(false);
    removedList->header()->setSectionResizeMode(subjectColumn, QHeaderView::Stretch);
    readableView = new QPlainTextEdit(splitter);
    readableView->setObjectName(QStringLiteral("readableView"));
    readableView->setReadOnly(true);
    layout->addWidget(splitter, 1);

    folderLabel = new QLabel(this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel->setText(tr("Kept in %1").arg(QDir::toNativeSeparators(store_.root())));
    layout->addWidget(folderLabel);

    // Close has the reject role and so ends the dialog through the rejected signal. The other
    // three buttons have the action role, which leaves the window open after a click.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    saveAsButton = buttons->addButton(tr("&Save As..."), QDialogButtonBox::ActionRole);
    saveAsButton->setObjectName(QStringLiteral("saveAsButton"));
    openButton = buttons->addButton(tr("&Open in Mail Program"), QDialogButtonBox::ActionRole);
    openButton->setObjectName(QStringLiteral("openButton"));
    deleteButton = buttons->addButton(tr("&Delete for Good"), QDialogButtonBox::ActionRole);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(saveAsButton, &QPushButton::clicked, this, &RemovedForm::saveAsButtonClick);
    connect(openButton, &QPushButton::clicked, this, &RemovedForm::openButtonClick);
    connect(deleteButton, &QPushButton::clicked, this, &RemovedForm::deleteButtonClick);
    connect(filterEdit, &QLineEdit::textChanged, this, &RemovedForm::applyFilter);
    connect(removedList, &QTreeWidget::itemSelectionChanged, this, &RemovedForm::showCurrent);
    reload();
}

// Replaces copies_ and all rows, so pointers from current() and item pointers taken earlier are
// invalid afterwards. The selection is lost, but the filter text stays and is applied to the new
// rows.
void RemovedForm::reload() {
    copies_ = store_.list();
    // With sorting on, a row could move as soon as its text is set, so sorting waits until the
    // list is filled.
    removedList->setSortingEnabled(false);
    removedList->clear();
    for (const RemovedCopy& copy : copies_) {
        auto* item = new QTreeWidgetItem(removedList);
        // removedAt counts seconds since the start of 1970 in UTC; the row shows it in local time.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(copy.info.removedAt);
        item->setText(removedColumn, QLocale().toString(when, QLocale::ShortFormat));
        item->setData(removedColumn, Qt::UserRole + 1, when);
        item->setText(accountColumn, toDisplay(copy.info.account));
        item->setText(fromColumn, toDisplay(decodeHeaderText(copy.from)));
        item->setText(subjectColumn, toDisplay(decodeHeaderText(copy.subject)));
        item->setText(sizeColumn, approximateSizeDisplay(std::size_t(copy.size)));
        const QString why = shownRemovedReason(copy.info.reason);
        // A note follows the reason in brackets: reason "marked by you" with note "abc" reads
        // "marked by you (abc)" in English.
        item->setText(whyColumn, copy.info.note.empty()
                                     ? why
                                     : why + QStringLiteral(" (") + toDisplay(copy.info.note) +
                                           QLatin1Char(')'));
        item->setData(removedColumn, pathRole, copy.path);
        for (int column : {fromColumn, subjectColumn, whyColumn})
            item->setToolTip(column, item->text(column));
    }
    removedList->setSortingEnabled(true);
    // Every reload returns to this order, whatever column the user had sorted by.
    removedList->sortByColumn(removedColumn, Qt::DescendingOrder);
    for (int column : {removedColumn, sizeColumn})
        removedList->resizeColumnToContents(column);
    applyFilter();
    // Called directly because an empty new selection need not send a signal, and the buttons and
    // text must still match it.
    showCurrent();
}

// Hides the rows in which none of the four searched columns contains the filter text, ignoring
// case. It compares the text as shown, so a translated reason is found by its translation. Blanks
// around the filter are dropped: " bob " searches for "bob", and blanks alone show everything.
void RemovedForm::applyFilter() {
    const QString filter = filterEdit->text().trimmed();
    for (int i = 0; i < removedList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = removedList->topLevelItem(i);
        bool match = filter.isEmpty();
        for (const int column : {accountColumn, fromColumn, subjectColumn, whyColumn})
            match = match || item->text(column).contains(filter, Qt::CaseInsensitive);
        item->setHidden(!match);
        // A hidden row must not stay selected, or Delete would also remove copies the user cannot
        // see. Dropping the selection also runs showCurrent through the signal.
        if (!match)
            item->setSelected(false);
    }
}

// Gives the copy for the first of the selected rows, or null with no selection or no copy of that
// path. The pointer leads into copies_ and holds only until the next reload.
const RemovedCopy* RemovedForm::current() const {
    const QList<QTreeWidgetItem*> chosen = removedList->selectedItems();
    if (chosen.isEmpty())
        return nullptr;
    const QString path = chosen.front()->data(removedColumn, pathRole).toString();
    for (const RemovedCopy& copy : copies_)
        if (copy.path == path)
            return &copy;
    return nullptr;
}

void RemovedForm::showCurrent() {
    const RemovedCopy* copy = current();
    const bool any = copy != nullptr;
    saveAsButton->setEnabled(any);
    openButton->setEnabled(any);
    // Delete takes the whole selection, while the other two buttons need one copy: with three rows
    // selected, Delete acts on three and Save As on the first.
    deleteButton->setEnabled(!removedList->selectedItems().isEmpty());
    if (!any) {
        readableView->clear();
        return;
    }
    std::string text;
    std::string error;
    // A copy that cannot be read shows its error in place of the mail text; the buttons stay
    // enabled.
    if (!RemovedStore::readMail(copy->path, text, error)) {
        readableView->setPlainText(toDisplay(error));
        return;
    }
    TMail mail;
    mail.source = std::move(text);
    // A copy cut at the size limit is a preview, and is shown as one.
    mail.size = copy->info.note.empty() ? int(mail.source.size()) : int(mail.source.size()) + 1;
    readableView->setPlainText(TmailPropertyForm::readableText(mail));
}

void RemovedForm::saveAsButtonClick() {
    const RemovedCopy* copy = current();
    if (copy == nullptr)
        return;
    FileDialogOptions options;
    options.title = tr("Save As").toStdString();
    options.filter = "E-mail (*.eml)|*.eml|All Files (*.*)|*.*";
    options.defaultExt = "eml";
    options.fileName =
        QFile::encodeName(TmailPropertyForm::suggestedFileName(copy->subject)).toStdString();
    std::string path = saveFileDialog(options);
    if (path.empty())
        return;
    const QString name = QFile::decodeName(path.c_str());
    // A name without an extension gets one: "letter" becomes "letter.eml". "letter.txt" and a name
    // ending in a dot stay as typed.
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.')))
        path += ".eml";
    const QString target = QFile::decodeName(path.c_str());
    // Asked only after the extension is added, since "letter.eml" may exist where the typed
    // "letter" did not.
    if (QFileInfo::exists(target) &&
        !confirmBox(path + tr(" already exists.\rDo you want to replace it?").toStdString()))
        return;
    // The copy as kept, the program's X-Velmora lines included: they say where
    // it came from, and a mail program reads them as any other header field.
    QFile source(copy->path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed save leaves
    // an existing target alone. Where no temporary file can be created in the folder, the fallback
    // writes straight to the target and that protection is gone.
    QSaveFile file(target);
    file.setDirectWriteFallback(true);
    bool ok = source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly);
    while (ok && !source.atEnd()) {
        // Copies in blocks of 65536 bytes, so a large mail is never in memory as a whole: 150000
        // bytes go as 65536, 65536 and 18928. A short write ends the loop, and commit is then
        // skipped.
        const QByteArray block = source.read(1 << 16);
        ok = file.write(block) == block.size();
    }
    if (!ok || !file.commit())
        errorBox(tr("Cannot save %1: %2")
                     .arg(target,
                          file.errorString().isEmpty() ? source.errorString() : file.errorString())
                     .toStdString());
}

QString RemovedForm::emlForProgram(const RemovedCopy& copy) {
    // The program gets a file of its own, so the kept copy is never changed.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString target = dir + QStringLiteral("/velmora-restored-") +
                           TmailPropertyForm::suggestedFileName(copy.subject);
    // QFile::copy does not overwrite, so a file left from an earlier opening under the same name
    // has to go first.
    QFile::remove(target);
    if (!QFile::copy(copy.path, target)) {
        errorBox(tr("Cannot hand the mail to the mail program: %1 cannot be written.")
                     .arg(target)
                     .toStdString());
        return {};
    }
    // QFile::copy takes over the permissions of the kept file; here they are set to reading and
    // writing for the owner.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void RemovedForm::openButtonClick() {
    const RemovedCopy* copy = current();
    if (copy == nullptr)
        return;
    const QString eml = emlForProgram(*copy);
    if (eml.isEmpty())
        return;
    // A mail program set by setMailProgram comes first. Its target is followed by the file name in
    // double quotes, so that blanks in the name do not split it; a code other than 0 is shown as a
    // system error. Without one, the desktop chooses the program.
    if (program_) {
        const std::string command =
            program_->target + " \"" + QFile::encodeName(eml).toStdString() + "\"";
        const int code = launchCommandLine(command, program_->startIn,
                                           static_cast<std::uint16_t>(program_->run));
        if (code != 0)
            infoBox(systemErrorText(code));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(eml)))
        infoBox(tr("No program on this desktop opens e-mail files. The mail was saved as %1.")
                    .arg(eml)
                    .toStdString());
}

void RemovedForm::deleteButtonClick() {
    const QList<QTreeWidgetItem*> chosen = removedList->selectedItems();
    if (chosen.isEmpty())
        return;
    if (!confirmBox(tr("Delete %n kept mail(s) for good? They cannot be restored afterwards.",
                       nullptr, int(chosen.size()))
                        .toStdString()))
        return;
    int failed = 0;
    // A failure is counted and the loop goes on, so one stubborn file does not keep the others.
    // The items remain valid here because the list is rebuilt only after the loop.
    for (QTreeWidgetItem* item : chosen)
        if (!store_.remove(item->data(removedColumn, pathRole).toString()))
            ++failed;
    if (failed > 0)
        errorBox(tr("%n kept mail(s) could not be deleted.", nullptr, failed).toStdString());
    // Runs after failures too, so the list shows what the store still holds.
    reload();
}
