/*
 * Presents the vouchers to Qt's item views as a flat table, one row per voucher. The rows come
 * from one of two sources: a vector held in memory, or lazy_, which reads them from the data file
 * on demand and takes precedence while it is set. The row accessors, rowCount() and data() choose
 * the source by testing lazy_, so the setters replace both sources inside one model reset. Which
 * vouchers have documents is kept apart from the rows, as a set of IDs.
 */
#include "VoucherListModel.h"

#include "LazyVoucherRows.h"
#include "app/IconLibrary.h"
#include "app/LazyIcon.h"
#include "data/Conversions.h"
#include "masterdata/DirectionIcons.h"

#include <QBrush>
#include <QFont>

namespace wbq::gui {

VoucherListModel::VoucherListModel(QObject* parent)
    : QAbstractTableModel(parent),
      newestIcon_(LazyFileIcon({{16, QStringLiteral(":/theme/icons/16/newest.png")}})),
      clipIcon_(LazyFileIcon({{16, QStringLiteral(":/theme/icons/16/attachment.png")}})) {}

// The set can change without a reset, so the sort order and selection of the views survive; just
// the Documents column is announced as changed. An empty table is left out because it has no last
// row to build an index for.
void VoucherListModel::setDocumentVouchers(QSet<qint64> ids) {
    withDocuments_ = std::move(ids);
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, Documents), index(rows - 1, Documents));
}

// Dropping lazy_ is what makes the new vector visible, as a lazy source left in place would still
// win.
void VoucherListModel::setRows(QVector<VoucherRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    lazy_.reset();
    endResetModel();
}

void VoucherListModel::setLazyRows(std::shared_ptr<const LazyVoucherRows> rows) {
    beginResetModel();
    rows_.clear();
    // clear() may keep the capacity; squeeze() gives back the memory of a list no longer shown.
    rows_.squeeze();
    lazy_ = std::move(rows);
    endResetModel();
}

VoucherRow VoucherListModel::row(int r) const {
    return lazy_ ? lazy_->row(r) : rows_.at(r);
}

// The short German name comes with a dot, "Mo.", which is removed before the date is appended. A
// row that holds nothing but its ID has no valid date, so its date part is empty.
QString VoucherListModel::dateText(const VoucherRow& r) const {
    // German weekday names ("Mo", "Di", ...) whatever the system's language
    static const QLocale german = moneyLocale();
    const QString date = r.bookingDate.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (!dayName_)
        return date;
    QString day = german.dayName(r.bookingDate.date().dayOfWeek(), QLocale::ShortFormat);
    day.remove(QLatin1Char('.'));
    return day + QLatin1Char(' ') + date;
}

// For walking the whole list, as in printing: a lazy source then keeps the blocks around the
// visible rows. With rows in memory it equals row().
VoucherRow VoucherListModel::passRow(int r) const {
    return lazy_ ? lazy_->passRow(r) : rows_.at(r);
}

qint64 VoucherListModel::id(int r) const {
    return lazy_ ? lazy_->id(r) : rows_.at(r).id;
}

// A valid parent is a cell, and cells of a table have no children, so Qt expects 0 here.
int VoucherListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return lazy_ ? lazy_->count() : int(rows_.size());
}

int VoucherListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VoucherListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Answered before any row is fetched: a lazy list knows its IDs, so looking up many of them
    // reads nothing from the data file.
    if (role == IdRole)
        return id(index.row());
    // a long list reads the row only for what is drawn of it
    VoucherRow fetched;
    if (lazy_)
        fetched = lazy_->row(index.row());
    // Binds to the fetched copy or straight to the element in memory, which saves copying a row
    // for each cell and role. The copy is declared outside the condition so that it lives as long
    // as the reference.
    const VoucherRow& r = lazy_ ? fetched : rows_.at(index.row());
    switch (index.column()) {
    case Direction:
        if (role == Qt::DecorationRole) {
            static const QList<QIcon> icons = directionIcons();
            // income doubles as the index of the icon, 0 for expense and 1 for income; value()
            // yields an empty icon for an index outside the list.
            return icons.value(r.income);
        }
        if (role == SortRole)
            return r.income;
        if (role == Qt::ToolTipRole)
            return r.income ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe");
        break;
    case Date:
        if (role == Qt::DisplayRole)
            return dateText(r);
        if (role == SortRole)
            return r.bookingDate;
        break;
    case Kind:
        if (role == Qt::DisplayRole || role == SortRole)
            return r.kindText;
        if (role == Qt::DecorationRole) {
            // The mark for the newest voucher wins over the symbol of its kind, as a cell has room
            // for one decoration.
            if (r.newest)
                return newestIcon_;
            if (icons_ && r.symbol > 0)
                return icons_->GetIcon(r.symbol);
        }
        break;
    case Amount:
        // asprintf() writes a point whatever the locale, 1234.5 as "1234.50".
        if (role == Qt::DisplayRole)
            return QString::asprintf("%.2f", r.amount);
        // Sorting takes the number itself: as text, "10.00" would come before "9.50".
        if (role == SortRole)
            return r.amount;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole)
            return QBrush(r.income ? QColor(0, 153, 0) : QColor(204, 0, 0));
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Confirmed:
        if (role == Qt::DisplayRole)
            return r.confirmed ? QStringLiteral("✓") : QString();
        if (role == SortRole)
            return r.confirmed;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::ToolTipRole && r.confirmed)
            return QStringLiteral("von einem Kontoauszug der Bank bestätigt");
        break;
    case Documents:
        // Looked up by ID, so the clip also appears on a row whose other fields could not be read.
        if (role == Qt::DecorationRole && withDocuments_.contains(r.id))
            return clipIcon_;
        if (role == SortRole)
            return withDocuments_.contains(r.id);
        if (role == Qt::ToolTipRole && withDocuments_.contains(r.id))
            return QStringLiteral("Dokument aufbewahrt (Strg+Umschalt+D zeigt es)");
        break;
    case Account:
        if (role == Qt::DisplayRole || role == SortRole)
            return r.account;
        break;
    case Remark:
        if (role == Qt::DisplayRole || role == SortRole)
            return r.remark;
        break;
    default:
        break;
    }
    return {};
}

QVariant VoucherListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers get no data from here, not even the row numbers of the base class.
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Direction:
            return QStringLiteral("E/A");
        case Date:
            return QStringLiteral("Datum");
        case Kind:
            return QStringLiteral("Belegart");
        case Amount:
            return QStringLiteral("Betrag (%1)").arg(currency_);
        case Confirmed:
            return QStringLiteral("Bank");
        // The title stays empty because the column is marked by the clip icon and explained by a
        // tooltip, both supplied below.
        case Documents:
            return QString();
        case Account:
            return QStringLiteral("Konto");
        case Remark:
            return QStringLiteral("Bemerkung");
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && section == Direction)
        return QStringLiteral("Einnahmen / Ausgaben");
    if (role == Qt::ToolTipRole && section == Confirmed)
        return QStringLiteral("Von einem Kontoauszug der Bank bestätigt");
    if (role == Qt::ToolTipRole && section == Documents)
        return QStringLiteral("Beleg: Rechnung oder Foto aufbewahrt");
    if (role == Qt::DecorationRole && section == Documents)
        return clipIcon_;
    if (role == Qt::TextAlignmentRole && section == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace wbq::gui
