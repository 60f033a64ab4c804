#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace wbq {

class CWBQDoc;
class Database;

struct LogonRequest {
    enum Mode { Logon = 0, ChangePassword = 1 };
    Mode mode = Logon;
    QString clientName; // empty on a first logon
    QString fileTitle;
};

struct LogonInput {
    QString clientName;
    QString password;
};

// Refresh bits of a document window.
enum RefreshBits {
    RefreshList = 1,
    RefreshNavigation = 2,
    RefreshBalance = 4,
    RefreshBudget = 8,
    RefreshHistory = 16,
    RefreshAccounts = 32, // the account selector (undo, imports and moves change the accounts)
    RefreshAll = 63,
};

// What a document needs from its surroundings while it opens and works: the
// GUI shows dialogs here, the command-line tool reads its input, tests script it.
class DocumentHooks {
public:
    virtual ~DocumentHooks() = default;
    // The logon dialog; nullopt when cancelled.
    virtual std::optional<LogonInput> logon(const LogonRequest& request) = 0;
    // Reading to be done on another thread while the logon dialog waits for
    // the password (the file is not touched otherwise meanwhile). It may only
    // read; its errors are ignored, and nothing read is used unless the logon
    // succeeds. None by default.
    virtual std::function<void(Database&)> readingDuringLogon() { return {}; }
    // Runs on this thread while the typed password is checked on another
    // (the check takes a noticeable moment by design): it may prepare what
    // the opening shows, not show it. When the password proves wrong the
    // opening fails and what was prepared goes with it.
    virtual void whileCheckingPassword(CWBQDoc&) {}
    // The start hints after a first logon; returns the state of "do not show
    // again", or nullopt when nothing was shown.
    virtual std::optional<bool> showStartTips() { return std::nullopt; }
    // The standard kinds offered after a first logon.
    virtual void showStandardKinds(CWBQDoc&) {}
    // The due standing orders, offered once the logon succeeded.
    virtual void showDueStandingOrders(CWBQDoc&) {}
    // Redraw the parts of the document window named by the refresh bits.
    virtual void refresh(CWBQDoc&, int /*bits*/) {}
    // Whether the document keeps the steps the user can take back: a
    // program that runs one command and ends has no use for them.
    virtual bool keepsUndoHistory() const { return false; }
};

} // namespace wbq
