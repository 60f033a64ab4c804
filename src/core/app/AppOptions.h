#pragma once

#include <QSettings>
#include <QString>

namespace wbq {

// Start node of the navigation tree.
enum class StartNode { Top100 = 0, CurrentMonth = 1, CurrentQuarter = 2, CurrentYear = 3 };

// The program-wide options with their defaults.
struct AppOptions {
    QString lastFile;
    bool openLastFile = false;
    bool dayName = true;
    bool showKind = false;
    bool logOn = true;
    bool autoRefresh = true;
    bool trace = false;
    bool sik = false;
    bool symbol = true;
    int startNav = 0;
    bool noStartTip = false;
    bool agree = false;
    QString currency = QStringLiteral("EUR");
    // "ohne Beleg" lists this year's expenses from this amount on
    qint64 receiptCents = 10000;
    // Where the update check finds "update.xml" and "WBQSetup.zip".
    QString updateUrl = QString::fromLatin1(DefaultUpdateUrl);

    static constexpr const char* DefaultUpdateUrl = "https://www.trevisto.de/wbq/";
};

// Reads and writes the options in the user scope, organisation "Pellmore
// Systems", application "WBQ", group "Settings". The currency symbol WAE of
// the system scope is the default for a user who has not chosen one.
class SettingsStore {
public:
    static constexpr const char* Organisation = "Pellmore Systems";
    static constexpr const char* Application = "WBQ";

    // The program's per-user store (also holds "CommandBars" and the recent files).
    static QSettings userSettings();

    AppOptions read() const;
    // Writes what the options dialog edits (not LastFile, NoStartTip, Agree),
    // the currency symbol included. Returns false when the settings could not
    // be stored.
    bool writeOptions(const AppOptions& options) const;
    void writeLastFile(const QString& path) const;
    void writeNoStartTip(bool on) const;
    void writeAgree(bool on) const;
};

} // namespace wbq
