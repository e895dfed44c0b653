// A caseless list of ASCII terms scans a file's own bytes, and scans a file that holds a
// dotless ı or a long ſ (upper-cased I and S) again with those folded into their
// letters: the terms are found where the plain reference finds them, wherever a read
// buffer cuts those characters and however short the prefix the matcher knows.
#include "ReferenceSearch.h"
#include "TestFolder.h"

#include "engine/SearchEngine.h"
#include "engine/TermList.h"

#include <gtest/gtest.h>

namespace {

// "ſpin_lock", "ſıſ" and "ıſ" need the folding; the lone lead byte and İ share the
// first byte of ı without being one.
const std::string kText = "\xC5\xBFpin_lock and \xC4\xB0\xC4 then \xC5\xBF\xC4\xB1\xC5\xBF.\n\xC4\xB1\xC5\xBF";
const std::string kTerms = "spin_lock\nsis\nis\nthen\nabsent_term\n";

TEST(FoldedText, FindsWhatTheReferenceFindsWhereverBuffersCutTheText) {
    for (const size_t prefix : {size_t(1), size_t(2), size_t(1024)}) {
        for (size_t buffer = 16; buffer <= 24; ++buffer) {
            SCOPED_TRACE("prefix " + std::to_string(prefix) + ", buffer " + std::to_string(buffer));
            TestFolder folder;
            std::vector<reference::File> files;
            for (size_t pad = 0; pad < 8; ++pad) {
                const std::string text = std::string(pad, 'x') + kText;
                files.push_back({folder.write("f" + std::to_string(pad) + ".txt", text), text});
            }
            engine::SearchOptions options;
            options.folder = folder.path();
            options.termsText = kTerms;
            options.resultsFile = folder.path() + ".found";
            options.limits.readBuffer = buffer;
            options.limits.matcher.prefix = prefix;
            engine::ProgressCounters progress;
            engine::CancelGate gate;
            engine::SearchEngine(progress, gate).run(options);
            const std::string actual = ReadFile(options.resultsFile);
            std::remove(options.resultsFile.c_str());
            EXPECT_EQ(actual, reference::Search(files, engine::BuildTermList(kTerms), false, false));
        }
    }
}

} // namespace
