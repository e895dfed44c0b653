#pragma once
#include <string>
#include <vector>

// A deliberately plain implementation of what a search writes, term by term and line
// by line as the definition reads, to hold the fast engine to: every file is read
// whole, every term compared character by character.
namespace reference {

struct File {
    std::string path;    // the path line
    std::string content; // the file's bytes
};

// The results file for these files, in this order; `wholeWord` counts only occurrences
// with no word character just before or after them; with `patterns` the terms are
// regular expressions, matched line by line by a second, backtracking engine (ICU's).
std::string Search(const std::vector<File>& files, const std::vector<std::string>& terms, bool caseSensitive,
                   bool showFoundText, bool wholeWord = false, bool patterns = false);

} // namespace reference
