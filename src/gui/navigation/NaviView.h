#pragma once

#include "navigation/VoucherQuery.h"

#include <QWidget>

class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace wbq {
class CWBQDoc;
}

namespace wbq::gui {

struct GuiContext;
class CChildFrame;

// The navigation pane: the fixed periods and the vouchers' quarters and
// months, by date, by kind or by group. Selecting a node fills the list.
class CNaviView : public QWidget {
    Q_OBJECT
public:
    CNaviView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame, QWidget* parent);

    // Builds the tree anew and selects the start node; false after a reported error.
    bool Rebuild();
    void setMode(NaviMode mode); // rebuilds unless the mode is already set
    NaviMode mode() const { return mode_; }
    void clearSelection();
    // Lists again what the current item selects.
    void reselect();

    QTreeWidget* tree() const { return tree_; }
    QToolBar* toolBar() const { return toolBar_; }
    // The tree's context menu (built on first use from the program's commands).
    QMenu* contextMenu();

private:
    void apply(QTreeWidgetItem* item);
    void addDateStructure(QTreeWidgetItem* parent, qint64 id, const QString& ownerText,
                          const QStringList& quarters);

    const GuiContext& context_;
    CWBQDoc& document_;
    CChildFrame& frame_;
    QToolBar* toolBar_;
    QTreeWidget* tree_;
    NaviMode mode_ = NaviMode::ByDate;
    QTreeWidgetItem* applied_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace wbq::gui
