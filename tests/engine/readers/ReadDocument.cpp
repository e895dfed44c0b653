/*
 * Writes the given bytes to a file in a test folder, runs DocumentReader on its descriptor and
 * collects each text with its inner path. Every text is drained inside the callback, in reads of
 * the chosen chunk size.
 */
#include "ReadDocument.h"

#include "TestFolder.h"
#include "engine/readers/TextSource.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

using namespace engine::readers;

std::string Drain(TextSource& source, size_t chunk) {
    std::string all, buf(chunk, '\0');
    while (const size_t got = source.read(buf.data(), chunk)) {
        if (got > chunk) throw std::logic_error("a source returned more than asked for");
        all.append(buf.data(), got);
    }
    return all;
}

ReadOutcome ReadDocument(const std::string& bytes, ReadLimits limits, ReadBudget::CancelCheck cancel, size_t chunk,
                         size_t stopAfter) {
    TestFolder folder;
    const std::string path = folder.write("file", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    ReadOutcome outcome;
    outcome.result =
        DocumentReader(limits, std::move(cancel)).read(fd, [&](const std::string& inner, TextSource& text) {
            outcome.texts.emplace_back(inner, Drain(text, chunk));
            // Counted after the text is added, so a limit of 1 keeps one text and then answers
            // false.
            return outcome.texts.size() < stopAfter;
        });
    ::close(fd);
    return outcome;
}
