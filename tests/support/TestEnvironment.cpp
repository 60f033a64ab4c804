/*
 * Builds the surroundings of a test inside its temporary folder and offers ways to create, open
 * and inspect data files there. The constructor redirects settings and data paths before it
 * creates the program's core, which document() and connect() then use.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace wbq::test {

TestEnvironment::TestEnvironment() {
    // setPath does not affect QSettings objects that already exist, so it has to come before
    // AppCore.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       dir.filePath("user-settings"));
    // the user's data folder (log fallback, backup copies) inside the test's folder
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       dir.filePath("system-settings"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    app = std::make_unique<AppCore>(dir.filePath(QStringLiteral("bin/wbq")), clock);
    app->readOptions();
}

QString TestEnvironment::newDataFile(const QString& name, const QString& client,
                                     const QString& password) {
    const QString file = path(name);
    ScriptedHooks firstLogon;
    firstLogon.willLogOn(client, password);
    ScriptedPrompter quiet;
    // Local hooks and prompter keep this first logon out of the fixture's own records. A failure
    // prints the prompts shown, and the path is returned all the same.
    CWBQDoc doc(*app, quiet, firstLogon);
    EXPECT_TRUE(doc.OnNewDocument(file)) << quiet.texts().join(QLatin1Char('|')).toStdString();
    doc.OnCloseDocument(std::nullopt);
    return file;
}

std::unique_ptr<Database> TestEnvironment::connect(const QString& file) {
    return Database::open(file, app->log(), clock);
}

std::unique_ptr<CWBQDoc> TestEnvironment::document() {
    return std::make_unique<CWBQDoc>(*app, prompter, hooks);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray TestEnvironment::readBytes(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestEnvironment::writeBytes(const QString& file, const QByteArray& bytes) const {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace wbq::test
