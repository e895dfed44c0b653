#pragma once
#include "engine/SkipReason.h"
#include "engine/SkipSink.h"

#include <string>
#include <string_view>

// Keeps every entry a search leaves out as the skipped list would write it.
class SkipLines : public engine::SkipSink {
public:
    void skipped(std::string_view path, engine::SkipReason reason) override {
        lines.append(path).append("\t").append(engine::SkipReasonText(reason)).append("\n");
    }
    std::string lines;
};
