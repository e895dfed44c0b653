#include "MailFile.h"

#include "FromUnquote.h"
#include "GObjectRef.h"
#include "HtmlText.h"
#include "MailPartSource.h"
#include "MessageText.h"
#include "ReadBudget.h"

#include <gmime/gmime.h>

#include <mutex>

namespace engine::readers {
namespace {

// GMime's type system and charset tables are set up once for every thread.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// MIME parts inside parts: deeper than this is no mail anybody wrote.
constexpr int kMaxNesting = 64;
// Parts of one message (GMime keeps about a kilobyte for each): a mail with more is
// made to hurt, not to be read.
constexpr uint64_t kMaxParts = 50'000;

// The parser's findings that lose text; the others (a repeated header, a sloppy
// parameter or address) are everyday mail and mend themselves.
void OnWarning(gint64, GMimeParserWarning code, const gchar*, gpointer troubles) {
    const char* what = nullptr;
    switch (code) {
    case GMIME_WARN_TRUNCATED_MESSAGE: what = "damaged mail: cut short"; break;
    case GMIME_WARN_MALFORMED_MULTIPART: what = "damaged mail: a multipart without parts"; break;
    case GMIME_WARN_MALFORMED_MESSAGE: what = "damaged mail"; break;
    case GMIME_CRIT_INVALID_HEADER_NAME: what = "damaged mail: a header without a name"; break;
    case GMIME_CRIT_MULTIPART_WITHOUT_BOUNDARY: what = "damaged mail: a multipart without its boundary"; break;
    case GMIME_CRIT_NESTING_OVERFLOW: what = "damaged mail: parts nested too deep"; break;
    case GMIME_CRIT_PART_WITHOUT_HEADERS_OR_CONTENT: what = "damaged mail: a part without headers or content"; break;
    default: return;
    }
    static_cast<std::vector<Trouble>*>(troubles)->push_back({"", Cause::Damaged, what});
}

// A name from the mail, fit to be a label: one line, no control characters.
std::string LabelFrom(const char* name) {
    std::string label = name ? name : "";
    for (char& c : label)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') c = ' ';
    return label;
}

// A header's value as one line: a fold and the blanks around it are one space, so that
// the words on either side of it are found together.
std::string OneLine(const char* value) {
    std::string line;
    bool blank = false;
    for (const char* c = value ? value : ""; *c; ++c) {
        const bool isBlank = static_cast<unsigned char>(*c) <= ' ' || *c == '\x7F';
        if (isBlank) {
            blank = true;
            continue;
        }
        if (blank && !line.empty()) line += ' ';
        blank = false;
        line += *c;
    }
    return line;
}

// The header fields of `object`, a line each: unfolded, encoded words decoded.
std::string HeaderLines(GMimeObject* object) {
    std::string lines;
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    const int count = list ? g_mime_header_list_get_count(list) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeHeader* header = g_mime_header_list_get_header_at(list, i);
        const char* value = g_mime_header_get_value(header);
        lines += LabelFrom(g_mime_header_get_name(header)) + ": " + OneLine(value) + "\n";
    }
    return lines;
}

bool IsBody(GMimeObject* object) {
    if (!GMIME_IS_TEXT_PART(object)) return false;
    GMimePart* part = GMIME_PART(object);
    return !g_mime_part_is_attachment(part) && !g_mime_part_get_filename(part);
}

bool IsHtml(GMimeObject* object) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    return type && g_mime_content_type_is_type(type, "text", "html");
}

bool IsEncrypted(GMimeObject* object) {
    if (GMIME_IS_MULTIPART_ENCRYPTED(object)) return true;
    if (!GMIME_IS_APPLICATION_PKCS7_MIME(object)) return false;
    const GMimeSecureMimeType type = g_mime_application_pkcs7_mime_get_smime_type(GMIME_APPLICATION_PKCS7_MIME(object));
    return type == GMIME_SECURE_MIME_TYPE_ENVELOPED_DATA;
}

// Of the alternatives of one text, the plain one if there is one: its lines are the
// mail's own lines. Otherwise the last, the richest by the rule of multipart mail.
GMimeObject* Alternative(GMimeMultipart* multipart) {
    const int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i) {
        GMimeObject* part = g_mime_multipart_get_part(multipart, i);
        GMimeContentType* type = g_mime_object_get_content_type(part);
        if (IsBody(part) && type && g_mime_content_type_is_type(type, "text", "plain")) return part;
    }
    return count > 0 ? g_mime_multipart_get_part(multipart, count - 1) : nullptr;
}

} // namespace

MailFile::MailFile(int fd, bool mbox, ReadBudget& budget) : budget_(budget), fd_(fd), mbox_(mbox), ranges_(fd, mbox) {
    InitOnce();
    options_ = g_mime_parser_options_new();
    g_mime_parser_options_set_warning_callback(options_, &OnWarning, &troubles_);
}

MailFile::~MailFile() {
    if (message_) g_object_unref(message_);
    g_mime_parser_options_free(options_);
}

bool MailFile::next() {
    if (message_) g_object_unref(message_);
    message_ = nullptr;
    troubles_.clear();
    bodies_.clear();
    attachments_.clear();
    MessageRanges::Range range;
    if (!ranges_.next(range)) {
        error_ = ranges_.error();
        return false;
    }
    ++number_;
    parse(range);
    return true;
}

void MailFile::parse(const MessageRanges::Range& range) {
    if (range.boundaryLines > kMaxParts)
        return troubles_.push_back(
            {"", Cause::OverSizeBudget, "a mail of more than " + std::to_string(kMaxParts) + " parts"});
    if (range.headerBytes > budget_.limits().maxIndexBytes)
        return troubles_.push_back(
            {"", Cause::OverSizeBudget,
             "header fields of more than " + std::to_string(budget_.limits().maxIndexBytes) + " bytes"});
    // Each message is parsed on its own stretch of the file, which the stream leaves open.
    const GObjectRef<GMimeStream> stream(
        g_mime_stream_fs_new_with_bounds(fd_, static_cast<gint64>(range.start), static_cast<gint64>(range.end)));
    g_mime_stream_fs_set_owner(GMIME_STREAM_FS(stream.get()), FALSE);
    const GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    message_ = g_mime_parser_construct_message(parser.get(), options_);
    if (!message_) return troubles_.push_back({"", Cause::Damaged, "damaged mail"});
    if (GMimeObject* body = g_mime_message_get_mime_part(message_)) collect(body, 0);
}

void MailFile::collect(GMimeObject* object, int depth) {
    if (depth > kMaxNesting) {
        troubles_.push_back({"", Cause::Damaged, "damaged mail: parts nested too deep"});
        return;
    }
    if (IsEncrypted(object)) {
        troubles_.push_back({LabelFrom(g_mime_object_get_content_disposition_parameter(object, "filename")),
                             Cause::Encrypted, "encrypted"});
        return;
    }
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        GMimeContentType* type = g_mime_object_get_content_type(object);
        // The other alternatives say the same again: read, they would count each hit twice.
        if (type && g_mime_content_type_is_type(type, "multipart", "alternative")) {
            if (GMimeObject* chosen = Alternative(multipart)) collect(chosen, depth + 1);
            return;
        }
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i) collect(g_mime_multipart_get_part(multipart, i), depth + 1);
        return;
    }
    if (IsBody(object)) {
        bodies_.push_back(object);
        return;
    }
    if (GMIME_IS_PART(object)) return addAttachment(object, g_mime_part_get_filename(GMIME_PART(object)));
    if (GMIME_IS_MESSAGE_PART(object)) {
        const char* name = g_mime_object_get_content_disposition_parameter(object, "filename");
        addAttachment(object, name ? name : g_mime_object_get_content_type_parameter(object, "name"));
    }
}

void MailFile::addAttachment(GMimeObject* object, const char* fileName) {
    std::string name = LabelFrom(fileName);
    if (name.find_first_not_of(' ') == std::string::npos)
        name = "attachment " + std::to_string(attachments_.size() + 1);
    attachments_.push_back({std::move(name), object});
}

std::unique_ptr<TextSource> MailFile::text() {
    if (!message_) return nullptr;
    // Each body part is opened only when the one before it has been read.
    MessageText::Opener open = [this](size_t i) -> std::unique_ptr<TextSource> {
        if (i >= bodies_.size()) return nullptr;
        std::unique_ptr<MailPartSource> content = MailPartSource::Content(GMIME_PART(bodies_[i]), budget_);
        // Converted from its declared charset, a page's own charset no longer holds.
        const auto dialect = content->knownUtf8() ? XmlReader::Dialect::HtmlUtf8 : XmlReader::Dialect::Html;
        std::unique_ptr<TextSource> body = std::move(content);
        if (mbox_) body = std::make_unique<FromUnquote>(std::move(body));
        if (IsHtml(bodies_[i])) body = std::make_unique<HtmlText>(std::move(body), dialect);
        return body;
    };
    return std::make_unique<MessageText>(HeaderLines(GMIME_OBJECT(message_)), std::move(open));
}

std::unique_ptr<TextSource> MailFile::open(const Attachment& attachment) {
    if (GMIME_IS_PART(attachment.part)) return MailPartSource::Content(GMIME_PART(attachment.part), budget_);
    // A forwarded message is written out again as a mail of its own, and read as one.
    GMimeStream* copy = g_mime_stream_mem_new();
    if (GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(attachment.part)))
        g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, copy);
    g_mime_stream_reset(copy);
    return std::make_unique<MailPartSource>(copy, budget_);
}

} // namespace engine::readers
