#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace wbq::gui {

class CChildFrame;
class CMainFrame;
class CWBQApp;
class GuiDocument;
struct GuiContext;

// What a command is given when it runs: the targets of its route, each null
// when there is none (no document open, no document window).
struct CommandTarget {
    const GuiContext& context;
    CWBQApp& app;
    CMainFrame& mainFrame;
    GuiDocument* document = nullptr;
    CChildFrame* child = nullptr;
    // the parent of the command's dialogs
    QWidget* dialogParent() const;
};

// A feature's command: what runs, and when it is enabled beyond its route
// having a target (empty: always then).
struct CommandHandler {
    std::function<void(const CommandTarget&)> run;
    std::function<bool(const CommandTarget&)> enabled;
    // the tooltip when it depends on the target (empty: the table's)
    std::function<QString(const CommandTarget&)> tooltip = {};
    // why it is disabled, for its tooltip ("mindestens zwei Konten nötig")
    std::function<QString(const CommandTarget&)> whyDisabled = {};
};

// The handlers of the feature folders, by command id. Each folder adds its
// own in one function of its own (RegisterExchangeCommands, ...); the
// command table keeps ids, texts, keys, icons and routes.
class CommandHandlers {
public:
    void add(int id, CommandHandler handler) { handlers_.insert(id, std::move(handler)); }
    const CommandHandler* find(int id) const {
        const auto it = handlers_.constFind(id);
        return it == handlers_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<int, CommandHandler> handlers_;
};

// The handlers of every feature folder.
void RegisterFeatureCommands(CommandHandlers& handlers);

} // namespace wbq::gui
