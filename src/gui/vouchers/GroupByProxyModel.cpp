/*
 * Turns a flat source model into two levels, groups of equal text in one column and below them the
 * source rows. rebuild() reads the source once and fills two tables: groups_ lists the source rows
 * of each group, where_ gives group and position for each source row. The internal ID of an index
 * tells the levels apart: 0 is a group, n + 1 is a row inside group n. Both tables hold source row
 * numbers, so they have to be rebuilt whenever rows come, go or change places.
 */
#include "GroupByProxyModel.h"

#include <QFont>
#include <QHash>

namespace wbq::gui {

void GroupByProxyModel::setSourceModel(QAbstractItemModel* source) {
    // Otherwise the previous source would go on triggering rebuilds.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    connect(source_, &QAbstractItemModel::modelReset, this, &GroupByProxyModel::rebuild);
    connect(source_, &QAbstractItemModel::layoutChanged, this, [this] { rebuild(); });
    connect(source_, &QAbstractItemModel::rowsInserted, this, &GroupByProxyModel::rebuild);
    connect(source_, &QAbstractItemModel::rowsRemoved, this, &GroupByProxyModel::rebuild);
    rebuild();
}

// A negative column stops grouping and leaves this model without rows.
void GroupByProxyModel::setGroupColumn(int column) {
    column_ = column;
    rebuild();
}

void GroupByProxyModel::rebuild() {
    beginResetModel();
    groups_.clear();
    where_.clear();
    if (source_ && column_ >= 0) {
        // Finds a label's group without searching the list; the groups themselves keep the order
        // in which their labels first appear.
        QHash<QString, int> byLabel;
        const int rows = source_->rowCount();
        where_.resize(rows);
        for (int r = 0; r < rows; ++r) {
            const QString label = source_->index(r, column_).data().toString();
            auto it = byLabel.find(label);
            if (it == byLabel.end()) {
                it = byLabel.insert(label, int(groups_.size()));
                groups_.push_back({label, {}});
            }
            // The size before the append is the row's position in its group. Labels A, B, A give A
            // the rows 0 and 2 and B the row 1, and where_ becomes (0,0), (1,0), (0,1).
            where_[r] = {*it, int(groups_[*it].rows.size())};
            groups_[*it].rows.push_back(r);
        }
    }
    endResetModel();
}

QModelIndex GroupByProxyModel::mapToSource(const QModelIndex& index) const {
    // Group rows have no counterpart in the source and give an invalid index.
    if (!index.isValid() || index.internalId() == 0 || !source_)
        return {};
    const Group& g = groups_.at(int(index.internalId() - 1));
    return source_->index(g.rows.at(index.row()), index.column());
}

QModelIndex GroupByProxyModel::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid() || source.row() >= where_.size())
        return {};
    // In the example A, B, A, source row 2 becomes row 1 with ID 1; mapToSource takes group 0,
    // position 1 and is back at row 2.
    const auto [group, row] = where_.at(source.row());
    return createIndex(row, source.column(), quintptr(group + 1));
}

QModelIndex GroupByProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < groups_.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Rows inside a group have no children, so only a group is accepted as parent.
    if (parent.internalId() != 0 || row >= groups_.at(parent.row()).rows.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupByProxyModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The ID minus 1 is the group's row. The parent is always in column 0, the only column for
    // which rowCount reports children.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int GroupByProxyModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(groups_.size());
    if (parent.internalId() == 0 && parent.column() == 0)
        return int(groups_.at(parent.row()).rows.size());
    return 0;
}

int GroupByProxyModel::columnCount(const QModelIndex&) const {
    return source_ ? source_->columnCount() : 0;
}

QVariant GroupByProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() != 0)
        return mapToSource(index).data(role);
    // A group row has its text in the first column only.
    if (index.column() != 0)
        return {};
    const Group& g = groups_.at(index.row());
    // Column caption, label and number of rows, for example "Konto: Giro (3)"; rows with an empty
    // text gather under "(leer)".
    if (role == Qt::DisplayRole)
        return QStringLiteral("%1: %2 (%3)")
            .arg(source_->headerData(column_, Qt::Horizontal).toString(),
                 g.label.isEmpty() ? QStringLiteral("(leer)") : g.label)
            .arg(g.rows.size());
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant GroupByProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_ ? source_->headerData(section, orientation, role) : QVariant();
}

} // namespace wbq::gui
