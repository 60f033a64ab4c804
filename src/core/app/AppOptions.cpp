/*
 * Loads the program options from Qt's settings store and saves them again. read starts from the
 * defaults in AppOptions and replaces them with stored values, checking the ranges of some. The
 * write functions each open the user's store anew, so no settings object is kept between calls.
 */
#include "AppOptions.h"

#include <QSettings>

namespace wbq {

namespace {

QSettings systemSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope, SettingsStore::Organisation,
                     SettingsStore::Application);
}

// The default counts only when the key is missing. A stored 0 or a text that is not a number reads
// as false, any other number as true.
bool readFlag(const QSettings& s, const char* name, bool def) {
    return s.value(QLatin1String(name), def ? 1 : 0).toInt() != 0;
}

} // namespace

// QSettings can be neither copied nor moved; returning it by value works because the object is
// built directly in the caller's variable.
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
    // Keeps the number within the values of StartNode: a stored 7 becomes 0, which is Top100.
    if (o.startNav < 0 || o.startNav > 3)
        o.startNav = 0;
    o.noStartTip = readFlag(s, "NoStartTip", o.noStartTip);
    o.agree = readFlag(s, "Agree", o.agree);
    o.updateUrl = s.value(QStringLiteral("UpdateUrl"), o.updateUrl).toString();
    // Zero is a valid amount; a negative one is ignored and the default of 10000 cents stays.
    if (const qint64 cents = s.value(QStringLiteral("ReceiptFrom"), o.receiptCents).toLongLong();
        cents >= 0)
        o.receiptCents = cents;
    const QString own = s.value(QStringLiteral("WAE")).toString();
    s.endGroup();

    // The currency symbol: the user's choice, else the machine's default.
    QSettings m = systemSettings();
    // An empty text counts as no choice, so with nothing stored in either scope the currency
    // remains "EUR".
    const QString machine = m.value(QStringLiteral("Settings/WAE")).toString();
    if (!own.isEmpty())
        o.currency = own;
    else if (!machine.isEmpty())
        o.currency = machine;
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
    s.setValue(QStringLiteral("ReceiptFrom"), o.receiptCents);
    // the machine's value (system scope) stays the default; a normal user
    // cannot write it, so the choice is the user's own
    s.setValue(QStringLiteral("WAE"), o.currency);
    s.endGroup();
    // setValue reports no errors itself. sync writes the pending changes out, and only then does
    // status() tell whether that worked; isWritable also covers a store that is read-only.
    s.sync();
    return s.status() == QSettings::NoError && s.isWritable();
}

// Writes this one key and leaves the other options untouched. The change is stored when s is
// destroyed, and a failure is not reported to the caller.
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
