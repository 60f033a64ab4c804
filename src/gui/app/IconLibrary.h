#pragma once

#include "Pikto.h"

#include <QHash>
#include <QIcon>
#include <QLibrary>
#include <QString>

namespace wbq {
class Log;
class Prompter;
} // namespace wbq

namespace wbq::gui {

// The optional library of kind symbols beside the program ("libpikto.so").
// Without it the program runs without symbols.
class IconLibrary {
public:
    IconLibrary(Prompter& prompter, Log& log) : prompter_(prompter), log_(log) {}

    // Loads the library from the folder; both exports must be present.
    void load(const QString& moduleDir);
    void unload();
    bool isLoaded() const { return getRange_ && getIcon_; }
    static QString fileName();

    // The range of symbol ids; first and last stay as they are when not loaded.
    void GetRange(int& first, int& last) const;
    // The symbol's picture in all its sizes; a null icon for 0, without the
    // library, or for an id the library does not hold (that is logged and
    // reported).
    QIcon GetIcon(int id) const;

private:
    Prompter& prompter_;
    Log& log_;
    QLibrary library_;
    GetRangeFunction getRange_ = nullptr;
    GetIconFunction getIcon_ = nullptr;
    mutable QHash<int, QIcon> cache_;
};

} // namespace wbq::gui
