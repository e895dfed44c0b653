#pragma once
#include "Trouble.h"

#include <string>
#include <string_view>

typedef struct _xmlTextReader xmlTextReader;
struct _xmlError;

namespace engine::readers {

class TextSource;

// A pull reader over an XML part, in document order, built on libxml2's
// xmlTextReader. Hostile parts are expected: no network, no DTD loading, entities
// are never substituted (their references are skipped), so neither an external file
// nor an entity bomb can get in. An empty element gives a Start and then an End.
class XmlReader {
public:
    enum class Event { Start, End, Text, Done, Error };

    // `in` must outlive the reader.
    explicit XmlReader(TextSource& in);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    Event next();
    // The element's name without its prefix, at Start and End.
    std::string_view name() const { return name_; }
    // An attribute of the element at Start, by its name without prefix; "" if absent.
    std::string attribute(std::string_view localName) const;
    // The characters at Text (also CDATA and whitespace).
    std::string_view text() const { return text_; }
    // Why the part could not be read, after Error.
    const std::string& error() const { return error_; }
    // What kind of error: damaged, refused (an entity loop), or the input's own.
    Cause errorCause() const { return cause_; }

private:
    static int ReadInput(void* self, char* buf, int len);
    static void Complain(void* self, ::_xmlError* error);

    TextSource& in_;
    xmlTextReader* reader_ = nullptr;
    bool pendingEnd_ = false;
    std::string name_;
    std::string text_;
    std::string error_;
    Cause cause_ = Cause::Damaged;
};

} // namespace engine::readers
