#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <atomic>

class QAction;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace viewer {

class ResultsList;
class ResultsModel;
class SkippedNote;
class frmTerms;
struct IndexedResults;

// The results viewer: lists the current results file (ResultsInView()) from its second
// line on, opens the file an entry belongs to, and carries the file commands. A new
// one is made for every showing; the main window stays hidden while it is open.
class frmDisplay : public QMainWindow {
    Q_OBJECT

public:
    // `mainWindow` is shown again when the viewer closes and closed by Exit Program;
    // it may be null.
    explicit frmDisplay(QWidget* mainWindow = nullptr);
    ~frmDisplay() override;

    // The load sequence: stored position, the results file, the opening options.
    void Load();
    // Refills the list from ResultsInView() and shows its path in the caption; failures
    // go through the Abort / Retry / Ignore prompt. The list follows the file from then
    // on: written again meanwhile (by a search elsewhere, say), it is refilled a moment
    // after.
    void LoadResultsFile();
    // What a double-click or Enter on the list does: opens the file the selected
    // entry belongs to, beeps above the first entry.
    void OpenSelectedEntry();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void LayoutControls();
    void KeepMinimumSize();
    // Indexes the results file at `path` while the window stays responsive.
    IndexedResults IndexWhileResponsive(const QString& path);
    // Watches the file the list shows, for a refill when it changes.
    void FollowShownFile();
    void StopFollowing();
    void RefillIfChanged();
    // Gives the column the width of the widest row as drawn.
    void SizeColumnToWidestRow();
    void SetFoundFileCaption();
    // Shows whether the search behind the results left anything out.
    void ShowSkippedNote();
    void BrowseForProgram();
    void OpenResultsFile();
    void SaveResultsAs();
    void CopyResultsToClipboard();
    // The Terms view, on the term summary of the results shown.
    void ShowTerms();
    void ExitProgram();

    QPointer<QWidget> m_mainWindow;
    QPointer<frmTerms> m_terms;
    // The results file whose term summary the Terms view shows: the one loaded or
    // opened; Save As copies the same results under another name.
    QString m_summaryOf;
    ResultsModel* m_model = nullptr;
    bool m_exitingProgram = false;
    // A load is indexing the file; a close meanwhile stops it and closes after.
    bool m_loading = false;
    bool m_closeAfterLoad = false;
    std::atomic<bool> m_stopLoad{false};
    // LoadResultsFile() is running (its prompt included): a change waits for its end.
    bool m_refilling = false;
    QFileSystemWatcher* m_watcher = nullptr;
    // Started by the first change since the last refill.
    QTimer* m_refillDelay = nullptr;

    QWidget* m_client = nullptr;
    QFrame* frameOptions = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QRadioButton*, 2> optOpenWith{};
    QLineEdit* txtOpenWith = nullptr;
    QPushButton* btnBrowse = nullptr;
    ResultsList* List1 = nullptr;
    SkippedNote* lblSkipped = nullptr;
};

} // namespace viewer
