#include "SniffMarkup.h"

#include "Sniff.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace engine::readers {
namespace {

std::string_view Seen(const uint8_t* head, size_t n) {
    return {reinterpret_cast<const char*>(head), std::min(n, kSniffBytes)};
}

bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

// Fields that a saved message carries and a text that merely starts with "Name:" rarely
// does twice.
bool IsMailField(std::string_view name) {
    static constexpr std::array<std::string_view, 16> kFields = {
        "From",     "To",          "Cc",           "Subject",      "Date",         "Message-ID",
        "Received", "Return-Path", "Delivered-To", "Reply-To",     "MIME-Version", "Content-Type",
        "Sender",   "In-Reply-To", "References",   "X-Original-To"};
    return std::any_of(kFields.begin(), kFields.end(), [&](std::string_view f) { return IEquals(f, name); });
}

// The name of a header field that starts `line`, or "" if it is no field.
std::string_view FieldName(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return {};
    for (char c : line.substr(0, colon))
        if (c <= ' ' || c > '~') return {};
    return line.substr(0, colon);
}

// Header fields from the start of `text` on: every line one or the continuation of one,
// until the empty line or the last, cut-off line seen.
bool HeaderFieldsAt(std::string_view text) {
    int mailFields = 0;
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) break; // cut off by the sniff: not judged
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        if (line[0] == ' ' || line[0] == '\t') {
            if (first) return false;
            continue;
        }
        const std::string_view name = FieldName(line);
        if (name.empty()) return false;
        mailFields += IsMailField(name) ? 1 : 0;
        first = false;
    }
    return mailFields >= 2;
}

void SkipBlanks(std::string_view& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
}

// Drops a leading "<?...?>" or "<!--...-->"; false if `s` starts with neither.
bool SkipPreamble(std::string_view& s) {
    for (auto [open, close] : {std::pair{"<?", "?>"}, std::pair{"<!--", "-->"}}) {
        if (s.rfind(open, 0) != 0) continue;
        const size_t end = s.find(close);
        s.remove_prefix(end == std::string_view::npos ? s.size() : end + std::string_view(close).size());
        return true;
    }
    return false;
}

bool TagNamed(std::string_view s, std::string_view tag) {
    if (!IStartsWith(s, tag)) return false;
    if (s.size() == tag.size()) return true;
    const char after = s[tag.size()];
    return after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after));
}

} // namespace

bool LooksLikeMail(const uint8_t* head, size_t n) {
    return HeaderFieldsAt(Seen(head, n));
}

bool LooksLikeMbox(const uint8_t* head, size_t n) {
    const std::string_view text = Seen(head, n);
    const size_t end = text.find('\n');
    return text.rfind("From ", 0) == 0 && end != std::string_view::npos && HeaderFieldsAt(text.substr(end + 1));
}

bool LooksLikeHtml(const uint8_t* head, size_t n) {
    std::string_view s = Seen(head, n);
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.remove_prefix(3);
    do SkipBlanks(s);
    while (SkipPreamble(s));
    return TagNamed(s, "<!DOCTYPE html") || TagNamed(s, "<html");
}

} // namespace engine::readers
