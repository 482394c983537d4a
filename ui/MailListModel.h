#pragma once

#include "mail/Mail.h"
#include "ui/MailListSortKeys.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

// The mail list as a table: one row per mail of a TMails (not owned), one
// column per entry of Column, addressed by index; the caption is only what the
// header shows. Sorting reorders the rows, not the list: the model owns the
// row order and tells the views with a layout change, so the selection (the
// marks) stays on its mails; applyRowOrder puts the list itself in that order.
// Every text shown comes from the record each time it is asked for; only the
// sort keys of From and Subject are kept, until the record is said to change.
class MailListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        PriorityColumn,
        AttachColumn,
        SizeColumn,
        DateColumn,
        FromColumn,
        SubjectColumn,
        ReasonColumn // why the rules marked or kept the mail; the user may hide it
    };
    static constexpr int columnCountValue = 7;

    explicit MailListModel(QObject* parent = nullptr);

    // Starts over with the given list (nullptr: no rows), rows in list order.
    void setMails(TMails* mails);
    TMails* mails() const { return mails_; }
    TMail* mailAt(int row) const;

    static QString caption(int column);
    // The two sign columns show a picture, not text.
    static bool isSignColumn(int column) {
        return column == PriorityColumn || column == AttachColumn;
    }

    // Sorts the rows by the column's key. From and Subject sort on the text
    // the list shows (decoded), case-insensitively in the user's locale; rows
    // with equal keys keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Reorders the list to the rows' order; every row keeps its mail.
    void applyRowOrder();
    // Row -> position of its mail in the list.
    const std::vector<std::uint32_t>& rowPositions() const { return rows_; }

    // What a screen reader reads for a row: signs, size, date, sender, subject.
    QString rowAccessibleText(const TMail& mail) const;

    // "%d K" of size div 1000, at least 1.
    static QString sizeText(std::int32_t size);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row's record changed in place (a fetch): its sort keys are made
    // again when needed, and the views repaint the row.
    void mailChanged(int row);
    // Every record may have changed in place.
    void refreshAll();

private:
    // The sort key of every mail for From or Subject, by list position.
    const MailListSortKeys& textKeys(int column);
    // Puts the rows in this order (list positions) and moves every
    // persistent index, the selection's among them, with its mail.
    void setRowOrder(std::vector<std::uint32_t> order);
    void dropKeys();

    TMails* mails_ = nullptr;
    std::vector<std::uint32_t> rows_; // row -> position in the list
    MailListSortKeys fromKeys_, subjectKeys_;
};
