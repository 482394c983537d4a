/*
 * Builds the dialog in which the user marks mails for deletion, and handles its input. The header
 * and the list view share one MailListModel, and the delegate paints rows by the header's
 * sections, so it has to be told of column changes. Filter text and commands go to the model,
 * after which updateDescription rebuilds the texts. The constructor builds the window, setMailList
 * supplies the mails, and loadLayout and saveLayout exchange sizes, columns and sorting with the
 * registry. Accepting the dialog deletes nothing here; it only reports the user's answer.
 */
#include "ui/MailListForm.h"

#include "mail/DateTime.h"
#include "rules/RuleTexts.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/StoredValues.h"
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
#include <QActionGroup>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

namespace {

// Width to which HeaderControl1SectionResize returns a sign column. The tick column is the
// exception: it keeps the width from the column table.
constexpr int signColumnWidth = 14;
// Lower limit for columns with text, applied when the user drags a section and when the subject is
// fitted. Widths read from a stored layout are not raised to it.
constexpr int minimumColumnWidth = 40;
// Upper limit for the header's sections and also for stored widths, so a damaged value cannot ask
// for a huge section.
constexpr int maximumColumnWidth = 10000;

// The first widths: the table's, or wider where the desktop's font needs more
// room for a size or a date, so no row starts out cut.
std::vector<int> firstColumnWidths(const MailListColumns& columns, const QFontMetrics& metrics) {
    // Starts from the table's widths in column order, so the result can be indexed by logical
    // column. Only size and date are widened afterwards.
    std::vector<int> widths;
    for (const MailListColumn& c : columns)
        widths.push_back(c.width);
    constexpr int padding = 5; // two pixels either side of the text, and one to spare
    // Measured on a seven-digit sample that goes through the model's own formatting, so whatever
    // the formatting adds is counted too.
    int sizeText = metrics.horizontalAdvance(MailListModel::sizeText(9999999));
    int dateText = 0;
    // The widest of twelve sample dates counts, since the text may differ in width from month to
    // month. Day 28 exists in every month, and 22:58:58 has two digits in each part. A date that
    // cannot be encoded is left out.
    for (int month = 1; month <= 12; ++month) {
        double day = 0, time = 0;
        if (encodeDate(2028, month, 28, day) && encodeTime(22, 58, 58, time))
            dateText = qMax(dateText, metrics.horizontalAdvance(mailDateText(day + time)));
    }
    // A shorter column table skips the widening. The test covers DateColumn alone, so SizeColumn
    // must not have a higher index.
    if (widths.size() > MailListModel::DateColumn) {
        int& size = widths[MailListModel::SizeColumn];
        size = qMax(size, sizeText + padding);
        int& date = widths[MailListModel::DateColumn];
        date = qMax(date, dateText + padding);
    }
    return widths;
}

// The one place the window's texts are written down.
const char* const descriptionFormat = QT_TRANSLATE_N_NOOP(
    "TmailListForm",
    "Mailbox has %1.  You've selected %2 out of %n mail(s) for deletion.  Double click on an item "
    "to preview, or right click for more options. Click on Next to proceed with deletion.");
// The macros only mark a text for the translation tools. The lookup happens where tr() is called,
// in the class's own context, so the context named here has to stay the same as the class name.
// This text begins with two blanks because it is appended to the description.
const char* const rulesMarkedFormat =
    QT_TRANSLATE_NOOP("TmailListForm", "  The rules marked %1 of them.");
const char* const keepSenderText =
    QT_TRANSLATE_NOOP("TmailListForm", "Always &keep mails from this sender");
const char* const markSenderText =
    QT_TRANSLATE_NOOP("TmailListForm", "Always &mark mails from this sender");
const char* const showReasonText = QT_TRANSLATE_NOOP("TmailListForm", "Show the &Reason column");
const char* const confirmDeleteFormat = QT_TRANSLATE_N_NOOP(
    "TmailListForm", "You have selected %n mails for deletion.  Are you sure to "
                     "continue? Click Yes to proceed deleting mails.");
const char* const confirmNoneText = QT_TRANSLATE_NOOP(
    "TmailListForm", "No mail selected.  Click Yes to proceed, or No to go back to select mails.");
const char* const confirmCancelText = QT_TRANSLATE_NOOP(
    "TmailListForm",
    "Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.");

} // namespace

// The model has to exist before FormCreate, which takes the column count, the widths and the undo
// stack from it.
TmailListForm::TmailListForm(QWidget* parent, MailListColumns columns) : QDialog(parent) {
    model_ = new MailListModel(this, std::move(columns));
    FormCreate();
}

TmailListForm::~TmailListForm() = default;

// Creates the widgets, menus and connections once. The order matters: the header needs the model's
// columns, the delegate needs the header, the sort menu needs the columns' first order, and
// updateDescription at the end needs both labels.
void TmailListForm::FormCreate() {
    setObjectName(QStringLiteral("mailListForm"));
    setWindowTitle(tr("Select Mails"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const int columnCount = model_->columnCount();
    // One entry per logical column, telling the direction its next click will sort in. With true
    // everywhere, the first click on a column sorts ascending.
    sortAscending.assign(static_cast<size_t>(columnCount), true);

    descLabel = new QLabel(this);
    descLabel->setObjectName(QStringLiteral("descLabel"));
    // Keeps the label from guessing the format and reading a text as markup.
    descLabel->setTextFormat(Qt::PlainText);
    descLabel->setWordWrap(true);
    descLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    descLabel->setMinimumHeight(50);
    descLabel->setContentsMargins(2, 8, 0, 6);

    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setClearButtonEnabled(true);
    filterEdit->setPlaceholderText(tr("Sender, subject or reason"));
    filterEdit->setAccessibleName(tr("Filter"));
    // Lets eventFilter see Esc, Return and Down before the box handles them.
    filterEdit->installEventFilter(this);
    auto* filterLabel = new QLabel(tr("&Filter:"), this);
    filterLabel->setObjectName(QStringLiteral("filterLabel"));
    filterLabel->setBuddy(filterEdit);
    filterCount = new QLabel(this);
    filterCount->setObjectName(QStringLiteral("filterCount"));
    connect(filterEdit, &QLineEdit::textChanged, this, &TmailListForm::setFilterText);
    // Added to the window rather than to a menu, so Ctrl+F works wherever the focus is within it.
    // Selecting the old text lets typing replace it.
    auto* findAction = new QAction(this);
    findAction->setObjectName(QStringLiteral("FindFilter1"));
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WindowShortcut);
    connect(findAction, &QAction::triggered, this, [this] {
        filterEdit->setFocus(Qt::ShortcutFocusReason);
        filterEdit->selectAll();
    });
    addAction(findAction);

    listFrame_ = new QFrame(this);
    listFrame_->setObjectName(QStringLiteral("listFrame"));
    listFrame_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    // A header of its own, not one belonging to a view. Scrolling, resizing and moving of sections
    // therefore have to be connected to the list by hand further down.
    HeaderControl1 = new MailListHeader(listFrame_);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    HeaderControl1->setModel(model_);
    HeaderControl1->setSectionsClickable(true);
    // Moving a section changes its visual index only. Code that names a column, such as
    // SubjectColumn, means the logical index, which stays the same.
    HeaderControl1->setSectionsMovable(true);
    HeaderControl1->setHighlightSections(false);
    HeaderControl1->setStretchLastSection(false);
    HeaderControl1->setSectionResizeMode(QHeaderView::Interactive);
    // Allows sections as narrow as the sign columns, which a style's own minimum could forbid. The
    // lower limit for text columns is kept in HeaderControl1SectionResize instead.
    HeaderControl1->setMinimumSectionSize(0);
    HeaderControl1->setMaximumSectionSize(maximumColumnWidth);
    HeaderControl1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    HeaderControl1->setSortIndicatorShown(true);
    // Section -1 means no arrow, as the rows are not sorted yet.
    HeaderControl1->setSortIndicator(-1, Qt::AscendingOrder);
    HeaderControl1->setAccessibleName(tr("Columns"));
    HeaderControl1->setAccessibleDescription(
        tr("Left and Right choose a column, Space sorts by it, again for the other direction."));
    // sectionResized is not connected yet, so these widths are set as they are, without the rules
    // for dragged sections.
    const std::vector<int> widths = firstColumnWidths(model_->columns(), QFontMetrics(font()));
    for (int c = 0; c < columnCount; ++c)
        HeaderControl1->resizeSection(c, widths[static_cast<size_t>(c)]);
    // The reason column can be hidden, and a hidden section reports a width of 0. This member
    // remembers the width to restore and to store.
    reasonWidth_ = widths[MailListModel::ReasonColumn];
    // The tick comes first, where a mail program shows its marks.
    HeaderControl1->moveSection(HeaderControl1->visualIndex(MailListModel::TickColumn), 0);
    // A scroll area's minimum would make the header as tall as it is wide.
    HeaderControl1->setFixedHeight(qMax(17, HeaderControl1->sizeHint().height()));

    ListBox1 = new MailListView(listFrame_);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(tr("Mails"));
    ListBox1->setAccessibleDescription(
        tr("Checked mails are marked for deletion. Space marks or unmarks, Enter opens the "
           "viewer, the Menu key opens more commands."));
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setModel(model_);
    ListBox1->setModelColumn(0);
    ListBox1->setColumnHeader(HeaderControl1);
    // Rows have one height, so the view need not ask the delegate for the size of each one, which
    // matters in long lists.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setMouseTracking(false);
    // Catches the viewport's resize events, which also come when a vertical scroll bar appears or
    // goes, so that eventFilter can fit the subject column again.
    ListBox1->viewport()->installEventFilter(this);
    delegate_ = new MailListDelegate(HeaderControl1, ListBox1);
    ListBox1->setItemDelegate(delegate_);
    filterLabel->setToolTip(tr("Ctrl+F"));

    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 6);
    filterRow->setSpacing(6);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filterEdit, 1);
    filterRow->addWidget(filterCount);

    auto* frameLayout = new QVBoxLayout(listFrame_);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(HeaderControl1);
    frameLayout->addWidget(ListBox1, 1);

    helpbutton = new QPushButton(tr("&Help"), this);
    helpbutton->setObjectName(QStringLiteral("helpbutton"));
    // The program's help picture, as on the wizard's help buttons.
    Q_INIT_RESOURCE(resources);
    helpbutton->setIcon(QIcon(QStringLiteral(":/pictures/help")));
    NextButton = new QPushButton(tr("&Next > "), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Push buttons in a dialog are auto-default at first, so Return pressed elsewhere could press
    // one. Turning this off keeps Return in the list or the filter box from starting Next or
    // Cancel.
    for (QPushButton* b : {helpbutton, NextButton, CancelButton}) {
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
    layout->addLayout(filterRow);
    layout->addWidget(listFrame_, 1);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the calls form a chain and have
    // to stay in this order.
    setTabOrder(filterEdit, HeaderControl1);
    setTabOrder(HeaderControl1, ListBox1);
    setTabOrder(ListBox1, helpbutton);
    setTabOrder(helpbutton, NextButton);
    setTabOrder(NextButton, CancelButton);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // addCommand appends to the popup menu, so the order of these calls and of the separators is
    // the order of the menu.
    Previewfirst10lines =
        addCommand("Previewfirst10lines", tr("Preview"), &TmailListForm::Previewfirst10linesClick);
    Previewfirst100lines = addCommand("Previewfirst100lines", tr("&Retrieve first 100 lines"),
                                      &TmailListForm::Previewfirst100linesClick);
    Previewentiremessage1 = addCommand("Previewentiremessage1", tr("Retrieve &Entire message"),
                                       &TmailListForm::Previewentiremessage1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    SelectAll1 = addCommand("SelectAll1", tr("Select &All"), &TmailListForm::SelectAll1Click);
    ClearSelection1 =
        addCommand("ClearSelection1", tr("&Clear All"), &TmailListForm::ClearSelection1Click);
    Invert1 = addCommand("Invert1", tr("&Invert "), &TmailListForm::Invert1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    ExtendedSelect1 =
        addCommand("ExtendedSelect1", tr("Extended Select"), &TmailListForm::ExtendedSelect1Click);
    // Qt flips the check mark before it emits triggered, and ExtendedSelect1Click relies on that.
    ExtendedSelect1->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    AlwaysKeepSender1 =
        addCommand("AlwaysKeepSender1", tr(keepSenderText), &TmailListForm::AlwaysKeepSender1Click);
    AlwaysMarkSender1 =
        addCommand("AlwaysMarkSender1", tr(markSenderText), &TmailListForm::AlwaysMarkSender1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N4"));
    // Mark changes are undone from anywhere in the window; the filter box
    // keeps Ctrl+Z for its own text.
    // The step's name goes into a text of the action's own, so that each language puts it
    // where its grammar wants it, not after a prefix the stack would put before it.
    QUndoStack* undo = model_->undoStack();
    Undo1 = new QAction(this);
    Undo1->setObjectName(QStringLiteral("Undo1"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = new QAction(this);
    Redo1->setObjectName(QStringLiteral("Redo1"));
    // Captures nothing, as tr is static, so the copies kept by the connections do not refer to the
    // window. A step named "Marks" gives "&Undo Marks", and an empty name gives plain "&Undo".
    const auto stepText = [](QAction* action, const QString& step, bool undoing) {
        if (step.isEmpty())
            action->setText(undoing ? tr("&Undo") : tr("Re&do"));
        else
            action->setText(undoing ? tr("&Undo %1", "undo the step named %1").arg(step)
                                    : tr("Re&do %1", "redo the step named %1").arg(step));
    };
    connect(Undo1, &QAction::triggered, undo, &QUndoStack::undo);
    connect(Redo1, &QAction::triggered, undo, &QUndoStack::redo);
    connect(undo, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    // The stack empties itself as the window goes and tells of it then: the slots must
    // not reach the window, only the actions, which take the connections with them.
    connect(undo, &QUndoStack::undoTextChanged, Undo1,
            [action = Undo1, stepText](const QString& step) { stepText(action, step, true); });
    connect(undo, &QUndoStack::redoTextChanged, Redo1,
            [action = Redo1, stepText](const QString& step) { stepText(action, step, false); });
    // The stack's signals tell of changes only, so the state at the start has to be set by hand,
    // here for the enabled flags and next for the texts.
    Undo1->setEnabled(undo->canUndo());
    Redo1->setEnabled(undo->canRedo());
    stepText(Undo1, undo->undoText(), true);
    stepText(Redo1, undo->redoText(), false);
    // Either shortcut redoes the step: Ctrl+Shift+Z or Ctrl+Y.
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Adding the actions to the window as well as to the menu makes their shortcuts work while the
    // menu is closed.
    for (QAction* a : {Undo1, Redo1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        PopupMenu1->addAction(a);
    }
    // Has to follow the tick column's move to the front, because the shortcuts are handed out by
    // the columns' visual places at this moment.
    buildSortMenu();

    // The reason column can be hidden from the header's own menu.
    ShowReasonColumn1 = new QAction(tr(showReasonText), this);
    ShowReasonColumn1->setObjectName(QStringLiteral("ShowReasonColumn1"));
    ShowReasonColumn1->setCheckable(true);
    ShowReasonColumn1->setChecked(true);
    HeaderControl1->addAction(ShowReasonColumn1);
    HeaderControl1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ShowReasonColumn1, &QAction::toggled, this, [this](bool shown) {
        const int reason = MailListModel::ReasonColumn;
        // A hidden section has no size of its own; its width is kept here.
        if (!shown && HeaderControl1->sectionSize(reason) > 0)
            reasonWidth_ = HeaderControl1->sectionSize(reason);
        HeaderControl1->setSectionHidden(reason, !shown);
        if (shown && HeaderControl1->sectionSize(reason) == 0)
            HeaderControl1->resizeSection(reason, reasonWidth_);
        // Hiding the reason column leaves its width to the subject, and showing it takes the width
        // back.
        fitSubjectColumn();
        delegate_->columnsChanged();
        ListBox1->viewport()->update();
    });

    // The shortcuts work while the list has the focus; they replace the
    // list's own Ctrl+A and Ctrl+C.
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    ClearSelection1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Invert1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // A widget shortcut acts only while the widget it was added to has the focus. In the filter
    // box Ctrl+A and Ctrl+C therefore keep their usual meaning.
    for (QAction* a : {SelectAll1, ClearSelection1, Invert1}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        ListBox1->addAction(a);
    }

    // Sets the view's mode and the menu's check mark together, so both start out the same.
    setSelectionMode(false);

    // This is the model's signal. The window's own marksChanged is a different method, meant for
    // changes made outside the model.
    connect(model_, &MailListModel::marksChanged, this, &TmailListForm::updateDescription);
    connect(HeaderControl1, &QHeaderView::sectionClicked, this,
            &TmailListForm::HeaderControl1SectionClick);
    connect(HeaderControl1, &QHeaderView::sectionResized, this,
            &TmailListForm::HeaderControl1SectionResize);
    connect(HeaderControl1, &QHeaderView::sectionMoved, this, [this] {
        delegate_->columnsChanged();
        ListBox1->viewport()->update();
    });
    // Without this the header would stand still while the rows scroll sideways, and the titles
    // would no longer stand above their columns.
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

    setHelpContext(this, HelpTopic::selectMails);
    installHelpKeys(this);
    setMinimumSize(300, 300);
    // 563 x 374 is the outer size; the frame is added once it is known.
    resize(563, 374);
    // Until the frame is known, 563 x 374 is only the inner size. correctPendingOuterSize takes
    // the frame off after the window is shown.
    pendingOuterSize_ = QSize(563, 374);
    ListBox1->setFocus();
    updateDescription();
}

// "Sort by": every column with its shortcut, Ctrl+1 for the leftmost.
void TmailListForm::buildSortMenu() {
    SortBy1 = PopupMenu1->addMenu(tr("Sort &by"));
    SortBy1->setObjectName(QStringLiteral("SortBy1"));
    auto* group = new QActionGroup(this);
    for (int visual = 0; visual < HeaderControl1->count(); ++visual) {
        // The visual place decides the entry's position and digit, while the logical index is what
        // the action keeps. If the user moves columns later, each entry still sorts by its own
        // column.
        const int column = HeaderControl1->logicalIndex(visual);
        auto* action = new QAction(model_->spokenName(column), this);
        action->setObjectName(QStringLiteral("SortBy%1").arg(column));
        action->setCheckable(true);
        // The group is exclusive, so one entry at most is checked, matching the single column the
        // rows are sorted by.
        action->setActionGroup(group);
        action->setData(column);
        // There are nine digits to give: visual place 0 gets Ctrl+1 and place 8 gets Ctrl+9.
        // Further columns are reached through the menu only.
        if (visual < 9) {
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + visual)));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        // Connected to triggered, not toggled. applySort sets the check marks from code, which
        // emits toggled only and so does not start another sort.
        connect(action, &QAction::triggered, this,
                [this, column] { HeaderControl1SectionClick(column); });
        SortBy1->addAction(action);
    }
}

// Creates a popup menu entry whose slot runs at once when a shortcut triggers it, but is only
// noted while the popup is open. ListBox1RightButtonDown runs the noted slot after the menu has
// closed, so a dialog opened by a command does not run inside the menu's event loop.
QAction* TmailListForm::addCommand(const char* name, const QString& text,
                                   void (TmailListForm::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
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

// Keeps a pointer to the caller's list, not a copy, so the list has to outlive its use here. Marks
// and sorting then work on the caller's own mails.
void TmailListForm::setMailList(TMails& mails) {
    mails_ = &mails;
    // With the signals blocked, emptying the box does not reach setFilterText, which would filter
    // and describe a list that is about to be replaced.
    filterEdit->blockSignals(true);
    filterEdit->clear();
    filterEdit->blockSignals(false);
    model_->setMails(mails_);
    // The list comes sorted as the last one was.
    if (sortColumn_ >= 0)
        applySort(sortColumn_, sortOrder_);
    else
        HeaderControl1->setSortIndicator(-1, Qt::AscendingOrder);
    // Comes after the sort, so that when no row is current the first one in the sorted order
    // becomes it.
    showCurrentRow();
    updateDescription();
}

// The first row is the current one, so the keyboard has a place to start.
void TmailListForm::showCurrentRow() {
    // A current row that is still valid is left alone. An empty list, or a filter that lets
    // nothing through, leaves no current row.
    if (!ListBox1->currentIndex().isValid() && model_->rowCount() > 0)
        ListBox1->setCurrentIndex(model_->index(0, 0));
}

// Puts the caller's list into the order of the rows before returning it, so calling this has an
// effect beyond reading. Before setMailList has been called, the result is a static list shared by
// all calls, so the reference is valid in either case.
TMails& TmailListForm::getMailList() {
    static TMails none;
    if (!mails_)
        return none;
    // The list takes the order the user sorted the rows in.
    model_->applyRowOrder();
    return *mails_;
}

// Gives one flag for each shown row, in the present row order. With a filter that shows 3 of 10
// mails, the result has 3 entries and the hidden mails have none.
std::vector<char> TmailListForm::marks() const {
    std::vector<char> flags(static_cast<size_t>(model_->rowCount()), 0);
    for (size_t row = 0; row < flags.size(); ++row)
        flags[row] = model_->isMarked(static_cast<int>(row)) ? 1 : 0;
    return flags;
}

void TmailListForm::setMarks(const std::vector<char>& flags) {
    model_->setMarks(flags, tr("Marks"));
}

// Serves both the box and callers in code. New text from code goes into the box first, and the
// textChanged signal calls this again with equal texts. The filtering thus runs once, in the
// second call, and the box and the model cannot differ.
void TmailListForm::setFilterText(const QString& text) {
    if (filterEdit->text() != text) {
        // Comes back here through textChanged.
        filterEdit->setText(text);
        return;
    }
    model_->setFilterText(text);
    showCurrentRow();
    updateDescription();
}

int TmailListForm::selectedCount() const {
    return model_->markedCount();
}

int TmailListForm::hiddenSelectedCount() const {
    return model_->hiddenMarkedCount();
}

// Rebuilds both labels from the present state, so it can be called at any time and as often as
// needed. mailboxSize is read here, so a new value shows only after the next call.
void TmailListForm::updateDescription() {
    const QString size = byteCountText(mailboxSize);
    // tr fills in %n itself and picks the plural form by it; the size and the number of marks
    // follow as %1 and %2. With 12 mails and 3 marked the text says "selected 3 out of 12".
    QString text =
        tr(descriptionFormat, nullptr, model_->mailCount()).arg(size).arg(selectedCount());
    // Counted over the whole list, whatever the filter shows. Without a list it stays 0 and the
    // sentence about the rules is left out.
    int ruleMarked = 0;
    if (mails_)
        for (const auto& mail : *mails_)
            ruleMarked += mail->ruleMarked ? 1 : 0;
    if (ruleMarked > 0)
        text += tr(rulesMarkedFormat).arg(ruleMarked);
    if (const int hidden = hiddenSelectedCount(); hidden > 0)
        text += QStringLiteral("  ") +
                tr("%n of the selected mails are hidden by the filter; Next deletes them too.",
                   nullptr, hidden);
    descLabel->setText(text);
    filterCount->setText(
        model_->filterText().isEmpty()
            ? QString()
            : tr("%1 of %2 shown").arg(model_->rowCount()).arg(model_->mailCount()));
}

// To be called after marks or reasons were changed in the mails directly, since the model has not
// seen such a change. Without a list there is nothing to refresh.
void TmailListForm::marksChanged() {
    if (!mails_)
        return;
    model_->refreshAll();
    if (!model_->filterText().isEmpty()) {
        // A changed reason may let a mail through the filter, or not.
        const QString text = model_->filterText();
        // The model's filter is emptied first, so that setting the old text again is a real change
        // and tests each mail anew. The box is not touched and keeps its text.
        model_->setFilterText(QString());
        model_->setFilterText(text);
    }
    updateDescription();
}

// The snapshot has to be taken before the signal, as the receiver changes the marks. The receiver
// must also be done when emit returns, because marksChangedOutside then works from the state
// before and the state now. The mail itself is not used after the signal.
void TmailListForm::AlwaysKeepSender1Click() {
    if (TMail* mail = model_->mailAt(popupRow)) {
        const std::string address = firstSenderAddress(mail->from);
        const MailListModel::MarkSnapshot before = model_->snapshotMarks();
        emit senderRuleRequested(address, true);
        model_->marksChangedOutside(
            before, tr("Always keep mails from %1").arg(QString::fromStdString(address)));
    }
}

// Works like AlwaysKeepSender1Click; the false in the signal asks for a rule that marks the
// sender's mails instead of keeping them.
void TmailListForm::AlwaysMarkSender1Click() {
    if (TMail* mail = model_->mailAt(popupRow)) {
        const std::string address = firstSenderAddress(mail->from);
        const MailListModel::MarkSnapshot before = model_->snapshotMarks();
        emit senderRuleRequested(address, false);
        model_->marksChangedOutside(
            before, tr("Always mark mails from %1").arg(QString::fromStdString(address)));
    }
}

bool TmailListForm::isExtendedSelect() const {
    return ListBox1->isExtendedMarking();
}

// The one place that changes the mode, so the view and the menu's check mark agree. setChecked
// does not emit triggered, so ExtendedSelect1Click is not started by it.
void TmailListForm::setSelectionMode(bool extended) {
    ListBox1->setExtendedMarking(extended);
    ExtendedSelect1->setChecked(extended);
}

// Serves clicks on the header as well as the "Sort by" entries. Each column has its own turn: the
// first click on a column sorts ascending, its second descending, even if another column was
// sorted in between. Without a list nothing is sorted and the turn is not used up.
void TmailListForm::HeaderControl1SectionClick(int section) {
    const int column = section;
    if (column < 0 || column >= model_->columnCount() || !mails_)
        return;
    const bool ascending = sortAscending[static_cast<size_t>(column)];
    applySort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortAscending[static_cast<size_t>(column)] = !ascending;
}

// The rows move with their marks, which are the mails' own; the list itself
// is reordered by getMailList.
void TmailListForm::applySort(int column, Qt::SortOrder order) {
    // Leaves sortAscending alone; the callers set it for the next click. The column and order kept
    // here are used again by setMailList for a new list and written by saveLayout.
    model_->sort(column, order);
    sortColumn_ = column;
    sortOrder_ = order;
    // The arrow shows the order the rows are in now.
    HeaderControl1->setSortIndicator(column, order);
    for (QAction* a : SortBy1->actions())
        a->setChecked(a->data().toInt() == column);
    // The current mail may have moved far away in the new order, so the list scrolls to where it
    // is now.
    if (ListBox1->currentIndex().isValid())
        ListBox1->scrollTo(ListBox1->currentIndex());
    ListBox1->viewport()->update();
}

// Enforces the width rules when the user drags a section. A date column dragged to 25 is set to
// 40, which calls this again with 40; that passes, and the subject is fitted. While a stored
// layout is being applied or the subject is being fitted, the rules are skipped and only the
// painting is brought up to date.
void TmailListForm::HeaderControl1SectionResize(int section, int, int newSize) {
    if (!applyingLayout_ && !fitting_) {
        int wanted = newSize;
        if (model_->isSignColumn(section))
            wanted = model_->column(section).sign == MailListColumn::Sign::tick
                         ? model_->column(section).width
                         : signColumnWidth;
        else if (newSize < minimumColumnWidth)
            wanted = minimumColumnWidth;
        if (wanted != newSize) {
            // Re-enters with the wanted size, which passes the rule.
            HeaderControl1->resizeSection(section, wanted);
            return;
        }
        // A new subject width is left as the user dragged it. Fitting it here would undo the drag
        // at once.
        if (section != MailListModel::SubjectColumn)
            fitSubjectColumn();
    }
    delegate_->columnsChanged();
    ListBox1->viewport()->update();
}

// No empty space beside a cut subject: the subject takes what the other
// columns leave of the list's width, and never less than the smallest width.
void TmailListForm::fitSubjectColumn() {
    const int subject = MailListModel::SubjectColumn;
    // As long as the list is not visible its viewport has no dependable width, so the fitting
    // waits for a later call.
    if (fitting_ || applyingLayout_ || !ListBox1->isVisible() || model_->columnCount() <= subject)
        return;
    // Hidden sections take no room and are left out of the sum.
    int others = 0;
    for (int c = 0; c < HeaderControl1->count(); ++c)
        if (c != subject && !HeaderControl1->isSectionHidden(c))
            others += HeaderControl1->sectionSize(c);
    // With a viewport of 530 and 300 taken by the others, the subject gets 230. With 510 taken
    // only 20 would be left, so it gets 40 and the columns are wider than the list.
    const int wanted = qMax(minimumColumnWidth, ListBox1->viewport()->width() - others);
    if (wanted == HeaderControl1->sectionSize(subject))
        return;
    // resizeSection emits sectionResized straight away, and the flag makes the handler skip its
    // rules. A nested call of this method, for instance from a viewport resize, returns early as
    // well.
    fitting_ = true;
    HeaderControl1->resizeSection(subject, wanted);
    fitting_ = false;
    delegate_->columnsChanged();
}

// Opens the menu for the row and runs the chosen command once it has closed. A negative row means
// the click hit no mail: it is remembered, but no menu opens.
void TmailListForm::ListBox1RightButtonDown(int row, const QPoint& globalPos) {
    // Stays set after the menu has closed, because the commands find their mail through it.
    popupRow = row;
    if (row < 0)
        return;
    const TMail* mail = model_->mailAt(row);
    const bool hasSender = mail && !firstSenderAddress(mail->from).empty();
    // Without an address in the sender field there is nothing to base a rule on.
    AlwaysKeepSender1->setEnabled(hasSender);
    AlwaysMarkSender1->setEnabled(hasSender);
    // The row shows highlighted while its menu is open; its mark stays.
    ListBox1->setMenuRow(row);
    // From here on, entries made by addCommand only note their slot. The undo, redo and sort
    // entries are connected directly and act even while the menu is open.
    menuOpen_ = true;
    // Cleared so that a menu closed without a choice runs nothing.
    chosenCommand_ = nullptr;
    PopupMenu1->exec(globalPos);
    // Reset before the command runs, so that shortcuts work directly again and no longer just note
    // a slot.
    menuOpen_ = false;
    ListBox1->setMenuRow(-1);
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

// Opens the mail and undoes what the first click of the double click did to its mark.
void TmailListForm::ListBox1DblClick(int row, bool markAfterFirstClick) {
    TMail* mail = model_->mailAt(row);
    if (!mail)
        return;
    // Sets the opposite of the mark left by the first click. If that click marked the row, true
    // comes in and the row ends unmarked, as it was before. This has to happen before the viewer
    // opens, since showMailProperties returns only after it is closed.
    ListBox1->setRowMarked(row, !markAfterFirstClick);
    updateDescription();
    showMailProperties(*mail, mail->subject);
}
void TmailListForm::ListBox1Enter(int row) {
    if (TMail* mail = model_->mailAt(row))
        showMailProperties(*mail, mail->subject);
}

// Blocks until the viewer is closed. exec runs an event loop of its own in which the viewer may be
// deleted, so it is held by a QPointer, which then becomes null instead of dangling.
void TmailListForm::showMailProperties(TMail& mail, const std::string& caption) {
    QPointer<TmailPropertyForm> viewer = new TmailPropertyForm(this);
    // The viewer fetches the whole mail itself when an attachment needs it.
    viewer->setMailFetcher(fetcher_);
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

// Shows the mail as it is held at the moment, without fetching anything.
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

// Fetches the whole mail or its first 100 lines, then opens the viewer. Without a fetcher, or
// after a reported exception, the viewer still opens with what the mail holds.
void TmailListForm::fetchThenShow(bool wholeMail) {
    TMail* mail = model_->mailAt(popupRow);
    if (!mail)
        return;
    // Taken as a local copy, since popupRow is shared state that belongs to the latest right
    // click, while this row is needed after the fetch.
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
    // Disabling the window took the focus away from the list, and enabling it again does not bring
    // it back.
    activateWindow();
    ListBox1->setFocus();
    // Done before the viewer opens, so that the row behind it is already up to date while exec
    // blocks.
    model_->mailChanged(row);
    showMailProperties(*mail, mail->subject);
}

// The three commands act on the shown rows; the marks of mails the filter
// hides stay as they are.
void TmailListForm::SelectAll1Click() {
    model_->markAll();
    updateDescription();
}

void TmailListForm::ClearSelection1Click() {
    model_->clearMarks();
    updateDescription();
}

void TmailListForm::Invert1Click() {
    model_->invertMarks();
    updateDescription();
}

void TmailListForm::ExtendedSelect1Click() {
    // The action has already flipped its check mark.
    setSelectionMode(ExtendedSelect1->isChecked());
}

// Asks in either case, also when no mail is marked, with a question of its own for that. A yes
// closes the dialog as accepted; the deletion itself is left to the code that opened it.
void TmailListForm::NextButtonClick() {
    const int n = selectedCount();
    QString question = n > 0 ? tr(confirmDeleteFormat, nullptr, n) : tr(confirmNoneText);
    // Marked mails the filter hides are deleted as well; the question says so.
    if (const int hidden = hiddenSelectedCount(); n > 0 && hidden > 0)
        question +=
            QStringLiteral("  ") +
            tr("%n of them are hidden by the filter and will be deleted as well.", nullptr, hidden);
    if (confirmBox(question.toStdString()))
        accept();
}

// Also reached by Esc through keyPressEvent, so both ways of giving up ask the same question. A no
// leaves the window and its marks unchanged.
void TmailListForm::CancelButtonClick() {
    if (confirmBox(tr(confirmCancelText).toStdString()))
        reject();
}

// Watches two objects: the filter box for keys and the list's viewport for resizes. Returning true
// swallows an event, so the box and the dialog do not see it.
bool TmailListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc empties the box (and asks like Cancel only when it is empty);
        // Return and Down go on to the list.
        if (key->key() == Qt::Key_Escape && !filterEdit->text().isEmpty()) {
            // clear emits textChanged, which takes the filter off the model as well.
            filterEdit->clear();
            return true;
        }
        // If Return went through it could travel on to the dialog; here it only moves the focus,
        // as Down does.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            ListBox1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // The resize is only observed. It goes on to the base class and then to the viewport itself.
    if (watched == ListBox1->viewport() && event->type() == QEvent::Resize)
        fitSubjectColumn();
    return QDialog::eventFilter(watched, event);
}

void TmailListForm::keyPressEvent(QKeyEvent* event) {
    // A stray Esc would throw away the user's marks; it asks like "Cancel".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButtonClick();
        return;
    }
    // Other keys, and Esc together with a modifier, keep the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

void TmailListForm::helpbuttonClick() {
    requestHelp(this);
}

// The stored sizes are outer sizes. Before the window has been shown its
// frame is unknown, so the size is corrected once the frame is there.
void TmailListForm::applyOuterWidth(int width) {
    // The frame is the outer width less the inner one, and resize takes the inner one. For an
    // outer width of 563 and a frame of 16 the window is resized to 547. Before the first show the
    // frame is 0, so the full 563 is set and remembered as pending.
    const int frame = frameGeometry().width() - geometry().width();
    resize(width - frame, height());
    if (frame == 0 && !isVisible())
        pendingOuterSize_.setWidth(width);
}

// The same rule for the height. Width and height are remembered separately, so a layout that
// yields only one of them leaves the other as it was.
void TmailListForm::applyOuterHeight(int height) {
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), height - frame);
    if (frame == 0 && !isVisible())
        pendingOuterSize_.setHeight(height);
}

// Runs after showing, moving and resizing, because the frame may become known at any of these. A
// negative side means that nothing is pending for it. With 563 x 374 pending and a frame of 16 x
// 39, the inner size becomes 547 x 335.
void TmailListForm::correctPendingOuterSize() {
    if (!isVisible() || (pendingOuterSize_.width() < 0 && pendingOuterSize_.height() < 0))
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    // No frame yet: the pending size is kept for the next event.
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    const QSize wanted = pendingOuterSize_;
    // Cleared before resizing, because resize leads through resizeEvent back to this method, which
    // would otherwise apply the correction again.
    pendingOuterSize_ = QSize(-1, -1);
    resize(wanted.width() >= 0 ? wanted.width() - frame.width() : width(),
           wanted.height() >= 0 ? wanted.height() - frame.height() : height());
}

// The stored values and their names are StoredValues'; what they mean for
// the window is here.
void TmailListForm::loadLayout() {
    // Applies a stored layout in the order of the reads, so a read that throws keeps what was set
    // before it and skips the rest. Without the key the window keeps its first layout, and
    // layoutLoaded_ stays unset so that showEvent chooses a size itself.
    Registry registry;
    if (!registry.keyExists(mailListKeyPath))
        return;
    layoutLoaded_ = true;
    // Stops the width rules and the fitting of the subject while the columns are set one by one.
    // Otherwise each stored width could change another that had just been applied.
    applyingLayout_ = true;
    MailListLayout layout;
    const int columnCount = model_->columnCount();
    std::vector<MailListColumnLayout> columns(static_cast<size_t>(columnCount));
    // The width has to stay the first entry of mailListColumnValues, as it is picked by its place.
    const auto& widthValue = mailListColumnValues[0];
    const auto readWidth = [&](int c, const StoredValue<MailListColumnLayout>& v) {
        MailListColumnLayout& column = columns[static_cast<size_t>(c)];
        readStoredValue(registry, v, columnValueName(model_->column(c).layoutKey, v), column,
                        false);
        // Limits damaged values: 25000 becomes 10000 and -5 becomes 0.
        const int width = qBound(0, column.width, maximumColumnWidth);
        if (c == MailListModel::ReasonColumn)
            reasonWidth_ = width;
        if (!HeaderControl1->isSectionHidden(c))
            HeaderControl1->resizeSection(c, width);
    };
    try {
        if (registry.openKey(mailListKeyPath, false)) {
            // Each bound is applied as soon as it is read.
            const auto is = [](const StoredValue<MailListLayout>& v,
                               std::int32_t MailListLayout::*member) {
                // The table's members point to values of more than one type. For another type
                // get_if gives null and the comparison is false, so each stored value finds its
                // own action whatever its place in the table.
                const auto* m = std::get_if<std::int32_t MailListLayout::*>(&v.member);
                return m && *m == member;
            };
            for (const auto& v : mailListBoundsValues) {
                readStoredValue(registry, v, v.name, layout, false);
                if (is(v, &MailListLayout::left))
                    move(layout.left, y());
                else if (is(v, &MailListLayout::top))
                    move(x(), layout.top);
                else if (is(v, &MailListLayout::width))
                    applyOuterWidth(layout.width);
                else if (is(v, &MailListLayout::height))
                    applyOuterHeight(layout.height);
            }
            for (int c = 0; c < columnCount; ++c)
                if (model_->column(c).inFirstLayout)
                    readWidth(c, widthValue);
            for (const auto& v : mailListModeValues)
                readStoredValue(registry, v, v.name, layout, false);
            setSelectionMode(layout.extendedSelect);
            // Columns that came later keep their widths when a layout has none.
            for (int c = 0; c < columnCount; ++c) {
                // Already read above with the strict description, which throws when a value is
                // missing.
                if (model_->column(c).inFirstLayout)
                    continue;
                StoredValue<MailListColumnLayout> lenient = widthValue;
                lenient.read = ValueRead::lenient;
                // The width to keep when none is stored. The reason column uses its remembered
                // width, because its section has size 0 while hidden.
                lenient.number = c == MailListModel::ReasonColumn ? reasonWidth_
                                                                  : HeaderControl1->sectionSize(c);
                readWidth(c, lenient);
            }
            // Follows the widths, so that reasonWidth_ holds the stored width when the toggled
            // handler hides the column.
            ShowReasonColumn1->setChecked(layout.showReason);
            // The columns' order: those with a stored place take it, left to right.
            for (int c = 0; c < columnCount; ++c)
                for (const auto& v : mailListColumnValues)
                    if (v.read == ValueRead::lenient)
                        readStoredValue(registry, v,
                                        columnValueName(model_->column(c).layoutKey, v),
                                        columns[static_cast<size_t>(c)], false);
            std::vector<int> placed(static_cast<size_t>(columnCount));
            std::iota(placed.begin(), placed.end(), 0);
            placed.erase(std::remove_if(placed.begin(), placed.end(),
                                        [&](int c) {
                                            const int p = columns[static_cast<size_t>(c)].position;
                                            // Drops columns without a usable place, such as -1 or
                                            // one past the end, so moveSection is only given
                                            // visual indexes that exist.
                                            return p < 0 || p >= columnCount;
                                        }),
                         placed.end());
            // Moves have to run from left to right. From the order 0, 1, 2 with places 2, 0, 1,
            // column 1 goes to the front, then column 2 beside it, and column 0 ends last. When
            // each column has its own place, a move leaves those already set to its left where
            // they are. The stable sort keeps columns with equal places in column order.
            std::stable_sort(placed.begin(), placed.end(), [&](int a, int b) {
                return columns[static_cast<size_t>(a)].position <
                       columns[static_cast<size_t>(b)].position;
            });
            for (int c : placed)
                HeaderControl1->moveSection(HeaderControl1->visualIndex(c),
                                            columns[static_cast<size_t>(c)].position);
            // A stored column outside the range, such as a negative one for unsorted rows, leaves
            // the sorting as it is.
            if (layout.sortColumn >= 0 && layout.sortColumn < columnCount) {
                const Qt::SortOrder order =
                    layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
                // Holds the direction of the next click, so it is the opposite of the one applied
                // now: after a stored descending sort it is true, and a click sorts ascending.
                sortAscending[static_cast<size_t>(layout.sortColumn)] = layout.sortDescending;
                applySort(layout.sortColumn, order);
            }
        }
    } catch (const std::exception&) {
        // A missing or damaged value ends the reading; what came before stays.
    }
    // Has to be cleared before fitSubjectColumn, which does nothing while it is set. If the window
    // is not visible yet, the fitting waits for the viewport's resize.
    applyingLayout_ = false;
    fitSubjectColumn();
    delegate_->columnsChanged();
}

// Does the styling and the layout calculation before the window is shown, so that the first show
// has less left to do. On a visible window it does nothing.
void TmailListForm::prepareToShow() {
    if (isVisible())
        return;
    ensurePolished();
    if (layout() != nullptr)
        layout()->activate();
}

void TmailListForm::saveLayout() {
    Registry registry;
    registry.openKey(mailListKeyPath, true);
    // The outer rectangle, matching applyOuterWidth and applyOuterHeight, which take the frame off
    // again.
    const QRect outer = frameGeometry();
    MailListLayout layout;
    layout.left = outer.x();
    layout.top = outer.y();
    layout.width = outer.width();
    layout.height = outer.height();
    layout.extendedSelect = isExtendedSelect();
    layout.showReason = ShowReasonColumn1->isChecked();
    layout.sortColumn = sortColumn_;
    layout.sortDescending = sortOrder_ == Qt::DescendingOrder;
    for (const auto& v : mailListBoundsValues)
        writeStoredValue(registry, v, v.name, layout);
    for (const auto& v : mailListModeValues)
        writeStoredValue(registry, v, v.name, layout);
    for (int c = 0; c < model_->columnCount(); ++c) {
        MailListColumnLayout column;
        // A hidden section reports 0, so the remembered width is written instead. Otherwise the
        // column would come back without a width in the next session.
        column.width =
            HeaderControl1->isSectionHidden(c) ? reasonWidth_ : HeaderControl1->sectionSize(c);
        column.position = HeaderControl1->visualIndex(c);
        for (const auto& v : mailListColumnValues)
            writeStoredValue(registry, v, columnValueName(model_->column(c).layoutKey, v), column);
    }
    registry.closeKey();
}

void TmailListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    correctPendingOuterSize();
    // Size and place are chosen at the first show only. When the window is hidden and shown again,
    // it stays as the user left it.
    if (!shownBefore_) {
        shownBefore_ = true;
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            if (!layoutLoaded_) {
                // Comes before the centring below, which needs the final outer size.
                widenToShowEveryColumn(area.width());
                // Room for many rows: two thirds of the screen's height.
                const int frame = frameGeometry().height() - geometry().height();
                // On a screen with 1080 usable rows of pixels and a frame of 39, this gives 720 -
                // 39 = 681. The window is only made taller, not shorter.
                const int tall = area.height() * 2 / 3 - frame;
                if (tall > height())
                    resize(width(), tall);
            }
            const QSize outer = frameGeometry().size();
            // The area's own origin is added because a second screen, or one with a panel at its
            // edge, does not start at 0. With 1920 usable pixels and an outer width of 600, the
            // left edge lies 660 from the area's start.
            move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
        }
    }
    // Repeated at each show, so the keyboard starts in the list on a valid row.
    showCurrentRow();
    ListBox1->setFocus(Qt::OtherFocusReason);
}

// The first window, before any layout was stored, is wide enough for all
// columns without a horizontal scroll bar, as far as the screen allows.
void TmailListForm::widenToShowEveryColumn(int screenWidth) {
    const int frame = frameGeometry().width() - geometry().width();
    const int scrollBar =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1) +
        style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, ListBox1);
    // All the width beside the viewport: margins, frames and, if it is visible, the vertical
    // scroll bar.
    const int around = width() - ListBox1->viewport()->width();
    // Subject at its first width at least, whatever the fit left it.
    const int subject = MailListModel::SubjectColumn;
    // If the subject was fitted to 150 but its table width is 200, the missing 50 are added to the
    // header's length. A subject already wider than that adds nothing.
    const int columns =
        HeaderControl1->length() +
        qMax(0, model_->column(subject).width - HeaderControl1->sectionSize(subject));
    // A visible scroll bar is already part of around, so its room is added only when it is not
    // shown.
    const int wanted =
        columns + around + (ListBox1->verticalScrollBar()->isVisible() ? 0 : scrollBar) + 2;
    // width() and resize leave out the frame, so the frame is taken off the screen's width before
    // the two are compared.
    const int room = screenWidth - frame;
    const int target = qMin(wanted, room);
    // Only widens: a window that is already wide enough keeps its size.
    if (target > width())
        resize(target, height());
}

void TmailListForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// A window system may report the frame along with a move, so the pending size is tried here too.
void TmailListForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    correctPendingOuterSize();
}

// The layouts place the description and the buttons and keep the minimum
// size; what is left is the frame that may have become known.
void TmailListForm::FormResize() {
    correctPendingOuterSize();
}
