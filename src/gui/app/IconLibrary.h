#pragma once

#include <QLibrary>
#include <QString>

namespace wbq::gui {

// The optional library of kind symbols beside the program. Without it the
// program runs without symbols.
class IconLibrary {
public:
    // Loads "libpikto.so" from the folder; both exports must be present.
    void load(const QString& programDir);
    void unload();
    bool isLoaded() const { return getRange_ && getIcon_; }
    static QString fileName();

private:
    QLibrary library_;
    QFunctionPointer getRange_ = nullptr;
    QFunctionPointer getIcon_ = nullptr;
};

} // namespace wbq::gui
