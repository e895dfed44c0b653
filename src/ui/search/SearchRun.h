#pragma once

#include "ProgressDisplay.h"
#include "StatusForm.h"
#include "app/RunEnding.h"
#include "app/SearchInput.h"
#include "engine/SearchEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <thread>

class CancelQuestion;
class SkippedRecording;

// What a search run needs from the main window. The window is hidden while the search
// runs and shown again at its end.
struct SearchHost {
    QWidget* window = nullptr;
    std::function<SearchInput()> readInput;
    // The main window's Refresh File List command; gives the folder and mask it lists.
    std::function<SearchFolder()> refreshFileList;
    // The View Last Search Results command: the results viewer on ResultsInView(), in
    // front of the main window; `beside`: the main window stays on screen.
    std::function<void(bool beside)> viewLastSearchResults;
    // Handed to the engine, for a test to act at a known step; empty in the program.
    engine::SearchOptions::Hooks engineHooks;
};

// The Search command of the main window: checks the terms, shows the progress window,
// runs the search engine on a worker thread while the window follows its counters,
// asks the cancel questions on this thread, and at the end opens the results viewer or
// tells what happened. One lives as long as the main window and runs one search at a
// time.
class SearchRun : public QObject {
    Q_OBJECT

public:
    explicit SearchRun(SearchHost host, QObject* parent = nullptr);
    // Going while a search runs (the main window closes) stops it without a question.
    ~SearchRun() override;

    // Starts a search; does nothing while one is running. Returns at once: the run
    // goes on in the background and ends with finished().
    void Search();

    bool IsRunning() const { return worker_.joinable(); }

    // The progress window of the running search, or null.
    StatusForm* Form() const { return form_; }
    // The counters of the running (or last) search.
    const engine::ProgressCounters& Progress() const { return progress_; }

signals:
    // The run has ended: its messages are answered and its progress window is gone.
    void finished();
    // From the searching thread, as it ends: Finish() runs on the UI thread. A signal
    // and not a posted call: a call posted with its own data from that thread would
    // hand the data over in Qt's own queue, unseen by ThreadSanitizer.
    void workerEnded(QPrivateSignal);

private:
    // Opens and locks the results file for the run; false, after telling so, when
    // another search holds it: nothing is searched then.
    bool OpenResultsFile();
    void StartWorker(const engine::SearchOptions& options);
    void Tick();
    void CancelClicked();
    bool AskCancel();
    void Finish();
    // Ends the run's term summary and list of what it left out with its results file:
    // replaced when the search started that file anew, kept with the old results
    // otherwise. False when one could not be saved (it is then removed).
    bool EndReports();
    void CarryOut(const RunEnding& ending, const engine::SearchResult& result, bool reportsSaved);
    // Tells the ending's message over whichever window is showing.
    void Say(const RunEnding& ending, const engine::SearchResult& result) const;
    void UnloadForm();
    void ShowMainWindow();
    QWidget* MessageParent() const;

    SearchHost host_;
    ProgressDisplay display_;
    QTimer timer_;
    QPointer<StatusForm> form_;
    engine::ProgressCounters progress_;
    std::unique_ptr<CancelQuestion> question_;
    std::unique_ptr<engine::CancelGate> gate_;
    std::unique_ptr<engine::SearchEngine> engine_;
    // Held open and locked from the start of a run to its end.
    std::unique_ptr<engine::OutputFile> results_;
    // What the run could not read, put beside the results when it ends.
    std::unique_ptr<SkippedRecording> skipped_;
    engine::SearchResult result_;
    // Why the engine gave up, when it threw instead of returning a result.
    QString failure_;
    // A plain thread, joined before its result and failure are read: the join is the
    // hand-over, and one that ThreadSanitizer sees (Qt's own waits it cannot).
    std::thread worker_;
    bool ticking_ = false;
    // The user answered Yes to the cancel question of this run.
    bool cancelConfirmed_ = false;
};
