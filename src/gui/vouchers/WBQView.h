#pragma once

#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherList.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QMimeData;
class QMenu;
class QAbstractItemView;
class QHeaderView;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;
class QTimer;
class QTreeView;

namespace wbq {
class CWBQDoc;
}

namespace wbq::gui {

struct GuiContext;
class CChildFrame;
class VoucherListModel;
class GroupByProxyModel;
class CGroupByArea;
class CPrintFrm;

// The voucher list of a document window: one row per voucher of the current
// selection, narrowed to the account of the account selector, with a sum row.
class CWBQView : public QWidget {
    Q_OBJECT
public:
    CWBQView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame);

    // Runs the selection (or, without one, the current selection again). A
    // long list shows its first rows at once and the rest when it is read,
    // a portion at a time while the window goes on answering.
    bool FillList(const std::optional<VoucherQuery>& query = std::nullopt);
    // Reads the rest of a list that is still being read, at once.
    void completeList();
    bool isListComplete() const { return !reader_; }
    // The rows a long list shows before the rest is read, and how many are
    // read at a time after them.
    static constexpr int FirstRows = 300;
    static constexpr int ReadPortion = 20000;
    // From this many rows on, a list holds only the IDs of its rows and reads
    // the rows as they are shown; it is sorted by the data file and not
    // grouped. Tests set it lower.
    static inline int LazyFrom = 20000;
    // The statement the list shows now (with the account filter).
    SqlQuery GetListQuery() const;
    // The selection the list shows now (none before the first) and the
    // account it is narrowed to (0: all).
    const std::optional<VoucherQuery>& listSelection() const { return base_; }
    qint64 listAccount() const;
    int GetListVoucherCount() const;

    // The view that shows the list now: a tree (which groups) for a list
    // held whole, a table for a very long list, which keeps no entry for
    // each of its rows as a tree does.
    QAbstractItemView* itemView() const;
    QHeaderView* header() const;
    QLabel* sumLabel() const { return sum_; }
    QLabel* sumCaption() const { return sumCaption_; }
    QMenu* contextMenu() const { return menu_; }
    QList<qint64> selectedIds() const;
    bool hasSelection() const { return !selectedIds().isEmpty(); }
    // Whether the first voucher marked has a document.
    bool selectionHasDocuments() const;
    VoucherListModel* model() const { return model_; }

    // Groups the rows by a column's text (-1: no grouping).
    void groupBy(int column);
    CGroupByArea* groupArea() const { return groupArea_; }

    // The list's commands: refresh, edit, copy, delete, vouchers of the kind,
    // print.
    bool onCommand(int id);
    // The list as it is shown (sort and grouping) in the print window.
    bool printList();
    // Rows a print window shows of a longer list (all are printed).
    static constexpr int ShownPrintRows = 300;
    CPrintFrm* printWindow() const;

signals:
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the row visible, scrolling only as far as needed from the top
    // of the list (at once, or when the list first gets its size).
    void showRow(const QModelIndex& index);
    // Shows the rows read; 'complete' when every row of the list is among
    // them (the count and the sum are known), 'first' when it is a new list.
    void showRows(VoucherListResult result, bool complete, bool first);
    // The same for a very long list, read as it is shown.
    void showLazyRows(VoucherIds ids, double sum, qint64 newestId, bool first);
    // Shows the tree or the table, with the columns as the user left them.
    void showView(QAbstractItemView* view);
    // Sets up a header of the list's columns (both views have one).
    void setUpHeader(QHeaderView* header);
    // The model the view shows (with its proxies between).
    const QAbstractItemModel* shownModel() const;
    // The count, the sum and the caption, the newest row current (a new list).
    void showCountAndSum(double sum, bool complete, int newestRow, bool first);
    // A very long list sorted by a column (-1: in its own order) by the data file.
    void sortLongList(int column, Qt::SortOrder order);
    void readMore();
    void finishReading();
    // The row of the model behind a row of the view (-1 for a group's row).
    int sourceRow(const QModelIndex& viewIndex) const;
    void editSelected(bool copy);
    void deleteSelected();
    void showKindOfSelected();
    // Keeps what was dropped onto a row with its voucher.
    void dropDocuments(const QModelIndex& row, const QMimeData* mime);
    // The paper clips of the vouchers with documents.
    void showDocumentMarks();
    void afterChange();
    void markGroupRows();
    void addWindowCommands();
    void placeSumRow();
    // A narrow list narrows the kind's column first (down to a minimum), so
    // that the amounts beside it are shown whole.
    void fitColumns();
    int kindWidth_ = 200; // the width the user gave the kind's column
    bool fitting_ = false;
    QModelIndex viewIndexOfSource(const QModelIndex& source) const;

    const GuiContext& context_;
    CWBQDoc& document_;
    CChildFrame& frame_;
    VoucherListModel* model_;
    QSortFilterProxyModel* sorted_;
    GroupByProxyModel* grouped_;
    CGroupByArea* groupArea_;
    QStackedWidget* views_;
    QTreeView* tree_;
    QTableView* table_;
    QLabel* empty_;
    QLabel* sum_;
    QWidget* footer_ = nullptr;
    QLabel* sumCaption_ = nullptr;
    QMenu* menu_;
    std::optional<VoucherQuery> base_;
    QPersistentModelIndex pendingRow_;
    QPointer<CPrintFrm> print_;
    double listSum_ = 0;
    int count_ = 0;
    bool windowCommandsAdded_ = false;
    std::unique_ptr<VoucherIdReader> reader_; // the rest of a long list, being read
    QTimer* readTimer_;
};

} // namespace wbq::gui
