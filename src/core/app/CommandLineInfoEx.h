#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace wbq {

// The program's command line: named switches and the data file to open.
// A switch is an argument beginning with '-' (or with '/' when the rest holds
// no further '/' or '.', so that absolute paths stay file names); it is
// recorded by its name with the value "TRUE". A plain argument that directly
// follows a switch becomes that switch's value; every plain argument is also
// seen by the standard parsing, whose first plain argument is the file to open.
class CCommandLineInfoEx {
public:
    void parse(const QStringList& arguments); // without the program name

    bool hasSwitch(const QString& name) const { return switches_.contains(name); }
    QString switchValue(const QString& name) const { return switches_.value(name); }
    QString fileName() const { return fileName_; }

private:
    QMap<QString, QString> switches_;
    QString fileName_;
};

} // namespace wbq
