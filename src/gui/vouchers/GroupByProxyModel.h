#pragma once

#include <QAbstractItemModel>
#include <QVector>

namespace wbq::gui {

// Groups the rows of a flat model by the text of one column: one header row
// per value (in the order the values first appear), the rows below it.
class GroupByProxyModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GroupByProxyModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    void setSourceModel(QAbstractItemModel* source);
    void setGroupColumn(int column); // -1: no grouping
    int groupColumn() const { return column_; }

    QModelIndex mapToSource(const QModelIndex& index) const;
    QModelIndex mapFromSource(const QModelIndex& source) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rebuild();

    struct Group {
        QString label;
        QVector<int> rows;
    };
    QAbstractItemModel* source_ = nullptr;
    int column_ = -1;
    QVector<Group> groups_;
    QVector<QPair<int, int>> where_; // source row -> (group, row in group)
};

} // namespace wbq::gui
