#pragma once
#include "engine/readers/DocumentReader.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What DocumentReader handed out for one file, each text pulled in small chunks so
// that every reader is driven across its chunk boundaries.
struct ReadOutcome {
    engine::readers::DocumentReader::Result result;
    std::vector<std::pair<std::string, std::string>> texts; // inner path, text
};

// The visitor asks to stop after `stopAfter` texts.
ReadOutcome ReadDocument(const std::string& bytes, engine::readers::ReadLimits limits = {},
                         engine::readers::ReadBudget::CancelCheck cancel = {}, size_t chunk = 7,
                         size_t stopAfter = SIZE_MAX);

// Every byte of a source, read `chunk` bytes at a time.
std::string Drain(engine::readers::TextSource& source, size_t chunk);
