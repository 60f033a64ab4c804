#pragma once

#include <QWidget>

class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace wbq::gui {

class CommandRegistry;

// The ribbon: the application button with its menu, the quick access
// toolbar, and the tabs "Home", "Bearbeiten", "Ansicht", "Extras" with their
// groups of command buttons.
class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    CRibbonBar(CommandRegistry& commands, QMenu* applicationMenu, QWidget* parent);

    QTabWidget* tabs() const { return tabs_; }
    QToolBar* quickAccess() const { return quickAccess_; }
    // Command ids shown in the quick access toolbar, in order.
    QList<int> quickAccessIds() const { return quickIds_; }
    void setQuickAccessIds(const QList<int>& ids);
    static QList<int> defaultQuickAccessIds();
    // Folded, only the tabs are shown and the list below gets their room.
    void setFolded(bool folded);
    bool folded() const { return folded_; }

private:
    CommandRegistry& commands_;
    QTabWidget* tabs_;
    QToolBar* quickAccess_;
    QList<int> quickIds_;
    bool folded_ = false;
};

} // namespace wbq::gui
