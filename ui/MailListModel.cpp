#include "ui/MailListModel.h"

#include "mail/EmailId.h"
#include "ui/MailTexts.h"
#include "util/DisplayText.h"

#include <array>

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
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant TMailListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCountValue)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::ToolTipRole) {
        if (section == PriorityColumn)
            return tr("Urgent");
        if (section == AttachColumn)
            return tr("Attachment");
    }
    return {};
}

Qt::ItemFlags TMailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TMailListModel::refreshAll() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCountValue - 1));
}
