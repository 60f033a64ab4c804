#pragma once

#include <QString>
#include <QtGlobal>

namespace wbq {

// Process-wide preparations, called first thing in main(). With TZ unset the
// C library checks the zone file on every local-time conversion (one file
// system call per date read from a data file); naming the system's zone file
// once in TZ keeps the same zone and avoids that.
void PrepareProcess();

// Gives the memory that the heap holds unused back to the system.
void ReleaseUnusedMemory();

// Where the program's own files lie, found from its executable. Installed
// (/usr/bin/wbq) the modules are in ../lib/<multiarch>/trevisto and the
// skin, theme and help in ../share/trevisto; in the build folder all of them
// lie beside the executable.
struct ProgramLayout {
    QString moduleDir; // ends with '/'
    QString dataDir;   // ends with '/'
    bool installed = false; // nothing is written beside the executable then

    static ProgramLayout forExecutable(const QString& executablePath);
    // The layout of the running program.
    static const ProgramLayout& running();
};

// A function exported by one of the program's modules (see ProgramLayout),
// loading the module the first time; nullptr when the module or the function
// is missing. The module stays loaded.
QFunctionPointer ModuleFunction(const QString& fileName, const char* symbol);

} // namespace wbq
