#pragma once

#include "mail/Mail.h"
#include "ui/MailListColumns.h"
#include "ui/MailListSortKeys.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QUndoStack;

// The mail list as a table: one row per shown mail of a TMails (not owned),
// one column per entry of the column table. The marks are the records' own
// markedForDeletion: the model reads and changes them there, each change one
// step of its undo stack, so a sort, the filter or a view never holds a copy.
// Sorting and the filter reorder and narrow the rows, not the list: the model
// owns the row order; applyRowOrder puts the list itself in that order.
// Every text shown comes from the record each time it is asked for (its
// decoded texts, mailDisplayTexts()); only the sort keys and the folded texts
// the filter searches are kept, until the record is said to change or is
// parsed again (TMail::headerStamp).
class MailListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The standard columns by index (standardMailListColumns()).
    enum Column {
        PriorityColumn,
        AttachColumn,
        SizeColumn,
        DateColumn,
        FromColumn,
        SubjectColumn,
        ReasonColumn, // why the rules marked or kept the mail; the user may hide it
        TickColumn,   // the mark as a check box
    };

    explicit MailListModel(QObject* parent = nullptr,
                           MailListColumns columns = standardMailListColumns());
    ~MailListModel() override;

    const MailListColumns& columns() const { return columns_; }
    const MailListColumn& column(int c) const { return columns_[static_cast<size_t>(c)]; }
    bool isSignColumn(int c) const;
    // The column's name in words (the sign columns' too), translated.
    QString spokenName(int c) const;

    // Starts over with the given list (nullptr: no rows), rows in list order,
    // no filter, no undo steps.
    void setMails(TMails* mails);
    TMails* mails() const { return mails_; }
    TMail* mailAt(int row) const;
    // The shown row of the mail, -1 when it is hidden or not in the list.
    int rowOf(const TMail* mail) const;

    // Sorts the rows by the column's key: a number, or the text the list shows
    // (decoded), case-insensitively in the user's locale; rows with equal keys
    // keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Reorders the list to the rows' order (hidden mails included); every row
    // keeps its mail.
    void applyRowOrder();

    // Shows only the mails whose From, Subject or Reason contain the text,
    // ignoring case and accents; an empty text shows every mail. Marks of
    // hidden mails stay as they are.
    void setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }
    int mailCount() const;

    // The marks. Every change below is one undo step named by its text.
    bool isMarked(int row) const;
    int markedCount() const;       // in the whole list
    int hiddenMarkedCount() const; // of the mails the filter hides
    void toggleMark(int row);
    // Marks the shown rows first..last (either order); clearOthers unmarks
    // every other shown row.
    void markRows(int first, int last, bool clearOthers);
    void markAll();
    void clearMarks();
    void invertMarks();
    // One flag per shown row.
    void setMarks(const std::vector<char>& byRow, const QString& stepText);
    // Marks as they are, to tell afterwards what code outside changed in the
    // records (the rules): marksChangedOutside makes that one undo step.
    using MarkSnapshot = std::vector<std::pair<TMail*, bool>>;
    MarkSnapshot snapshotMarks() const;
    void marksChangedOutside(const MarkSnapshot& before, const QString& stepText);
    QUndoStack* undoStack() const { return undo_; }

    // What a screen reader reads for a row: sender and subject first, the
    // rules' reason when they marked it, the signs, size and date, and the
    // mark in words.
    QString rowAccessibleText(int row) const;

    // "%d K" of size div 1000, at least 1.
    static QString sizeText(std::int32_t size);
    // Text as the filter compares it: accents dropped, case folded.
    static QString searchFold(const QString& text);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row's record changed in place (a fetch): its keys are made again
    // when needed, and the views repaint the row.
    void mailChanged(int row);
    // Every record may have changed in place.
    void refreshAll();

signals:
    // Some mark changed (a command, an undo or redo).
    void marksChanged();

private:
    friend class MarkFlip;
    // Flips the marks of these mails (an undo step done or undone).
    void flipMarks(const std::vector<TMail*>& mails);
    // Makes the marks of the shown rows what wanted says, as one undo step.
    template <typename Wanted> void changeShownMarks(const QString& stepText, Wanted wanted);
    void pushFlip(std::vector<TMail*> flipped, const QString& stepText, bool done);
    void repaintMarks();

    // The sort key of every mail for a text column, by list position.
    const MailListSortKeys& textKeys(int column);
    const QString& searchText(std::uint32_t position);
    bool matches(std::uint32_t position);
    // Puts the rows in this order (list positions, every mail) and shows
    // those the filter lets through, moving persistent indexes with their
    // mails.
    void setRowOrder(std::vector<std::uint32_t> order);
    void dropKeys();

    MailListColumns columns_;
    TMails* mails_ = nullptr;
    std::vector<std::uint32_t> order_; // every mail's list position, in row order
    std::vector<std::uint32_t> rows_;  // row -> list position, the shown ones
    std::vector<std::unique_ptr<MailListSortKeys>> keys_; // per column
    std::vector<QString> searchTexts_;                    // by list position
    std::vector<char> searchKnown_;
    std::vector<std::uint64_t> searchStamps_; // the records' headerStamp when folded
    QString filterText_, filterFolded_;
    QUndoStack* undo_;
};
