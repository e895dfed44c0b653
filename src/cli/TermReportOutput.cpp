/*
 * Passes the report's whole text to the report file in one call.
 */
#include "TermReportOutput.h"

#include "engine/TermReport.h"

namespace cli {

bool TermReportOutput::write(const engine::TermReport& report) {
    return file_.write(report.text());
}

} // namespace cli
