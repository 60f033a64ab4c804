#pragma once

namespace wbq {

// Process-wide preparations, called first thing in main(). With TZ unset the
// C library checks the zone file on every local-time conversion (one file
// system call per date read from a data file); naming the system's zone file
// once in TZ keeps the same zone and avoids that.
void PrepareProcess();

// Gives the memory that the heap holds unused back to the system.
void ReleaseUnusedMemory();

} // namespace wbq
