/*
 * Sorts the arguments in a single pass, remembering the last switch so that the plain argument
 * right after it can become its value.
 */
#include "CommandLineInfoEx.h"

namespace wbq {

namespace {

bool isSwitch(const QString& arg) {
    if (arg.size() < 2)
        return false;
    if (arg.startsWith(QLatin1Char('-')))
        return true;
    if (arg.startsWith(QLatin1Char('/'))) {
        const QString rest = arg.mid(1);
        return !rest.contains(QLatin1Char('/')) && !rest.contains(QLatin1Char('.'));
    }
    return false;
}

} // namespace

void CCommandLineInfoEx::parse(const QStringList& arguments) {
    QString lastSwitch;
    for (const QString& arg : arguments) {
        if (isSwitch(arg)) {
            // "-trace" and "--trace" both give the name "trace".
            QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            switches_.insert(name, QStringLiteral("TRUE"));
            lastSwitch = name;
            continue;
        }
        if (!lastSwitch.isEmpty()) {
            // The argument still goes on to the file name test: "-trace a.db" sets trace to "a.db"
            // and also makes "a.db" the file to open.
            switches_.insert(lastSwitch, arg);
            lastSwitch.clear();
        }
        if (fileName_.isEmpty())
            fileName_ = arg;
    }
}

} // namespace wbq
