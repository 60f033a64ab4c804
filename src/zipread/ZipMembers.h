#pragma once

#include <cstddef>

// The module "libwbqzip.so" beside the program reads the members of a ZIP
// held in memory; nothing is unpacked to disk.

// Called for every file in the ZIP (folders are left out) with its name and
// its unpacked bytes.
using WbqZipMember = void (*)(void* context, const char* name, const char* data, size_t size);

enum WbqZipResult {
    WbqZipRead = 0,
    WbqZipTooManyMembers = 1, // more than maxMembers files
    WbqZipTooLarge = 2,       // the members would unpack beyond maxBytes together
    WbqZipUnreadable = 3,     // no ZIP, damaged, encrypted or an unknown method
};

// The module's one export. Checks the limits before anything is unpacked
// and again while unpacking (the sizes a ZIP states may lie).
extern "C" int WbqReadZipMembers(const char* data, size_t size, size_t maxMembers,
                                 size_t maxBytes, WbqZipMember member, void* context);
