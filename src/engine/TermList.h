#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The search terms of a terms box: its lines in order, without the lines that are
// empty or hold only spaces. Kept lines stay untrimmed and repeats stay repeated,
// because a term's spaces are part of what the user asked for. `stop` is asked now
// and then on a long text; once it says true, the list ends where it got to.
// `lineNumbers`, when given, gets each kept line's number in the text (from 1), for
// messages that name a term's line.
std::vector<std::string> BuildTermList(std::string_view termsText, const std::function<bool()>& stop = {},
                                       std::vector<size_t>* lineNumbers = nullptr);

} // namespace engine
