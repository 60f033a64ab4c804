/*
 * Draws one of three charts in a window of its own, with a menu and tool bar to switch the kind,
 * copy the picture or save it. Callers construct the dialog and then call start(), which draws the
 * first chart and shows the window only if that worked. Later changes of kind or window state go
 * through build(), which queries the database again and hands the figures to the viewer. kind_
 * decides what is drawn, and the checked menu entry follows it.
 */
#include "ChartDlg.h"
#include "app/ScreenFit.h"

#include "ChartBuilders.h"
#include "ChartViewer.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "budget/ChartData.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"

#include <QActionGroup>
#include <QEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace wbq::gui {

// The query, account and caption are kept as copies, so a later selection in the list does not
// alter this window. The context and database are held by reference and must outlive it.
CChartDlg::CChartDlg(const GuiContext& context, Database& db, const QString& documentTitle,
                     const QString& caption, const VoucherQuery& query, qint64 accountId,
                     QWidget* documentWindow)
    : QDialog(documentWindow, Qt::Window), context_(context), db_(db), caption_(caption),
      query_(query), accountId_(accountId), viewer_(new charts::CChartViewer(this)) {
    setObjectName(QStringLiteral("ChartDlg"));
    // Closing deletes the dialog, so it has to be created with new, and pointers to it end with
    // the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("%1 - grafische Darstellung").arg(documentTitle));
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("chartMenu"));
    QMenu* file = menu->addMenu(QStringLiteral("&Datei"));
    QAction* copyAction =
        file->addAction(QIcon(QStringLiteral(":/theme/icons/16/edit-copy.png")),
                        QStringLiteral("&Kopieren"), QKeySequence::Copy, this, &CChartDlg::copy);
    copyAction->setStatusTip(QStringLiteral("Grafik kopieren"));
    // The lambda calls saveAs() without a path, which makes it ask for the file.
    QAction* saveAction = file->addAction(QIcon(QStringLiteral(":/theme/icons/16/export.png")),
                                          QStringLiteral("S&peichern unter..."), QKeySequence::Save,
                                          this, [this] { saveAs(); });
    file->addAction(QStringLiteral("&Schließen"), QKeySequence::Close, this, &QDialog::close);
    QMenu* view = menu->addMenu(QStringLiteral("&Ansicht"));
    auto* group = new QActionGroup(this);
    // In the order of Kind, because the index k below is passed on as the kind: 1 is
    // "&Balkengrafik" and Bars.
    const char* names[] = {"&Tortengrafik", "&Balkengrafik", "Verlaufsgrafik"};
    for (int k = 0; k < 3; ++k) {
        kinds_[k] = view->addAction(QString::fromUtf8(names[k]), this, [this, k] { setKind(k); });
        kinds_[k]->setCheckable(true);
        group->addAction(kinds_[k]);
    }
    // Matches the initial kind_. Checking an action does not trigger it, so nothing is loaded
    // before start().
    kinds_[Pie]->setChecked(true);
    QMenu* help = menu->addMenu(QStringLiteral("?"));
    help->addAction(QStringLiteral("&Hilfe"), QKeySequence::HelpContents, this,
                    [&context] { context.showHelp(HelpId); });
    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(16, 16));
    tools->addAction(copyAction);
    tools->addAction(saveAction);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(tools);
    layout->addWidget(viewer_, 1);
    // Covers the client area of the document window exactly; its origin is mapped because a
    // top-level window is placed in screen coordinates.
    if (documentWindow)
        setGeometry(QRect(documentWindow->mapToGlobal(QPoint(0, 0)), documentWindow->size()));
    else
        resize(1000, 600);
    FitToScreen(this);
}

bool CChartDlg::start() {
    if (!build())
        return false;
    show();
    return true;
}

// Pie and bars depend on the stored query and account; the trend uses neither, only the database
// and the clock. Each loader runs as an argument of its drawing function, so a DbError is thrown
// before the viewer is touched.
bool CChartDlg::build() {
    try {
        WaitCursor wait;
        switch (kind_) {
        case Pie:
            charts::ShowKindPie(*viewer_, caption_,
                                LoadKindExpenses(db_, query_, accountId_, true));
            break;
        case Bars:
            charts::ShowKindBars(*viewer_, caption_,
                                 LoadKindExpenses(db_, query_, accountId_, false));
            break;
        case Trend:
            charts::ShowGroupTrend(*viewer_, LoadGroupTrend(db_, context_.app.clock()));
            break;
        }
    } catch (const DbError& e) {
        // the picture drawn before stays
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ChartDlg"),
                       __LINE__);
        return false;
    }
    return true;
}

void CChartDlg::setKind(int kind) {
    // Needed when the call does not come from the menu; the exclusive group unchecks the other
    // entries. The value indexes kinds_, so it must be 0 to 2.
    kinds_[kind]->setChecked(true);
    if (kind == kind_)
        return;
    kind_ = Kind(kind);
    build();
}

void CChartDlg::copy() {
    viewer_->copyToClipboard();
}

void CChartDlg::saveAs(const QString& given) {
    QString path = given;
    if (path.isEmpty()) {
        QFileDialog dialog(this, QStringLiteral("Speichern unter"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("GIF (*.gif)"),
                               QStringLiteral("PNG (*.png)"),
                               QStringLiteral("Alle Dateien (*.*)")});
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        // The second test protects first(), which must not be called on an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = dialog.selectedFiles().first();
    }
    // save() hands back an error text; an empty one means success.
    const QString error = viewer_->save(path, db_.path());
    if (!error.isEmpty())
        ReportFileError(context_.prompter, context_.app.log(), error, QStringLiteral("ChartDlg"),
                        __LINE__);
}

// A state change before the first chart has nothing to rebuild and is passed over.
void CChartDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // maximised or restored: the chart is built for the new size
    if (event->type() == QEvent::WindowStateChange && viewer_->chart())
        build();
}

} // namespace wbq::gui
