// Text extraction speed of the document readers: MB of PDF and of DOCX per second, the
// time of a PDF of one short page, and the time of a slide show of 2,000 slides, on documents generated here (the test
// fixtures' writers, at a larger size).
#include "../tests/engine/readers/OfficeFixture.h"
#include "../tests/engine/readers/PdfFixture.h"
#include "engine/readers/DocumentReader.h"
#include "engine/readers/TextSource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Prose-like lines of dictionary-sized words, the same on every run.
std::string Line(int n) {
    static const char* words[] = {"contract", "clause",   "part", "number", "delivery", "invoice", "the",
                                  "of",       "supplier", "and",  "terms",  "payment",  "order",   "within"};
    std::string line;
    for (int w = 0; w < 12; ++w) line += std::string(words[(n * 7 + w * 3) % 14]) + (w < 11 ? " " : "");
    return line + " " + std::to_string(n);
}

std::string PdfDocument() {
    std::vector<std::vector<std::string>> pages(500);
    int n = 0;
    for (auto& page : pages)
        for (int l = 0; l < 45; ++l) page.push_back(Line(n++));
    return MakePdf(pages);
}

std::string DocxDocument() {
    std::string body;
    for (int n = 0; n < 40000; ++n)
        body += "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>" + Line(n) +
                "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> more</w:t></w:r></w:p>";
    return MakeDocx(body);
}

// A slide show of many small slides: what costs is finding each part in the zip.
std::string PptxDocument() {
    std::vector<std::pair<int, std::string>> slides;
    for (int n = 1; n <= 2000; ++n) slides.emplace_back(n, "<a:p><a:r><a:t>" + Line(n) + "</a:t></a:r></a:p>");
    return MakePptx(slides);
}

// Reads the document `bytes` in full, once per iteration, from an in-memory file.
void Extract(benchmark::State& state, const std::string& bytes) {
    const int fd = memfd_create("document", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    uint64_t text = 0;
    for (auto _ : state) {
        const auto result =
            engine::readers::DocumentReader().read(fd, [&](const std::string&, engine::readers::TextSource& source) {
                char buf[64 * 1024];
                while (const size_t got = source.read(buf, sizeof buf)) text += got;
                return true;
            });
        if (result.status != engine::readers::DocumentReader::Status::Read) state.SkipWithError(result.reason.c_str());
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["text_MB/s"] = benchmark::Counter(static_cast<double>(text) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Pdf(benchmark::State& state) {
    static const std::string pdf = PdfDocument();
    Extract(state, pdf);
}

// What starting the PDF helper costs a file of one short page.
void BM_PdfOnePage(benchmark::State& state) {
    static const std::string pdf = MakePdf({{Line(1)}});
    Extract(state, pdf);
}

void BM_Docx(benchmark::State& state) {
    static const std::string docx = DocxDocument();
    Extract(state, docx);
}

void BM_Pptx2000Slides(benchmark::State& state) {
    static const std::string pptx = PptxDocument();
    Extract(state, pptx);
}

BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PdfOnePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Docx)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pptx2000Slides)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
