#include "MailPartSource.h"

#include "GObjectRef.h"

#include <gmime/gmime.h>

#include <iconv.h>

namespace engine::readers {
namespace {

// Charsets whose text needs no conversion: ASCII is UTF-8 already, and a mail that
// says either and holds other bytes is better searched as it is than mangled.
bool IsUtf8Already(const char* charset) {
    const char* canon = g_mime_charset_canon_name(charset);
    return g_ascii_strcasecmp(canon, "utf-8") == 0 || g_ascii_strcasecmp(canon, "us-ascii") == 0 ||
           g_ascii_strcasecmp(canon, "ascii") == 0;
}

// GMime's converter falls back to dropping bytes for a charset the system cannot
// convert; such a text is better searched as it is.
bool CanConvert(const char* charset) {
    const iconv_t cd = iconv_open("UTF-8", g_mime_charset_iconv_name(charset));
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

} // namespace

std::unique_ptr<MailPartSource> MailPartSource::Content(GMimePart* part, ReadBudget& budget) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    GMimeStream* raw = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (!raw) return std::make_unique<MailPartSource>(g_mime_stream_mem_new(), budget);
    g_mime_stream_reset(raw);
    GMimeStream* filtered = g_mime_stream_filter_new(raw);
    auto* chain = GMIME_STREAM_FILTER(filtered);
    switch (const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content)) {
    case GMIME_CONTENT_ENCODING_BASE64:
    case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
    case GMIME_CONTENT_ENCODING_UUENCODE: {
        const GObjectRef<GMimeFilter> decode(g_mime_filter_basic_new(encoding, FALSE));
        g_mime_stream_filter_add(chain, decode.get());
        break;
    }
    default: break;
    }
    auto source = std::make_unique<MailPartSource>(filtered, budget);
    GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
    const char* charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    if (!type || !g_mime_content_type_is_type(type, "text", "*") || !charset || !*charset) return source;
    if (IsUtf8Already(charset)) {
        source->utf8_ = true;
    } else if (const GObjectRef<GMimeFilter> convert(CanConvert(charset) ? g_mime_filter_charset_new(charset, "UTF-8")
                                                                         : nullptr);
               convert) {
        g_mime_stream_filter_add(chain, convert.get());
        source->utf8_ = true;
    }
    return source;
}

MailPartSource::~MailPartSource() {
    g_object_unref(stream_);
}

size_t MailPartSource::read(char* buf, size_t n) {
    if (!failure().empty()) return 0;
    const ssize_t got = g_mime_stream_read(stream_, buf, n);
    if (got <= 0) {
        if (got < 0 && !g_mime_stream_eos(stream_)) fail("cannot be read", Cause::Damaged);
        return 0;
    }
    if (!charge(budget_, static_cast<uint64_t>(got))) return 0;
    return static_cast<size_t>(got);
}

} // namespace engine::readers
