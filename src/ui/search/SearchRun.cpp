#include "SearchRun.h"

#include "CancelQuestion.h"
#include "SkippedRecording.h"
#include "StatusForm.h"
#include "app/Globals.h"
#include "app/LastSearch.h"
#include "app/LosslessText.h"
#include "app/ResultsInView.h"
#include "app/Startup.h"
#include "app/TermSummaryFile.h"
#include "engine/GroupedNumbers.h"
#include "engine/OutputFile.h"
#include "engine/SearchMessages.h"

#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace {

namespace messages = engine::messages;

// How often the progress window looks at the counters.
constexpr int kSampleMilliseconds = 50;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main window holds paths as lossless text, so a folder whose name is not valid
// UTF-8 is searched by its own bytes.
std::string PathBytes(const QString& path) {
    return EncodeLossless(path).toStdString();
}

ResultsFileState ResultsFileStateOf(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) return ResultsFileState::Missing;
    return file.size() > 0 ? ResultsFileState::HasContent : ResultsFileState::Empty;
}

} // namespace

SearchRun::SearchRun(SearchHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    timer_.setInterval(kSampleMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &SearchRun::Tick);
    connect(this, &SearchRun::workerEnded, this, &SearchRun::Finish, Qt::QueuedConnection);
}

SearchRun::~SearchRun() {
    timer_.stop();
    if (worker_.joinable()) {
        // Nobody is left to answer: stop without asking, and never wait on a question.
        question_->Abandon();
        gate_->stop();
        worker_.join(); // its Finish, still queued, goes with this object
        // What the stopped search wrote is what the reports beside it must tell about.
        EndReports();
    }
    delete form_.data();
}

void SearchRun::Search() {
    if (IsRunning()) return;
    cancelConfirmed_ = false;
    failure_.clear();
    result_ = {};

    const SearchInput input = host_.readInput();
    if (input.termsText.isEmpty()) {
        QMessageBox::critical(host_.window, QString(), Text(messages::kNoSearchTermsFound));
        emit finished();
        return;
    }
    if (!OpenResultsFile()) {
        emit finished();
        return;
    }
    const SearchFolder where = host_.refreshFileList();

    auto* form = new StatusForm;
    form_ = form;
    display_.Begin(form, where.folder);
    connect(form, &StatusForm::cancelClicked, this, &SearchRun::CancelClicked);
    form->Load();
    if (host_.window != nullptr) host_.window->hide();

    engine::SearchOptions options;
    options.folder = PathBytes(where.folder);
    options.mask = PathBytes(where.mask);
    // Bytes an imported terms file held that are not UTF-8 are searched as those bytes.
    options.termsText = EncodeLossless(input.termsText).toStdString();
    options.searchSubFolders = input.searchSubFolders;
    options.caseSensitive = input.caseSensitive;
    options.showFoundText = input.showFoundText;
    options.documents = input.documents;
    options.wholeWord = input.wholeWord;
    options.patterns = input.patterns;
    options.results = results_.get();
    options.groupSeparator = engine::SystemGroupSeparator();
    options.lineProgress = true;
    // The search starts at once; the window shows the count until the totals are known.
    options.totals = engine::SearchOptions::Totals::CountAlongside;
    options.hooks = host_.engineHooks;
    skipped_ = std::make_unique<SkippedRecording>(SkippedListFile());
    options.skipped = skipped_->Sink();
    options.ownFiles.open.push_back(skipped_->Identity());
    // The data folder's own files hold the terms themselves, the folders searched and the
    // last search's reports.
    for (const QString& own : ProgramDataFiles()) options.ownFiles.paths.push_back(PathBytes(own));
    StartWorker(options);
}

bool SearchRun::OpenResultsFile() {
    results_ = std::make_unique<engine::OutputFile>();
    if (results_->open(PathBytes(LastSearchResultsFile())) || !results_->busy())
        return true; // a file that cannot be created is reported when the search ends
    QMessageBox::critical(host_.window, QStringLiteral("Results File In Use"),
                          QStringLiteral("Another search is writing its results to the same file. Wait until it "
                                         "ends, then search again.\n\n") +
                              QString::fromLocal8Bit(QByteArray(results_->error().what())));
    results_.reset();
    return false;
}

void SearchRun::StartWorker(const engine::SearchOptions& options) {
    question_ = std::make_unique<CancelQuestion>(this, [this] { return AskCancel(); });
    gate_ = std::make_unique<engine::CancelGate>([question = question_.get()] { return (*question)(); });
    engine_ = std::make_unique<engine::SearchEngine>(progress_, *gate_);
    timer_.start();
    worker_ = std::thread([this, options] {
        try {
            result_ = engine_->run(options);
        } catch (const std::exception& error) {
            failure_ = QString::fromLocal8Bit(error.what());
        }
        emit workerEnded(QPrivateSignal());
    });
}

void SearchRun::Tick() {
    // Showing a closed window again plays its sound, which lets timers run meanwhile.
    if (ticking_ || !form_ || !gate_) return;
    ticking_ = true;
    display_.Sample(progress_.snapshot());
    // Hidden from the click until the question is answered No; a confirmed cancel
    // keeps it hidden.
    form_->SetCancelVisible(!gate_->pending());
    ticking_ = false;
}

void SearchRun::CancelClicked() {
    // The window outlives the search by its closing messages; by then there is nothing to stop.
    if (!gate_) return;
    gate_->raise();
}

bool SearchRun::AskCancel() {
    const auto answer = QMessageBox::question(MessageParent(), Text(messages::kCancelTitle),
                                              Text(messages::kCancelQuestion), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        cancelConfirmed_ = true;
        return true;
    }
    return false;
}

void SearchRun::Finish() {
    timer_.stop();
    worker_.join();
    const engine::SearchResult result = result_;
    const bool reportsSaved = EndReports();
    engine_.reset();
    gate_.reset();
    question_.reset();

    RunFacts facts;
    if (failure_.isEmpty()) facts.outcome = result.outcome;
    facts.cancelConfirmed = cancelConfirmed_;
    facts.resultsFile = ResultsFileStateOf(LastSearchResultsFile());
    facts.resultsError = result.resultsError.has_value();
    CarryOut(DecideRunEnding(facts), result, reportsSaved);
    emit finished();
}

bool SearchRun::EndReports() {
    // Only a results file the search began writing holds other results than before.
    const bool replaced = results_ && results_->started();
    results_.reset();
    const bool listSaved = !skipped_ || skipped_->End(replaced);
    skipped_.reset();
    const bool summarySaved = TermSummaryFile::AfterSearch(result_.termReport.get(), replaced);
    return listSaved && summarySaved;
}

void SearchRun::CarryOut(const RunEnding& ending, const engine::SearchResult& result, bool reportsSaved) {
    if (ending.recordResultsFile) ViewResults(LastSearchResultsFile());
    const QString reportsNote = reportsSaved ? QString()
                                             : QStringLiteral("The term summary and the list of files not searched "
                                                              "could not be saved beside the results; the viewer "
                                                              "shows neither.");
    if (ending.warnNotSaved)
        QMessageBox::warning(MessageParent(), QStringLiteral("Results Not Saved"),
                             QStringLiteral("The search results could not be saved.\n\n") +
                                 QString::fromLocal8Bit(QByteArray(result.resultsError->what())) +
                                 (reportsNote.isEmpty() ? QString() : QStringLiteral("\n\n") + reportsNote));
    else if (!reportsNote.isEmpty())
        QMessageBox::warning(MessageParent(), QStringLiteral("Reports Not Saved"), reportsNote);
    if (ending.messageWhileProgressShown) Say(ending, result);
    bool view = ending.viewer == ViewerOpening::Yes;
    if (ending.viewer == ViewerOpening::AskFirst)
        view = QMessageBox::question(MessageParent(), Text(messages::kViewResultsTitle),
                                     Text(messages::kViewResultsQuestion),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    UnloadForm();
    if (ending.refreshFileList) host_.refreshFileList();
    ShowMainWindow();
    if (!ending.messageWhileProgressShown) Say(ending, result);
    // Shown after the main window, the viewer comes up in front of it.
    if (view) host_.viewLastSearchResults(ending.mainWindowBesideViewer);
}

void SearchRun::Say(const RunEnding& ending, const engine::SearchResult& result) const {
    QWidget* parent = MessageParent();
    switch (ending.message) {
    case RunMessage::None: break;
    case RunMessage::SearchFailed:
        QMessageBox::critical(parent, QStringLiteral("Search Failed"),
                              QStringLiteral("The search stopped: ") + failure_);
        break;
    case RunMessage::NoSearchTermsFound:
        QMessageBox::critical(parent, QString(), Text(messages::kNoSearchTermsFound));
        break;
    case RunMessage::NoFilesFound: QMessageBox::critical(parent, QString(), Text(messages::kNoFilesFound)); break;
    case RunMessage::SearchAborted:
        QMessageBox::warning(parent, Text(messages::kSearchAbortedTitle), Text(messages::kSearchAborted));
        break;
    case RunMessage::NoTermsWereFound:
        QMessageBox::information(parent, Text(messages::kNoTermsFoundTitle), Text(messages::kNoTermsWereFound));
        break;
    case RunMessage::NothingFound: {
        QString summary = QString::fromStdString(
            messages::NoTermsFoundSummary(result.totalFiles, result.totalBytes, engine::SystemGroupSeparator()));
        summary.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox::information(parent, Text(messages::kNoTermsFoundTitle), summary);
        break;
    }
    }
}

void SearchRun::UnloadForm() {
    if (!form_) return;
    form_->hide();
    form_->deleteLater();
    form_ = nullptr;
}

void SearchRun::ShowMainWindow() {
    if (host_.window != nullptr) host_.window->show();
}

QWidget* SearchRun::MessageParent() const {
    if (form_ && form_->isVisible()) return form_;
    if (host_.window != nullptr && host_.window->isVisible()) return host_.window;
    return nullptr;
}
