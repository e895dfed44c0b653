#include "XmlReader.h"

#include "TextSource.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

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

} // namespace

XmlReader::XmlReader(TextSource& in) : in_(in) {
    InitOnce();
    // Deliberately without XML_PARSE_NOENT, XML_PARSE_DTDLOAD and XML_PARSE_HUGE.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    reader_ = xmlReaderForIO(&XmlReader::ReadInput, nullptr, this, nullptr, nullptr, options);
    if (reader_)
        xmlTextReaderSetStructuredErrorHandler(reader_, &XmlReader::Complain, this);
    else
        error_ = "not XML";
}

XmlReader::~XmlReader() {
    if (reader_) xmlFreeTextReader(reader_);
}

int XmlReader::ReadInput(void* self, char* buf, int len) {
    auto* me = static_cast<XmlReader*>(self);
    const size_t got = me->in_.read(buf, static_cast<size_t>(len));
    if (got == 0 && !me->in_.failure().empty()) {
        me->error_ = me->in_.failure();
        me->cause_ = me->in_.failureCause();
        return -1;
    }
    return static_cast<int>(got);
}

void XmlReader::Complain(void* self, ::_xmlError* error) {
    auto* me = static_cast<XmlReader*>(self);
    if (me->error_.empty() && error && error->level >= XML_ERR_ERROR) {
        me->error_ = error->message ? error->message : "damaged XML";
        if (error->code == XML_ERR_ENTITY_LOOP) me->cause_ = Cause::RefusedXml;
        while (!me->error_.empty() && me->error_.back() == '\n') me->error_.pop_back();
    }
}

XmlReader::Event XmlReader::next() {
    if (!reader_) return Event::Error;
    if (pendingEnd_) {
        pendingEnd_ = false;
        return Event::End;
    }
    for (;;) {
        const int r = xmlTextReaderRead(reader_);
        if (r == 0) return Event::Done;
        if (r < 0) {
            if (error_.empty()) error_ = "damaged XML";
            return Event::Error;
        }
        switch (xmlTextReaderNodeType(reader_)) {
        case XML_READER_TYPE_ELEMENT:
            name_ = Chars(xmlTextReaderConstLocalName(reader_));
            pendingEnd_ = xmlTextReaderIsEmptyElement(reader_) == 1;
            return Event::Start;
        case XML_READER_TYPE_END_ELEMENT: name_ = Chars(xmlTextReaderConstLocalName(reader_)); return Event::End;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
            const xmlChar* value = xmlTextReaderConstValue(reader_);
            text_ = value ? Chars(value) : "";
            return Event::Text;
        }
        default: break;
        }
    }
}

std::string XmlReader::attribute(std::string_view localName) const {
    std::string value;
    if (xmlTextReaderMoveToFirstAttribute(reader_) != 1) return value;
    do {
        const xmlChar* name = xmlTextReaderConstLocalName(reader_);
        if (name && localName == Chars(name)) {
            const xmlChar* v = xmlTextReaderConstValue(reader_);
            value = v ? Chars(v) : "";
            break;
        }
    } while (xmlTextReaderMoveToNextAttribute(reader_) == 1);
    xmlTextReaderMoveToElement(reader_);
    return value;
}

} // namespace engine::readers
