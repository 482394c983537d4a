#include "ui/MailListModel.h"

#include "mail/EmailId.h"
#include "mail/MailSort.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"

#include <QCollator>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace {

const std::array<const char*, TMailListModel::columnCountValue> captions = {
    "PRIORITY", "ATTACH", "Size", "Date", "From", "Subject", "Reason"};

} // namespace

TMailListModel::TMailListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMailListModel::setMails(TMails* mails) {
    beginResetModel();
    mails_ = mails;
    endResetModel();
}

TMail* TMailListModel::mailAt(int row) const {
    if (!mails_ || row < 0 || row >= static_cast<int>(mails_->size()))
        return nullptr;
    return (*mails_)[static_cast<size_t>(row)].get();
}

QString TMailListModel::caption(int column) {
    if (column < 0 || column >= columnCountValue)
        return {};
    return QString::fromLatin1(captions[static_cast<size_t>(column)]);
}

int TMailListModel::columnOfCaption(const QString& text) {
    for (int c = 0; c < columnCountValue; ++c)
        if (text == QLatin1String(captions[static_cast<size_t>(c)]))
            return c;
    return -1;
}

QString TMailListModel::sizeText(std::int32_t size) {
    std::int32_t k = size / 1000;
    if (k == 0)
        k = 1;
    return QStringLiteral("%1 K").arg(k);
}

int TMailListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !mails_)
        return 0;
    return static_cast<int>(mails_->size());
}

int TMailListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCountValue;
}

QVariant TMailListModel::data(const QModelIndex& index, int role) const {
    const TMail* mail = index.isValid() ? mailAt(index.row()) : nullptr;
    if (!mail || index.column() >= columnCountValue)
        return {};
    if (role == Qt::ToolTipRole && !mail->ruleReason.empty() && index.column() >= SizeColumn) {
        // The row's tip tells why the rules marked or kept the mail.
        const QString reason = plainDisplayLine(mail->ruleReason);
        if (index.column() == ReasonColumn)
            return plainToolTip(reason);
        const QString text = data(index, Qt::DisplayRole).toString();
        return plainToolTip(text.isEmpty() ? reason : text + QLatin1Char('\n') + reason);
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // Header fields come from the server: shown as plain text with
        // control and bidirectional characters defused.
        switch (index.column()) {
        case PriorityColumn:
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

QVariant TMailListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCountValue)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        if (section == PriorityColumn)
            return tr("Urgent");
        if (section == AttachColumn)
            return tr("Attachment");
        if (role == Qt::AccessibleTextRole)
            return caption(section);
    }
    return {};
}

Qt::ItemFlags TMailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString TMailListModel::rowAccessibleText(const TMail& mail) const {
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

void TMailListModel::sortByShownText(TMails& mails, int column, int direction) {
    const bool byFrom = column == FromColumn;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One collation key per mail; comparing two keys is then a byte compare.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(mails.size());
    for (const std::unique_ptr<TMail>& mail : mails)
        keys.push_back(collator.sortKey(
            plainDisplayLine(byFrom ? emailIdsToText(mail->from) : mail->subject)));
    std::vector<std::uint32_t> order(mails.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return keys[a].compare(keys[b]) * direction < 0;
    });
    TMails sorted;
    sorted.reserve(mails.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(mails[i]));
    mails.swap(sorted);
}

void TMailListModel::sortMails(TMails& mails, int column, int direction) {
    switch (column) {
    case PriorityColumn:
        sortMailsByPriority(mails, direction);
        break;
    case AttachColumn:
        sortMailsByAttachment(mails, direction);
        break;
    case SizeColumn:
        sortMailsBySize(mails, direction);
        break;
    case DateColumn:
        sortMailsByDate(mails, direction);
        break;
    case FromColumn:
    case SubjectColumn:
        sortByShownText(mails, column, direction);
        break;
    case ReasonColumn:
        std::stable_sort(mails.begin(), mails.end(), [direction](const auto& a, const auto& b) {
            return direction > 0 ? a->ruleReason < b->ruleReason : b->ruleReason < a->ruleReason;
        });
        break;
    default:
        break;
    }
}

void TMailListModel::refreshAll() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCountValue - 1));
}
