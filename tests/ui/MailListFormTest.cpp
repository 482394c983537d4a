/*
 * Drives the mail list window as a user would, by mouse, keys, menus and accessibility actions,
 * and checks marks, sorting, filtering, viewers, questions, undo and the stored layout. Tests
 * start with a new window, five sample mails and a temporary settings directory; they adjust
 * mails_ first, then showForm hands the list over. Window and test share that list and its
 * records, so results can be read from either side. Menus and modal viewers run their own event
 * loops, so the code that answers them is set up before the click or key that opens them.
 */
#include "ui/MailListForm.h"
#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "tests/support/MenuDriver.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/ui/MailSamples.h"
#include "ui/HelpContext.h"
#include "ui/MailFetcher.h"
#include "ui/MailListHeader.h"
#include "ui/MailListModel.h"
#include "ui/MailListView.h"
#include "ui/MailTexts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Logs each request as text and fills in a fixed mail without any network access. Asking for 100
// lines of mail 3 is logged as "top 3 100", asking for all of it as "whole 3". The window pointer
// must be set before the first request, because fetched() reads through it.
class RecordingFetcher : public MailFetcher {
public:
    bool result = true;
    QStringList calls;
    QWidget* window = nullptr;
    // Starts as true, so a check that the window was disabled fails when no fetch took place.
    bool windowEnabledDuringFetch = true;

    bool retrieveMailTop(TMail& mail, int lines) override {
        calls << QStringLiteral("top %1 %2").arg(mail.msgNumber).arg(lines);
        return fetched(mail);
    }
    bool retrieveMail(TMail& mail) override {
        calls << QStringLiteral("whole %1").arg(mail.msgNumber);
        return fetched(mail);
    }

private:
    // Fills in the mail even when result is false, which lets a test see that the viewer shows the
    // new text after a reported failure too. The blank line ends the headers, so the body is
    // "fetched body"; the size counts headers and body together, 32 bytes.
    bool fetched(TMail& mail) {
        windowEnabledDuringFetch = window->isEnabled();
        mail.source = "Subject: fetched\r\n\r\nfetched body";
        mail.size = int(mail.source.size());
        return result;
    }
};

} // namespace

// Qt Test runs init and cleanup around every test function, and again for every data row, so marks
// and settings do not carry over. A function ending in _data supplies the rows for the test of the
// same name.
class TestMailListForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstShowingWithoutStoredLayout();
    void layoutSurvivesSaveAndLoad();
    void loadingStopsAtFirstBadValue_data();
    void loadingStopsAtFirstBadValue();
    void storedWidthsBypassTheResizeRule();
    void resizeRule_data();
    void resizeRule();

    void rowsArePaintedFromTheRecords();
    void urgentSignIsDrawnInWholePixels();
    void marksAreTheRecordsFlags();
    void headerClicksSortWithPerColumnDirection();
    void sortArrowShowsTheOrder();
    void enterOpensViewerOnCurrentRow();
    void screenReaderReadsRows();
    void headerCellsWithSortState();
    void marksStayWithTheirMailsThroughSorts_data();
    void marksStayWithTheirMailsThroughSorts();

    void description_data();
    void description();
    void selectionModes_data();
    void selectionModes();
    void selectionCommands_data();
    void selectionCommands();
    void extendedSelectItemSwitchesMode();

    void rightPressBelowLastRowOpensNoMenu();
    void rightClickShowsMarkOnlyWhileMenuIsOpen();
    void selectAllFromContextMenu();
    void extendedSelectFromContextMenu();
    void previewShowsViewerCaptionedWithSubject();
    void fetchCommands_data();
    void fetchCommands();
    void doubleClickOpensViewer_data();
    void doubleClickOpensViewer();

    void nextAndCancelAsk_data();
    void nextAndCancelAsk();
    void frameCloseCancelsWithoutAsking();
    void escapeAsksLikeCancel();
    void helpButtonAsksForTopic140();
    void helpButtonShowsTheProgramsHelpPicture();

    void tickAndKeysToggleTheMark_data();
    void tickAndKeysToggleTheMark();
    void filterBoxNarrowsAndNextDeletesHiddenMarks();
    void undoAndRedoFromKeysAndMenu();
    void senderRuleIsOneUndoStep();
    void keyboardOpensTheContextMenu_data();
    void keyboardOpensTheContextMenu();
    void sortingFromTheKeyboard();
    void addedColumnShowsSortsAndIsStored();

private:
    void showForm();
    QPoint rowPoint(int row) const;
    bool marked(int row) const;
    QString descText() const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<TmailListForm> form_;
    // The window works on this very object, as getMailList returns its address. It therefore has
    // to stay alive while form_ uses it, and replacing its contents belongs before showForm.
    TMails mails_;
};

// The settings directory is redirected before the window is built, so whatever the window reads or
// writes lands in a temporary directory that starts empty.
void TestMailListForm::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    setConfigDir(dir_->path());
    prompter_ = std::make_unique<ScriptedPrompter>();
    form_ = std::make_unique<TmailListForm>();
    mails_ = makeMails(5);
}

// Undoes init from the window backwards: the form goes first, while the mails it refers to and the
// settings directory still exist, and the directory setting is changed before the directory itself
// is deleted.
void TestMailListForm::cleanup() {
    form_.reset();
    prompter_.reset();
    mails_.clear();
    setConfigDir(QString());
    dir_.reset();
}

// The list is handed over before showing, so the first layout already has rows to measure. Waiting
// for exposure matters because row rectangles, focus and rendering are read right afterwards. It
// may be called again in one test, which passes the same list in anew.
void TestMailListForm::showForm() {
    form_->setMailList(mails_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Gives viewport coordinates, so mouse events must be sent to the list's viewport. The row is the
// one shown at that place now, after sorting and filtering, and not an index into mails_.
QPoint TestMailListForm::rowPoint(int row) const {
    auto* list = form_->findChild<MailListView*>("ListBox1");
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Takes a shown row as well: after a sort, row 0 is whichever mail has come to the top.
bool TestMailListForm::marked(int row) const {
    return form_->findChild<MailListView*>("ListBox1")->isRowMarked(row);
}

QString TestMailListForm::descText() const {
    return form_->findChild<QLabel*>("descLabel")->text();
}

// The settings directory is empty here, so loadLayout finds nothing and the window must work out
// its size, position and column widths from the screen and the font.
void TestMailListForm::firstShowingWithoutStoredLayout() {
    form_->loadLayout();
    showForm();
    // Two thirds of the screen high (374 at least), and 563 wide or as wide as
    // every column needs without a horizontal scroll bar, within the screen.
    const QRect area = form_->screen()->availableGeometry();
    // Retried because the window system may still be settling the frame. With 1080 pixels
    // available the height is 720; with 540, two thirds would be 360, so 374 applies. One pixel of
    // tolerance covers rounding.
    QTRY_VERIFY(qAbs(form_->frameGeometry().height() - qMax(374, area.height() * 2 / 3)) <= 1);
    QVERIFY(form_->frameGeometry().width() >= 563);
    QVERIFY(form_->frameGeometry().width() <= area.width());
    auto* list = form_->findChild<MailListView*>("ListBox1");
    QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());
    QVERIFY(list->viewport()->width() >=
            form_->findChild<QHeaderView*>("HeaderControl1")->length());
    // Whole-pixel rounding of a centre point can shift it by one when the sizes are odd or even,
    // hence the tolerance.
    QVERIFY(qAbs(form_->frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(form_->frameGeometry().center().y() - area.center().y()) <= 1);
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    QList<int> widths;
    for (int c = 0; c < header->count(); ++c)
        widths << header->sectionSize(c);
    // Sections are addressed by logical number, which stays with a column when it is moved: 0 and
    // 1 are the two sign columns, 2 Size, 3 Date, 4 From and 5 Subject.
    QCOMPARE(widths[0], 14);
    QCOMPARE(widths[1], 14);
    QCOMPARE(widths[4], 120);
    // Subject takes the rest of the width: no empty space beside it.
    QVERIFY(widths[5] >= 40);
    QCOMPARE(header->length(), list->viewport()->width());
    QTRY_COMPARE(header->length(), list->viewport()->width());
    // The reason and the tick come with room for what they show.
    QVERIFY(widths[MailListModel::ReasonColumn] >= 150);
    // The tick column has another logical number than 0, yet it is shown leftmost; visualIndex
    // gives the place on screen.
    QCOMPARE(header->visualIndex(MailListModel::TickColumn), 0);
    // Size and Date start at 40 and 120, wider when the font needs it to show
    // a large size and a date with its time uncut.
    QVERIFY(widths[2] >= 40);
    QVERIFY(widths[3] >= 120);
    const QFontMetrics metrics(form_->findChild<MailListView*>("ListBox1")->font());
    // Four pixels of the column are not available to the text. A column of 40 therefore holds text
    // up to 36 wide, which is the limit used below to decide whether Size must have kept its
    // starting width.
    QVERIFY(metrics.horizontalAdvance("9999 K") <= widths[2] - 4);
    QVERIFY(metrics.horizontalAdvance(mailDateText(46751.957615)) <= widths[3] - 4);
    if (metrics.horizontalAdvance("9999 K") <= 36)
        QCOMPARE(widths[2], 40);
    QVERIFY(!form_->isExtendedSelect());
    QCOMPARE(form_->windowTitle(), QString("Select Mails"));
    // The keyboard starts on the first row.
    QVERIFY(list->hasFocus());
    QCOMPARE(list->currentIndex().row(), 0);
}

// Changes widths, column order, sort, size, position and mode in one window, saves, and lets a
// second window load the result from the same settings directory.
void TestMailListForm::layoutSurvivesSaveAndLoad() {
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    header->resizeSection(3, 150);
    header->resizeSection(MailListModel::ReasonColumn, 222);
    header->moveSection(header->visualIndex(MailListModel::FromColumn), 1);
    // The first call sorts by Date ascending, the second turns it to descending, so the stored
    // order differs from what a first click would give.
    form_->HeaderControl1SectionClick(MailListModel::DateColumn);
    form_->HeaderControl1SectionClick(MailListModel::DateColumn);
    form_->resize(640, 420);
    form_->move(30, 40);
    form_->findChild<QAction*>("ExtendedSelect1")->trigger();
    form_->saveLayout();
    const QRect outer = form_->frameGeometry();

    TmailListForm second;
    second.loadLayout();
    // Read before show(), so the position comes from loadLayout itself and not from the window
    // system.
    QCOMPARE(second.pos(), QPoint(30, 40));
    second.show();
    // The outer size includes the frame, which is known only once the window system has shown the
    // window, so this check is retried.
    QTRY_COMPARE(second.frameGeometry().size(), outer.size());
    auto* header2 = second.findChild<QHeaderView*>("HeaderControl1");
    QCOMPARE(header2->sectionSize(3), 150);
    QCOMPARE(header2->sectionSize(MailListModel::ReasonColumn), 222);
    QCOMPARE(header2->visualIndex(MailListModel::FromColumn), 1);
    // The sort is remembered: the next list comes sorted by date, newest first.
    QCOMPARE(header2->sortIndicatorSection(), int(MailListModel::DateColumn));
    QCOMPARE(header2->sortIndicatorOrder(), Qt::DescendingOrder);
    second.setMailList(mails_);
    auto* model =
        qobject_cast<MailListModel*>(second.findChild<MailListView*>("ListBox1")->model());
    for (int r = 1; r < model->rowCount(); ++r)
        QVERIFY(model->mailAt(r - 1)->date >= model->mailAt(r)->date);
    // The next click on Date turns the order round.
    second.HeaderControl1SectionClick(MailListModel::DateColumn);
    // The loaded order counts as the column's last one: it was descending, so the click gives
    // ascending.
    QCOMPARE(header2->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(second.isExtendedSelect());
    QVERIFY(second.findChild<QAction*>("ExtendedSelect1")->isChecked());
}

void TestMailListForm::loadingStopsAtFirstBadValue_data() {
    // The rows break the stored layout at different depths, from the third value to the very last,
    // either by leaving the value out or by storing it as text.
    QTest::addColumn<QString>("bad");
    QTest::addColumn<bool>("asText"); // false: the value is missing
    QTest::newRow("no width") << "width" << false;
    QTest::newRow("height is text") << "height" << true;
    QTest::newRow("no Column3Width") << "Column3Width" << false;
    QTest::newRow("extendedSelect is text") << "extendedSelect" << true;
}

// Values before the bad one must take effect; the bad one and those after it must keep their
// starting state. With "height" bad, left, top and width become 21, 32 and 600, while the height
// stays 374, the columns keep their first widths and extended select stays off.
void TestMailListForm::loadingStopsAtFirstBadValue() {
    QFETCH(QString, bad);
    QFETCH(bool, asText);
    // A vector of pairs and not a map, because the order is part of the test: it is the order in
    // which loading must reach the values.
    const std::vector<std::pair<std::string, int>> stored = {
        {"left", 21},          {"top", 32},           {"width", 600},       {"height", 400},
        {"Column0Width", 14},  {"Column1Width", 14},  {"Column2Width", 61}, {"Column3Width", 131},
        {"Column4Width", 141}, {"Column5Width", 151}, {"extendedSelect", 1}};
    {
        Registry registry;
        QVERIFY(registry.openKey(mailListKeyPath, true));
        for (const auto& [name, value] : stored) {
            if (name == bad.toStdString()) {
                // The text "12" could be read as a number, so this shows that the stored type
                // decides and not the content.
                if (asText)
                    registry.writeString(name, "12");
                continue;
            }
            registry.writeInteger(name, value);
        }
        registry.closeKey();
    }
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    // Taken before loading, as the widths that columns from the bad value on must still have.
    std::vector<int> initialWidths;
    for (int col = 0; col < header->count(); ++col)
        initialWidths.push_back(header->sectionSize(col));
    form_->loadLayout();
    bool reached = false;
    for (const auto& [name, value] : stored) {
        // Turns true at the bad name and stays true for the rest of the list.
        reached = reached || name == bad.toStdString();
        const QString what = QString::fromStdString(name);
        int now = 0, before = 0;
        // No data row has its bad value at left or top, so their "before" is not used in the
        // comparison and can simply repeat the current position.
        if (name == "left") {
            now = form_->x(), before = form_->x();
        } else if (name == "top") {
            now = form_->y(), before = form_->y();
        } else if (name == "width") {
            // 563 and 374 are the size of the window before anything is loaded.
            now = form_->width(), before = 563;
        } else if (name == "height") {
            now = form_->height(), before = 374;
        } else if (name == "extendedSelect") {
            now = form_->isExtendedSelect() ? 1 : 0, before = 0;
        } else {
            // Character 6 of "Column3Width" is the digit, so this reads column numbers of one
            // digit.
            const int c = name[6] - '0';
            now = header->sectionSize(c), before = initialWidths[static_cast<size_t>(c)];
        }
        QCOMPARE(now, reached ? before : value);
        Q_UNUSED(what);
    }
}

// Stored widths are taken even where a drag would not allow them: 30 for a sign column that drags
// leave at 14, 0 for the other one, and 5 for Size, whose least width by dragging is 40. No
// extendedSelect is stored, which does no harm because it comes after the widths.
void TestMailListForm::storedWidthsBypassTheResizeRule() {
    {
        Registry registry;
        QVERIFY(registry.openKey(mailListKeyPath, true));
        const std::vector<std::pair<std::string, int>> stored = {
            {"left", 0},          {"top", 0},
            {"width", 563},       {"height", 374},
            {"Column0Width", 30}, {"Column1Width", 0},
            {"Column2Width", 5},  {"Column3Width", 20000},
            {"Column4Width", 41}, {"Column5Width", 300}};
        for (const auto& [name, value] : stored)
            registry.writeInteger(name, value);
        registry.closeKey();
    }
    form_->loadLayout();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    QCOMPARE(header->sectionSize(0), 30);
    QCOMPARE(header->sectionSize(1), 0);
    QCOMPARE(header->sectionSize(2), 5);
    QCOMPARE(header->sectionSize(3), 10000); // the column limit still applies
    // The user's own change afterwards meets the rule again.
    header->resizeSection(2, 6);
    QCOMPARE(header->sectionSize(2), 40);
}

// The two sign columns stay at 14 whichever way they are dragged. The others give way down to 40:
// 39 is raised to 40, exactly 40 is kept, and 500 passes unchanged.
void TestMailListForm::resizeRule_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("kept");
    QTest::newRow("PRIORITY wider") << 0 << 100 << 14;
    QTest::newRow("PRIORITY narrower") << 0 << 2 << 14;
    QTest::newRow("ATTACH wider") << 1 << 60 << 14;
    QTest::newRow("Date to 10") << 3 << 10 << 40;
    QTest::newRow("Size to 39") << 2 << 39 << 40;
    QTest::newRow("From to 40") << 4 << 40 << 40;
    QTest::newRow("Subject to 500") << 5 << 500 << 500;
}

void TestMailListForm::resizeRule() {
    QFETCH(int, column);
    QFETCH(int, dragged);
    QFETCH(int, kept);
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    // A drag of the section's right edge, as the user does it.
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // The event is built by hand so that it reports the left button as held, without which the
    // header would not see a drag. The target is the edge plus the wanted change: a section 120
    // wide dragged to 40 moves 80 pixels to the left.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + dragged - header->sectionSize(column), y),
                     header->viewport()->mapToGlobal(QPointF(edge, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {},
                        QPoint(edge + dragged - header->sectionSize(column), y));
    QCOMPARE(header->sectionSize(column), kept);
}

// Renders the list into an image and looks for pixels that differ from the row's background. The
// three mails cover priorities 1, 2 and 0, with and without an attachment, and one marked row.
void TestMailListForm::rowsArePaintedFromTheRecords() {
    mails_.clear();
    mails_.push_back(makeMail({.msgNumber = 1, .priority = 1}));
    mails_.push_back(makeMail({.msgNumber = 2, .priority = 2, .attachment = true, .marked = true}));
    mails_.push_back(makeMail({.msgNumber = 3, .priority = 0, .attachment = true}));
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // A focused list may draw a focus sign on its current row, which the pixel checks would count
    // as ink.
    list->clearFocus();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32);
    list->viewport()->render(&image);
    const QPalette& palette = list->palette();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    // Whether any pixel of a sign column's cell differs from the row's background.
    const auto inked = [&](int row, int column, QColor* background = nullptr) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        const int left = cell.left() + header->sectionPosition(column);
        const QColor bg = image.pixelColor(left + 13, cell.center().y());
        if (background)
            *background = bg;
        for (int x = left; x < left + 14; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (image.pixelColor(x, y) != bg)
                    return true;
        return false;
    };
    QColor background;
    QVERIFY(inked(0, 0, &background)); // priority 1: urgent
    // An unmarked row has the plain base colour and a marked one the highlight colour, both from
    // the palette's active group although the list has lost its focus.
    QCOMPARE(background, palette.color(QPalette::Active, QPalette::Base));
    QVERIFY(!inked(0, 1));
    QVERIFY(!inked(1, 0)); // priority 2: nothing
    QVERIFY(inked(1, 1, &background));
    QCOMPARE(background, palette.color(QPalette::Active, QPalette::Highlight));
    // Priority 0 gets no sign, just like 2; the attachment sign in the same row shows that the row
    // was painted at all.
    QVERIFY(!inked(2, 0));
    QVERIFY(inked(2, 1));
}

// At its own size the exclamation mark has no blurred edges: every pixel is
// either the row's background or its ink, on a marked row as on an unmarked one.
void TestMailListForm::urgentSignIsDrawnInWholePixels() {
    mails_.clear();
    mails_.push_back(makeMail({.msgNumber = 1, .priority = 1}));
    // The marked row is drawn with other colours, so its edges need a check of their own.
    mails_.push_back(makeMail({.msgNumber = 2, .priority = 1, .marked = true}));
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    list->clearFocus();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32);
    list->viewport()->render(&image);
    const QPalette& palette = list->palette();
    // Indexed by row, then background and ink: row 0 is unmarked, row 1 marked.
    const QPalette::ColorRole roles[2][2] = {{QPalette::Base, QPalette::Text},
                                             {QPalette::Highlight, QPalette::HighlightedText}};
    for (int row = 0; row < 2; ++row) {
        const QColor bg = palette.color(QPalette::Active, roles[row][0]);
        const QColor ink = palette.color(QPalette::Active, roles[row][1]);
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        const int left =
            cell.left() + form_->findChild<QHeaderView*>("HeaderControl1")->sectionPosition(0);
        // Counting the ink keeps an empty cell from passing: a cell of pure background has no
        // blended pixels either, but it does not exceed 8 ink pixels.
        int inked = 0;
        for (int x = left; x < left + 14; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c != bg && c != ink)
                    QFAIL(qPrintable(QStringLiteral("row %1: blended pixel %2 at %3,%4")
                                         .arg(row)
                                         .arg(c.name())
                                         .arg(x)
                                         .arg(y)));
                inked += c == ink ? 1 : 0;
            }
        QVERIFY(inked > 8);
    }
}

// The marks are the records' flags: a click changes the mail itself.
void TestMailListForm::marksAreTheRecordsFlags() {
    // Set in the records before the window sees them, so the window has to pick these marks up
    // from the mails.
    mails_[1]->markedForDeletion = true;
    mails_[3]->markedForDeletion = true;
    showForm();
    QCOMPARE(form_->selectedCount(), 2);
    QVERIFY(marked(1) && marked(3) && !marked(0));
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // The view holds no copy of them.
    QVERIFY(!list->selectionModel()->hasSelection());

    // In the starting mode a plain click adds row 0 to the two marks already set, which gives the
    // 3 counted at the end. The view's own selection stays empty throughout, because highlighting
    // comes from the records.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(0));
    QVERIFY(mails_[0]->markedForDeletion);
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(list->currentIndex().row(), 0);
    TMails& back = form_->getMailList();
    // Compares addresses: the window returns the list it was given, not a copy with equal
    // contents.
    QCOMPARE(&back, &mails_);
    QVERIFY(mails_[0]->markedForDeletion && mails_[1]->markedForDeletion);
    QVERIFY(!mails_[2]->markedForDeletion);
    QCOMPARE(form_->selectedCount(), 3);
}

// Shows that a column remembers its own direction. Size is sorted ascending, then Date ascending,
// then Size again: that last click gives descending, although another column was sorted in
// between.
void TestMailListForm::headerClicksSortWithPerColumnDirection() {
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    auto* model =
        qobject_cast<MailListModel*>(form_->findChild<MailListView*>("ListBox1")->model());
    const auto click = [&](int column) {
        // Aims at the middle of the section, away from the edges where a press would begin a
        // resize.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    const auto sizes = [&] {
        QList<int> s;
        for (int r = 0; r < model->rowCount(); ++r)
            s << model->mailAt(r)->size;
        return s;
    };
    const auto dates = [&] {
        QList<double> d;
        for (int r = 0; r < model->rowCount(); ++r)
            d << model->mailAt(r)->date;
        return d;
    };
    click(MailListModel::SizeColumn);
    QList<int> ascending = sizes();
    // The expected order is made by sorting the values on show, so the test does not depend on
    // what the sample mails contain.
    std::sort(ascending.begin(), ascending.end());
    QCOMPARE(sizes(), ascending);
    click(MailListModel::DateColumn);
    QList<double> byDate = dates();
    std::sort(byDate.begin(), byDate.end());
    QCOMPARE(dates(), byDate);
    click(MailListModel::SizeColumn);
    QList<int> descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(sizes(), descending);
    // The list itself takes the rows' order when the window hands it back.
    QCOMPARE(&form_->getMailList(), &mails_);
    // Compares pointers, so row r and entry r must be the same record and not merely equal ones.
    for (int r = 0; r < model->rowCount(); ++r)
        QCOMPARE(model->mailAt(r), mails_[static_cast<size_t>(r)].get());
    QCOMPARE(sizes(), descending);
}

void TestMailListForm::marksStayWithTheirMailsThroughSorts_data() {
    QTest::addColumn<int>("column");
    // Takes its rows from the column table itself, so a column added to the standard set is tested
    // without a change here.
    for (int c = 0; c < int(standardMailListColumns().size()); ++c)
        QTest::newRow(standardMailListColumns()[static_cast<size_t>(c)].caption) << c;
}

// Of the 12 mails, 1, 5 and 9 are marked in the records and 7 through the view, four in all. Each
// column is sorted twice, once in either direction, and the marks must follow the mails.
void TestMailListForm::marksStayWithTheirMailsThroughSorts() {
    QFETCH(int, column);
    mails_ = makeMails(12);
    for (auto& m : mails_)
        m->markedForDeletion = m->msgNumber % 4 == 1;
    showForm();
    // One more mark made in the list itself.
    int markedNow = -1;
    // Nothing has been sorted yet, so an index in mails_ is also the shown row. After the first
    // sort this would no longer hold.
    for (int r = 0; r < 12; ++r)
        if (mails_[static_cast<size_t>(r)]->msgNumber == 7)
            markedNow = r;
    form_->findChild<MailListView*>("ListBox1")->setRowMarked(markedNow, true);
    for (int round = 0; round < 2; ++round) {
        form_->HeaderControl1SectionClick(column);
        auto* model =
            qobject_cast<MailListModel*>(form_->findChild<MailListView*>("ListBox1")->model());
        for (int r = 0; r < 12; ++r) {
            const int n = model->mailAt(r)->msgNumber;
            QCOMPARE(marked(r), n % 4 == 1 || n == 7);
        }
    }
    QCOMPARE(form_->selectedCount(), 4);
    // The mark is the mail's own, whatever its row.
    for (const auto& m : mails_)
        QCOMPARE(m->markedForDeletion, m->msgNumber % 4 == 1 || m->msgNumber == 7);
}

void TestMailListForm::description_data() {
    // Covers a size without thousands, one with a single separator and one with two, and zero,
    // partial and full marking of the five mails from init.
    QTest::addColumn<int>("mailboxSize");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QString>("start");
    QTest::newRow("1,000 bytes") << 1000 << 0
                                 << "Mailbox has 1,000 Bytes.  You've selected 0 out of 5";
    QTest::newRow("0 bytes") << 0 << 2 << "Mailbox has 0 Bytes.  You've selected 2 out of 5";
    QTest::newRow("millions") << 1234567 << 5
                              << "Mailbox has 1,234,567 Bytes.  You've selected 5 out of 5";
}

void TestMailListForm::description() {
    QFETCH(int, mailboxSize);
    QFETCH(int, marks);
    QFETCH(QString, start);
    for (int i = 0; i < marks; ++i)
        mails_[static_cast<size_t>(i)]->markedForDeletion = true;
    // The window is not shown here: the description can be built as soon as there is a list.
    form_->setMailList(mails_);
    // Assigning the field alone does not change the text; updateDescription has to be called after
    // it.
    form_->mailboxSize = mailboxSize;
    form_->updateDescription();
    QVERIFY2(descText().startsWith(start), qPrintable(descText()));
    QVERIFY(descText().endsWith(
        "mail(s) for deletion.  Double click on an item to preview, or right click for more "
        "options. Click on Next to proceed with deletion."));
}

// The third extended row ends with 3 alone: the click marks 1, Ctrl adds 3, and Ctrl on 1 takes
// that mark away again. With Shift, a click on 1 followed by 4 marks 1 to 4. In the other mode the
// clicks 1, 3, 1 leave 3, since the second click on 1 inverts it back.
void TestMailListForm::selectionModes_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QList<int>>("clicks"); // row, or -row-100 for Shift, row+100 for Ctrl
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("multiple: clicks invert one row each")
        << false << QList<int>{1, 3, 1} << QList<int>{3};
    QTest::newRow("extended: a click marks that row alone")
        << true << QList<int>{1, 3} << QList<int>{3};
    QTest::newRow("extended: shift marks the range")
        << true << QList<int>{1, -104} << QList<int>{1, 2, 3, 4};
    QTest::newRow("extended: ctrl inverts one row")
        << true << QList<int>{1, 103, 101} << QList<int>{3};
}

void TestMailListForm::selectionModes() {
    QFETCH(bool, extended);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, expected);
    showForm();
    if (extended)
        form_->findChild<QAction*>("ExtendedSelect1")->trigger();
    QWidget* viewport = form_->findChild<MailListView*>("ListBox1")->viewport();
    // Decodes the click list: -104 becomes row 4 with Shift, 103 becomes row 3 with Ctrl, and a
    // small number is a plain click on that row.
    for (int c : clicks) {
        Qt::KeyboardModifiers mods;
        int row = c;
        if (c <= -100)
            row = -c - 100, mods = Qt::ShiftModifier;
        else if (c >= 100)
            row = c - 100, mods = Qt::ControlModifier;
        QTest::mouseClick(viewport, Qt::LeftButton, mods, rowPoint(row));
    }
    QList<int> rows;
    for (int r = 0; r < 5; ++r)
        if (marked(r))
            rows << r;
    QCOMPARE(rows, expected);
    // Every press rebuilds the description.
    QVERIFY(descText().contains(QStringLiteral("selected %1 out of 5").arg(expected.size())));
}

// The starting marks are rows 1 and 3, so inverting gives 0, 2 and 4, while Select All and Clear
// All do not depend on them.
void TestMailListForm::selectionCommands_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Select All, Ctrl+A")
        << "SelectAll1" << int(Qt::Key_A) << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("Clear All, Ctrl+C") << "ClearSelection1" << int(Qt::Key_C) << QList<int>{};
    QTest::newRow("Invert, Ctrl+I") << "Invert1" << int(Qt::Key_I) << QList<int>{0, 2, 4};
}

void TestMailListForm::selectionCommands() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(QList<int>, expected);
    // Runs the command first through its action and then through its shortcut; both must lead to
    // the same marks.
    for (bool byKey : {false, true}) {
        // The first pass has left its result in the records, so the starting marks are set again
        // and showForm hands the list over anew.
        for (auto& m : mails_)
            m->markedForDeletion = false;
        mails_[1]->markedForDeletion = true;
        mails_[3]->markedForDeletion = true;
        showForm();
        auto* list = form_->findChild<MailListView*>("ListBox1");
        if (byKey) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key(key), Qt::ControlModifier);
        } else {
            form_->findChild<QAction*>(action)->trigger();
        }
        QList<int> rows;
        for (int r = 0; r < 5; ++r)
            if (marked(r))
                rows << r;
        QCOMPARE(rows, expected);
        QVERIFY(descText().contains(QStringLiteral("selected %1 out of 5").arg(expected.size())));
    }
}

// The first trigger turns extended marking on and the second turns it off, with the tick of the
// menu item going along. The window need not be shown for that.
void TestMailListForm::extendedSelectItemSwitchesMode() {
    auto* item = form_->findChild<QAction*>("ExtendedSelect1");
    auto* list = form_->findChild<MailListView*>("ListBox1");
    QVERIFY(item->isCheckable() && !item->isChecked());
    item->trigger();
    QVERIFY(list->isExtendedMarking());
    item->trigger();
    QVERIFY(!list->isExtendedMarking());
    QVERIFY(!item->isChecked());
}

void TestMailListForm::rightPressBelowLastRowOpensNoMenu() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // A value other than -1, so that the -1 found later must have been set by the press.
    form_->popupRow = 2;
    // Marked behind the window's back: only a rebuilt description shows it.
    list->setRowMarked(0, true);
    // The menu would run its own loop inside the press, so it has either
    // been shown by the time the press returns or not at all.
    bool menuOpened = false;
    // No menu is expected, so the timer is owned here: destroying it ends the wait, and the lambda
    // cannot run after menuOpened has gone out of scope.
    std::unique_ptr<QTimer> watch(whenMenuOpens([&](QMenu* m) {
        menuOpened = true;
        m->close();
    }));
    // Three pixels above the lower edge, which lies below the last of the five rows.
    QTest::mousePress(list->viewport(), Qt::RightButton, {},
                      QPoint(10, list->viewport()->height() - 3));
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {},
                        QPoint(10, list->viewport()->height() - 3));
    QVERIFY(!menuOpened);
    QCOMPARE(form_->popupRow, -1);
    QVERIFY(descText().contains("selected 1 out of 5"));
}

void TestMailListForm::rightClickShowsMarkOnlyWhileMenuIsOpen() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // Both start with the opposite of the expected value, so the test fails if the menu does not
    // open.
    bool highlightedWhileOpen = false, markedWhileOpen = true;
    QStringList items;
    // Set up before the click, because the click does not return until the menu has closed; the
    // state during the menu can be read only from in here.
    whenMenuOpens([&](QMenu* m) {
        highlightedWhileOpen = list->menuRow() == 2;
        markedWhileOpen = marked(2);
        for (QAction* a : m->actions())
            items << (a->isSeparator() ? QString("-") : a->text());
        m->close();
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(2));
    QVERIFY(highlightedWhileOpen);
    // Shown as marked, not marked: nothing to undo.
    QVERIFY(!markedWhileOpen);
    QCOMPARE(list->menuRow(), -1);
    QVERIFY(!marked(2));
    QVERIFY(!form_->findChild<QAction*>("Undo1")->isEnabled());
    // The highlight goes when the menu closes, but popupRow stays, since the chosen command needs
    // to know which row it was opened on.
    QCOMPARE(form_->popupRow, 2);
    QCOMPARE(items, QStringList({"Preview", "&Retrieve first 100 lines", "Retrieve &Entire message",
                                 "-", "Select &All", "&Clear All", "&Invert ", "-",
                                 "Extended Select", "-", "Always &keep mails from this sender",
                                 "Always &mark mails from this sender", "-", "&Undo", "Re&do",
                                 "Sort &by"}));
    QVERIFY(descText().contains("selected 0 out of 5"));
}

void TestMailListForm::selectAllFromContextMenu() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    whenMenuOpens([](QMenu* m) { chooseFromMenu(m, "SelectAll1"); });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(1));
    // Though the menu was opened on row 1, the command covers all rows shown.
    for (int r = 0; r < 5; ++r)
        QVERIFY(marked(r));
    QVERIFY(descText().contains("selected 5 out of 5"));
}

void TestMailListForm::extendedSelectFromContextMenu() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // The same menu item turns the mode on in the first pass and off in the second; its tick must
    // agree with the window each time.
    for (bool extended : {true, false}) {
        whenMenuOpens([](QMenu* m) { chooseFromMenu(m, "ExtendedSelect1"); });
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(1));
        QCOMPARE(form_->isExtendedSelect(), extended);
        QCOMPARE(form_->findChild<QAction*>("ExtendedSelect1")->isChecked(), extended);
    }
}

void TestMailListForm::sortArrowShowsTheOrder() {
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    QVERIFY(header->isSortIndicatorShown());
    // The arrow is enabled from the start, but section -1 means that no column is sorted yet.
    QCOMPARE(header->sortIndicatorSection(), -1);
    const auto click = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    click(MailListModel::SubjectColumn);
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SubjectColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(MailListModel::SubjectColumn);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Size has not been clicked before, so it begins ascending and does not take over the
    // descending order of Subject.
    click(MailListModel::SizeColumn);
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SizeColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // The next list comes sorted the same way.
    TMails next = makeMails(6);
    form_->setMailList(next);
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SizeColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    auto* model =
        qobject_cast<MailListModel*>(form_->findChild<MailListView*>("ListBox1")->model());
    for (int r = 1; r < model->rowCount(); ++r)
        QVERIFY(model->mailAt(r - 1)->size <= model->mailAt(r)->size);
}

void TestMailListForm::enterOpensViewerOnCurrentRow() {
    mails_[2]->subject = "third";
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    list->setFocus();
    // NoUpdate moves the current row without touching the selection, as the keys are meant to act
    // on the current row and leave marks alone.
    list->selectionModel()->setCurrentIndex(list->model()->index(2, 0),
                                            QItemSelectionModel::NoUpdate);
    const bool markBefore = marked(2);
    QString caption;
    // The viewer is modal and blocks the key press below until it closes, so the driver must exist
    // beforehand. It reads the caption, closes the dialog, and ok() tells afterwards whether this
    // took place.
    ModalDriver viewer([&](QWidget* dlg) {
        caption = dlg->windowTitle();
        dlg->close();
    });
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY2(viewer.ok(), qPrintable(viewer.failure()));
    QCOMPARE(caption, QString("third"));
    QCOMPARE(marked(2), markBefore);
    // A mail without a subject: the viewer keeps its own title.
    mails_[2]->subject.clear();
    ModalDriver untitled([&](QWidget* dlg) {
        caption = dlg->windowTitle();
        dlg->close();
    });
    // The keypad's Enter is a key code of its own, different from Return, so it is tried too.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY2(untitled.ok(), qPrintable(untitled.failure()));
    QCOMPARE(caption, QString("Mail Properties"));
    QVERIFY(form_->isVisible());
}

// One item per row, read sender and subject first, its mark as the checked
// state and in words.
void TestMailListForm::screenReaderReadsRows() {
    // Far more mails than fit in the window, so the count checked below shows that rows scrolled
    // out of sight are reported as well.
    mails_ = makeMails(300);
    // An encoded header: the bytes C3 BC are ü and C3 9F are ß in UTF-8. The reader must be given
    // the decoded word, which the check below expects.
    mails_[1]->subject = "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=";
    mails_[1]->markedForDeletion = true;
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QString("Mails"));
    QCOMPARE(iface->childCount(), 300);
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 300);
    // All the columns of a mail are joined into one spoken item, hence a single column.
    QCOMPARE(table->columnCount(), 1);
    QAccessibleInterface* cell = table->cellAt(1, 0);
    QVERIFY(cell);
    // The same row reached as a table cell and as a child must be one object, since a screen
    // reader may use either way.
    QCOMPARE(cell, iface->child(1));
    QCOMPARE(cell->role(), QAccessible::ListItem);
    QCOMPARE(iface->indexOfChild(cell), 1);
    const QString row = cell->text(QAccessible::Name);
    QVERIFY2(row.startsWith(QStringLiteral("From Sender 62, Subject Gr\u00fc\u00dfe, ")),
             qPrintable(row));
    QVERIFY2(row.endsWith(QStringLiteral(", marked for deletion")), qPrintable(row));
    // A marked row is announced as checked and also as selected, although the view's selection
    // model holds nothing.
    QVERIFY(cell->state().checkable && cell->state().checked && cell->state().selected);
    QAccessibleInterface* other = iface->child(2);
    QVERIFY(!other->state().checked && !other->text(QAccessible::Name).contains("marked"));
    // The first row is the current one, with the focus.
    QVERIFY(iface->child(0)->state().focused);
    // Its toggle action changes the mark as Space does.
    other->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(marked(2));
    QVERIFY(other->state().checked);
    // Narrowed by the filter, the list reads as many items as it shows.
    form_->setFilterText(QStringLiteral("Subject 7"));
    // The interface obtained earlier must follow the model without being queried again.
    QCOMPARE(iface->childCount(), list->model()->rowCount());
    QVERIFY(iface->childCount() < 300);
}

// The header reads as its columns: one column header each, in the order
// shown, saying whether and how the list is sorted by it; pressing one sorts.
void TestMailListForm::headerCellsWithSortState() {
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(header);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QString("Columns"));
    QStringList names;
    // Children come in the order shown, so the tick is first here although its logical number is
    // higher.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* cell = iface->child(i);
        QCOMPARE(cell->role(), QAccessible::ColumnHeader);
        QCOMPARE(cell->text(QAccessible::Description), QString("not sorted"));
        names << cell->text(QAccessible::Name);
    }
    QCOMPARE(names, QStringList({"Marked for deletion", "Urgent", "Attachment", "Size", "Date",
                                 "From", "Subject", "Reason"}));
    // Size has logical number 2 but is the fourth column on screen, after the tick and the two
    // signs, so it is child 3.
    QAccessibleInterface* size = iface->child(3);
    size->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SizeColumn));
    QCOMPARE(size->text(QAccessible::Description), QString("sorted ascending"));
    size->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(size->text(QAccessible::Description), QString("sorted descending"));
    // Date, the neighbour of Size, must not take on its sort state.
    QCOMPARE(iface->child(4)->text(QAccessible::Description), QString("not sorted"));
    // A hidden column is not read.
    form_->findChild<QAction*>("ShowReasonColumn1")->trigger();
    // One fewer than the eight names listed above.
    QCOMPARE(iface->childCount(), 7);
}

void TestMailListForm::previewShowsViewerCaptionedWithSubject() {
    // The tags must appear in the caption as plain characters and not be dropped or interpreted.
    mails_[3]->subject = "<b>Re: lunch</b>";
    mails_[3]->source = "Subject: <b>Re: lunch</b>\r\n\r\nsee you";
    showForm();
    QString caption;
    ModalDriver viewer([&](QWidget* dlg) {
        caption = dlg->windowTitle();
        dlg->close();
    });
    // Two waits are pending at once: the menu opens first, and choosing this command then opens
    // the viewer. No fetcher is set, because this preview uses the source the mail already holds.
    whenMenuOpens([](QMenu* m) { chooseFromMenu(m, "Previewfirst10lines"); });
    QTest::mouseClick(form_->findChild<MailListView*>("ListBox1")->viewport(), Qt::RightButton, {},
                      rowPoint(3));
    QVERIFY2(viewer.ok(), qPrintable(viewer.failure()));
    QCOMPARE(caption, QString("<b>Re: lunch</b>"));
}

void TestMailListForm::fetchCommands_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("call");
    // Row 2 holds mail 3, and requests name the mail's number, not its row.
    QTest::newRow("100 lines") << "Previewfirst100lines" << true << "top 3 100";
    QTest::newRow("100 lines, failing") << "Previewfirst100lines" << false << "top 3 100";
    QTest::newRow("whole mail") << "Previewentiremessage1" << true << "whole 3";
    QTest::newRow("whole mail, failing") << "Previewentiremessage1" << false << "whole 3";
}

void TestMailListForm::fetchCommands() {
    QFETCH(QString, action);
    QFETCH(bool, succeeds);
    QFETCH(QString, call);
    RecordingFetcher fetcher;
    fetcher.result = succeeds;
    // The fetcher looks at this window during the request, so it must be set before a command
    // runs.
    fetcher.window = form_.get();
    form_->setMailFetcher(&fetcher);
    showForm();
    QString shownBody;
    ModalDriver viewer([&](QWidget* dlg) {
        // Reads the text by property name, so the test need not know the class of the body
        // control.
        shownBody = dlg->findChild<QWidget*>("bodyMemo")->property("plainText").toString();
        dlg->close();
    });
    whenMenuOpens([&](QMenu* m) { chooseFromMenu(m, qPrintable(action)); });
    QTest::mouseClick(form_->findChild<MailListView*>("ListBox1")->viewport(), Qt::RightButton, {},
                      rowPoint(2));
    QCOMPARE(fetcher.calls, QStringList{call});
    // While the fetch runs the window must not take input, and it must be usable again afterwards,
    // whether the fetch succeeded or failed.
    QVERIFY(!fetcher.windowEnabledDuringFetch);
    QVERIFY(form_->isEnabled());
    // The viewer opens whatever the fetch reported.
    QVERIFY2(viewer.ok(), qPrintable(viewer.failure()));
    QCOMPARE(shownBody, QString("fetched body"));
}

// Opening the viewer must not change the mark in the ordinary mode, whatever it was. In extended
// mode the first click marks the row, and the double click has to take that back.
void TestMailListForm::doubleClickOpensViewer_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("markedBefore");
    QTest::addColumn<bool>("markedAfter");
    QTest::newRow("multiple, unmarked stays unmarked") << false << false << false;
    QTest::newRow("multiple, marked stays marked") << false << true << true;
    QTest::newRow("extended, the first click's mark is undone") << true << false << false;
}

void TestMailListForm::doubleClickOpensViewer() {
    QFETCH(bool, extended);
    QFETCH(bool, markedBefore);
    QFETCH(bool, markedAfter);
    mails_[1]->subject = "Quarterly report";
    mails_[1]->markedForDeletion = markedBefore;
    showForm();
    if (extended)
        form_->findChild<QAction*>("ExtendedSelect1")->trigger();
    QWidget* viewport = form_->findChild<MailListView*>("ListBox1")->viewport();
    QString caption;
    ModalDriver viewer([&](QWidget* dlg) {
        caption = dlg->windowTitle();
        dlg->close();
    });
    // What the window system delivers for a double click: press, release,
    // press, double click, release.
    const QPoint at = rowPoint(1);
    // Two presses reach the list before the double click event does, so a list that inverts or
    // sets marks on a press has changed them by then and must restore them.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QVERIFY2(viewer.ok(), qPrintable(viewer.failure()));
    QCOMPARE(caption, QString("Quarterly report"));
    QCOMPARE(marked(1), markedAfter);
}

void TestMailListForm::nextAndCancelAsk_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("marks");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    // Accepted is 1 and Rejected is 0, so a negative number is free to mean that the window has
    // not closed.
    QTest::addColumn<int>("result"); // -1: still open
    const QString none =
        "No mail selected.  Click Yes to proceed, or No to go back to select mails.";
    const QString two = "You have selected 2 mails for deletion.  Are you sure to continue? Click "
                        "Yes to proceed deleting mails.";
    const QString cancel =
        "Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.";
    QTest::newRow("Next, none marked, Yes")
        << "NextButton" << 0 << true << none << int(QDialog::Accepted);
    QTest::newRow("Next, none marked, No") << "NextButton" << 0 << false << none << -1;
    QTest::newRow("Next, two marked, Yes")
        << "NextButton" << 2 << true << two << int(QDialog::Accepted);
    QTest::newRow("Next, two marked, No") << "NextButton" << 2 << false << two << -1;
    // The question about cancelling does not mention the two marks: its wording is the same
    // whatever is selected.
    QTest::newRow("Cancel, Yes") << "CancelButton" << 2 << true << cancel << int(QDialog::Rejected);
    QTest::newRow("Cancel, No") << "CancelButton" << 2 << false << cancel << -1;
}

void TestMailListForm::nextAndCancelAsk() {
    QFETCH(QString, button);
    QFETCH(int, marks);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(int, result);
    for (int i = 0; i < marks; ++i)
        mails_[static_cast<size_t>(i)]->markedForDeletion = true;
    showForm();
    // The answer is queued before the click, because the question is put and answered while the
    // click is still being handled.
    prompter_->addAnswer(yes);
    QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
    // Exactly one question: going on after a Yes must not ask a second time.
    QCOMPARE(prompter_->count(), 1);
    QCOMPARE(prompter_->shown()[0].kind, PromptKind::Confirm);
    QCOMPARE(QString::fromStdString(prompter_->lastText()), question);
    if (result < 0) {
        QVERIFY(form_->isVisible());
    } else {
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), result);
    }
}

void TestMailListForm::frameCloseCancelsWithoutAsking() {
    showForm();
    // Rejected is also the result a new dialog starts with. Setting Accepted first shows that
    // closing the frame is what changes it.
    form_->setResult(QDialog::Accepted);
    form_->close();
    QCOMPARE(form_->result(), int(QDialog::Rejected));
    QCOMPARE(prompter_->count(), 0);
}

void TestMailListForm::escapeAsksLikeCancel() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // The key goes to the list and not to the window, as it would for a user, so Escape must work
    // while a child has the focus.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    // No answer was queued for this first Escape, and the window stays open, as it would after a
    // No. The second one gets a Yes and closes it.
    QVERIFY(form_->isVisible());
    QCOMPARE(prompter_->texts(PromptKind::Confirm),
             std::vector<std::string>{"Are you sure you want to cancel the Wizard?  Canceling will "
                                      "not delete any mail."});
    prompter_->addAnswer(true);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
}

void TestMailListForm::helpButtonAsksForTopic140() {
    QList<int> topics;
    setHelpHandler([&](int topic) { topics << topic; });
    QTest::mouseClick(form_->findChild<QPushButton*>("helpbutton"), Qt::LeftButton);
    // The handler refers to the local list of topics, so it is removed as soon as the click is
    // done.
    setHelpHandler({});
    QCOMPARE(topics, QList<int>{140});
    // The window carries the same topic as its button, and controls without a topic of their own
    // fall back to it.
    QCOMPARE(helpContextOf(form_.get()), 140);
}

// The same picture as the wizard's help buttons, not the style's own.
void TestMailListForm::helpButtonShowsTheProgramsHelpPicture() {
    // Resources linked in from a static library are not registered by themselves. The call has to
    // come before the window is built, which is why a new one is made here instead of using the
    // form from init.
    Q_INIT_RESOURCE(resources);
    const QIcon program(QStringLiteral(":/pictures/help"));
    // Without the picture both sides of the last comparison could be empty images and so count as
    // equal.
    QVERIFY(!program.isNull());
    TmailListForm form;
    auto* button = form.findChild<QPushButton*>("helpbutton");
    const QSize size = button->iconSize();
    QCOMPARE(button->icon().pixmap(size).toImage(), program.pixmap(size).toImage());
}

void TestMailListForm::tickAndKeysToggleTheMark_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("how");
    // Two modes and three ways of toggling give six rows, named like "extended, space".
    for (bool extended : {false, true}) {
        const char* mode = extended ? "extended" : "multiple";
        for (const char* how : {"tick", "space", "delete"})
            QTest::addRow("%s, %s", mode, how) << extended << QString(how);
    }
}

// In either mode a click on the tick, Space and Delete invert the current
// row's mark alone.
void TestMailListForm::tickAndKeysToggleTheMark() {
    QFETCH(bool, extended);
    QFETCH(QString, how);
    // A second marked row shows whether the others are left alone. In extended mode a plain click
    // elsewhere on a row marks that row by itself, which would clear this one; the tick must not
    // do so.
    mails_[0]->markedForDeletion = true;
    showForm();
    if (extended)
        form_->findChild<QAction*>("ExtendedSelect1")->trigger();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    const int tick = MailListModel::TickColumn;
    QCOMPARE(list->model()->index(2, tick).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Unchecked);
    const auto act = [&] {
        if (how == "tick") {
            // The tick is found by combining the horizontal place from the header with the height
            // of the row, so it is hit wherever that column stands.
            const QPoint at(header->sectionViewportPosition(tick) + header->sectionSize(tick) / 2,
                            rowPoint(2).y());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            // The keys work on the current row, so row 2 is made current first.
            list->setCurrentIndex(list->model()->index(2, 0));
            QTest::keyClick(list, how == "space" ? Qt::Key_Space : Qt::Key_Delete);
        }
    };
    act();
    QVERIFY(marked(2) && marked(0));
    QCOMPARE(list->model()->index(2, tick).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Checked);
    QVERIFY(descText().contains("selected 2 out of 5"));
    // The second time around must bring the mark back to where it was, which shows an inversion
    // and not just a setting.
    act();
    QVERIFY(!marked(2) && marked(0));
    // Moving the current row marks nothing.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 3);
    QCOMPARE(form_->selectedCount(), 1);
}

void TestMailListForm::filterBoxNarrowsAndNextDeletesHiddenMarks() {
    mails_[0]->subject = "Invoice March";
    mails_[1]->subject = "Lunch";
    // The subject is stored encoded, so the filter must search the decoded text, "Invoice für
    // April".
    mails_[2]->subject = "=?UTF-8?Q?Invoice_f=C3=BCr_April?=";
    mails_[3]->markedForDeletion = true;
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    auto* filter = form_->findChild<QLineEdit*>("filterEdit");
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(filter->hasFocus());
    // Neither the capitals nor the missing umlaut may matter: FUR has to find "für".
    QTest::keyClicks(filter, "INVOICE FUR");
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(qobject_cast<MailListModel*>(list->model())->mailAt(0), mails_[2].get());
    // The earlier current row may have been filtered out, so the first remaining row becomes
    // current.
    QCOMPARE(list->currentIndex().row(), 0);
    filter->clear();
    QTest::keyClicks(filter, "invoice");
    // Mails 1 and 3 match. Mail 4 is marked but hidden from here on.
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(form_->findChild<QLabel*>("filterCount")->text(), QString("2 of 5 shown"));
    // Select All marks the shown rows; mail 4's hidden mark stays and counts.
    form_->findChild<QAction*>("SelectAll1")->trigger();
    // Two shown rows plus the hidden mark make 3; Select All neither clears nor counts out what
    // the filter hides.
    QCOMPARE(form_->selectedCount(), 3);
    QCOMPARE(form_->hiddenSelectedCount(), 1);
    QVERIFY2(descText().contains("selected 3 out of 5") &&
                 descText().endsWith("1 of the selected mails are hidden by the filter; Next "
                                     "deletes them too."),
             qPrintable(descText()));
    prompter_->addAnswer(true);
    QTest::mouseClick(form_->findChild<QPushButton*>("NextButton"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(prompter_->lastText()),
             QString("You have selected 3 mails for deletion.  Are you sure to continue? Click Yes "
                     "to proceed deleting mails.  1 of them are hidden by the filter and will be "
                     "deleted as well."));
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    TMails& back = form_->getMailList();
    QList<int> deleted;
    // The list handed back holds the hidden mails too, so mail 4 is among those to be deleted.
    for (const auto& m : back)
        if (m->markedForDeletion)
            deleted << m->msgNumber;
    std::sort(deleted.begin(), deleted.end());
    QCOMPARE(deleted, (QList<int>{1, 3, 4}));
    // Esc in the box clears it; the window stays.
    form_->show();
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Escape);
    QCOMPARE(filter->text(), QString());
    QCOMPARE(list->model()->rowCount(), 5);
    QVERIFY(form_->isVisible());
    // Still the one question from Next: Escape in the filter box must not lead to the question
    // about cancelling.
    QCOMPARE(prompter_->count(), 1);
}

void TestMailListForm::undoAndRedoFromKeysAndMenu() {
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // The click marks row 1, inverting gives rows 0, 2, 3 and 4, and clearing leaves none. Each is
    // one step, so undoing twice goes from 0 marks to 4 and then to 1, and a redo returns to 4.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier); // 0, 2, 3, 4
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier); // Clear All, undoable
    QCOMPARE(form_->selectedCount(), 0);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->selectedCount(), 4);
    QVERIFY(!marked(1));
    QVERIFY(descText().contains("selected 4 out of 5"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->selectedCount(), 1);
    QVERIFY(marked(1));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form_->selectedCount(), 4);
    // From the menu, by its name for the step.
    QString undoText;
    whenMenuOpens([&](QMenu* m) {
        // Read while the menu is open, because the text names the step that would be undone now.
        undoText = menuAction(m, "Undo1")->text();
        chooseFromMenu(m, "Undo1");
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(2));
    // A click sent while a menu is still up would go to the menu, so the test waits for it to
    // disappear.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(undoText, QString("&Undo Invert"));
    QCOMPARE(form_->selectedCount(), 1);
    whenMenuOpens([](QMenu* m) { chooseFromMenu(m, "Redo1"); });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(2));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(form_->selectedCount(), 4);
}

// "Always mark mails from this sender": what the rules then change in the
// records is one step.
void TestMailListForm::senderRuleIsOneUndoStep() {
    showForm();
    // Plays the part of the code that applies sender rules. It asks for the list first, so that
    // mails_ follows the rows, then changes the records behind the window's back, and finally
    // calls marksChanged, by which the window learns of it.
    connect(form_.get(), &TmailListForm::senderRuleRequested, this, [this] {
        form_->getMailList();
        mails_[0]->markedForDeletion = true;
        mails_[4]->markedForDeletion = true;
        form_->marksChanged();
    });
    whenMenuOpens([](QMenu* m) { chooseFromMenu(m, "AlwaysMarkSender1"); });
    auto* list = form_->findChild<MailListView*>("ListBox1");
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowPoint(0));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(form_->selectedCount(), 2);
    auto* undo = form_->findChild<QAction*>("Undo1");
    QCOMPARE(undo->text(), QString("&Undo Always mark mails from s1@example.org"));
    // One trigger takes back both marks, and the step is named after the menu command and the
    // sender.
    undo->trigger();
    QCOMPARE(form_->selectedCount(), 0);
}

void TestMailListForm::keyboardOpensTheContextMenu_data() {
    // Key and modifiers travel as plain integers and are converted back where the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The menu opens at the current row and acts on it.
void TestMailListForm::keyboardOpensTheContextMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    showForm();
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // Makes a row other than the first current, so a menu that simply opened on row 0 would be
    // noticed.
    list->setCurrentIndex(list->model()->index(3, 0));
    QPoint openedAt;
    int highlighted = -1;
    // Place and highlight are recorded while the menu is open, since the highlight disappears with
    // it.
    whenMenuOpens([&](QMenu* m) {
        openedAt = m->pos();
        highlighted = list->menuRow();
        chooseFromMenu(m, "SelectAll1");
    });
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(form_->popupRow, 3);
    QCOMPARE(highlighted, 3);
    const QRect row = list->visualRect(list->model()->index(3, 0));
    // The menu reports its position in screen coordinates, so the row's rectangle is converted
    // before comparing. The menu should open directly under the row, give or take two pixels.
    const QRect onScreen(list->viewport()->mapToGlobal(row.topLeft()), row.size());
    QVERIFY2(qAbs(openedAt.y() - onScreen.bottom()) <= 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(openedAt.y()).arg(onScreen.bottom())));
    QCOMPARE(form_->selectedCount(), 5);
}

// The header takes the focus: Left and Right choose a column, Space sorts by
// it; the "Sort by" menu's shortcuts sort from anywhere in the window.
void TestMailListForm::sortingFromTheKeyboard() {
    showForm();
    auto* header = form_->findChild<MailListHeader*>("HeaderControl1");
    auto* model =
        qobject_cast<MailListModel*>(form_->findChild<MailListView*>("ListBox1")->model());
    // Enters the header as the Tab key would, where the leftmost column becomes the current one.
    header->setFocus(Qt::TabFocusReason);
    QVERIFY(header->hasFocus());
    QCOMPARE(header->currentSection(), int(MailListModel::TickColumn)); // the leftmost
    // The keys move in the order shown: from the tick over Urgent and Attachment to Size.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(header, Qt::Key_Right);
    QCOMPARE(header->currentSection(), int(MailListModel::SizeColumn));
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SizeColumn));
    for (int r = 1; r < model->rowCount(); ++r)
        QVERIFY(model->mailAt(r - 1)->size <= model->mailAt(r)->size);
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(header);
    // Size is the fourth column on screen, so the screen reader's focus must be on child 3, in
    // step with currentSection.
    QVERIFY(iface->child(3)->state().focused);

    QMenu* sortBy = form_->findChild<QMenu*>("SortBy1");
    QStringList entries;
    for (QAction* a : sortBy->actions())
        entries << a->text() + QLatin1Char('\t') + a->shortcut().toString();
    // Just the first seven entries are compared; their shortcuts count the columns from the left
    // as first shown.
    QCOMPARE(entries.mid(0, 7),
             QStringList({"Marked for deletion\tCtrl+1", "Urgent\tCtrl+2", "Attachment\tCtrl+3",
                          "Size\tCtrl+4", "Date\tCtrl+5", "From\tCtrl+6", "Subject\tCtrl+7"}));
    auto* list = form_->findChild<MailListView*>("ListBox1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_7, Qt::ControlModifier);
    QCOMPARE(header->sortIndicatorSection(), int(MailListModel::SubjectColumn));
    // The action is named after the logical number, 5 for Subject, while its shortcut Ctrl+7
    // follows the place on screen.
    QVERIFY(form_->findChild<QAction*>("SortBy5")->isChecked());
}

// A column added to the table shows in the header and the rows, sorts, and
// its width and place are stored under its own names.
void TestMailListForm::addedColumnShowsSortsAndIsStored() {
    MailListColumns columns = standardMailListColumns();
    // The layout key is the stem of the stored names, "Column8Width" and "Column8Position", so it
    // must differ from that of the other columns. The number function gives the value for sorting,
    // so that 10 would come after 9 and not before it as text.
    columns.push_back({.caption = "Number",
                       .spokenName = "Number",
                       .layoutKey = "Column8",
                       .width = 50,
                       .text = [](const TMail& m) { return QString::number(m.msgNumber); },
                       .number = [](const TMail& m) { return double(m.msgNumber); }});
    // The window from init has the standard columns, so it is replaced by one built from the
    // extended table.
    form_ = std::make_unique<TmailListForm>(nullptr, columns);
    mails_[3]->subject.clear();
    showForm();
    auto* header = form_->findChild<QHeaderView*>("HeaderControl1");
    auto* list = form_->findChild<MailListView*>("ListBox1");
    // Eight standard columns and the new one, whose logical number is therefore 8.
    QCOMPARE(header->count(), 9);
    QVERIFY(!header->isSectionHidden(8));
    QCOMPARE(header->sectionSize(8), 50);
    // The number is painted in its column.
    QImage image(list->viewport()->size(), QImage::Format_ARGB32);
    list->viewport()->render(&image);
    const QRect cell = list->visualRect(list->model()->index(3, 0));
    // The background is taken 45 pixels into a column 50 wide, to the right of a one-digit number;
    // the digit itself is looked for in the first 20 pixels.
    const QColor bg =
        image.pixelColor(cell.left() + header->sectionPosition(8) + 45, cell.center().y());
    bool inked = false;
    for (int x = header->sectionPosition(8); x < header->sectionPosition(8) + 20 && !inked; ++x)
        for (int y = cell.top(); y <= cell.bottom() && !inked; ++y)
            inked = image.pixelColor(x, y) != bg;
    QVERIFY(inked);
    // The second call turns the order to descending, which puts mail 5 of the five on top.
    form_->HeaderControl1SectionClick(8);
    form_->HeaderControl1SectionClick(8);
    auto* model = qobject_cast<MailListModel*>(list->model());
    QCOMPARE(model->mailAt(0)->msgNumber, 5);
    header->resizeSection(8, 77);
    // Moves the column away from the end, so the stored position 2 differs from its logical number
    // 8.
    header->moveSection(header->visualIndex(8), 2);
    form_->saveLayout();
    {
        Registry registry;
        QVERIFY(registry.openKey(mailListKeyPath, false));
        QCOMPARE(registry.readInteger("Column8Width"), 77);
        QCOMPARE(registry.readInteger("Column8Position"), 2);
        QCOMPARE(registry.readInteger("sortColumn"), 8);
    }
    // Built from the same table, since a window with the standard columns would have no column 8
    // to give the stored values to.
    TmailListForm again(nullptr, columns);
    again.loadLayout();
    auto* header2 = again.findChild<QHeaderView*>("HeaderControl1");
    QCOMPARE(header2->sectionSize(8), 77);
    QCOMPARE(header2->visualIndex(8), 2);
    QCOMPARE(header2->sortIndicatorSection(), 8);
}

// Creates the application object that widgets need and runs the slots of the class. The generated
// .moc file is included after it because the class is declared in this source file and not in a
// header.
QTEST_MAIN(TestMailListForm)
#include "MailListFormTest.moc"
