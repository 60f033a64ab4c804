#pragma once

#include "IconLibrary.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

namespace wbq::gui {

struct GuiContext;
class CMainFrame;
class GuiDocument;

// The program: start-up, the application's commands, the open documents,
// the recently used files, and the exit.
class CWBQApp : public QObject {
    Q_OBJECT
public:
    explicit CWBQApp(GuiContext& context);
    ~CWBQApp() override;

    // Start-up; false when the program must end (the main window could not
    // be made or the agreement was declined). 'arguments' without the
    // program name.
    bool InitInstance(const QStringList& arguments);
    // Leaving the program: the log line, the icon library, LastFile.
    void ExitInstance();

    CMainFrame* mainFrame() const { return frame_.get(); }
    const QList<GuiDocument*>& documents() const { return documents_; }

    void onCommand(int id);
    // Whether onCommand has work for the command.
    static bool handles(int id);
    // Opens a data file in a new document window (or activates it when it is open).
    bool openDocument(const QString& path);
    bool newDocument(const QString& path);

    QStringList recentFiles() const;

private:
    void onFileNew();
    void onFileOpen();
    void addRecentFile(const QString& path);
    void adopt(GuiDocument* document);

    GuiContext& context_;
    IconLibrary icons_;
    std::unique_ptr<CMainFrame> frame_;
    QList<GuiDocument*> documents_;
    bool firstNewSeen_ = false;
};

} // namespace wbq::gui
