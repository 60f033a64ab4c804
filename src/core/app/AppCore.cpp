/*
 * Gathers what a run shares. The program layout is found first, because the log's place and the
 * temp fallback both depend on whether the program is installed. Options hold their defaults until
 * readOptions() runs; applyCommandLine() has to follow it, since readOptions() overwrites the
 * trace flag.
 */
#include "AppCore.h"

#include "CommandLineInfoEx.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef WBQ_VERSION_TEXT
#define WBQ_VERSION_TEXT "0.0.0.000"
#endif

namespace wbq {

AppCore::AppCore(const QString& programPath, const Clock& clock)
    : layout_(ProgramLayout::forExecutable(programPath)), clock_(clock),
      log_(programPath, userDataDir(), clock, !layout_.installed) {
    programDir_ = QFileInfo(programPath).absolutePath();
    if (!programDir_.endsWith(QLatin1Char('/')))
        programDir_ += QLatin1Char('/');
    tempDir_ = QDir::tempPath();
    // An installed program falls back to the user's folder, as nothing is written beside its
    // executable.
    if (tempDir_.isEmpty() || !QFileInfo(tempDir_).isDir())
        tempDir_ = layout_.installed ? userDataDir() : programDir_;
}

QString AppCore::versionText() {
    return QStringLiteral(WBQ_VERSION_TEXT);
}

QString AppCore::userDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/Pellmore Systems/WBQ");
}

void AppCore::readOptions() {
    options_ = settings_.read();
    log_.setTrace(options_.trace);
}

void AppCore::applyCommandLine(const CCommandLineInfoEx& commandLine) {
    if (commandLine.hasSwitch(QStringLiteral("trace")))
        log_.setTrace(true);
}

} // namespace wbq
