/*
 * Puts the calendar view into a modeless window with a menu, places it over the document window
 * and fills it once. The view is created in the initialiser list because the menu's toggle
 * connects to it. After that first fill the view reloads by itself when the navigation bar or the
 * sum row switch changes.
 */
#include "CalendarDlg.h"
#include "app/ScreenFit.h"

#include "CalNaviDlg.h"
#include "CalendarView.h"
#include "app/GuiContext.h"
#include "data/WBQDoc.h"

#include <QMenuBar>
#include <QVBoxLayout>

namespace wbq::gui {

CCalendarDlg::CCalendarDlg(const GuiContext& context, CWBQDoc& document, QWidget* documentWindow)
    : QDialog(documentWindow, Qt::Window),
      view_(new CCalendarView(context, *document.connection(), this)) {
    setObjectName(QStringLiteral("CalendarDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("%1 - Kalenderansicht").arg(document.fileTitle()));
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("calendarMenu"));
    QMenu* file = menu->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Schließen"), QKeySequence::Close, this, &QDialog::close);
    QMenu* view = menu->addMenu(QStringLiteral("&Ansicht"));
    sums_ = view->addAction(QStringLiteral("Summenzeilen"));
    sums_->setCheckable(true);
    // The action starts unchecked, matching the view's initial state; each toggle refills the
    // grid.
    connect(sums_, &QAction::toggled, view_, &CCalendarView::setSumRows);
    QMenu* help = menu->addMenu(QStringLiteral("?"));
    help->addAction(QStringLiteral("&Hilfe"), QKeySequence::HelpContents, this,
                    [&context] { context.showHelp(4006); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(view_);
    if (documentWindow)
        setGeometry(QRect(documentWindow->mapToGlobal(QPoint(0, 0)), documentWindow->size()));
    else
        resize(900, 600);
    FitToScreen(this);
    // The view's constructor loads nothing, so without this call the grid would stay empty until
    // the first change. Refresh() reports its own errors, so the result is not needed here.
    view_->Refresh(view_->navigation()->date());
}

} // namespace wbq::gui
