#pragma once

#include "mail/Mail.h"

#include <QAbstractTableModel>

// The mail list as a table: one row per mail of a TMails (not owned, same
// order), one column per entry of Column. Columns are addressed by their
// index everywhere; the caption is only what the header shows. Every text
// comes from the record each time it is asked for, so the model holds no
// copies that could go stale.
class TMailListModel : public QAbstractTableModel {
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

    explicit TMailListModel(QObject* parent = nullptr);

    // Starts over with the given list (nullptr: no rows).
    void setMails(TMails* mails);
    TMails* mails() const { return mails_; }
    TMail* mailAt(int row) const;

    static QString caption(int column);
    // The column with that exact caption, or -1.
    static int columnOfCaption(const QString& caption);
    // The two sign columns show a picture, not text.
    static bool isSignColumn(int column) {
        return column == PriorityColumn || column == AttachColumn;
    }

    // Sorts the mails by the column's key; direction +1 ascending, -1
    // descending. From and Subject sort on the text the list shows (decoded),
    // case-insensitively in the user's locale; mails with equal keys keep
    // their order.
    static void sortMails(TMails& mails, int column, int direction);

    // What a screen reader reads for a row: signs, size, date, sender, subject.
    QString rowAccessibleText(const TMail& mail) const;

    // "%d K" of size div 1000, at least 1.
    static QString sizeText(std::int32_t size);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views that every row's content may have changed in place.
    void refreshAll();

private:
    static void sortByShownText(TMails& mails, int column, int direction);

    TMails* mails_ = nullptr;
};
