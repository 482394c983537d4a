/*
 * Presents a borrowed list of mails as a table, sorted and filtered without moving the mails.
 * order_ holds the list positions as sorted, rows_ those of them that pass the filter, and both
 * sorting and filtering end in setRowOrder(), which derives the second from the first. The mails
 * themselves move in applyRowOrder(). Marks live in the mails; the mark commands collect the mails
 * to flip and push them on an undo stack. Sort keys and folded search texts are cached by list
 * position, so whatever moves or replaces mails must move or drop them too.
 */
#include "ui/MailListModel.h"

#include "mail/EmailId.h"
#include "ui/MailTexts.h"
#include "ui/RuleTextDisplay.h"
#include "util/DisplayText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUndoStack>

#include <algorithm>
#include <cstdint>
#include <numeric>

// One change of marks: the mails whose mark it flipped. Doing and undoing it
// are the same flip.
class MarkFlip : public QUndoCommand {
public:
    // With done set the marks have been flipped already and the command just records it.
    MarkFlip(MailListModel* model, std::vector<TMail*> mails, const QString& text, bool done)
        : QUndoCommand(text), model_(model), mails_(std::move(mails)), skipRedo_(done) {}
    void redo() override {
        // QUndoStack::push() calls redo() at once. For a change already made that first call must
        // do nothing, or it would take the change back; later calls flip as usual.
        if (std::exchange(skipRedo_, false))
            return;
        model_->flipMarks(mails_);
    }
    void undo() override { model_->flipMarks(mails_); }

private:
    MailListModel* model_;
    // Mails, not rows: a step stays valid when the rows are sorted or filtered in between. The
    // mails must live as long as the step does.
    std::vector<TMail*> mails_;
    bool skipRedo_;
};

namespace {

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
        // Descending swaps the operands instead of reversing the result, which would also reverse
        // equal keys. Keys 5, 7, 5 at positions 0, 1, 2 give 1, 0, 2; a reversed ascending sort
        // would give 1, 2, 0.
        return descending ? less(b.first, a.first) : less(a.first, b.first);
    });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.push_back(entry.second);
    return sorted;
}

constexpr auto lessThan = [](const auto& a, const auto& b) { return a < b; };

// The columns a filter text is looked for in.
constexpr MailListModel::Column searchedColumns[] = {
    MailListModel::FromColumn, MailListModel::SubjectColumn, MailListModel::ReasonColumn};

} // namespace

MailListModel::MailListModel(QObject* parent, MailListColumns columns)
    : QAbstractTableModel(parent), columns_(std::move(columns)), undo_(new QUndoStack(this)) {
    // One slot for each column. Columns that sort by number leave theirs null, so loops over keys_
    // test for it.
    keys_.resize(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c)
        if (!columns_[c].number)
            keys_[c] = std::make_unique<MailListSortKeys>();
}

MailListModel::~MailListModel() = default;

bool MailListModel::isSignColumn(int c) const {
    return c >= 0 && c < columnCount() && column(c).sign != MailListColumn::Sign::none;
}

QString MailListModel::spokenName(int c) const {
    if (c < 0 || c >= columnCount())
        return {};
    return QCoreApplication::translate("MailListModel", column(c).spokenName);
}

void MailListModel::setMails(TMails* mails) {
    beginResetModel();
    mails_ = mails;
    // A new list starts in its own order with no filter; a sort has to be asked for again.
    order_.resize(mails_ ? mails_->size() : 0);
    std::iota(order_.begin(), order_.end(), 0u);
    rows_ = order_;
    filterText_.clear();
    filterFolded_.clear();
    searchTexts_.clear();
    searchKnown_.clear();
    searchStamps_.clear();
    dropKeys();
    // The steps point at mails of the previous list and must not be undone on this one.
    undo_->clear();
    endResetModel();
}

int MailListModel::mailCount() const {
    return mails_ ? static_cast<int>(order_.size()) : 0;
}

// Null for a row out of range, so callers test the result instead of the row.
TMail* MailListModel::mailAt(int row) const {
    if (!mails_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    // A list changed behind the model's back shows no row beyond its end.
    const std::uint32_t position = rows_[static_cast<size_t>(row)];
    return position < mails_->size() ? (*mails_)[position].get() : nullptr;
}

// Searches the shown rows one by one; a mail that the filter hides gives -1, just like one that is
// not in the list.
int MailListModel::rowOf(const TMail* mail) const {
    if (!mail)
        return -1;
    for (size_t row = 0; row < rows_.size(); ++row)
        if (mailAt(static_cast<int>(row)) == mail)
            return static_cast<int>(row);
    return -1;
}

QString MailListModel::sizeText(std::int32_t size) {
    // Thousands, not 1024, rounded down but not to zero: 2999 gives "2 K", 400 gives "1 K".
    std::int32_t k = size / 1000;
    if (k == 0)
        k = 1;
    return QStringLiteral("%1 K").arg(k);
}

QString MailListModel::searchFold(const QString& text) {
    // Most header text is ASCII: nothing to decompose.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    // The decomposition splits an accented letter into its base letter and a combining mark, and
    // the loop drops the mark. "Café" and "cafe" both become "cafe", so either finds the other.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    return bare.toCaseFolded();
}

QModelIndex MailListModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex() without its two virtual calls: the view's layout asks for every row.
    if (row < 0 || column < 0 || parent.isValid() || !mails_ ||
        static_cast<std::size_t>(row) >= rows_.size() ||
        static_cast<std::size_t>(column) >= columns_.size())
        return {};
    // Qt hashes an index as row * 16 + column + internal id, unmixed, so the
    // rows of one column would crowd a sixteenth of a hash table. The id
    // spreads them, which keeps moving persistent indexes linear when a sort
    // reorders 50,000 rows.
    const std::uint32_t spread = static_cast<std::uint32_t>(row) * 2654435761u;
    return createIndex(row, column, quintptr{spread});
}

int MailListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !mails_)
        return 0;
    return static_cast<int>(rows_.size());
}

int MailListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MailListModel::data(const QModelIndex& index, int role) const {
    const TMail* mail = index.isValid() ? mailAt(index.row()) : nullptr;
    if (!mail || index.column() >= columnCount())
        return {};
    const MailListColumn& col = column(index.column());
    using Sign = MailListColumn::Sign;
    switch (role) {
    case Qt::DisplayRole:
        // Header fields come from the server: shown as plain text with
        // control and bidirectional characters defused.
        return col.text ? col.text(*mail) : QString();
    case Qt::CheckStateRole:
        if (col.sign == Sign::tick)
            return mail->markedForDeletion ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole: {
        // A sign's tip tells whether it applies; the others also say why
        // the rules marked or kept the mail.
        if (col.sign == Sign::urgent || col.sign == Sign::attachment)
            return col.applies && col.applies(*mail) ? spokenName(index.column()) : QString();
        if (col.sign == Sign::tick)
            return mail->markedForDeletion ? spokenName(index.column()) : QString();
        const QString text = col.text ? col.text(*mail) : QString();
        // The reason column already shows the reason as its text, so its tip does not add it a
        // second time.
        if (mail->ruleReason.empty() || index.column() == ReasonColumn)
            return text.isEmpty() ? QString() : plainToolTip(text);
        const QString reason = shownReason(mail->ruleReason);
        return plainToolTip(text.isEmpty() ? reason : text + QLatin1Char('\n') + reason);
    }
    case Qt::AccessibleTextRole:
        // The first column speaks for the whole row; the others give just their own cell.
        if (index.column() == 0)
            return rowAccessibleText(index.row());
        // Unlike the other signs, a missing attachment is spoken as well.
        if (col.sign == Sign::attachment)
            return mail->hasAttachment ? tr("Attachment") : tr("No attachment");
        if (col.sign != Sign::none)
            return col.applies && col.applies(*mail) ? spokenName(index.column()) : QString();
        return col.text ? col.text(*mail) : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
    default:
        return {};
    }
}

bool MailListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TMail* mail = index.isValid() ? mailAt(index.row()) : nullptr;
    if (!mail || role != Qt::CheckStateRole ||
        column(index.column()).sign != MailListColumn::Sign::tick)
        return false;
    // Anything but Checked, a partial check included, counts as unmarked.
    const bool wanted = value.value<Qt::CheckState>() == Qt::Checked;
    // A value the mail already has adds no undo step, yet the call still reports success.
    if (wanted != mail->markedForDeletion)
        toggleMark(index.row());
    return true;
}

QVariant MailListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const MailListColumn& col = column(section);
    if (role == Qt::DisplayRole)
        return tr(col.caption);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return spokenName(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(col.alignment);
    return {};
}

Qt::ItemFlags MailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The tick column alone offers a check box, matching what setData() accepts.
    if (column(index.column()).sign == MailListColumn::Sign::tick)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QString MailListModel::rowAccessibleText(int row) const {
    const TMail* mail = mailAt(row);
    if (!mail)
        return {};
    QStringList parts;
    const QString from = plainDisplayLine(emailIdsToText(mail->from));
    parts << tr("From %1").arg(from.isEmpty() ? tr("unknown sender") : from);
    parts << tr("Subject %1").arg(plainDisplayLine(mail->subject));
    // A mail can carry a reason without being marked by the rules. The tool tip shows it in both
    // cases, this sentence only for a marked one.
    if (mail->ruleMarked && !mail->ruleReason.empty())
        parts << tr("marked by the rules: %1").arg(shownReason(mail->ruleReason));
    if (mail->priority == 1)
        parts << tr("Urgent");
    if (mail->hasAttachment)
        parts << tr("Attachment");
    parts << tr("Size %1").arg(sizeText(mail->size));
    // A date of 0 means there is none to read out.
    if (mail->date != 0)
        parts << tr("Date %1").arg(mailDateText(mail->date));
    if (mail->markedForDeletion)
        parts << tr("marked for deletion");
    return parts.join(QStringLiteral(", "));
}

// Marks.

bool MailListModel::isMarked(int row) const {
    const TMail* mail = mailAt(row);
    return mail && mail->markedForDeletion;
}

int MailListModel::markedCount() const {
    int count = 0;
    // Runs over order_, not rows_, so marks hidden by the filter are counted.
    if (mails_)
        for (const std::uint32_t position : order_)
            count += position < mails_->size() && (*mails_)[position]->markedForDeletion ? 1 : 0;
    return count;
}

int MailListModel::hiddenMarkedCount() const {
    int shown = 0;
    for (int row = 0; row < rowCount(); ++row)
        shown += isMarked(row) ? 1 : 0;
    // With 5 marked mails of which 3 are in the rows, 2 are hidden.
    return markedCount() - shown;
}

// The flip is relative: undo restores the earlier marks only if nobody changed them outside the
// undo stack meanwhile. Changes made elsewhere therefore have to be recorded through
// marksChangedOutside().
void MailListModel::flipMarks(const std::vector<TMail*>& mails) {
    for (TMail* mail : mails)
        mail->markedForDeletion = !mail->markedForDeletion;
    repaintMarks();
}

void MailListModel::repaintMarks() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::CheckStateRole, Qt::AccessibleTextRole});
    // Sent even with no row to repaint, since undo can flip mails that the filter hides and the
    // counts change with them.
    emit marksChanged();
}

void MailListModel::pushFlip(std::vector<TMail*> flipped, const QString& stepText, bool done) {
    // A command that changes nothing must not leave an undo step without effect.
    if (flipped.empty())
        return;
    // Pushing also carries the flip out, through redo(), and the stack owns the command from here
    // on.
    undo_->push(new MarkFlip(this, std::move(flipped), stepText, done));
}

// Calls wanted with each shown row and its present mark, and collects the mails whose mark should
// differ. With rows marked 1, 0, 1, 0 "Select All" flips rows 1 and 3, so undo clears those two
// and leaves the others marked. Mails that the filter hides keep their marks.
template <typename Wanted>
void MailListModel::changeShownMarks(const QString& stepText, Wanted wanted) {
    std::vector<TMail*> flipped;
    for (int row = 0; row < rowCount(); ++row)
        if (TMail* mail = mailAt(row);
            mail && wanted(row, mail->markedForDeletion) != mail->markedForDeletion)
            flipped.push_back(mail);
    pushFlip(std::move(flipped), stepText, false);
}

void MailListModel::toggleMark(int row) {
    TMail* mail = mailAt(row);
    if (!mail)
        return;
    pushFlip({mail}, mail->markedForDeletion ? tr("Unmark") : tr("Mark"), false);
}

void MailListModel::markRows(int first, int last, bool clearOthers) {
    // The range may be given from either end. With row 0 marked, rows 3 to 2 leave 2 and 3 marked
    // when clearOthers is set, and 0, 2 and 3 when it is not.
    if (first > last)
        std::swap(first, last);
    changeShownMarks(tr("Mark"), [&](int row, bool marked) {
        return (row >= first && row <= last) || (!clearOthers && marked);
    });
}

void MailListModel::markAll() {
    changeShownMarks(tr("Select All"), [](int, bool) { return true; });
}

void MailListModel::clearMarks() {
    changeShownMarks(tr("Clear All"), [](int, bool) { return false; });
}

void MailListModel::invertMarks() {
    changeShownMarks(tr("Invert"), [](int, bool marked) { return !marked; });
}

void MailListModel::setMarks(const std::vector<char>& byRow, const QString& stepText) {
    changeShownMarks(stepText, [&](int row, bool marked) {
        // Rows beyond the end of byRow keep their marks: two flags for four rows change at most
        // the first two.
        return static_cast<size_t>(row) < byRow.size() ? byRow[static_cast<size_t>(row)] != 0
                                                       : marked;
    });
}

// Covers the whole list, hidden mails included. It holds plain pointers, so it has to be compared
// while the same mails still exist.
MailListModel::MarkSnapshot MailListModel::snapshotMarks() const {
    MarkSnapshot marks;
    if (mails_) {
        marks.reserve(mails_->size());
        for (const auto& mail : *mails_)
            marks.emplace_back(mail.get(), mail->markedForDeletion);
    }
    return marks;
}

void MailListModel::marksChangedOutside(const MarkSnapshot& before, const QString& stepText) {
    std::vector<TMail*> flipped;
    for (const auto& [mail, marked] : before)
        if (mail->markedForDeletion != marked)
            flipped.push_back(mail);
    // The marks have their new values already, so the step is pushed as done.
    pushFlip(std::move(flipped), stepText, true);
    // A step pushed as done skips its first flip and the repaint that goes with it.
    repaintMarks();
}

// Sorting and the filter.

void MailListModel::dropKeys() {
    for (auto& keys : keys_)
        if (keys)
            keys->reset(QLocale());
}

const MailListSortKeys& MailListModel::textKeys(int c) {
    MailListSortKeys& keys = *keys_[static_cast<size_t>(c)];
    // QLocale() is the present default locale; keys made for another one are not comparable with
    // new ones.
    if (keys.locale() != QLocale())
        keys.reset(QLocale());
    keys.resize(mails_->size());
    const auto text = column(c).text;
    for (size_t i = 0; i < keys.size(); ++i) {
        const TMail& mail = *(*mails_)[i];
        // The stamp ties a key to the header it was made from, so a repeated sort computes only
        // the keys that are missing or out of date.
        if (keys.known(i, mail.headerStamp))
            continue;
        keys.set(i, text ? text(mail) : QString(), mail.headerStamp);
    }
    return keys;
}

void MailListModel::sort(int c, Qt::SortOrder order) {
    if (!mails_ || order_.empty() || c < 0 || c >= columnCount())
        return;
    const bool descending = order == Qt::DescendingOrder;
    const TMails& mails = *mails_;
    if (std::any_of(order_.begin(), order_.end(),
                    [&](std::uint32_t position) { return position >= mails.size(); }))
        return; // the list changed behind the model's back; setMails comes next
    std::vector<std::uint32_t> sorted;
    if (const auto number = column(c).number) {
        // Sorts order_, hidden mails included, so they have their place when the filter lets them
        // back. It starts from the present order, which the stable sort keeps among equals: by
        // date and then by sender leaves the mails of one sender in date order.
        sorted = sortedRows(
            order_, descending, [&](std::uint32_t p) { return number(*mails[p]); }, lessThan);
    } else {
        const MailListSortKeys& keys = textKeys(c);
        sorted = sortedRows(
            order_, descending, [&](std::uint32_t p) { return keys.key(p); }, lessThan);
    }
    setRowOrder(std::move(sorted));
}

const QString& MailListModel::searchText(std::uint32_t position) {
    // The three vectors run parallel to the list; a different size means they were not built for
    // it, and all start again.
    if (searchTexts_.size() != mails_->size()) {
        searchTexts_.assign(mails_->size(), QString());
        searchKnown_.assign(mails_->size(), 0);
        searchStamps_.assign(mails_->size(), 0);
    }
    const TMail& mail = *(*mails_)[position];
    if (!searchKnown_[position] || searchStamps_[position] != mail.headerStamp) {
        searchStamps_[position] = mail.headerStamp;
        QString text;
        // The separator keeps a match inside one column: a sender ending in "ann" before a subject
        // starting with "a" is not found by "anna".
        for (const Column c : searchedColumns)
            if (c < columnCount() && column(c).text)
                text += column(c).text(mail) + QChar(0x1F); // no text holds this separator
        searchTexts_[position] = searchFold(text);
        searchKnown_[position] = 1;
    }
    return searchTexts_[position];
}

bool MailListModel::matches(std::uint32_t position) {
    // An empty filter is tested first, so no search text is built until there is something to look
    // for.
    return filterFolded_.isEmpty() || searchText(position).contains(filterFolded_);
}

void MailListModel::setFilterText(const QString& text) {
    if (!mails_ || text == filterText_)
        return;
    const QString folded = searchFold(text);
    filterText_ = text;
    // Typing "Re" over "re" changes the text but not its folded form, so the rows can stay as they
    // are.
    if (folded == filterFolded_)
        return;
    filterFolded_ = folded;
    // Filters the full order again, not the shown rows, so a shorter filter text brings mails back
    // in their sorted places.
    setRowOrder(order_);
}

void MailListModel::setRowOrder(std::vector<std::uint32_t> order) {
    // Has to come before the persistent indexes are read below: selection models answer this
    // signal by storing their selection as such indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::uint32_t> shown;
    shown.reserve(order.size());
    for (const std::uint32_t position : order)
        if (matches(position))
            shown.push_back(position);
    // The way back from list position to new row, -1 for a hidden mail. Shown positions 4, 1 give
    // newRow[4] = 0 and newRow[1] = 1.
    std::vector<int> newRow(mails_->size(), -1);
    for (size_t row = 0; row < shown.size(); ++row)
        newRow[shown[row]] = static_cast<int>(row);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        const int row = newRow[rows_[static_cast<size_t>(old.row())]];
        to.append(row < 0 ? QModelIndex() : index(row, old.column()));
    }
    order_ = std::move(order);
    rows_ = std::move(shown);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Moves the mails into the sorted order, hidden ones too. The rows show the same mails before and
// after, so no signal is sent; what changes is the position each row refers to.
void MailListModel::applyRowOrder() {
    if (!mails_ || order_.size() != mails_->size())
        return;
    bool inOrder = true;
    for (size_t i = 0; i < order_.size() && inOrder; ++i)
        inOrder = order_[i] == i;
    if (inOrder)
        return;
    TMails ordered;
    ordered.reserve(order_.size());
    for (const std::uint32_t position : order_)
        ordered.push_back(std::move((*mails_)[position]));
    // Swapped into the same list object, so the owner's reference stays good. The mails keep their
    // addresses, which the undo steps rely on.
    mails_->swap(ordered);
    // The kept keys and texts move with their mails.
    for (auto& keys : keys_)
        if (keys && keys->size() == order_.size())
            keys->permute(order_);
        else if (keys)
            keys->reset(keys->locale());
    // Search texts of another size are left alone; searchText() rebuilds them when next asked.
    if (searchTexts_.size() == order_.size()) {
        std::vector<QString> texts(order_.size());
        std::vector<char> known(order_.size());
        std::vector<std::uint64_t> stamps(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            texts[i] = std::move(searchTexts_[order_[i]]);
            known[i] = searchKnown_[order_[i]];
            stamps[i] = searchStamps_[order_[i]];
        }
        searchTexts_.swap(texts);
        searchKnown_.swap(known);
        searchStamps_.swap(stamps);
    }
    // The inverse of order_: with order_ 2, 0, 1 the mail from position 2 is now at 0, so
    // newPosition is 1, 2, 0, and rows_ 2, 1 become 0, 2.
    std::vector<std::uint32_t> newPosition(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        newPosition[order_[i]] = static_cast<std::uint32_t>(i);
    for (std::uint32_t& position : rows_)
        position = newPosition[position];
    // Last, because the steps above still read the old order; from here on position and sorted
    // place are the same.
    std::iota(order_.begin(), order_.end(), 0u);
}

// Forgets what was cached for this mail whatever its stamp says. The row keeps its place, and
// stays shown, until the next sort or filter.
void MailListModel::mailChanged(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::uint32_t position = rows_[static_cast<size_t>(row)];
    for (auto& keys : keys_)
        if (keys && position < keys->size())
            keys->forget(position);
    if (position < searchKnown_.size())
        searchKnown_[position] = 0;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Drops every cached text and repaints, but neither sorts nor filters again.
void MailListModel::refreshAll() {
    dropKeys();
    std::fill(searchKnown_.begin(), searchKnown_.end(), 0);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
