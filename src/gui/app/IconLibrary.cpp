/*
 * Loads an optional shared library at run time and turns the PNG data it hands out into cached
 * QIcons. load() resolves two exports, and GetIcon() answers with null icons until both are there.
 * unload() brings the object back to its unloaded state.
 */
#include "IconLibrary.h"

#include "data/ErrorReport.h"

#include <QFileInfo>
#include <QPixmap>

namespace wbq::gui {

QString IconLibrary::fileName() {
    return QStringLiteral("libpikto.so");
}

void IconLibrary::load(const QString& moduleDir) {
    // No separator is added, so moduleDir has to end with a slash.
    const QString path = moduleDir + fileName();
    if (!QFileInfo::exists(path))
        return;
    library_.setFileName(path);
    if (!library_.load())
        return;
    getRange_ = reinterpret_cast<GetRangeFunction>(library_.resolve("GetRange"));
    getIcon_ = reinterpret_cast<GetIconFunction>(library_.resolve("GetIcon"));
    // With one export missing the library is let go again, so no half-resolved state remains.
    if (!isLoaded())
        unload();
}

void IconLibrary::unload() {
    cache_.clear();
    getRange_ = nullptr;
    getIcon_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

void IconLibrary::GetRange(int& first, int& last) const {
    if (getRange_)
        getRange_(&first, &last);
}

QIcon IconLibrary::GetIcon(int id) const {
    if (!isLoaded() || id == 0)
        return {};
    if (const auto it = cache_.constFind(id); it != cache_.constEnd())
        return *it;
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        const unsigned char* png = nullptr;
        int length = 0;
        const int rc = getIcon_(unsigned(id), size, &png, &length);
        // An unknown id ends the search at once and is not cached, so asking again reports again;
        // other failures merely leave out that size.
        if (rc == -1) {
            WBQ_REPORT_FILE_ERROR(prompter_, log_,
                                  QStringLiteral("Das Symbol %1 ist in der Symbolbibliothek "
                                                 "nicht vorhanden.")
                                      .arg(id));
            return {};
        }
        QPixmap pixmap;
        if (rc == 0 && pixmap.loadFromData(png, uint(length), "PNG"))
            icon.addPixmap(pixmap);
    }
    cache_.insert(id, icon);
    return icon;
}

} // namespace wbq::gui
