/*
 * Builds archives in memory as byte strings, in two ways. MakeArchive drives libarchive, which
 * hands its output to Append, while Check turns its error codes into exceptions. MakeStoredZip
 * writes the zip records itself with Put and Crc32: headers and data of the members first, then
 * the directory, whose entries point back at them, and last the end record.
 */
#include "ArchiveFixture.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace {

// Reporting all n bytes as taken tells libarchive that the write is complete.
la_ssize_t Append(struct archive*, void* out, const void* data, size_t n) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), n);
    return static_cast<la_ssize_t>(n);
}

// libarchive's codes get more negative with severity, so warnings pass and only worse results
// throw. The error text can be null, hence the fallback.
void Check(struct archive* a, int r) {
    if (r < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "libarchive");
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // The mask is all ones when the lowest bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Zip fields are little-endian: 0x04034B50 in 4 bytes comes out as 50 4B 03 04.
void Put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

} // namespace

std::string MakeStoredZip(const std::vector<Member>& members) {
    std::string zip, directory;
    for (const Member& m : members) {
        // The 12 bytes in front count towards both sizes written below, while the checksum is
        // taken over the plain data alone.
        const std::string data = m.encrypted ? std::string(12, '\x5A') + m.data : m.data;
        // Must be read before this member is appended, as the directory entry needs the place
        // where its local header begins.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        std::string fields; // from "version needed" to the name's length, shared by both headers
        Put(fields, 20, 2);
        Put(fields, m.encrypted ? 1 : 0, 2);
        Put(fields, 0, 2); // stored
        Put(fields, 0, 4); // time and date
        Put(fields, Crc32(m.data), 4);
        Put(fields, static_cast<uint32_t>(data.size()), 4);
        Put(fields, static_cast<uint32_t>(data.size()), 4);
        Put(fields, static_cast<uint32_t>(m.path.size()), 2);
        Put(zip, 0x04034B50, 4);
        zip += fields;
        Put(zip, 0, 2);
        zip += m.path + data;
        Put(directory, 0x02014B50, 4);
        Put(directory, 20, 2);
        directory += fields;
        Put(directory, 0, 2 + 2 + 2 + 2); // extra field, comment, disk, internal attributes
        Put(directory, 0, 4);             // external attributes
        Put(directory, offset, 4);
        directory += m.path;
    }
    const uint32_t directoryAt = static_cast<uint32_t>(zip.size());
    zip += directory;
    Put(zip, 0x06054B50, 4);
    Put(zip, 0, 4);
    Put(zip, static_cast<uint32_t>(members.size()), 2);
    Put(zip, static_cast<uint32_t>(members.size()), 2);
    Put(zip, static_cast<uint32_t>(directory.size()), 4);
    Put(zip, directoryAt, 4);
    Put(zip, 0, 2);
    return zip;
}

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
    // Format, filter and options have to be set before this call. The string is written to until
    // the archive is closed.
    Check(a, archive_write_open(a, &bytes, nullptr, &Append, nullptr));
    for (const Member& m : members) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.c_str());
        archive_entry_set_size(e, static_cast<la_int64_t>(m.data.size()));
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_mtime(e, 1700000000, 0);
        Check(a, archive_write_header(a, e));
        // archive_write_data returns a byte count, so it is reduced to 0 or a fatal code before
        // Check sees it.
        if (!m.data.empty())
            Check(a, static_cast<int>(archive_write_data(a, m.data.data(), m.data.size()) < 0 ? -30 : 0));
        archive_entry_free(e);
    }
    // Closing writes what is still pending, such as a zip's directory, so the bytes are complete
    // only after it.
    Check(a, archive_write_close(a));
    archive_write_free(a);
    return bytes;
}
