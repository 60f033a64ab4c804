#include "ProcessSetup.h"

#include <QFileInfo>
#include <QtGlobal>

namespace wbq {

void PrepareProcess() {
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace wbq
