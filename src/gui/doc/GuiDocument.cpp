#include "GuiDocument.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/UndoHistory.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/StartTipDlg.h"
#include "frame/ChildFrame.h"
#include "frame/Commands.h"
#include "frame/OpeningFigures.h"
#include "frame/ProgressWait.h"
#include "frame/WaitCursor.h"
#include "masterdata/MasterDataCommands.h"
#include "standing/Forecast.h"
#include "standing/StandingCommands.h"
#include "standing/StandingOrders.h"
#include "vouchers/WBQView.h"

#include <QScopeGuard>
#include <optional>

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
    doc_.connection()->history().setChangedHandler([this] { emit historyChanged(); });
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
        // a household of many years takes a while: the window says how far
        // it is, and stopping leaves every voucher
        std::optional<ProgressWait> progress;
        doc_.DeleteAllVouchers([&progress, this](qint64 deleted, qint64 all) {
            if (deleted >= all) { // the last portion: the window goes before the message
                progress.reset();
                return true;
            }
            if (!progress)
                progress.emplace(QStringLiteral("Alle löschen"), frame_.data());
            const QLocale numbers = moneyLocale();
            return progress->tell(QStringLiteral("%1 von %2 Belegen gelöscht …")
                                      .arg(numbers.toString(deleted), numbers.toString(all)));
        });
        return true;
    }
    default:
        return false;
    }
}

void GuiDocument::refreshAfterChange(bool changed, int bits) {
    if (changed && context_.app.options().autoRefresh && frame_)
        frame_->refresh(bits);
}

void GuiDocument::showDueStandingOrders(CWBQDoc& doc) {
    bool due = true;
    try {
        // the dialog only when something is due
        due = !DueStandingOrders(*doc.connection(), context_.app.clock().today()).isEmpty();
    } catch (const DbError&) {
        // the dialog reads again and reports it
    }
    if (due) {
        emit windowMayShow();
        // a window built during the logon shows what was booked
        if (RunDueStandingOrders(context_, *doc.connection(), dialogParent_) && frame_)
            frame_->refresh(RefreshAll);
    }
    warnAhead(doc);
}

void GuiDocument::warnAhead(CWBQDoc& doc) {
    QStringList warnings;
    try {
        warnings = ForecastWarnings(*doc.connection(), context_.app.clock().today());
    } catch (const DbError&) {
        return; // only a look ahead: a file that cannot be read is reported by its opening
    }
    if (warnings.isEmpty())
        return;
    emit windowMayShow();
    context_.prompter.warning(warnings.join(QLatin1Char('\n')) +
                              QStringLiteral("\n\n(aus den Daueraufträgen der nächsten 30 Tage)"));
}

void GuiDocument::showStandardKinds(CWBQDoc& doc) {
    RunStandardKinds(context_, *doc.connection(), dialogParent_);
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
