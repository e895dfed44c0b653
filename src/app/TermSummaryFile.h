#pragma once

#include "engine/TermReport.h"

#include <QString>

#include <optional>

// The term summary of the window's last search: what each line of its term list was
// found in, kept as tab-separated text beside the results file the search wrote, in
// the data folder. It belongs to that results file only.
class TermSummaryFile {
public:
    // The summary of the last search, whether or not it is there.
    static TermSummaryFile OfLastSearch();
    // The summary that belongs to the results file at `resultsFile`: the last search's
    // when that is the file the window's search writes; none for any other file.
    static std::optional<TermSummaryFile> For(const QString& resultsFile);

    const QString& path() const { return path_; }

    // Keeps the last search's summary in step with the results file it just left: when
    // the results were replaced, `report`, or none when there is none or it cannot be
    // saved, since an old summary would then tell about other results; when they were
    // kept, the summary stays with them. False when `report` could not be saved.
    static bool AfterSearch(const engine::TermReport* report, bool resultsReplaced);

    // Replaces the summary with `report`, all or nothing; false when it could not.
    bool Save(const engine::TermReport& report) const;
    // Removes a summary that no longer matches its results file.
    void Remove() const;

    // The summary as read back; none, with the reason in `error`, when it is missing
    // or is no summary.
    struct Loaded {
        std::optional<engine::TermReport> report;
        QString error;
    };
    Loaded Load() const;

private:
    explicit TermSummaryFile(QString path) : path_(std::move(path)) {}

    QString path_;
};
