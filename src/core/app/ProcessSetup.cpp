#include "ProcessSetup.h"

#include <QFileInfo>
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

} // namespace wbq
