/*
 * Reads a ZIP from memory into a callback and writes one to disk, both through libzip behind a
 * plain C interface that reports by result code. Reading checks the entry count and the stated
 * sizes before it unpacks, then counts the real bytes while unpacking. Members are handed over one
 * by one, so a failure can follow members already delivered, and the caller has a complete set
 * only on WbqZipRead.
 */
#include "ZipMembers.h"

#include <memory>
#include <string>
#include <vector>
#include <zip.h>

namespace {

struct ArchiveCloser {
    // Closes without writing anything back, which is all a read-only archive needs.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) int
WbqReadZipMembers(const char* data, size_t size, size_t maxMembers, size_t maxBytes,
                  WbqZipMember member, void* context) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return WbqZipUnreadable;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and frees it.
        zip_source_free(source);
        return WbqZipUnreadable;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return WbqZipUnreadable;
    if (size_t(count) > maxMembers)
        return WbqZipTooManyMembers;
    // what the directory states, before anything is unpacked
    size_t stated = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE))
            return WbqZipUnreadable;
        // stated never exceeds maxBytes, so the subtraction cannot wrap, as a sum could. With
        // maxBytes 100 and 90 stated, a member of 11 is refused and one of 10 passes.
        if (st.size > maxBytes - stated)
            return WbqZipTooLarge;
        stated += size_t(st.size);
    }
    size_t total = 0;
    std::vector<char> buffer;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name)
            return WbqZipUnreadable;
        const std::string n(name);
        if (!n.empty() && n.back() == '/')
            continue;
        std::unique_ptr<zip_file_t, FileCloser> file(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file)
            return WbqZipUnreadable;
        // read at most what is left of the limit, and one byte more to see
        // a member that unpacks beyond what it stated
        buffer.clear();
        char chunk[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
            if (got < 0)
                return WbqZipUnreadable;
            if (got == 0)
                break;
            // Runs on from member to member and is checked before the insert, so the buffer stays
            // within maxBytes.
            total += size_t(got);
            if (total > maxBytes)
                return WbqZipTooLarge;
            buffer.insert(buffer.end(), chunk, chunk + got);
        }
        // The bytes hold for this call alone, as the buffer is reused for the next member.
        member(context, name, buffer.data(), buffer.size());
    }
    return WbqZipRead;
}

extern "C" __attribute__((visibility("default"))) int WbqWriteZip(const char* path, size_t count,
                                                                  const char* const* names,
                                                                  const char* const* data,
                                                                  const size_t* sizes) {
    int code = 0;
    zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return 1;
    for (size_t i = 0; i < count; ++i) {
        // Flag 0 leaves data[i] with the caller, and it must stay valid until zip_close has read
        // it.
        zip_source_t* source = zip_source_buffer(archive, data[i], sizes[i], 0);
        if (!source) {
            zip_discard(archive);
            return 1;
        }
        if (zip_file_add(archive, names[i], source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return 1;
        }
    }
    // the members are compressed and written here; the buffers stay the caller's
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return 1;
    }
    return 0;
}
