#pragma once
#include "Trouble.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _xmlParserCtxt xmlParserCtxt;
struct _xmlError;
struct _xmlSAXHandler;

namespace engine::readers {

class TextSource;

// A pull reader over an XML part, in document order, built on libxml2's push parser
// with handlers of our own: text comes in pieces as it is parsed, so a text node of any
// size is read with bounded memory. Hostile parts are expected: no network, no DTD
// loading, entities are never substituted (their references are skipped), so neither
// an external file nor an entity bomb can get in. An empty element gives a Start and
// then an End; one text node may come as several Text events.
class XmlReader {
public:
    enum class Event { Start, End, Text, Done, Error };
    // What the part is parsed as. HTML goes through libxml2's HTML parser, which
    // decodes entities itself, mends what it can and never gives up on a page; its
    // charset is what the page declares, unless the bytes are known to be UTF-8.
    enum class Dialect { Xml, Html, HtmlUtf8 };

    // `in` must outlive the reader.
    explicit XmlReader(TextSource& in, Dialect dialect = Dialect::Xml);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    Event next();
    // The element's name without its prefix, at Start and End.
    std::string_view name() const { return current_.text; }
    // An attribute of the element at Start, by its name without prefix (and, when
    // given, its namespace); "" if absent.
    std::string attribute(std::string_view localName, std::string_view uri = {}) const;
    // The characters at Text (also CDATA and whitespace).
    std::string_view text() const { return current_.text; }
    // Why the part could not be read, after Error.
    const std::string& error() const { return error_; }
    // What kind of error: damaged, refused (an entity loop), or the input's own.
    Cause errorCause() const { return cause_; }

private:
    struct Item {
        Event event;
        std::string text; // the name at Start and End
        struct Attribute {
            std::string name, uri, value;
        };
        std::vector<Attribute> attributes;
    };

    // Parses the next piece of input; false once the input has ended.
    bool feed();
    void push(Event event, std::string text);

    static XmlReader& Of(void* context);
    static void OnStart(void* context, const unsigned char* localName, const unsigned char*, const unsigned char*, int,
                        const unsigned char**, int attributeCount, int, const unsigned char** attributes);
    static void OnEnd(void* context, const unsigned char* localName, const unsigned char*, const unsigned char*);
    static void OnText(void* context, const unsigned char* text, int length);
    // Text, CDATA and white space all come to OnText.
    static void TakeText(::_xmlSAXHandler& sax);
    static void OnHtmlStart(void* context, const unsigned char* name, const unsigned char** attributes);
    static void OnHtmlEnd(void* context, const unsigned char* name);
    static void Ignore(void*, ::_xmlError*) {}
    static void OnReference(void*, const unsigned char*) {}
    static void Complain(void* context, ::_xmlError* error);

    TextSource& in_;
    bool html_;
    xmlParserCtxt* parser_ = nullptr;
    std::deque<Item> pending_;
    Item current_;
    bool inputEnded_ = false;
    uint64_t held_ = 0; // bytes fed since the parser last made an event
    std::string error_;
    Cause cause_ = Cause::Damaged;
};

} // namespace engine::readers
