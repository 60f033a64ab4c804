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

// A function exported by a module beside the running program (the folder of
// its executable), loading the module the first time; nullptr when the module
// or the function is missing. The module stays loaded.
QFunctionPointer ModuleFunction(const QString& fileName, const char* symbol);

} // namespace wbq
