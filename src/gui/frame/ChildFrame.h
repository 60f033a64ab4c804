#pragma once

#include "frame/Balance.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QLabel;
class QMenu;

namespace wbq {
class CWBQDoc;
}

namespace wbq::gui {

struct GuiContext;
class CWBQMessageBar;
class CWBQView;
class CNaviView;
class CBudgetView;
class CProcessView;

// The window of one open data file: the voucher list in the centre, the
// message bar with account selector and balance above it, and the docking
// panes for title, navigation, budget and history.
class CChildFrame : public QMainWindow {
    Q_OBJECT
public:
    enum PaneId { NavigationPane = 4000, BudgetPane = 4001, TitlePane = 4002, HistoryPane = 4003 };

    CChildFrame(const GuiContext& context, CWBQDoc& document, QWidget* parent = nullptr);

    CWBQDoc& document() const { return document_; }
    CWBQMessageBar* messageBar() const { return messageBar_; }
    CWBQView* view() const { return view_; }
    CNaviView* navigation() const { return navigation_; }
    CBudgetView* budgetView() const { return budget_; }
    CProcessView* history() const { return history_; }
    QWidget* chartWindow() const;
    // Whether the budget or the history pane has the keyboard focus.
    bool chartPaneHasFocus() const;
    // Shows the selection of the start node (option "Startnavigation").
    void showStartSelection();
    // Draws the open budget and history panes now rather than when the
    // window is first shown (a window being opened is built while the
    // password is checked).
    void drawOpenPanes();

    // Empties the account selector, adds "[Alle Konten]" and every account.
    // Reports a database error and returns false.
    bool fillAccountSelector();
    // The selected account's id, 0 for "[Alle Konten]".
    int selectedAccount() const;
    // The accounts in the selector (without "[Alle Konten]").
    int accountCount() const;
    void computeBalance();
    const Balance& lastBalance() const { return balance_; }

    // Refresh bits: 1 list, 2 navigation, 4 balance, 8 budget, 16 history.
    void refresh(int bits);

    void setCaption(const QString& caption);
    void setCaptionAddition(const QString& addition);
    QString captionMarkup() const;
    const QString& caption() const { return caption_; }
    // The calendar and the charts window of this document window, if open.
    QWidget* calendar() const;
    // The account selector's context menu: the account's own commands
    // ("Abgleich...", "Konten"), made when first asked for.
    QMenu* accountMenu();
    void setPaneCaption(int paneId, const QString& caption);

    QDockWidget* pane(int paneId) const { return panes_.value(paneId); }
    bool isPaneOpen(int paneId) const;
    void togglePane(int paneId);

    // The help context of the part that has the focus: navigation 4003,
    // budget 4001, history 4002, the list 4004; 0 for none.
    int helpContextOfFocus() const;

    // Commands of the window, its list and its navigation; false when not handled here.
    bool onCommand(int id);
    // Whether onCommand has work for the command.
    static bool handles(int id);

    // Closes the windows that belong to this document window (calendar,
    // charts, print windows) before its document closes.
    void closeOwnWindows();
    // The newest open window of its own with that object name, or null.
    QWidget* ownWindow(const QString& objectName) const;

signals:
    void paneToggled(int paneId);
    void listSelectionChanged();
    void aboutToClose(CChildFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QDockWidget* addPane(int id, const QString& caption, Qt::DockWidgetArea area,
                         QDockWidget::DockWidgetFeatures features, const QSize& size);
    void focusNextPane(bool forward);

    const GuiContext& context_;
    CWBQDoc& document_;
    CWBQMessageBar* messageBar_;
    QMenu* accountMenu_ = nullptr;
    QLabel* title_;
    CWBQView* view_;
    CNaviView* navigation_ = nullptr;
    QWidget* list_;
    QMap<int, QDockWidget*> panes_;
    bool sized_ = false;
    QString caption_;
    CBudgetView* budget_ = nullptr;
    CProcessView* history_ = nullptr;
    Balance balance_;
};

} // namespace wbq::gui
