/*
 * Presents a mail list held elsewhere as table rows through one indirection: rows_ gives the list
 * position of the mail each row shows, so a sort only reorders these numbers. Reading a cell goes
 * through that table, and applyRowOrder later moves the mails themselves into row order and makes
 * the numbers count from 0 again. Sort keys for sender and subject are cached by list position, so
 * code that changes a mail or its position also has to drop, forget or permute them. After the
 * list grows or shrinks from outside, setMails has to run again.
 */
#include "ui/MailListModel.h"

#include "mail/EmailId.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace {

const std::array<const char*, MailListModel::columnCountValue> columnCaptions = {
    "PRIORITY", "ATTACH", "Size", "Date", "From", "Subject", "Reason"};

// The rows (list positions) ordered by a key taken once per row; a stable
// sort, so rows with equal keys keep their order in either direction.
template <typename KeyOf, typename Less>
std::vector<std::uint32_t> sortedRows(const std::vector<std::uint32_t>& rows, bool descending,
                                      KeyOf keyOf, Less less) {
    using Key = decltype(keyOf(std::uint32_t{}));
    std::vector<std::pair<Key, std::uint32_t>> keyed;
    keyed.reserve(rows.size());
    for (const std::uint32_t position : rows)
        keyed.emplace_back(keyOf(position), position);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        // Descending swaps the operands instead of negating the result, so equal keys compare
        // false both ways, as the stable sort requires. Sizes 5, 7, 5 at positions 0, 1, 2 come
        // out as 1, 0, 2 and not 1, 2, 0.
        return descending ? less(b.first, a.first) : less(a.first, b.first);
    });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.push_back(entry.second);
    return sorted;
}

constexpr auto lessThan = [](const auto& a, const auto& b) { return a < b; };

} // namespace

MailListModel::MailListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Null is allowed and gives an empty table. Rows start in list order, and the reset invalidates
// every index a view still holds, so a selection does not survive this call.
void MailListModel::setMails(TMails* mails) {
    beginResetModel();
    mails_ = mails;
    rows_.resize(mails_ ? mails_->size() : 0);
    std::iota(rows_.begin(), rows_.end(), 0u);
    dropKeys();
    endResetModel();
}

// Null means no list, a row out of range or a position past the list's end, so the result needs a
// test before use.
TMail* MailListModel::mailAt(int row) const {
    if (!mails_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    // A list changed behind the model's back shows no row beyond its end.
    const std::uint32_t position = rows_[static_cast<size_t>(row)];
    return position < mails_->size() ? (*mails_)[position].get() : nullptr;
}

QString MailListModel::caption(int column) {
    if (column < 0 || column >= columnCountValue)
        return {};
    return QString::fromLatin1(columnCaptions[static_cast<size_t>(column)]);
}

// Counts in thousands of bytes, rounded down but not below 1: 0, 999 and 1999 all read "1 K", 2500
// reads "2 K".
QString MailListModel::sizeText(std::int32_t size) {
    std::int32_t k = size / 1000;
    if (k == 0)
        k = 1;
    return QStringLiteral("%1 K").arg(k);
}

QModelIndex MailListModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    // Qt hashes an index as row * 16 + column + internal id, unmixed, so the
    // rows of one column would crowd a sixteenth of a hash table. The id
    // spreads them, which keeps moving the selection's persistent indexes
    // linear when a sort reorders 50,000 rows.
    const std::uint32_t spread = static_cast<std::uint32_t>(row) * 2654435761u;
    // The product wraps modulo 2^32, which is fine for unsigned values. It depends on the row
    // alone, so two indexes made for the same cell compare equal, as Qt needs.
    return createIndex(row, column, quintptr{spread});
}

int MailListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    if (parent.isValid() || !mails_)
        return 0;
    return static_cast<int>(rows_.size());
}

int MailListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCountValue;
}

QVariant MailListModel::data(const QModelIndex& index, int role) const {
    const TMail* mail = index.isValid() ? mailAt(index.row()) : nullptr;
    if (!mail || index.column() >= columnCountValue)
        return {};
    if (role == Qt::ToolTipRole && !mail->ruleReason.empty() && index.column() >= SizeColumn) {
        // The row's tip tells why the rules marked or kept the mail.
        const QString reason = plainDisplayLine(mail->ruleReason);
        if (index.column() == ReasonColumn)
            return plainToolTip(reason);
        // The cell's own text comes first and the reason on a second line; an empty cell shows the
        // reason alone, without a blank line above it.
        const QString text = data(index, Qt::DisplayRole).toString();
        return plainToolTip(text.isEmpty() ? reason : text + QLatin1Char('\n') + reason);
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // Header fields come from the server: shown as plain text with
        // control and bidirectional characters defused.
        switch (index.column()) {
        case PriorityColumn:
            // The display text stays empty for both sign columns; the word appears only as a tip,
            // and only when the sign applies to the mail.
            return role == Qt::ToolTipRole && mail->priority == 1 ? tr("Urgent") : QString();
        case AttachColumn:
            return role == Qt::ToolTipRole && mail->hasAttachment ? tr("Attachment") : QString();
        case SizeColumn:
            return sizeText(mail->size);
        case DateColumn:
            // Plain: no markup can come from a number or a date.
            return mailDateText(mail->date);
        case FromColumn: {
            const QString text = plainDisplayLine(emailIdsToText(mail->from));
            return role == Qt::ToolTipRole ? plainToolTip(text) : text;
        }
        case SubjectColumn: {
            const QString text = plainDisplayLine(mail->subject);
            return role == Qt::ToolTipRole ? plainToolTip(text) : text;
        }
        case ReasonColumn:
            // A tip request gets here only when the reason is empty, because the branch above has
            // answered the others.
            return role == Qt::DisplayRole ? plainDisplayLine(mail->ruleReason) : QString();
        }
    }
    if (role == Qt::AccessibleTextRole) {
        // The list reads a row through its first cell.
        switch (index.column()) {
        case PriorityColumn:
            return rowAccessibleText(*mail);
        case AttachColumn:
            return mail->hasAttachment ? tr("Attachment") : tr("No attachment");
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant MailListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCountValue)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        if (section == PriorityColumn)
            return tr("Urgent");
        if (section == AttachColumn)
            return tr("Attachment");
        // A tip for an ordinary column falls through to the empty value below, while a screen
        // reader gets the caption.
        if (role == Qt::AccessibleTextRole)
            return caption(section);
    }
    return {};
}

Qt::ItemFlags MailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Signs are named only when the mail has them, so a plain mail starts with its size, as in "Size
// 12 K, Date ...".
QString MailListModel::rowAccessibleText(const TMail& mail) const {
    QStringList parts;
    if (mail.priority == 1)
        parts << tr("Urgent");
    if (mail.hasAttachment)
        parts << tr("Attachment");
    parts << caption(SizeColumn) + QLatin1Char(' ') + sizeText(mail.size);
    parts << caption(DateColumn) + QLatin1Char(' ') + mailDateText(mail.date);
    parts << caption(FromColumn) + QLatin1Char(' ') + plainDisplayLine(emailIdsToText(mail.from));
    parts << caption(SubjectColumn) + QLatin1Char(' ') + plainDisplayLine(mail.subject);
    return parts.join(QStringLiteral(", "));
}

// Empties both caches and ties them to the current default locale. The next sort by sender or
// subject fills them again.
void MailListModel::dropKeys() {
    fromKeys_.reset(QLocale());
    subjectKeys_.reset(QLocale());
}

// Fills in only the missing keys, so after one mailChanged a repeated sort computes a single key.
// The caller must have checked that mails_ is set.
const MailListSortKeys& MailListModel::textKeys(int column) {
    MailListSortKeys& keys = column == FromColumn ? fromKeys_ : subjectKeys_;
    // Keys made under different locales do not compare meaningfully, so a changed default locale
    // discards them all.
    if (keys.locale() != QLocale())
        keys.reset(QLocale());
    keys.resize(mails_->size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys.known(i))
            continue;
        const TMail& mail = *(*mails_)[i];
        keys.set(i,
                 plainDisplayLine(column == FromColumn ? emailIdsToText(mail.from) : mail.subject));
    }
    return keys;
}

void MailListModel::sort(int column, Qt::SortOrder order) {
    if (!mails_ || rows_.empty() || column < 0 || column >= columnCountValue)
        return;
    const bool descending = order == Qt::DescendingOrder;
    const TMails& mails = *mails_;
    if (std::any_of(rows_.begin(), rows_.end(),
                    [&](std::uint32_t position) { return position >= mails.size(); }))
        return; // the list changed behind the model's back; setMails comes next
    // Needs no bounds test, since the check above has covered each position in rows_.
    const auto mail = [&](std::uint32_t position) -> const TMail& { return *mails[position]; };
    std::vector<std::uint32_t> sorted;
    switch (column) {
    case PriorityColumn:
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return mail(p).priority; }, lessThan);
        break;
    case AttachColumn:
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return mail(p).hasAttachment; }, lessThan);
        break;
    case SizeColumn:
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return mail(p).size; }, lessThan);
        break;
    case DateColumn:
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return mail(p).date; }, lessThan);
        break;
    case FromColumn:
    case SubjectColumn: {
        const MailListSortKeys& keys = textKeys(column);
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return keys.key(p); }, lessThan);
        break;
    }
    case ReasonColumn:
        // The keys are pointers, which saves copying a string per row. Reasons compare byte by
        // byte, not by locale, and empty ones come first when ascending.
        sorted = sortedRows(
            rows_, descending, [&](std::uint32_t p) { return &mail(p).ruleReason; },
            [](const std::string* a, const std::string* b) { return *a < *b; });
        break;
    }
    setRowOrder(std::move(sorted));
}

// The order must hold the same positions as rows_, each once. Indexes held by views are remapped
// here, so a selection stays with its mails and not with its row numbers.
void MailListModel::setRowOrder(std::vector<std::uint32_t> order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Inverts the order, from list position to new row: order {2, 0, 1} gives newRow {1, 2, 0}, so
    // the mail at position 2 moves to row 0.
    std::vector<int> newRow(mails_->size(), -1);
    for (size_t row = 0; row < order.size(); ++row)
        newRow[order[row]] = static_cast<int>(row);
    // Read after the signal above, because views may create persistent indexes in answer to it.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRow[rows_[static_cast<size_t>(old.row())]], old.column()));
    // Replaced only now, since the loop above needs the old rows_ to find the mail behind each old
    // index.
    rows_ = std::move(order);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MailListModel::applyRowOrder() {
    // With unequal sizes the swap below would lose mails or read past the end, so the list stays
    // as it is.
    if (!mails_ || rows_.size() != mails_->size())
        return;
    bool inOrder = true;
    for (size_t row = 0; row < rows_.size() && inOrder; ++row)
        inOrder = rows_[row] == row;
    if (inOrder)
        return;
    TMails ordered;
    ordered.reserve(rows_.size());
    for (const std::uint32_t position : rows_)
        ordered.push_back(std::move((*mails_)[position]));
    // Swapping the contents keeps the caller's list object in place. Rows {2, 0, 1} over mails A,
    // B, C leave the list as C, A, B.
    mails_->swap(ordered);
    // The kept keys move with their mails.
    for (MailListSortKeys* keys : {&fromKeys_, &subjectKeys_})
        if (keys->size() == rows_.size())
            keys->permute(rows_);
        else
            keys->reset(keys->locale());
    // Row and position are equal again and each row shows the same mail as before, so no signal is
    // needed.
    std::iota(rows_.begin(), rows_.end(), 0u);
}

// Call this after one mail's contents change. Its cached keys are forgotten and the row is
// repainted, but it keeps its place until the next sort. The caches fill lazily and may be shorter
// than the list, hence the size test.
void MailListModel::mailChanged(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::uint32_t position = rows_[static_cast<size_t>(row)];
    for (MailListSortKeys* keys : {&fromKeys_, &subjectKeys_})
        if (position < keys->size())
            keys->forget(position);
    emit dataChanged(index(row, 0), index(row, columnCountValue - 1));
}

// The same for the whole list, again without sorting. An empty table has no last row to name, so
// it sends no signal.
void MailListModel::refreshAll() {
    dropKeys();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCountValue - 1));
}
