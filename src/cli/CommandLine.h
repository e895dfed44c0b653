#pragma once
#include "engine/SearchEngine.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// What the command line asked for, ready for the engine.
struct Request {
    engine::SearchOptions options;
    std::vector<std::string> paths;     // what to search in this order, absolute: folders or files
    std::string outputPath;             // empty: standard output
    std::string skippedPath;            // where the list of what was left out goes; "-": standard output
    std::string termReportPath;         // empty: none; "-": standard output
    engine::FileIdentity termsIdentity; // the terms file's, when it is a regular file
    bool quiet = false;
};

// Parses the arguments. Returns the request, or nothing with `exitCode` set when the
// program must end at once (help, version, usage error, unreadable terms file).
std::optional<Request> ParseCommandLine(int argc, char** argv, int& exitCode);

// The absolute form of a folder given on the command line, without resolving links.
std::string AbsoluteFolder(const std::string& folder);

} // namespace cli
