#include "CommandLine.h"

#include "engine/GroupedNumbers.h"
#include "engine/TermsFileText.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

namespace cli {

std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder, ec);
    if (ec) p = folder;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::optional<Request> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CLI::App app{"Searches the files of a folder (and its subfolders) for many terms at once and writes\n"
                 "the results file: for every hit, the file's path and the term or the lines found.",
                 "trawlix-search"};
    app.set_version_flag("--version", std::string("trawlix-search ") + TRAWLIX_VERSION);

    Request request;
    std::vector<std::string> terms;
    std::string termsFile;
    std::string folder;
    app.add_option("-e,--term", terms, "a search term; repeat for more, kept in order")->allow_extra_args(false);
    app.add_option("-f,--terms-file", termsFile,
                   "the terms, one per line, read as the terms box would be; \"-\" reads standard input");
    app.add_option("-m,--mask", request.options.mask, "file mask, default \"*.*\"");
    app.add_flag("-r,--subfolders", request.options.searchSubFolders, "search the subfolders too");
    app.add_flag("-c,--case-sensitive", request.options.caseSensitive,
                 "compare exactly (default: without regard to case)");
    app.add_flag("-s,--show-found-text", request.options.showFoundText,
                 "record every occurrence with its line number and text");
    app.add_flag("-d,--documents", request.options.documents,
                 "search the text of PDFs, office documents, books, compressed files and archives");
    app.add_option("-o,--output", request.outputPath, "write the results file there (default: standard output)");
    app.add_option("--skipped", request.skippedPath,
                   "write what could not be searched there, a line \"path<TAB>reason\" each; \"-\" for "
                   "standard output (the results then need -o)");
    app.add_option("--term-report", request.termReportPath,
                   "write, per line of the term list, the number of files that hold the term (and its\n"
                   "line records with -s) there, as tab-separated text; \"-\" writes it to standard\n"
                   "output, the results then going to the -o file");
    app.add_flag("-q,--quiet", request.quiet, "no progress and no summary on standard error");
    app.add_option("-j,--threads", request.options.threads,
                   "scanning threads (default: one per processor; at most 4 per processor and 64)")
        ->check(CLI::Range(1u, 1024u));
    app.add_option("FOLDER", folder, "the folder to search")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        exitCode = rc == 0 ? 0 : 2;
        return std::nullopt;
    }

    if (request.skippedPath == "-" && request.outputPath.empty()) {
        std::cerr << "trawlix-search: --skipped - writes to standard output, where the results go; "
                     "give the results a file with -o\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (request.termReportPath == "-" && request.outputPath.empty()) {
        std::cerr << "trawlix-search: --term-report - writes to standard output, which then cannot take the "
                     "results too: name a results file with -o\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (request.termReportPath == "-" && request.skippedPath == "-") {
        std::cerr << "trawlix-search: --term-report - and --skipped - would both write to standard output: "
                     "name a file for one of them\n";
        exitCode = 2;
        return std::nullopt;
    }

    std::string text;
    if (!termsFile.empty()) {
        engine::TermsFileText file = engine::ReadTermsFile(termsFile);
        if (!file.read) {
            std::cerr << "trawlix-search: cannot read the terms file " << file.error << "\n";
            exitCode = 2;
            return std::nullopt;
        }
        text = std::move(file.text);
        request.termsIdentity = file.identity;
    }
    for (const std::string& term : terms) {
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += '\n';
        text += term;
    }
    request.options.termsText = std::move(text);
    request.options.folder = AbsoluteFolder(folder);
    request.options.groupSeparator = engine::SystemGroupSeparator();
    return request;
}

} // namespace cli
