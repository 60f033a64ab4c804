#pragma once

#include "data/Database.h"

#include <QIcon>
#include <QTreeWidget>

namespace wbq::gui {

struct GuiContext;

// A list filled from a query: one column per result column (headed by its
// alias) except the image and data columns; each row carries the data
// column's value as its ID and shows the image of the image column's value.
class CAdoList : public QTreeWidget {
    Q_OBJECT
public:
    CAdoList(const GuiContext& context, QWidget* parent);

    // Images by index, shown for the image column's value.
    void setImages(const QList<QIcon>& images) { images_ = images; }

    // Replaces all columns and rows; returns the number of rows, or -1 after
    // a database error (reported; the rows read so far stay).
    int Fill(Database& db, const SqlQuery& query, int imageColumn, int dataColumn);

    static qint64 itemId(const QTreeWidgetItem* item);
    static int itemImage(const QTreeWidgetItem* item);
    qint64 selectedId() const; // -1 without selection
    QList<qint64> selectedIds() const;
    bool selectId(qint64 id);

private:
    const GuiContext& context_;
    QList<QIcon> images_;
};

} // namespace wbq::gui
