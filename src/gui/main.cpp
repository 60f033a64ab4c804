/*
 * Starts the program, runs its event loop and supplies the file dialogs. main builds its objects
 * on the stack, from the application through clock, core, prompter and context to the help window
 * and the app, and they are destroyed in reverse order. The context carries chooseFile and the
 * callbacks for web addresses and help pages, so dialogs reach them through it. InitInstance
 * decides whether the event loop runs at all.
 */
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GermanTranslations.h"
#include "app/GuiContext.h"
#include "app/GuiPrompter.h"
#include "app/GuiResources.h"
#include "app/ProcessSetup.h"
#include "app/WBQApp.h"
#include "help/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <memory>

using namespace wbq;

namespace {

// Returns only a path and opens or creates nothing; a cancelled dialog gives an empty string,
// which callers must check for. A kind without its own branch gets the data file dialog in open
// mode.
QString chooseFile(gui::FileDialogKind kind, QWidget* parent) {
    if (kind == gui::FileDialogKind::ExportFile)
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Exportdatei"), QString(),
            QStringLiteral("Excel (*.xls);;CSV (*.csv);;XML (*.xml);;HTML (*.html);;"
                           "Excel-Arbeitsmappe (*.xlsx);;Alle (*.*)"));
    if (kind == gui::FileDialogKind::StatementFile)
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Kontoauszug der Bank"), QString(),
            QStringLiteral("Kontoauszüge (*.xml *.zip *.sta *.mt940 *.txt);;Alle (*)"));
    if (kind == gui::FileDialogKind::DocumentFile)
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Beleg hinzufügen"), QString(),
            QStringLiteral("Belege (*.pdf *.jpg *.jpeg *.png *.webp *.tif *.tiff);;Alle (*)"));
    if (kind == gui::FileDialogKind::SaveDocumentFile)
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern unter"));
    if (kind == gui::FileDialogKind::PackageFile)
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Belegpaket"), QString(),
                                            QStringLiteral("ZIP-Archiv (*.zip)"));
    const QString filter = QStringLiteral("Datenbasis (*.wbq);;Alle (*.*)");
    // The static QFileDialog functions take no default suffix, hence the dialog object: a typed
    // "haushalt" comes back as "haushalt.wbq".
    QFileDialog dialog(parent);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("wbq"));
    if (kind == gui::FileDialogKind::NewDataFile) {
        dialog.setWindowTitle(QStringLiteral("Neue Datenbasis erstellen"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that does not exist yet, while ExistingFile below insists on a
        // file that is there.
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setWindowTitle(kind == gui::FileDialogKind::ChooseDataFile
                                  ? QStringLiteral("Datenbasis auswählen")
                                  : QStringLiteral("Datenbasis öffnen"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

int main(int argc, char* argv[]) {
    PrepareProcess();
    QApplication application(argc, argv);
    gui::InitGuiResources();
    gui::InstallGermanTranslations();
    QApplication::setOrganizationName(QStringLiteral("Pellmore Systems"));
    QApplication::setApplicationName(QStringLiteral("WBQ"));
    QApplication::setApplicationDisplayName(QStringLiteral("WBQ"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wbq/wbq.png")));

    SystemClock clock;
    AppCore core(QApplication::applicationFilePath(), clock);
    gui::GuiPrompter prompter;
    gui::GuiContext context{
        core, prompter, [](const QUrl& url) { return QDesktopServices::openUrl(url); }, chooseFile};

    // help pages in the program's own window, whether or not a browser is installed
    std::unique_ptr<gui::CHelpWindow> help;
    // Set before the app is built. The lambda holds a reference to the local pointer, so it must
    // not be called once main has returned.
    context.showHelpPage = [&help](const QUrl& page) {
        // over a modal dialog the help belongs to that dialog, so that it
        // takes input while the dialog is open, and closes with it
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Each request over a modal dialog makes another window, which the dialog owns; the
            // shared one is left alone.
            auto* own = new gui::CHelpWindow(modal);
            own->setAttribute(Qt::WA_DeleteOnClose);
            own->showPage(page);
            return;
        }
        // Created at the first request and then reused; the unique_ptr owns it, so it must not
        // delete itself on closing.
        if (!help)
            help = std::make_unique<gui::CHelpWindow>();
        help->showPage(page);
    };

    gui::CWBQApp app(context);
    QStringList arguments = QApplication::arguments();
    // The first argument is the program's own path; InitInstance gets just what follows it.
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    const int rc = QApplication::exec();
    app.ExitInstance();
    // The help window goes while the application object still exists, as Qt requires of widgets.
    help.reset();
    return rc;
}
