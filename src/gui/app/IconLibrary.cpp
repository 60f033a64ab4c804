#include "IconLibrary.h"

#include <QFileInfo>

namespace wbq::gui {

QString IconLibrary::fileName() {
    return QStringLiteral("libpikto.so");
}

void IconLibrary::load(const QString& programDir) {
    const QString path = programDir + fileName();
    if (!QFileInfo::exists(path))
        return;
    library_.setFileName(path);
    if (!library_.load())
        return;
    getRange_ = library_.resolve("GetRange");
    getIcon_ = library_.resolve("GetIcon");
    if (!isLoaded())
        unload();
}

void IconLibrary::unload() {
    getRange_ = nullptr;
    getIcon_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

} // namespace wbq::gui
