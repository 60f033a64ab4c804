#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace wbq {
class AppCore;
class Prompter;
} // namespace wbq

class QWidget;

namespace wbq::gui {

enum class FileDialogKind {
    NewDataFile,
    OpenDataFile,
    ExportFile,
    ChooseDataFile,
    StatementFile,
    DocumentFile,     // a receipt to keep (PDF, photo)
    SaveDocumentFile, // where a receipt is written out
    PackageFile,      // the package of receipts (ZIP)
};

// What every window and dialog of the program is given: the program's core,
// the prompter for messages, the desktop's URL handler and the symbols.
struct GuiContext {
    AppCore& app;
    Prompter& prompter;
    // Opens a URL (help page, download, mail) with the desktop's handler.
    std::function<bool(const QUrl&)> openUrl;
    // Asks for a data file ("Neue Datenbasis erstellen" / "Datenbasis öffnen");
    // empty when cancelled.
    std::function<QString(FileDialogKind, QWidget*)> chooseFile;
    bool iconLibraryLoaded = false;
    // The symbol library (null before start-up); works also when not loaded.
    const class IconLibrary* icons = nullptr;
    // Shows a help page in the program's help window (unset: openUrl).
    std::function<void(const QUrl&)> showHelpPage;

    // The help page of a context number (dialog or pane), beside the program
    // in help/<number>.html; the start page help/index.html for 0 or an
    // unknown number.
    QUrl helpUrl(int context) const;
    void showHelp(int context) const;
};

} // namespace wbq::gui
