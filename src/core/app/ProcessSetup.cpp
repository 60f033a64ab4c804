/*
 * Sets up the time zone and finds the program's folders from its executable. ModuleFunction()
 * builds on ProgramLayout::running(), which works out the layout once and keeps it.
 */
#include "ProcessSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

#include <malloc.h>

namespace wbq {

void PrepareProcess() {
    // A TZ that is already set stays, even an empty one. The leading colon tells the C library
    // that a file name follows.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

void ReleaseUnusedMemory() {
    malloc_trim(0);
}

ProgramLayout ProgramLayout::forExecutable(const QString& executablePath) {
    const QDir beside = QFileInfo(executablePath).absoluteDir();
    const QString modules = QDir::cleanPath(beside.filePath(QStringLiteral(WBQ_MODULE_RELDIR)));
    const QString data = QDir::cleanPath(beside.filePath(QStringLiteral(WBQ_DATA_RELDIR)));
    ProgramLayout layout;
    // Both folders must exist; with only one of them, modules and data are both looked for beside
    // the executable.
    layout.installed = QFileInfo(modules).isDir() && QFileInfo(data).isDir();
    const QString own = beside.absolutePath() + QLatin1Char('/');
    layout.moduleDir = layout.installed ? modules + QLatin1Char('/') : own;
    layout.dataDir = layout.installed ? data + QLatin1Char('/') : own;
    return layout;
}

const ProgramLayout& ProgramLayout::running() {
    static const ProgramLayout layout =
        forExecutable(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return layout;
}

QFunctionPointer ModuleFunction(const QString& fileName, const char* symbol) {
    // unloaded only when asked to
    QLibrary module(ProgramLayout::running().moduleDir + fileName);
    return module.resolve(symbol);
}

} // namespace wbq
