/*
 * Keeps one fixed file in the data folder in step with the search results beside it. After a
 * search the report is saved or the old file removed; later a caller passes a results path, gets
 * an object only if that path is the last search's, and loads the report through it.
 */
#include "TermSummaryFile.h"

#include "Globals.h"
#include "LastSearch.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Beside the results of the window's search, in the data folder.
const QString kSummaryName = QStringLiteral("found-terms.tsv");

} // namespace

TermSummaryFile TermSummaryFile::OfLastSearch() {
    return TermSummaryFile(globals.gblDataPath + kSummaryName);
}

std::optional<TermSummaryFile> TermSummaryFile::For(const QString& resultsFile) {
    if (!IsLastSearchResults(resultsFile)) return std::nullopt;
    return OfLastSearch();
}

bool TermSummaryFile::AfterSearch(const engine::TermReport* report, bool resultsReplaced) {
    if (!resultsReplaced) return true;
    const TermSummaryFile summary = OfLastSearch();
    // A failed save falls through to the removal, so that a summary of earlier results is not left
    // beside new ones. Without a report the removal is the expected outcome and the result is
    // true.
    if (report && summary.Save(*report)) return true;
    summary.Remove();
    return report == nullptr;
}

bool TermSummaryFile::Save(const engine::TermReport& report) const {
    const std::string text = report.text();
    return platform::WriteFileAtomically(path_, QByteArray(text.data(), qsizetype(text.size())));
}

void TermSummaryFile::Remove() const {
    QFile::remove(path_);
}

TermSummaryFile::Loaded TermSummaryFile::Load() const {
    Loaded loaded;
    // Checked before opening, so that a readable but outdated summary is refused; a missing file
    // passes on to the open below, which words its own message.
    if (QFileInfo::exists(path_) && !BelongsToLastSearchResults(path_)) {
        loaded.error = QStringLiteral("The term summary was left by an earlier search: it is older than the results.");
        return loaded;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = file.error() == QFileDevice::OpenError && !file.exists()
                           ? QStringLiteral("The last search left no term summary.")
                           : QStringLiteral("The term summary could not be read: ") + file.errorString();
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    loaded.report = engine::TermReport::Parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!loaded.report) loaded.error = QStringLiteral("The term summary is damaged: ") + path_;
    return loaded;
}
