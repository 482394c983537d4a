/*
 * Shows the mails of a mailbox and lets the user mark those to delete, preview them and sort them.
 * While the window is open the marks are the list's selection; setMailList fills it from the
 * mails' flags, and getMailList writes it back and puts the list in the order of the rows. Header,
 * list and delegate share one model, and the header's widths drive the painting of the rows. Menu
 * commands work on popupRow, the row last right-clicked. The window layout is read by loadLayout
 * and written by saveLayout.
 */
#include "ui/MailListForm.h"

#include "mail/DateTime.h"
#include "mail/GroupedNumber.h"
#include "rules/RuleTexts.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "ui/HelpContext.h"
#include "ui/MailFetcher.h"
#include "ui/MailListDelegate.h"
#include "ui/MailListHeader.h"
#include "ui/MailListModel.h"
#include "ui/MailListView.h"
#include "ui/MailPropertyForm.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// One width per model column, in column order. Together they make 708 pixels, more than the 563 of
// the first window, which is why widenToShowEveryColumn exists.
constexpr int initialColumnWidths[MailListModel::columnCountValue] = {14,  14,  40, 120,
                                                                      120, 300, 100};
// The columns whose widths the stored layout has always held; the reason
// column's values follow the rest.
constexpr int classicColumnCount = 6;
// sortAscending is indexed by column, so a new column must enlarge it too.
static_assert(std::tuple_size_v<decltype(TmailListForm::sortAscending)> ==
              MailListModel::columnCountValue);
// Limits for a column the user drags: sign columns stay at 14 and the others have at least 40.
// Stored widths are held only between 0 and the maximum.
constexpr int signColumnWidth = 14;
constexpr int minimumColumnWidth = 40;
constexpr int maximumColumnWidth = 10000;

// The first widths: the classic pixel widths, or wider where the desktop's
// font needs more room for a size or a date, so no row starts out cut.
std::array<int, MailListModel::columnCountValue> firstColumnWidths(const QFontMetrics& metrics) {
    std::array<int, MailListModel::columnCountValue> widths{};
    std::copy(std::begin(initialColumnWidths), std::end(initialColumnWidths), widths.begin());
    constexpr int padding = 5; // two pixels either side of the text, and one to spare
    // A seven-digit size serves as the sample that must fit.
    int sizeText = metrics.horizontalAdvance(MailListModel::sizeText(9999999));
    int dateText = 0;
    // Each month is measured in case their texts differ in width, and the widest counts. Day 28
    // exists in every month.
    for (int month = 1; month <= 12; ++month) {
        double day = 0, time = 0;
        if (encodeDate(2028, month, 28, day) && encodeTime(22, 58, 58, time))
            dateText = qMax(dateText, metrics.horizontalAdvance(mailDateText(day + time)));
    }
    // A column only grows here: a text of 45 pixels makes the size column 50, while one of 30
    // leaves it at 40.
    widths[MailListModel::SizeColumn] = qMax(widths[MailListModel::SizeColumn], sizeText + padding);
    widths[MailListModel::DateColumn] = qMax(widths[MailListModel::DateColumn], dateText + padding);
    return widths;
}

constexpr const char* reasonShownName = "showReason";

// Column 2 is stored as "Column2Width". The names are part of the saved layout, so a change here
// loses the users' widths.
std::string columnWidthName(int column) {
    return "Column" + std::to_string(column) + "Width";
}

QString formatText(const char* format, const QString& argument) {
    return QString::fromLatin1(format).arg(argument);
}

// The one place the window's texts are written down.
const char* const descriptionFormat =
    "Mailbox has %1.  You've selected %2 out of %3 mail(s) for deletion.  Double click on an item "
    "to preview, or right click for more options. Click on Next to proceed with deletion.";
const char* const rulesMarkedFormat = "  The rules marked %1 of them.";
const char* const keepSenderText = "Always &keep mails from this sender";
const char* const markSenderText = "Always &mark mails from this sender";
const char* const showReasonText = "Show the &Reason column";
const char* const confirmDeleteFormat = "You have selected %1 mails for deletion.  Are you sure to "
                                        "continue? Click Yes to proceed deleting mails.";
const char* const confirmNoneText =
    "No mail selected.  Click Yes to proceed, or No to go back to select mails.";
const char* const confirmCancelText =
    "Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.";

} // namespace

TmailListForm::TmailListForm(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

TmailListForm::~TmailListForm() = default;

// Builds the window in an order that matters: the model before the header and list that show it,
// the header before the delegate that measures it, and the actions before setSelectionMode, which
// sets a check mark. Signals are connected near the end, so building the controls does not run
// their handlers.
void TmailListForm::FormCreate() {
    setObjectName(QStringLiteral("mailListForm"));
    setWindowTitle(QStringLiteral("Select Mails"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The first click on any column sorts it ascending.
    sortAscending.fill(true);

    descLabel = new QLabel(this);
    descLabel->setObjectName(QStringLiteral("descLabel"));
    descLabel->setTextFormat(Qt::PlainText);
    descLabel->setWordWrap(true);
    descLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    descLabel->setMinimumHeight(50);
    descLabel->setContentsMargins(2, 8, 0, 6);

    model_ = new MailListModel(this);

    listFrame_ = new QFrame(this);
    listFrame_->setObjectName(QStringLiteral("listFrame"));
    listFrame_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    HeaderControl1 = new MailListHeader(listFrame_);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    HeaderControl1->setModel(model_);
    HeaderControl1->setSectionsClickable(true);
    HeaderControl1->setHighlightSections(false);
    // A stretched last section would change its width with the window and override the width the
    // user chose.
    HeaderControl1->setStretchLastSection(false);
    HeaderControl1->setSectionResizeMode(QHeaderView::Interactive);
    // Lets sign columns be 14 wide and stored widths go down to 0; the limits for dragging are
    // kept in HeaderControl1SectionResize.
    HeaderControl1->setMinimumSectionSize(0);
    HeaderControl1->setMaximumSectionSize(maximumColumnWidth);
    HeaderControl1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    HeaderControl1->setSortIndicatorShown(true);
    HeaderControl1->setSortIndicator(-1, Qt::AscendingOrder);
    HeaderControl1->setAccessibleName(QStringLiteral("Columns"));
    // A header on its own exposes no sections to screen readers; it says them.
    QStringList columnNames;
    for (int c = 0; c < MailListModel::columnCountValue; ++c)
        columnNames << model_->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    HeaderControl1->setAccessibleDescription(
        columnNames.join(QStringLiteral(", ")) +
        QStringLiteral(". Click a column to sort by it, again for the other direction."));
    // The resize signal is not connected yet. Its handler uses delegate_, which is created further
    // down.
    const auto widths = firstColumnWidths(QFontMetrics(font()));
    for (int c = 0; c < MailListModel::columnCountValue; ++c)
        HeaderControl1->resizeSection(c, widths[static_cast<size_t>(c)]);
    // A scroll area's minimum would make the header as tall as it is wide.
    HeaderControl1->setFixedHeight(qMax(17, HeaderControl1->sizeHint().height()));

    ListBox1 = new MailListView(listFrame_);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Mails"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Selected mails are marked for deletion. Enter opens the viewer."));
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setModel(model_);
    // Marks are selections in column 0; marks and setMarks rely on this column.
    ListBox1->setModelColumn(0);
    ListBox1->setColumnHeader(HeaderControl1);
    // One size hint then serves for all rows, which is cheap for a large mailbox but requires rows
    // of equal height.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The menu is opened from rightButtonPressed, which also tells the row, so no context menu
    // event is wanted.
    ListBox1->setContextMenuPolicy(Qt::NoContextMenu);
    ListBox1->setMouseTracking(false);
    // setItemDelegate does not take ownership, so the list is given as the parent.
    delegate_ = new MailListDelegate(HeaderControl1, ListBox1);
    ListBox1->setItemDelegate(delegate_);

    auto* frameLayout = new QVBoxLayout(listFrame_);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(HeaderControl1);
    frameLayout->addWidget(ListBox1, 1);

    helpbutton = new QPushButton(QStringLiteral("&Help"), this);
    helpbutton->setObjectName(QStringLiteral("helpbutton"));
    // The program's help picture, as on the wizard's help buttons.
    Q_INIT_RESOURCE(resources);
    helpbutton->setIcon(QIcon(QStringLiteral(":/pictures/help")));
    NextButton = new QPushButton(QStringLiteral("&Next > "), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {helpbutton, NextButton, CancelButton}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press
        // one. Here Enter in the list opens the viewer.
        b->setAutoDefault(false);
        b->setMinimumSize(75, 25);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(1, 7, 0, 8);
    buttons->setSpacing(5);
    buttons->addWidget(helpbutton);
    buttons->addStretch(1);
    buttons->addWidget(NextButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(0);
    layout->addWidget(descLabel);
    layout->addWidget(listFrame_, 1);
    layout->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Previewfirst10lines = addCommand("Previewfirst10lines", QStringLiteral("Preview"),
                                     &TmailListForm::Previewfirst10linesClick);
    Previewfirst100lines =
        addCommand("Previewfirst100lines", QStringLiteral("&Retrieve first 100 lines"),
                   &TmailListForm::Previewfirst100linesClick);
    Previewentiremessage1 =
        addCommand("Previewentiremessage1", QStringLiteral("Retrieve &Entire message"),
                   &TmailListForm::Previewentiremessage1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    SelectAll1 =
        addCommand("SelectAll1", QStringLiteral("Select &All"), &TmailListForm::SelectAll1Click);
    ClearSelection1 = addCommand("ClearSelection1", QStringLiteral("&Clear All"),
                                 &TmailListForm::ClearSelection1Click);
    Invert1 = addCommand("Invert1", QStringLiteral("&Invert "), &TmailListForm::Invert1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    ExtendedSelect1 = addCommand("ExtendedSelect1", QStringLiteral("Extended Select"),
                                 &TmailListForm::ExtendedSelect1Click);
    // Being checkable, the action flips its own mark before its command runs.
    ExtendedSelect1->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    AlwaysKeepSender1 = addCommand("AlwaysKeepSender1", QString::fromLatin1(keepSenderText),
                                   &TmailListForm::AlwaysKeepSender1Click);
    AlwaysMarkSender1 = addCommand("AlwaysMarkSender1", QString::fromLatin1(markSenderText),
                                   &TmailListForm::AlwaysMarkSender1Click);

    // The reason column can be hidden from the header's own menu.
    ShowReasonColumn1 = new QAction(QString::fromLatin1(showReasonText), this);
    ShowReasonColumn1->setObjectName(QStringLiteral("ShowReasonColumn1"));
    ShowReasonColumn1->setCheckable(true);
    ShowReasonColumn1->setChecked(true);
    HeaderControl1->addAction(ShowReasonColumn1);
    HeaderControl1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Runs for the user's click as well as for setChecked in loadLayout, so hiding the column
    // takes the same path both times.
    connect(ShowReasonColumn1, &QAction::toggled, this, [this](bool shown) {
        const int reason = MailListModel::ReasonColumn;
        // A hidden section has no size of its own; its width is kept here.
        if (!shown && HeaderControl1->sectionSize(reason) > 0)
            reasonWidth_ = HeaderControl1->sectionSize(reason);
        HeaderControl1->setSectionHidden(reason, !shown);
        if (shown && HeaderControl1->sectionSize(reason) == 0)
            HeaderControl1->resizeSection(reason, reasonWidth_);
        // The row width is the header's length, which has just changed.
        delegate_->columnsChanged();
        ListBox1->viewport()->update();
    });

    // The shortcuts work while the list has the focus; they replace the
    // list's own Ctrl+A and Ctrl+C.
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    ClearSelection1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Invert1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction* a : {SelectAll1, ClearSelection1, Invert1}) {
        // WidgetShortcut works only for a widget that holds the action and has the focus. The menu
        // alone would not be enough, so the actions are added to the list as well.
        a->setShortcutContext(Qt::WidgetShortcut);
        ListBox1->addAction(a);
    }

    setSelectionMode(false);

    connect(HeaderControl1, &QHeaderView::sectionClicked, this,
            &TmailListForm::HeaderControl1SectionClick);
    connect(HeaderControl1, &QHeaderView::sectionResized, this,
            &TmailListForm::HeaderControl1SectionResize);
    // Moves the header along with the rows, so the titles stay above their columns when the list
    // scrolls sideways.
    connect(ListBox1->horizontalScrollBar(), &QScrollBar::valueChanged, HeaderControl1,
            &QHeaderView::setOffset);
    connect(ListBox1, &MailListView::rightButtonPressed, this,
            &TmailListForm::ListBox1RightButtonDown);
    connect(ListBox1, &MailListView::buttonPressed, this, &TmailListForm::ListBox1MouseDown);
    connect(ListBox1, &MailListView::keyReleased, this, &TmailListForm::ListBox1KeyUp);
    connect(ListBox1, &MailListView::rowDoubleClicked, this, &TmailListForm::ListBox1DblClick);
    connect(ListBox1, &MailListView::rowActivated, this, &TmailListForm::ListBox1Enter);
    connect(NextButton, &QPushButton::clicked, this, &TmailListForm::NextButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TmailListForm::CancelButtonClick);
    connect(helpbutton, &QPushButton::clicked, this, &TmailListForm::helpbuttonClick);

    // The window's own number answers for all controls without one: F1 on "Next" climbs up to here
    // and asks for topic 140.
    setHelpContext(this, HelpTopic::selectMails);
    installHelpKeys(this);
    setMinimumSize(300, 300);
    // 563 x 374 is the outer size; the frame is added once it is known.
    resize(563, 374);
    pendingOuterSize_ = QSize(563, 374);
    ListBox1->setFocus();
    // There is no mail list yet, so the text starts with 0 selected out of 0.
    updateDescription();
}

QAction* TmailListForm::addCommand(const char* name, const QString& text,
                                   void (TmailListForm::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    // While the popup menu is open, the command is only noted; ListBox1RightButtonDown runs it
    // once the row's mark is back as it was. A shortcut finds no open menu and runs the command at
    // once.
    connect(action, &QAction::triggered, this, [this, slot] {
        if (menuOpen_) {
            chosenCommand_ = slot;
            return;
        }
        (this->*slot)();
    });
    PopupMenu1->addAction(action);
    return action;
}

// Keeps the address of the caller's list, which must stay alive while the window uses it. Marks
// come from the mails' markedForDeletion flags.
void TmailListForm::setMailList(TMails& mails) {
    mails_ = &mails;
    showRows();
    // A new list is in the server's order, not sorted by any column.
    HeaderControl1->setSortIndicator(-1, Qt::AscendingOrder);
}

void TmailListForm::showRows() {
    model_->setMails(mails_);
    marksFromFlags();
}

void TmailListForm::marksFromFlags() {
    // The flags are collected by row through mailAt, not by position in the list, because the rows
    // may be sorted.
    std::vector<char> flags(static_cast<size_t>(model_->rowCount()));
    for (size_t row = 0; row < flags.size(); ++row) {
        const TMail* mail = model_->mailAt(static_cast<int>(row));
        flags[row] = mail && mail->markedForDeletion ? 1 : 0;
    }
    setMarks(flags);
}

// Call this to get the user's marks back: it writes them to markedForDeletion. Before setMailList
// it returns an empty list that is shared between calls.
TMails& TmailListForm::getMailList() {
    static TMails none;
    if (!mails_)
        return none;
    // The list takes the order the user sorted the rows in.
    model_->applyRowOrder();
    // Read after the reordering, so that row numbers and mails are matched in the same state of
    // the model.
    const std::vector<char> flags = marks();
    for (size_t row = 0; row < flags.size(); ++row)
        if (TMail* mail = model_->mailAt(static_cast<int>(row)))
            mail->markedForDeletion = flags[row] != 0;
    return *mails_;
}

// Returns one flag per row, 1 for marked. All counting and copying of marks goes through here.
std::vector<char> TmailListForm::marks() const {
    std::vector<char> flags(static_cast<size_t>(model_->rowCount()), 0);
    // Walking the selection's ranges keeps this linear in rows and ranges.
    const QItemSelection selection = ListBox1->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        // A range counts only if it covers the column the list shows, the one the marks are kept
        // in.
        if (range.left() > ListBox1->modelColumn() || range.right() < ListBox1->modelColumn())
            continue;
        // The bounds keep a range that reaches outside the known rows from writing past the flags.
        for (int row = qMax(0, range.top()); row <= range.bottom() && row < int(flags.size());
             ++row)
            flags[static_cast<size_t>(row)] = 1;
    }
    return flags;
}

// Replaces all marks with the given flags, one per row. Extra flags are ignored, and rows without
// a flag end up unmarked.
void TmailListForm::setMarks(const std::vector<char>& flags) {
    QItemSelectionModel* selection = ListBox1->selectionModel();
    // Clearing first, then selecting into the empty selection, keeps Qt from
    // comparing the old and new range lists with each other.
    selection->clearSelection();
    QItemSelection wanted;
    const int rows = qMin(model_->rowCount(), int(flags.size()));
    // Ranges in the first column only: a one-row range then holds one
    // persistent index instead of two.
    const int lastColumn = 0;
    // Joins neighbouring marked rows into one range: flags 1, 1, 0, 1 give the ranges 0 to 1 and 3
    // to 3. Select all is thus a single range however long the list is.
    for (int row = 0; row < rows;) {
        if (!flags[static_cast<size_t>(row)]) {
            ++row;
            continue;
        }
        int end = row;
        while (end + 1 < rows && flags[static_cast<size_t>(end) + 1])
            ++end;
        wanted.append(QItemSelectionRange(model_->index(row, 0), model_->index(end, lastColumn)));
        row = end + 1;
    }
    if (!wanted.isEmpty())
        selection->select(wanted, QItemSelectionModel::Select);
}

// Counts the marks on the rows, not the mails' flags, which can lag behind until getMailList.
int TmailListForm::selectedCount() const {
    int count = 0;
    for (char f : marks())
        count += f ? 1 : 0;
    return count;
}

// Rebuilds the whole text from the current marks. Nothing calls it by itself when the selection
// changes, so code that changes marks must call it afterwards.
void TmailListForm::updateDescription() {
    const QString size = toDisplay(intToGroupedStr(mailboxSize)) + QStringLiteral(" Bytes");
    QString text = QString::fromLatin1(descriptionFormat)
                       .arg(size)
                       .arg(selectedCount())
                       .arg(model_->rowCount());
    // Counts what the rules marked, whether or not the user has since unmarked it, so this number
    // can exceed the number selected.
    int ruleMarked = 0;
    if (mails_)
        for (const auto& mail : *mails_)
            ruleMarked += mail->ruleMarked ? 1 : 0;
    if (ruleMarked > 0)
        text += QString::fromLatin1(rulesMarkedFormat).arg(ruleMarked);
    descLabel->setText(text);
}

// For use after the mails' flags were changed from outside, as by rules. The flags win: marks that
// exist only in the selection are replaced, so call getMailList first if they must survive.
void TmailListForm::marksChanged() {
    if (!mails_)
        return;
    marksFromFlags();
    model_->refreshAll();
    updateDescription();
}

// Only asks for a rule by signal, with true for keep; AlwaysMarkSender1Click sends false. The
// receiver makes the rule and reports changed flags through marksChanged.
void TmailListForm::AlwaysKeepSender1Click() {
    if (TMail* mail = model_->mailAt(popupRow))
        emit senderRuleRequested(firstSenderAddress(mail->from), true);
}

void TmailListForm::AlwaysMarkSender1Click() {
    if (TMail* mail = model_->mailAt(popupRow))
        emit senderRuleRequested(firstSenderAddress(mail->from), false);
}

bool TmailListForm::isExtendedSelect() const {
    return ListBox1->selectionMode() == QAbstractItemView::ExtendedSelection;
}

// In multi selection each click flips one row. In extended selection a plain click selects one row
// alone, and Ctrl or Shift adds more. Setting the check mark emits no triggered signal, so
// ExtendedSelect1Click is not called from here.
void TmailListForm::setSelectionMode(bool extended) {
    ListBox1->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::MultiSelection);
    ExtendedSelect1->setChecked(extended);
}

// Sorts the rows by the clicked column and flips that column's direction for the next click. Each
// column remembers its own direction, even when others are sorted in between.
void TmailListForm::HeaderControl1SectionClick(int section) {
    const int column = section;
    if (column < 0 || column >= MailListModel::columnCountValue || !mails_)
        return;
    // The rows move with their marks; the list itself is reordered by
    // getMailList. Qt would carry the selection through the model's layout
    // change one persistent index per marked row; taking the marks off and
    // putting them back on the mails' new rows is several times cheaper with
    // thousands of marks.
    std::vector<char> markOf(mails_->size(), 0); // by position in the list
    const std::vector<char> before = marks();
    // Carries marks from rows to list positions, and after the sort back to rows. With positions
    // 0, 1, 2 and row 2 marked, markOf[2] is set; if the sort gives positions 2, 0, 1, the mark
    // lands on row 0.
    for (size_t row = 0; row < before.size(); ++row)
        if (const std::uint32_t p = model_->rowPositions()[row]; p < markOf.size())
            markOf[p] = before[row];
    // Must come before the sort, or Qt would carry the old selection through the layout change.
    ListBox1->selectionModel()->clearSelection();
    const bool ascending = sortAscending[static_cast<size_t>(column)];
    model_->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortAscending[static_cast<size_t>(column)] = !ascending;
    std::vector<char> after(model_->rowPositions().size(), 0);
    for (size_t row = 0; row < after.size(); ++row)
        if (const std::uint32_t p = model_->rowPositions()[row]; p < markOf.size())
            after[row] = markOf[p];
    setMarks(after);
    // The arrow shows the order the rows are in now.
    HeaderControl1->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ListBox1->viewport()->update();
}

void TmailListForm::HeaderControl1SectionResize(int section, int, int newSize) {
    // Stored widths are taken as they are while loadLayout runs; the limits below apply to other
    // changes.
    if (!applyingLayout_) {
        // Dragging a text column to 25 asks for 40. The nested call arrives with 40, finds nothing
        // to correct and does the relayout, so the outer call can simply return.
        int wanted = newSize;
        if (MailListModel::isSignColumn(section))
            wanted = signColumnWidth;
        else if (newSize < minimumColumnWidth)
            wanted = minimumColumnWidth;
        if (wanted != newSize) {
            // Re-enters with the wanted size, which passes the rule.
            HeaderControl1->resizeSection(section, wanted);
            return;
        }
    }
    delegate_->columnsChanged();
    ListBox1->viewport()->update();
}

void TmailListForm::ListBox1RightButtonDown(int row, const QPoint& globalPos) {
    // Kept after the menu closes, because the chosen command looks up its mail by this row.
    popupRow = row;
    if (row < 0)
        return;
    const bool wasMarked = ListBox1->isRowMarked(row);
    const TMail* mail = model_->mailAt(row);
    const bool hasSender = mail && !firstSenderAddress(mail->from).empty();
    // A sender rule needs an address, so both commands are greyed out for a mail without one.
    AlwaysKeepSender1->setEnabled(hasSender);
    AlwaysMarkSender1->setEnabled(hasSender);
    // The row is marked only while the menu is open, to show which mail it belongs to. The old
    // mark returns before the command runs: after a right click on an unmarked row, "Invert" finds
    // it unmarked and marks it.
    ListBox1->setRowMarked(row, true);
    menuOpen_ = true;
    chosenCommand_ = nullptr;
    // Blocks until the menu closes. If no command is chosen, chosenCommand_ stays null and nothing
    // runs.
    PopupMenu1->exec(globalPos);
    menuOpen_ = false;
    ListBox1->setRowMarked(row, wasMarked);
    // Run directly: triggering the action again would flip a check item back.
    if (auto command = std::exchange(chosenCommand_, nullptr))
        (this->*command)();
}

void TmailListForm::ListBox1MouseDown() {
    updateDescription();
}

void TmailListForm::ListBox1KeyUp() {
    updateDescription();
}

void TmailListForm::ListBox1DblClick(int row, bool markAfterFirstClick) {
    TMail* mail = model_->mailAt(row);
    if (!mail)
        return;
    // Undoes the flip made by the first click of the pair. A row that was unmarked is marked after
    // that click, so it is unmarked again, and previewing does not change what gets deleted.
    ListBox1->setRowMarked(row, !markAfterFirstClick);
    updateDescription();
    showMailProperties(*mail, mail->subject);
}

void TmailListForm::ListBox1Enter(int row) {
    if (TMail* mail = model_->mailAt(row))
        showMailProperties(*mail, mail->subject);
}

void TmailListForm::showMailProperties(TMail& mail, const std::string& caption) {
    // The pointer becomes null by itself when the viewer is deleted during exec, so the check at
    // the end never touches a deleted object.
    QPointer<TmailPropertyForm> viewer = new TmailPropertyForm(this);
    viewer->setMail(mail);
    // A mail without a subject keeps the viewer's own title.
    if (!caption.empty())
        viewer->setWindowTitle(plainDisplayLine(caption));
    viewer->exec();
    // The viewer deletes itself on closing; this covers a viewer that was
    // only hidden.
    if (viewer)
        viewer->deleteLater();
}

// Shows what the record already holds, without contacting the server; the two commands below fetch
// first.
void TmailListForm::Previewfirst10linesClick() {
    if (TMail* mail = model_->mailAt(popupRow))
        showMailProperties(*mail, mail->subject);
}

void TmailListForm::Previewfirst100linesClick() {
    fetchThenShow(false);
}

void TmailListForm::Previewentiremessage1Click() {
    fetchThenShow(true);
}

// Fetches more of the mail at popupRow and then opens the viewer. The viewer also opens when the
// fetch fails or no fetcher is set, and then shows what the record holds.
void TmailListForm::fetchThenShow(bool wholeMail) {
    TMail* mail = model_->mailAt(popupRow);
    if (!mail)
        return;
    // Copied so that the refresh after the fetch goes to the same row, whatever popupRow is by
    // then.
    const int row = popupRow;
    // The fetch runs a nested event loop; the list takes no input meanwhile.
    setEnabled(false);
    try {
        if (fetcher_) {
            if (wholeMail)
                fetcher_->retrieveMail(*mail);
            else
                fetcher_->retrieveMailTop(*mail, 100);
        }
    } catch (const std::exception& e) {
        // The fetch reports its own failures; anything else must not pass
        // through Qt's event loop.
        setEnabled(true);
        errorBox(e.what());
    }
    setEnabled(true);
    // A disabled window loses its keyboard focus, so the window and the list are given it back
    // before the viewer opens.
    activateWindow();
    ListBox1->setFocus();
    model_->mailChanged(row);
    showMailProperties(*mail, mail->subject);
}

void TmailListForm::SelectAll1Click() {
    setMarks(std::vector<char>(static_cast<size_t>(model_->rowCount()), 1));
    // Mouse and key releases update the text for the user's own clicks; a menu command has to do
    // it itself.
    updateDescription();
}

void TmailListForm::ClearSelection1Click() {
    ListBox1->selectionModel()->clearSelection();
    updateDescription();
}

// Builds all new flags first and sets them in one step, so the selection is not changed row by
// row.
void TmailListForm::Invert1Click() {
    std::vector<char> flags = marks();
    for (char& f : flags)
        f = f ? 0 : 1;
    setMarks(flags);
    updateDescription();
}

void TmailListForm::ExtendedSelect1Click() {
    // The action has already flipped its check mark.
    setSelectionMode(ExtendedSelect1->isChecked());
}

// Asks before closing, with a different question when nothing is marked. "Yes" accepts in both
// cases. The marks are not stored here; that happens in getMailList.
void TmailListForm::NextButtonClick() {
    const int n = selectedCount();
    const QString question = n > 0 ? formatText(confirmDeleteFormat, QString::number(n))
                                   : QString::fromLatin1(confirmNoneText);
    if (confirmBox(question.toStdString()))
        accept();
}

void TmailListForm::CancelButtonClick() {
    if (confirmBox(confirmCancelText))
        reject();
}

void TmailListForm::keyPressEvent(QKeyEvent* event) {
    // A stray Esc would throw away the user's marks; it asks like "Cancel".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButtonClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Asks for the window's own topic, not for one of the button.
void TmailListForm::helpbuttonClick() {
    requestHelp(this);
}

// The stored sizes are outer sizes. Before the window has been shown its
// frame is unknown, so the size is corrected once the frame is there.
void TmailListForm::applyOuterWidth(int width) {
    // resize takes the size without the frame: a stored width of 563 and a frame of 10 give 553.
    const int frame = frameGeometry().width() - geometry().width();
    resize(width - frame, height());
    // A frame of 0 before showing means "not known yet". The outer width is remembered, and
    // correctPendingOuterSize takes the frame off later.
    if (frame == 0 && !isVisible())
        pendingOuterSize_.setWidth(width);
}

void TmailListForm::applyOuterHeight(int height) {
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), height - frame);
    if (frame == 0 && !isVisible())
        pendingOuterSize_.setHeight(height);
}

// Called on show, resize and move, since the frame may become known at any of these. A side of -1
// has nothing to correct; once both are -1 the method returns at once.
void TmailListForm::correctPendingOuterSize() {
    if (!isVisible() || (pendingOuterSize_.width() < 0 && pendingOuterSize_.height() < 0))
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    const QSize wanted = pendingOuterSize_;
    // Cleared before the resize, because resizing leads back here through resizeEvent. Otherwise
    // the correction could be started again.
    pendingOuterSize_ = QSize(-1, -1);
    resize(wanted.width() >= 0 ? wanted.width() - frame.width() : width(),
           wanted.height() >= 0 ? wanted.height() - frame.height() : height());
}

// Applies each stored value as soon as it is read, so a value that cannot be read leaves the
// earlier ones in force. Without a stored layout nothing changes.
void TmailListForm::loadLayout() {
    Registry registry;
    if (!registry.keyExists(mailListKeyPath))
        return;
    // Tells showEvent that a layout exists, so the first show does not widen the window over the
    // user's width.
    layoutLoaded_ = true;
    // Switches off the drag limits in HeaderControl1SectionResize. It is reset after the catch
    // block, so a failed read cannot leave them off.
    applyingLayout_ = true;
    try {
        if (registry.openKey(mailListKeyPath, false)) {
            const int left = registry.readInteger("left");
            move(left, y());
            const int top = registry.readInteger("top");
            move(x(), top);
            applyOuterWidth(registry.readInteger("width"));
            applyOuterHeight(registry.readInteger("height"));
            for (int c = 0; c < classicColumnCount; ++c) {
                const int w = registry.readInteger(columnWidthName(c));
                // A stored -5 becomes 0 and 20000 becomes 10000.
                HeaderControl1->resizeSection(c, qBound(0, w, maximumColumnWidth));
            }
            setSelectionMode(registry.readInteger("extendedSelect") != 0);
            // Layouts written before the reason column keep its defaults.
            const int reason = MailListModel::ReasonColumn;
            if (registry.getDataType(columnWidthName(reason)) == RegDataType::rdInteger) {
                // Remembered even if the column is hidden, so that it has its width when shown
                // again.
                reasonWidth_ =
                    qBound(0, registry.readInteger(columnWidthName(reason)), maximumColumnWidth);
                if (!HeaderControl1->isSectionHidden(reason))
                    HeaderControl1->resizeSection(reason, reasonWidth_);
            }
            // Comes after the width, because the change of the check mark may hide the column. A
            // missing value counts as shown.
            ShowReasonColumn1->setChecked(registry.readInteger(reasonShownName, 1) != 0);
        }
    } catch (const std::exception&) {
        // A missing or damaged value ends the reading; what came before stays.
    }
    applyingLayout_ = false;
    delegate_->columnsChanged();
}

void TmailListForm::saveLayout() {
    Registry registry;
    registry.openKey(mailListKeyPath, true);
    // Sizes are stored with the frame, which is what applyOuterWidth and applyOuterHeight expect.
    const QRect outer = frameGeometry();
    registry.writeInteger("left", outer.x());
    registry.writeInteger("top", outer.y());
    registry.writeInteger("width", outer.width());
    registry.writeInteger("height", outer.height());
    registry.writeInteger("extendedSelect", isExtendedSelect() ? 1 : 0);
    // A hidden section reports size 0, so the remembered width is written in its place.
    for (int c = 0; c < MailListModel::columnCountValue; ++c)
        registry.writeInteger(columnWidthName(c), HeaderControl1->isSectionHidden(c)
                                                      ? reasonWidth_
                                                      : HeaderControl1->sectionSize(c));
    registry.writeInteger(reasonShownName, ShowReasonColumn1->isChecked() ? 1 : 0);
    registry.closeKey();
}

void TmailListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // First, so that the widening and centring below start from the corrected size.
    correctPendingOuterSize();
    if (!shownBefore_) {
        shownBefore_ = true;
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            if (!layoutLoaded_)
                widenToShowEveryColumn(area.width());
            const QSize outer = frameGeometry().size();
            // Centres by the outer size, after any widening: 800 pixels on an area 1920 wide leave
            // 560 on each side. Later shows leave the window where it is.
            move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
        }
    }
    ListBox1->setFocus();
}

// The first window, before any layout was stored, is wide enough for all
// columns without a horizontal scroll bar, as far as the screen allows.
void TmailListForm::widenToShowEveryColumn(int screenWidth) {
    const int frame = frameGeometry().width() - geometry().width();
    const int scrollBar =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1) +
        style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, ListBox1);
    // Everything in the window beside the rows, such as margins and frames. A visible scroll bar
    // is already included, so its width is added below only when it is not on show.
    const int around = width() - ListBox1->viewport()->width();
    const int wanted = HeaderControl1->length() + around +
                       (ListBox1->verticalScrollBar()->isVisible() ? 0 : scrollBar) + 2;
    const int room = screenWidth - frame;
    // Columns of 708, 36 around them, a 16 pixel scroll bar and 2 to spare want 762. A screen 700
    // wide with a frame of 10 allows 690. The window is never made narrower here.
    const int target = qMin(wanted, room);
    if (target > width())
        resize(target, height());
}

void TmailListForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TmailListForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    correctPendingOuterSize();
}

// The layouts place the description and the buttons and keep the minimum
// size; what is left is the frame that may have become known.
void TmailListForm::FormResize() {
    correctPendingOuterSize();
}
