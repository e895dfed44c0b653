#pragma once
#include <string>
#include <vector>

// A small, valid PDF made by hand: one text line per entry of a page, Helvetica,
// uncompressed content streams and a correct cross-reference table. `locked` adds a
// standard security handler whose user password is not empty, so it cannot be opened.
std::string MakePdf(const std::vector<std::vector<std::string>>& pages, bool locked = false);
