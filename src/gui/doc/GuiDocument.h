#pragma once

#include "data/DocumentHooks.h"
#include "data/WBQDoc.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace wbq::gui {

struct GuiContext;
class CChildFrame;

// One open data file in the program: the document of the core with the
// program's dialogs for its opening sequence, and its window.
class GuiDocument : public QObject, public DocumentHooks {
    Q_OBJECT
public:
    GuiDocument(const GuiContext& context, QWidget* dialogParent);
    ~GuiDocument() override;

    // Creates a new data file and opens it; its panes start hidden.
    bool newFile(const QString& path);
    // Opens an existing data file.
    bool open(const QString& path);

    CWBQDoc& core() { return doc_; }
    const QString& path() const { return doc_.path(); }
    CChildFrame* frame() const { return frame_; }
    // The parent of the document's dialogs.
    QWidget* dialogParent() const { return dialogParent_; }
    // After a dialog changed data: the window shows it, when the option
    // AutoRefresh is on.
    void refreshAfterChange(bool changed, int bits);

    // Commands handled by the document; false when not one of them.
    bool onCommand(int id);
    // Whether onCommand has work for the command.
    static bool handles(int id);

    // DocumentHooks
    std::optional<LogonInput> logon(const LogonRequest& request) override;
    std::function<void(Database&)> readingDuringLogon() override;
    void whileCheckingPassword(CWBQDoc& doc) override;
    std::optional<bool> showStartTips() override;
    void showStandardKinds(CWBQDoc& doc) override;
    void showDueStandingOrders(CWBQDoc& doc) override;
    // an account that the standing orders will take below zero (or its
    // overdraft limit) within 30 days is named once the file is open
    void warnAhead(CWBQDoc& doc);
    void refresh(CWBQDoc& doc, int bits) override;
    bool keepsUndoHistory() const override { return true; }

signals:
    // The window was closed and the data file with it.
    void closed(GuiDocument* document);
    // The window of the file being opened is built while the password is
    // checked: it may be placed, not shown.
    void windowBuilt(GuiDocument* document);
    // The password proved right and the opening asks something before it
    // ends: the window placed meanwhile may be drawn.
    void windowMayShow();
    // What can be undone or redone changed.
    void historyChanged();

private:
    bool finishOpening(bool newFile);
    // The document window with its list and selectors filled, not yet shown.
    bool buildWindow(bool newFile);
    // Builds the window of the file being opened while the logon dialog
    // waits for the password, once the figures it shows first are read.
    void buildWhileLogonWaits();
    // After a master-data dialog that changed something: the given refresh
    // bits when the option AutoRefresh is on.
    void onFrameClosing();

    const GuiContext& context_;
    QWidget* dialogParent_;
    CWBQDoc doc_;
    bool opening_ = false;       // an existing file is being opened
    bool windowFailed_ = false;  // its window could not be built
    bool logonWaiting_ = false;  // the logon dialog of that file waits for input
    QPointer<CChildFrame> frame_;
};

} // namespace wbq::gui
