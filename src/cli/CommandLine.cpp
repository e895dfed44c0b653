/*
 * Turns the program's arguments into a Request. CLI11 writes most option values straight into the
 * request's fields; terms, terms file and paths land in locals, because they are joined or made
 * absolute afterwards. After the parse, the standard output clashes are checked, then the terms
 * are gathered, then the paths are converted. A failure at any of the first three steps is told on
 * standard error and gives exit code 2 with no request; on success the caller's exit code is left
 * untouched.
 */
#include "CommandLine.h"

#include "engine/GroupedNumbers.h"
#include "engine/TermsFileText.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Works on the text of the path alone: in /work, "docs/../src/" becomes "/work/src", even if docs
// is a link to somewhere else. When the current folder cannot be determined, the path is
// normalized as it was given instead of throwing.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder, ec);
    if (ec) p = folder;
    // Normalizing keeps a slash at the end, so the loop takes it off; the size test keeps the root
    // folder "/" from becoming empty.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

namespace {

// Parser errors read as the program's other messages: one line, its name first.
std::string ParserFailure(const CLI::App*, const CLI::Error& error) {
    return std::string("trawlix-search: ") + error.what() + " (see trawlix-search --help)\n";
}

// Why the outputs cannot all be written where they are asked to go, or "": standard
// output takes one of them at most.
std::string_view StandardOutputClash(const Request& request) {
    // The texts returned are literals, so the view stays valid after the call.
    if (request.skippedPath == "-" && request.outputPath.empty())
        return "--skipped - writes to standard output, where the results go; give the results a file with -o";
    if (request.termReportPath == "-" && request.outputPath.empty())
        return "--term-report - writes to standard output, which then cannot take the results too: name a "
               "results file with -o";
    // Reached with both set to "-" only when the results have a file of their own; without -o one
    // of the checks above has already answered.
    if (request.termReportPath == "-" && request.skippedPath == "-")
        return "--term-report - and --skipped - would both write to standard output: name a file for one of them";
    return {};
}

// Makes the request's terms: those of `termsFile` (when one is named), then `terms`, a
// line each. Empty, or why the terms file cannot be read.
std::string GatherTerms(const std::string& termsFile, const std::vector<std::string>& terms, Request& request) {
    // With neither a terms file nor a term the text stays empty, which is no failure here: main
    // ends the run over it.
    std::string text;
    if (!termsFile.empty()) {
        engine::TermsFileText file = engine::ReadTermsFile(termsFile);
        if (!file.read) return "cannot read the terms file " + file.error;
        text = std::move(file.text);
        // Kept so that main and the report files can refuse to overwrite the terms file.
        request.termsIdentity = file.identity;
    }
    for (const std::string& term : terms) {
        // Adds a line end only where one is lacking: a file "a\nb" with the terms c and d gives
        // "a\nb\nc\nd", and a file "a\nb\n" gives the same, with no blank line between b and c.
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += '\n';
        text += term;
    }
    request.options.termsText = std::move(text);
    return {};
}

} // namespace

std::optional<Request> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CLI::App app{"Searches the files of a folder (and its subfolders), or one file, for many\n"
                 "terms at once and writes the results file: for every hit, the file's path\n"
                 "and the term or the lines found. Several folders and files are searched in\n"
                 "the order given, into one results file. Hidden files (names starting with\n"
                 "\".\") are left out unless --hidden is given; hidden folders are entered.",
                 "trawlix-search"};
    // Descriptions are wrapped by hand to fit 80 columns beside this column.
    app.get_formatter()->column_width(24);
    app.failure_message(ParserFailure);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string("trawlix-search ") + TRAWLIX_VERSION, "print the version and exit");

    // The options below hold references to these variables and fill them during app.parse(), so
    // the variables must outlive that call, and until then they hold just their defaults.
    Request request;
    std::vector<std::string> terms;
    std::string termsFile;
    std::vector<std::string> paths;
    // Without allow_extra_args(false) an option bound to a vector would go on taking arguments: in
    // "-e foo docs" the folder docs would become a second term.
    app.add_option("-e,--term", terms, "a search term; repeat for more, kept in order")
        ->allow_extra_args(false)
        ->option_text("TEXT");
    app.add_option("-f,--terms-file", termsFile,
                   "the terms, one per line, as the terms box takes them;\n\"-\" reads standard input")
        ->option_text("FILE");
    app.add_option("-m,--mask", request.options.mask, "file mask, default \"*.*\"")->option_text("MASK");
    app.add_flag("-r,--subfolders", request.options.searchSubFolders, "search the subfolders too");
    app.add_flag("-c,--case-sensitive", request.options.caseSensitive,
                 "compare exactly (default: without regard to case)");
    app.add_flag("-w,--whole-word", request.options.wholeWord,
                 "count an occurrence only where no letter, digit, mark\nor \"_\" is just before or after it");
    app.add_flag("-E,--patterns", request.options.patterns,
                 "each term is a regular expression, matched within a\nline (see the manual page for the syntax)");
    app.add_flag("-s,--show-found-text", request.options.showFoundText,
                 "record every occurrence with its line number and text");
    app.add_flag("-d,--documents", request.options.documents,
                 "search the text of PDFs, office documents, books,\ncompressed files, archives, mail and web pages");
    app.add_flag("--hidden", request.options.hiddenFiles, "search hidden files (names starting with \".\") too");
    app.add_option("-o,--output", request.outputPath, "write the results file there (default: standard\noutput)")
        ->option_text("FILE");
    app.add_option("--skipped", request.skippedPath,
                   "write what could not be searched there, a line\n\"path<TAB>reason\" each; \"-\": standard output\n"
                   "(the results then need -o)")
        ->option_text("FILE");
    app.add_option("--term-report", request.termReportPath,
                   "write there, per line of the term list, how many\nfiles hold the term (and its line records with\n"
                   "-s), tab-separated; \"-\": standard output (the\nresults then need -o)")
        ->option_text("FILE");
    app.add_flag("-q,--quiet", request.quiet, "no progress and no summary on standard error");
    // A number outside the range, such as 0 or 2000, fails the parse and so ends in exit code 2.
    // The lower limits named in the help text are not applied here.
    app.add_option("-j,--threads", request.options.threads,
                   "scanning threads, 1 to 1024 (default: one per\nprocessor); at most 4 per processor and 64 in all\n"
                   "are used")
        ->check(CLI::Range(1u, 1024u))
        ->option_text("N");
    // A name without a dash makes this a positional argument, and the vector lets it take several
    // paths in their order; with no path at all the parse fails.
    app.add_option("FOLDER", paths, "the folders to search, or single files; several\nare searched in the order given")
        ->required()
        ->option_text(" ");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit() prints the help, the version or the error and returns CLI11's own code. That
        // is 0 for help and version; every other code is folded into 2, the status of this
        // program's other failures.
        const int rc = app.exit(e);
        exitCode = rc == 0 ? 0 : 2;
        return std::nullopt;
    }

    // Checked before the terms are gathered, so that a clash is told without first waiting for
    // terms from standard input.
    if (const std::string_view clash = StandardOutputClash(request); !clash.empty()) {
        std::cerr << "trawlix-search: " << clash << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (const std::string problem = GatherTerms(termsFile, terms, request); !problem.empty()) {
        std::cerr << "trawlix-search: " << problem << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    // AimAt later splits a file's path at its last slash, so a bare "notes.txt" has to be made
    // absolute first. Whether the path exists is not looked at here.
    for (const std::string& path : paths) request.paths.push_back(AbsoluteFolder(path));
    request.options.groupSeparator = engine::SystemGroupSeparator();
    return request;
}

} // namespace cli
