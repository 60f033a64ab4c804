/*
 * Gives a GUI test its own folder holding settings, user data and a copied bin directory, and
 * builds the core and the GUI context on top of it. File dialogs and URL openings are answered
 * from members the test can set and inspect. Data files and the agreement flag can be prepared
 * before start() creates the application on that context.
 */
#include "GuiTestEnvironment.h"

#include "ScriptedHooks.h"
#include "data/WBQDoc.h"
#include "frame/MainFrame.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace wbq::test {

namespace {

// Copies top-level files only; QFile::copy does not overwrite, so a file already in the target
// stays as it is.
void copyDir(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        QFile::copy(from + '/' + f, to + '/' + f);
}

} // namespace

GuiTestEnvironment::GuiTestEnvironment() {
    // setPath affects only QSettings objects created later, so these calls come before the core is
    // built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       dir.filePath("user-settings"));
    // the user's data folder (log fallback, backup copies) inside the test's folder
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       dir.filePath("system-settings"));
    const QString bin = QStringLiteral(WBQ_BIN_DIR);
    QDir().mkpath(path("bin"));
    QFile::copy(bin + "/WBQ.qss", path("bin/WBQ.qss"));
    QFile::copy(bin + "/WBQTheme.rcc", path("bin/WBQTheme.rcc"));
    copyDir(bin + "/help", path("bin/help"));
    core = std::make_unique<AppCore>(path("bin/wbq"), clock);
    // The callbacks capture this, so the environment must stay at its address while the context is
    // in use.
    context = std::make_unique<gui::GuiContext>(
        gui::GuiContext{*core, prompter,
                        [this](const QUrl& url) {
                            openedUrls << url;
                            return urlOpens;
                        },
                        [this](gui::FileDialogKind, QWidget*) {
                            ++fileDialogs;
                            // Answers are used up in order: with two queued, a third dialog
                            // returns an empty string and fileDialogs reads 3.
                            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
                        }});
}

GuiTestEnvironment::~GuiTestEnvironment() {
    if (app && app->mainFrame())
        app->mainFrame()->close();
    app.reset();
    // Handles events left over from closing while core and context still exist, as members are
    // destroyed after this body.
    QApplication::processEvents();
}

// Uses a separate core under maker, apart from the one under test. A failed creation is recorded
// without stopping, so the path is returned anyway.
QString GuiTestEnvironment::dataFile(const QString& name, const QString& password) {
    ScriptedHooks hooks;
    hooks.willLogOn(QStringLiteral("Familie"), password);
    ScriptedPrompter quiet;
    AppCore maker(path("maker/wbq"), clock);
    CWBQDoc doc(maker, quiet, hooks);
    EXPECT_TRUE(doc.OnNewDocument(path(name)));
    doc.OnCloseDocument(std::nullopt);
    return path(name);
}

void GuiTestEnvironment::agreeBeforehand() {
    core->settings().writeAgree(true);
}

// An unopenable file and an empty one give the same empty result.
QByteArray GuiTestEnvironment::readBytes(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool GuiTestEnvironment::start(const QStringList& arguments) {
    app = std::make_unique<gui::CWBQApp>(*context);
    return app->InitInstance(arguments);
}

} // namespace wbq::test
