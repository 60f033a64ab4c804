#pragma once

#include "AppOptions.h"
#include "Log.h"
#include "ProcessSetup.h"

#include <QString>

namespace wbq {

class Clock;
class CCommandLineInfoEx;

// What the whole program shares while it runs: its folders, version text,
// options, log and clock. One object per run, handed explicitly to whoever
// needs it.
class AppCore {
public:
    // programPath: full path of the running program file.
    AppCore(const QString& programPath, const Clock& clock);

    const QString& programDir() const { return programDir_; } // ends with '/'
    // The program's modules and its files (skin, theme, help); both end with '/'.
    const QString& moduleDir() const { return layout_.moduleDir; }
    const QString& dataDir() const { return layout_.dataDir; }
    const QString& tempDir() const { return tempDir_; }
    static QString versionText();

    // Per-user folder for files the program writes when its own folder is
    // not writable (log, backup copies).
    static QString userDataDir();

    const Clock& clock() const { return clock_; }
    Log& log() { return log_; }
    AppOptions& options() { return options_; }
    const AppOptions& options() const { return options_; }
    const SettingsStore& settings() const { return settings_; }

    // Reads the options and sets the trace flag from them.
    void readOptions();
    // The "trace" switch turns tracing on for this run; the option stays off.
    void applyCommandLine(const CCommandLineInfoEx& commandLine);

private:
    ProgramLayout layout_;
    QString programDir_;
    QString tempDir_;
    const Clock& clock_;
    Log log_;
    AppOptions options_;
    SettingsStore settings_;
};

} // namespace wbq
