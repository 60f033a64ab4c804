#pragma once

#include <cstddef>

// The module "libwbqzip.so" beside the program reads the members of a ZIP
// held in memory (nothing is unpacked to disk) and writes ZIP files.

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
extern "C" int WbqReadZipMembers(const char* data, size_t size, size_t maxMembers, size_t maxBytes,
                                 WbqZipMember member, void* context);

// Writes a new ZIP file at 'path' (replacing one there) holding 'count'
// members, each with its UTF-8 name and bytes, compressed. 0 when written.
extern "C" int WbqWriteZip(const char* path, size_t count, const char* const* names,
                           const char* const* data, const size_t* sizes);
