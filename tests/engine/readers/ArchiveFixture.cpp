#include "ArchiveFixture.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace {

la_ssize_t Append(struct archive*, void* out, const void* data, size_t n) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), n);
    return static_cast<la_ssize_t>(n);
}

void Check(struct archive* a, int r) {
    if (r < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "libarchive");
}

} // namespace

std::string MakeArchive(Container container, const std::vector<Member>& members, const char* filter,
                        const char* passphrase) {
    std::string bytes;
    struct archive* a = archive_write_new();
    switch (container) {
    case Container::Zip: Check(a, archive_write_set_format_zip(a)); break;
    case Container::StoredZip:
        Check(a, archive_write_set_format_zip(a));
        Check(a, archive_write_set_options(a, "zip:compression=store"));
        break;
    case Container::SevenZip: Check(a, archive_write_set_format_7zip(a)); break;
    case Container::Tar: Check(a, archive_write_set_format_pax_restricted(a)); break;
    case Container::Single: Check(a, archive_write_set_format_raw(a)); break;
    }
    if (filter) Check(a, archive_write_add_filter_by_name(a, filter));
    if (passphrase) {
        Check(a, archive_write_set_options(a, "zip:encryption=zipcrypt"));
        Check(a, archive_write_set_passphrase(a, passphrase));
    }
    // Small archives must not be padded to a tape block of 10 KB.
    archive_write_set_bytes_in_last_block(a, 1);
    Check(a, archive_write_open(a, &bytes, nullptr, &Append, nullptr));
    for (const Member& m : members) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.c_str());
        archive_entry_set_size(e, static_cast<la_int64_t>(m.data.size()));
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_mtime(e, 1700000000, 0);
        Check(a, archive_write_header(a, e));
        if (!m.data.empty())
            Check(a, static_cast<int>(archive_write_data(a, m.data.data(), m.data.size()) < 0 ? -30 : 0));
        archive_entry_free(e);
    }
    Check(a, archive_write_close(a));
    archive_write_free(a);
    return bytes;
}
