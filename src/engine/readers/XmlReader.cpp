#include "XmlReader.h"

#include "TextSource.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <mutex>

namespace engine::readers {
namespace {

const char* Chars(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// libxml2's global state must be set up once before readers run on several threads.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// What one call parses: small, so that the events it makes stay few.
constexpr size_t kFeedBytes = 16 * 1024;
// libxml2 holds a text node's characters until the "<" after them: one longer than this
// ends the part, so that memory stays bounded whatever the part claims.
constexpr uint64_t kMaxHeld = uint64_t{256} << 20;

} // namespace

XmlReader::XmlReader(TextSource& in, Dialect dialect) : in_(in), html_(dialect != Dialect::Xml) {
    InitOnce();
    if (html_) {
        // Only the elements and the text: no tree, no comments, no DTD kept.
        xmlSAXHandler sax{};
        sax.startElement = &XmlReader::OnHtmlStart;
        sax.endElement = &XmlReader::OnHtmlEnd;
        TakeText(sax);
        sax.serror = &XmlReader::Ignore;
        const bool utf8 = dialect == Dialect::HtmlUtf8;
        parser_ = htmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr,
                                           utf8 ? XML_CHAR_ENCODING_UTF8 : XML_CHAR_ENCODING_NONE);
        if (!parser_) {
            error_ = "not HTML";
            return;
        }
        parser_->_private = this;
        htmlCtxtUseOptions(parser_, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER |
                                        (utf8 ? HTML_PARSE_IGNORE_ENC : 0));
        return;
    }
    xmlSAXHandler sax{};
    // libxml2's own handlers keep the DTD's declarations (an entity loop is found
    // there); ours take the elements and text, so no tree is built and no text node
    // is held whole.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = &XmlReader::OnStart;
    sax.endElementNs = &XmlReader::OnEnd;
    TakeText(sax);
    sax.reference = &XmlReader::OnReference;
    sax.serror = &XmlReader::Complain;
    sax.error = nullptr;
    sax.warning = nullptr;
    // With no user data of its own the parser hands its context to every handler,
    // which libxml2's handlers need; `this` rides along in _private.
    parser_ = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!parser_) {
        error_ = "not XML";
        return;
    }
    parser_->_private = this;
    // Deliberately without XML_PARSE_NOENT, XML_PARSE_DTDLOAD and XML_PARSE_HUGE.
    xmlCtxtUseOptions(parser_, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
}

XmlReader::~XmlReader() {
    if (!parser_) return;
    // libxml2's start-of-document handler made a document to keep the DTD in; the
    // context does not free it.
    if (parser_->myDoc) xmlFreeDoc(parser_->myDoc);
    xmlFreeParserCtxt(parser_);
}

XmlReader& XmlReader::Of(void* context) {
    return *static_cast<XmlReader*>(static_cast<xmlParserCtxt*>(context)->_private);
}

void XmlReader::push(Event event, std::string text) {
    pending_.push_back({event, std::move(text), {}});
}

void XmlReader::OnStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int attributeCount, int, const xmlChar** attributes) {
    XmlReader& me = Of(context);
    me.push(Event::Start, Chars(localName));
    // Five pointers per attribute: local name, prefix, namespace, value start, value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* a = attributes + 5 * i;
        me.pending_.back().attributes.push_back(
            {Chars(a[0]), a[2] ? Chars(a[2]) : "", std::string(Chars(a[3]), static_cast<size_t>(a[4] - a[3]))});
    }
}

void XmlReader::OnEnd(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    Of(context).push(Event::End, Chars(localName));
}

void XmlReader::TakeText(xmlSAXHandler& sax) {
    sax.characters = &XmlReader::OnText;
    sax.cdataBlock = &XmlReader::OnText;
    sax.ignorableWhitespace = &XmlReader::OnText;
}

void XmlReader::OnText(void* context, const xmlChar* text, int length) {
    XmlReader& me = Of(context);
    // Pieces of one text node join up to what one feed makes.
    if (!me.pending_.empty() && me.pending_.back().event == Event::Text)
        me.pending_.back().text.append(Chars(text), static_cast<size_t>(length));
    else
        me.push(Event::Text, std::string(Chars(text), static_cast<size_t>(length)));
}

void XmlReader::OnHtmlStart(void* context, const xmlChar* name, const xmlChar** attributes) {
    XmlReader& me = Of(context);
    me.push(Event::Start, Chars(name));
    // Name and value pairs, up to a null name; a value may be missing.
    for (const xmlChar** a = attributes; a && a[0]; a += 2)
        me.pending_.back().attributes.push_back({Chars(a[0]), "", a[1] ? Chars(a[1]) : ""});
}

void XmlReader::OnHtmlEnd(void* context, const xmlChar* name) {
    Of(context).push(Event::End, Chars(name));
}

void XmlReader::Complain(void* context, ::_xmlError* error) {
    XmlReader& me = Of(context);
    if (me.error_.empty() && error && error->level >= XML_ERR_ERROR) {
        me.error_ = error->message ? error->message : "damaged XML";
        while (!me.error_.empty() && me.error_.back() == '\n') me.error_.pop_back();
        if (error->code == XML_ERR_ENTITY_LOOP) me.cause_ = Cause::RefusedXml;
    }
}

bool XmlReader::feed() {
    if (inputEnded_) return false;
    char buf[kFeedBytes];
    const size_t got = in_.read(buf, sizeof buf);
    if (got == 0 && !in_.failure().empty() && error_.empty()) {
        error_ = in_.failure();
        cause_ = in_.failureCause();
    }
    inputEnded_ = got == 0;
    held_ += got;
    if (held_ > kMaxHeld && error_.empty()) {
        error_ = "a text run of more than " + std::to_string(kMaxHeld) + " bytes";
        cause_ = Cause::OverSizeBudget;
        return true;
    }
    if (html_)
        // The HTML parser mends what it meets and reports every mending: none ends the page.
        htmlParseChunk(parser_, buf, static_cast<int>(got), inputEnded_ ? 1 : 0);
    else if (xmlParseChunk(parser_, buf, static_cast<int>(got), inputEnded_ ? 1 : 0) != 0 && error_.empty())
        error_ = "damaged XML";
    if (!pending_.empty()) held_ = 0;
    return true;
}

XmlReader::Event XmlReader::next() {
    if (!parser_) return Event::Error;
    while (pending_.empty()) {
        // What came before an error is still handed out; the error ends the part.
        if (!error_.empty()) return Event::Error;
        if (!feed()) return error_.empty() ? Event::Done : Event::Error;
    }
    current_ = std::move(pending_.front());
    pending_.pop_front();
    return current_.event;
}

std::string XmlReader::attribute(std::string_view localName, std::string_view uri) const {
    for (const Item::Attribute& a : current_.attributes)
        if (a.name == localName && (uri.empty() || a.uri == uri)) return a.value;
    return "";
}

} // namespace engine::readers
