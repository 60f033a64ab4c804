#include "AppOptions.h"

#include <QSettings>

namespace wbq {

namespace {

QSettings systemSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope, SettingsStore::Organisation,
                     SettingsStore::Application);
}

bool readFlag(const QSettings& s, const char* name, bool def) {
    return s.value(QLatin1String(name), def ? 1 : 0).toInt() != 0;
}

} // namespace

QSettings SettingsStore::userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Organisation, Application);
}

AppOptions SettingsStore::read() const {
    AppOptions o;
    QSettings s = userSettings();
    s.beginGroup(QStringLiteral("Settings"));
    o.lastFile = s.value(QStringLiteral("LastFile"), QString()).toString();
    o.openLastFile = readFlag(s, "OpenLastFile", o.openLastFile);
    o.dayName = readFlag(s, "DayName", o.dayName);
    o.showKind = readFlag(s, "ShowKind", o.showKind);
    // The value is written as "LogOn"; older stores may spell it "LogON".
    o.logOn = s.contains(QStringLiteral("LogOn")) ? readFlag(s, "LogOn", o.logOn)
                                                  : readFlag(s, "LogON", o.logOn);
    o.autoRefresh = readFlag(s, "AutoRefresh", o.autoRefresh);
    o.trace = readFlag(s, "Trace", o.trace);
    o.sik = readFlag(s, "Sik", o.sik);
    o.symbol = readFlag(s, "Symbol", o.symbol);
    o.startNav = s.value(QStringLiteral("StartNav"), o.startNav).toInt();
    if (o.startNav < 0 || o.startNav > 3)
        o.startNav = 0;
    o.noStartTip = readFlag(s, "NoStartTip", o.noStartTip);
    o.agree = readFlag(s, "Agree", o.agree);
    o.updateUrl = s.value(QStringLiteral("UpdateUrl"), o.updateUrl).toString();
    s.endGroup();

    QSettings m = systemSettings();
    const QString currency = m.value(QStringLiteral("Settings/WAE")).toString();
    if (!currency.isEmpty())
        o.currency = currency;
    return o;
}

bool SettingsStore::writeOptions(const AppOptions& o) const {
    QSettings s = userSettings();
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("OpenLastFile"), int(o.openLastFile));
    s.setValue(QStringLiteral("DayName"), int(o.dayName));
    s.setValue(QStringLiteral("ShowKind"), int(o.showKind));
    s.setValue(QStringLiteral("LogOn"), int(o.logOn));
    s.remove(QStringLiteral("LogON"));
    s.setValue(QStringLiteral("AutoRefresh"), int(o.autoRefresh));
    s.setValue(QStringLiteral("Trace"), int(o.trace));
    s.setValue(QStringLiteral("Sik"), int(o.sik));
    s.setValue(QStringLiteral("Symbol"), int(o.symbol));
    s.setValue(QStringLiteral("StartNav"), o.startNav);
    s.endGroup();
    s.sync();

    QSettings m = systemSettings();
    if (!m.isWritable())
        return false;
    m.setValue(QStringLiteral("Settings/WAE"), o.currency);
    m.sync();
    return m.status() == QSettings::NoError;
}

void SettingsStore::writeLastFile(const QString& path) const {
    QSettings s = userSettings();
    s.setValue(QStringLiteral("Settings/LastFile"), path);
}

void SettingsStore::writeNoStartTip(bool on) const {
    QSettings s = userSettings();
    s.setValue(QStringLiteral("Settings/NoStartTip"), int(on));
}

void SettingsStore::writeAgree(bool on) const {
    QSettings s = userSettings();
    s.setValue(QStringLiteral("Settings/Agree"), int(on));
}

} // namespace wbq
