// PDFs whose text costs without bound: one huge page, a content stream of gigabytes.
// Their reading is held to a memory limit and stops on a cancel whatever page it is in.
#include "PdfFixture.h"
#include "ReadDocument.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using engine::readers::Cause;
using engine::readers::ReadLimits;
using Status = engine::readers::DocumentReader::Status;
using Texts = std::vector<std::pair<std::string, std::string>>;

namespace {

// The processes this test started and has not reaped, of all its threads: a thread's
// idle PDF helper, kept for its next PDF, or none once a reading killed it.
std::string ChildrenLeft() {
    std::string all;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        std::string pids;
        std::getline(children, pids);
        all += pids;
    }
    return all;
}

// Reads `pdf` and cancels while its first page is being read. The reader hands the
// text out once the helper has said it is in the page, and asks the cancel check from
// then on as it waits for the page's text: right away, then each time it has waited a
// while. The second ask in the page is the first taken while the page is being read,
// however long the helper took to start.
ReadOutcome CancelledInItsFirstPage(const std::string& pdf) {
    TestFolder folder;
    const int fd = ::open(folder.write("file", pdf).c_str(), O_RDONLY | O_CLOEXEC);
    bool inPage = false;
    int asked = 0;
    ReadOutcome out;
    const auto cancel = [&] { return inPage && ++asked >= 2; };
    out.result = engine::readers::DocumentReader({}, cancel).read(fd, [&](const std::string& inner, auto& text) {
        inPage = true;
        out.texts.emplace_back(inner, Drain(text, 7));
        return true;
    });
    ::close(fd);
    return out;
}

struct SlowPage {
    const char* name;
    std::function<std::string()> make;
};

class CancelInsideAPage : public testing::TestWithParam<SlowPage> {};

// Each page takes Poppler from a second to minutes, and its text comes only at its end.
TEST_P(CancelInsideAPage, StopsTheReadingThere) {
    const ReadOutcome out = CancelledInItsFirstPage(GetParam().make());
    EXPECT_EQ(out.result.status, Status::Cancelled) << out.result.reason;
    EXPECT_EQ(out.result.reason, "cancelled");
    EXPECT_EQ(out.texts, (Texts{{"", ""}}));
    EXPECT_EQ(ChildrenLeft(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelInsideAPage,
    testing::Values(SlowPage{"LargeSinglePage", [] { return MakePdfOfPages({DensePage(1200, 14400)}); }},
                    SlowPage{"ContentStreamOfSpaces",
                             [] { return MakePdfOfPages({PageOfSpaces(uint64_t{256} << 20, "after")}); }}),
    [](const auto& info) { return info.param.name; });

// Past its memory the page's reading ends, told as over the budget, and the pages
// before it are searched.
TEST(PdfMemory, IsBoundedAndWhatCameBeforeIsKept) {
    ReadLimits limits;
    limits.maxPdfMemory = 100 << 20;
    const std::string pdf = MakePdfOfPages({PdfPage{"BT /F1 12 Tf 72 720 Td (before) Tj ET\n"}, DensePage(612, 14400)});
    const ReadOutcome out = ReadDocument(pdf, limits);
    EXPECT_EQ(out.texts, (Texts{{"", "before\n"}}));
    EXPECT_EQ(out.result.status, Status::Failed);
    ASSERT_EQ(out.result.troubles.size(), 1u);
    EXPECT_EQ(out.result.troubles[0].cause, Cause::OverSizeBudget);
    EXPECT_EQ(out.result.reason, "needs more than 100 MB of memory");
    EXPECT_EQ(ChildrenLeft(), "");
}

// The same page is read whole when the memory allows it.
TEST(PdfMemory, ALargePageWithinTheLimitIsRead) {
    const ReadOutcome out = ReadDocument(MakePdfOfPages({DensePage(612, 1000)}));
    EXPECT_EQ(out.result.status, Status::Read) << out.result.reason;
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_NE(out.texts[0].second.find("dense page text"), std::string::npos);
}

// One helper reads a thread's PDFs one after another: what one PDF did to it (damage,
// a lock, a cancel in the middle of a page) never reaches the next.
TEST(PdfHelper, ReadsEachPdfAfterWhateverTheOneBeforeDid) {
    const std::string good = MakePdf({{"good"}});
    EXPECT_EQ(ReadDocument("%PDF-1.4\nnot a pdf at all\n").result.reason, "damaged PDF");
    EXPECT_EQ(ReadDocument(good).texts, (Texts{{"", "good\n"}}));
    EXPECT_EQ(ReadDocument(MakePdf({{"Secret"}}, true)).result.reason, "encrypted PDF");
    EXPECT_EQ(ReadDocument(good).texts, (Texts{{"", "good\n"}}));
    EXPECT_EQ(CancelledInItsFirstPage(MakePdfOfPages({DensePage(1200, 14400)})).result.status, Status::Cancelled);
    EXPECT_EQ(ReadDocument(good).texts, (Texts{{"", "good\n"}}));
}

} // namespace
