#include "GuiDocument.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "data/DbError.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/StartTipDlg.h"
#include "exchange/ExportDlg.h"
#include "exchange/ImportDlg.h"
#include "budget/BudgetDlg.h"
#include "exchange/ImpRuleDlg.h"
#include "exchange/ImpWBQDlg.h"
#include "frame/ChildFrame.h"
#include "frame/OpeningFigures.h"
#include "frame/Commands.h"
#include "frame/WaitCursor.h"
#include "masterdata/AccountDlg.h"
#include "masterdata/Kind2GrpDlg.h"
#include "masterdata/KindDlg.h"
#include "masterdata/KindGrpDlg.h"
#include "masterdata/MoveKindDlg.h"
#include "masterdata/StdKindDlg.h"
#include "navigation/NaviView.h"
#include "standing/CronDlg.h"
#include "standing/CronExecDlg.h"
#include "standing/StandingOrders.h"
#include "vouchers/InOutDlg.h"
#include "vouchers/SearchDlg.h"
#include "vouchers/SelKtnrDlg.h"
#include "vouchers/TransDlg.h"
#include "vouchers/WBQView.h"

#include <QScopeGuard>

namespace wbq::gui {

GuiDocument::GuiDocument(const GuiContext& context, QWidget* dialogParent)
    : context_(context), dialogParent_(dialogParent), doc_(context.app, context.prompter, *this) {}

GuiDocument::~GuiDocument() {
    // the window and those that belong to it go before the connection
    if (frame_)
        frame_->closeOwnWindows();
    if (doc_.isOpen())
        doc_.OnCloseDocument(std::nullopt);
    delete frame_;
}

bool GuiDocument::newFile(const QString& path) {
    {
        WaitCursor wait;
        if (!doc_.CreateDataFile(path))
            return false;
    }
    return doc_.OpenDataFile(path) && finishOpening(true);
}

bool GuiDocument::open(const QString& path) {
    opening_ = true;
    windowFailed_ = false;
    const bool opened = doc_.OpenDataFile(path);
    opening_ = false;
    if (!opened) {
        delete frame_; // prepared while the password was checked
        frame_ = nullptr;
        return false;
    }
    return finishOpening(false);
}

void GuiDocument::whileCheckingPassword(CWBQDoc&) {
    // the window of an existing file is built meanwhile (a failure is
    // reported then, and the opening fails after the logon), unless that was
    // tried while the password was typed
    if (opening_ && !frame_ && !windowFailed_)
        windowFailed_ = !buildWindow(false);
    if (opening_ && frame_)
        emit windowBuilt(this);
}

bool GuiDocument::buildWindow(bool newFile) {
    frame_ = new CChildFrame(context_, doc_);
    connect(frame_, &CChildFrame::aboutToClose, this, &GuiDocument::onFrameClosing);
    // A new file starts with both panes hidden; an existing one as it was left.
    if (newFile || !doc_.showBudget())
        frame_->togglePane(CChildFrame::BudgetPane);
    if (newFile || !doc_.showHistory())
        frame_->togglePane(CChildFrame::HistoryPane);
    if (!frame_->fillAccountSelector()) {
        delete frame_;
        frame_ = nullptr;
        return false;
    }
    frame_->computeBalance();
    frame_->showStartSelection();
    frame_->drawOpenPanes();
    return true;
}

bool GuiDocument::finishOpening(bool newFile) {
    if (windowFailed_ || (!frame_ && !buildWindow(newFile))) {
        doc_.DiscardDocument(); // a failed opening leaves no ".sik" copy
        return false;
    }
    context_.app.options().lastFile = doc_.path();
    return true;
}

void GuiDocument::onFrameClosing() {
    if (doc_.isOpen()) {
        WaitCursor wait;
        doc_.OnCloseDocument(CWBQDoc::PaneState{frame_->isPaneOpen(CChildFrame::BudgetPane),
                                                frame_->isPaneOpen(CChildFrame::HistoryPane)});
    }
    emit closed(this);
}

bool GuiDocument::handles(int id) {
    switch (id) {
    case ID_CHANGE_PASSWORD:
    case ID_DELETE_ALL:
    case ID_ACCOUNTS:
    case ID_KIND:
    case ID_KIND_GROUP:
    case ID_KIND_TO_GROUP:
    case ID_MOVE_VOUCHERS:
    case ID_CRON:
    case ID_INCOME:
    case ID_EXPENSE:
    case ID_SEARCH:
    case ID_TRANSFER:
    case ID_EXPORT:
    case ID_IMPORT:
    case ID_IMPORT_RULES:
    case ID_BUDGET:
        return true;
    default:
        return false;
    }
}

bool GuiDocument::onCommand(int id) {
    switch (id) {
    case ID_CHANGE_PASSWORD:
        doc_.ChangePassword();
        return true;
    case ID_DELETE_ALL: {
        WaitCursor wait;
        doc_.DeleteAllVouchers();
        return true;
    }
    case ID_ACCOUNTS:
    case ID_KIND:
    case ID_KIND_GROUP:
    case ID_KIND_TO_GROUP:
    case ID_MOVE_VOUCHERS:
        runMasterDataDialog(id);
        return true;
    case ID_CRON: {
        CCronDlg dlg(context_, *doc_.connection(), dialogParent_);
        if (dlg.start())
            dlg.exec();
        return true;
    }
    case ID_INCOME:
    case ID_EXPENSE: {
        CInOutDlg dlg(context_, *doc_.connection(),
                      id == ID_INCOME ? VoucherMode::NewIncome : VoucherMode::NewExpense, -1,
                      dialogParent_);
        if (!dlg.start())
            return true;
        dlg.exec();
        refreshAfterChange(dlg.booked(), RefreshAll);
        return true;
    }
    case ID_SEARCH: {
        CSearchDlg dlg(context_, *doc_.connection(), dialogParent_);
        if (!dlg.start() || dlg.exec() != QDialog::Accepted || !frame_)
            return true;
        const VoucherSelection found = SearchSelection(dlg.criteria());
        frame_->view()->FillList(found.query);
        frame_->setCaption(found.caption);
        frame_->setCaptionAddition(
            QStringLiteral("- (%1 Belege)").arg(frame_->view()->GetListVoucherCount()));
        frame_->navigation()->clearSelection();
        return true;
    }
    case ID_IMPORT: {
        // the source, the account, then the statement
        CImpSrcDlg source(context_, dialogParent_);
        if (source.exec() != QDialog::Accepted)
            return true;
        if (source.source() == 1) {
            CImpWBQDlg other(context_, *doc_.connection(), doc_.version(), dialogParent_);
            if (!other.start())
                return true;
            other.exec();
            if (other.imported() && frame_)
                frame_->refresh(RefreshAll);
            return true;
        }
        CSelKtnrDlg account(context_, *doc_.connection(), dialogParent_);
        if (!account.start() || account.exec() != QDialog::Accepted || account.accountId() < 0)
            return true;
        CImportDlg dlg(context_, *doc_.connection(), account.accountId(), dialogParent_);
        if (!dlg.start())
            return true;
        dlg.exec();
        if (dlg.imported() && frame_)
            frame_->refresh(RefreshAll);
        return true;
    }
    case ID_BUDGET: {
        CBudgetDlg dlg(context_, *doc_.connection(), dialogParent_);
        if (!dlg.startBudgets())
            return true;
        dlg.exec();
        if (dlg.changed() && context_.app.options().autoRefresh && frame_)
            frame_->refresh(RefreshBudget | RefreshHistory);
        return true;
    }
    case ID_IMPORT_RULES: {
        CImpRuleDlg dlg(context_, *doc_.connection(), 0, dialogParent_);
        if (dlg.start())
            dlg.exec();
        return true;
    }
    case ID_EXPORT: {
        std::optional<SqlQuery> current;
        if (frame_)
            current = frame_->view()->GetListQuery();
        CExportDlg dlg(context_, *doc_.connection(), doc_.clientName(), current, dialogParent_);
        dlg.exec();
        return true;
    }
    case ID_TRANSFER: {
        CTransDlg dlg(context_, *doc_.connection(), dialogParent_);
        if (dlg.start() && dlg.exec() == QDialog::Accepted && frame_)
            frame_->refresh(RefreshAll);
        return true;
    }
    default:
        return false;
    }
}

void GuiDocument::runMasterDataDialog(int id) {
    Database& db = *doc_.connection();
    // Kinds and groups show in the budget and history panes (and in the
    // navigation when it lists kinds or groups).
    const bool naviShowsKinds =
        frame_ && frame_->navigation() && frame_->navigation()->mode() != NaviMode::ByDate;
    const int kindBits = (naviShowsKinds ? RefreshNavigation : 0) | RefreshBudget | RefreshHistory;
    switch (id) {
    case ID_ACCOUNTS: {
        CAccountDlg dlg(context_, db, dialogParent_);
        if (!dlg.start())
            return;
        dlg.exec();
        if (dlg.changed() && context_.app.options().autoRefresh && frame_) {
            frame_->fillAccountSelector();
            frame_->refresh(RefreshList | RefreshBalance);
        }
        return;
    }
    case ID_KIND: {
        CKindDlg dlg(context_, db, dialogParent_);
        if (!dlg.start())
            return;
        dlg.exec();
        refreshAfterChange(dlg.changed(), kindBits);
        return;
    }
    case ID_KIND_GROUP: {
        CKindGrpDlg dlg(context_, db, dialogParent_);
        if (!dlg.start())
            return;
        dlg.exec();
        refreshAfterChange(dlg.changed(), kindBits);
        return;
    }
    case ID_KIND_TO_GROUP: {
        CKind2GrpDlg dlg(context_, db, dialogParent_);
        if (!dlg.start())
            return;
        dlg.exec();
        refreshAfterChange(dlg.changed(), kindBits);
        return;
    }
    case ID_MOVE_VOUCHERS: {
        CMoveKindDlg dlg(context_, db, dialogParent_);
        if (!dlg.start())
            return;
        refreshAfterChange(dlg.exec() == QDialog::Accepted, RefreshAll);
        return;
    }
    default:
        return;
    }
}

void GuiDocument::refreshAfterChange(bool changed, int bits) {
    if (changed && context_.app.options().autoRefresh && frame_)
        frame_->refresh(bits);
}

void GuiDocument::showDueStandingOrders(CWBQDoc& doc) {
    try {
        // the dialog only when something is due
        if (DueStandingOrders(*doc.connection(), context_.app.clock().today()).isEmpty())
            return;
    } catch (const DbError&) {
        // the dialog reads again and reports it
    }
    emit windowMayShow();
    CCronExecDlg dlg(context_, *doc.connection(), dialogParent_);
    if (dlg.start()) {
        dlg.exec();
        // a window built during the logon shows what was booked
        if (frame_)
            frame_->refresh(RefreshAll);
    }
}

void GuiDocument::showStandardKinds(CWBQDoc& doc) {
    CStdKindDlg dlg(context_, *doc.connection(), dialogParent_);
    if (dlg.start())
        dlg.exec();
}

std::optional<LogonInput> GuiDocument::logon(const LogonRequest& request) {
    CLogonDlg dlg(context_,
                  request.mode == LogonRequest::ChangePassword ? CLogonDlg::ChangePassword
                                                               : CLogonDlg::Logon,
                  request.clientName, request.fileTitle, dialogParent_);
    // The window of a file that has its client already is built while the
    // password is typed; a first logon creates data that the window shows.
    logonWaiting_ =
        opening_ && request.mode == LogonRequest::Logon && !request.clientName.isEmpty();
    const int answer = dlg.exec();
    logonWaiting_ = false;
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return LogonInput{dlg.clientName(), dlg.password()};
}

std::function<void(Database&)> GuiDocument::readingDuringLogon() {
    const Clock* clock = &context_.app.clock();
    return [clock, this](Database& db) {
        // the window can be built once its figures are read (or have failed,
        // to be read again and reported by the window)
        const auto ready = qScopeGuard([this] {
            QMetaObject::invokeMethod(this, &GuiDocument::buildWhileLogonWaits,
                                      Qt::QueuedConnection);
        });
        PrepareOpeningFigures(db, *clock);
    };
}

void GuiDocument::buildWhileLogonWaits() {
    if (logonWaiting_ && !frame_)
        windowFailed_ = !buildWindow(false);
}

std::optional<bool> GuiDocument::showStartTips() {
    CStartTipDlg dlg(context_, dialogParent_);
    dlg.exec();
    return dlg.dontShowAgain();
}

void GuiDocument::refresh(CWBQDoc&, int bits) {
    if (frame_)
        frame_->refresh(bits);
}

} // namespace wbq::gui
