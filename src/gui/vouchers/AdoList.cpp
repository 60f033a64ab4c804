/*
 * Shows a query's result as a flat list and hides the columns that only carry an image number or
 * an ID. Fill stores both values in column 0 of each row under roles of their own, and the item
 * and selection methods read them from there. Images must be set before Fill, since icons are
 * assigned while the rows are built.
 */
#include "AdoList.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"

#include <QHeaderView>

namespace wbq::gui {

namespace {

// Both roles are kept on column 0, whichever result column the values came from.
constexpr int IdRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;

} // namespace

CAdoList::CAdoList(const GuiContext& context, QWidget* parent)
    : QTreeWidget(parent), context_(context) {
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
}

int CAdoList::Fill(Database& db, const SqlQuery& query, int imageColumn, int dataColumn) {
    // No repainting while rows and widths change; it is switched on again at the end, after an
    // error too.
    setUpdatesEnabled(false);
    clear();
    int rows = 0;
    try {
        Statement st = db.ExecSql(query);
        QList<int> shown;
        QStringList headers;
        // Column 0 is shown even if it is the image or data column. With five result columns,
        // image 3 and data 4, the list shows 0, 1 and 2.
        for (int c = 0; c < st.columnCount(); ++c)
            if (c == 0 || (c != imageColumn && c != dataColumn)) {
                shown << c;
                headers << st.columnName(c);
            }
        setColumnCount(int(headers.size()));
        setHeaderLabels(headers);
        QList<QTreeWidgetItem*> items;
        for (; !st.eof(); st.moveNext(), ++rows) {
            auto* item = new QTreeWidgetItem;
            for (int i = 0; i < shown.size(); ++i)
                item->setText(i, VariantToString(st.value(shown[i])));
            // A negative image column means a list without images.
            if (imageColumn >= 0) {
                const int image = VariantToString(st.value(imageColumn)).toInt();
                // The number is stored even if no image exists for it; the row then just has no
                // icon.
                item->setData(0, ImageRole, image);
                if (image >= 0 && image < images_.size())
                    item->setIcon(0, images_.at(image));
            }
            // Without a data column each row gets the ID 0, which differs from the -1 for no row.
            item->setData(0, IdRole,
                          dataColumn >= 0 ? VariantToString(st.value(dataColumn)).toLongLong() : 0);
            items << item;
        }
        addTopLevelItems(items);
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(context_.prompter, context_.app.log(), e);
        rows = -1;
    }
    for (int c = 0; c < columnCount(); ++c) {
        resizeColumnToContents(c);
        // The last column stretches to the edge, so only the others get extra space.
        if (c + 1 < columnCount())
            setColumnWidth(c, columnWidth(c) + 10);
    }
    setUpdatesEnabled(true);
    return rows;
}

qint64 CAdoList::itemId(const QTreeWidgetItem* item) {
    return item ? item->data(0, IdRole).toLongLong() : -1;
}

int CAdoList::itemImage(const QTreeWidgetItem* item) {
    return item ? item->data(0, ImageRole).toInt() : -1;
}

qint64 CAdoList::selectedId() const {
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : itemId(items.first());
}

// Walks the rows from top to bottom, so the IDs come in the order shown and not in the order of
// selection.
QList<qint64> CAdoList::selectedIds() const {
    QList<qint64> ids;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            ids << itemId(topLevelItem(i));
    return ids;
}

// Makes the first row with this ID current; without a match the selection stays as it was.
bool CAdoList::selectId(qint64 id) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (itemId(topLevelItem(i)) == id) {
            setCurrentItem(topLevelItem(i));
            return true;
        }
    return false;
}

} // namespace wbq::gui
