#include "ProcessSetup.h"

#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

#include <malloc.h>

namespace wbq {

void PrepareProcess() {
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

void ReleaseUnusedMemory() {
    malloc_trim(0);
}

QFunctionPointer ModuleFunction(const QString& fileName, const char* symbol) {
    const QString dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QLibrary module(dir + QLatin1Char('/') + fileName); // unloaded only when asked to
    return module.resolve(symbol);
}

} // namespace wbq
