#include "frmDisplay.h"

#include "AsciiRowWidth.h"
#include "ContainingFile.h"
#include "DocumentOpener.h"
#include "ErrorPrompt.h"
#include "FileCommands.h"
#include "PathLineLookup.h"
#include "ProgramCall.h"
#include "ProgramFileFilter.h"
#include "ResultsIndex.h"
#include "ResultsList.h"
#include "ResultsModel.h"
#include "SkippedNote.h"
#include "frmTerms.h"

#include "app/FormPosition.h"
#include "app/Globals.h"
#include "app/LosslessText.h"
#include "app/ResultsInView.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "app/WindowLook.h"
#include "app/WindowRole.h"
#include "platform/StandardFolders.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace viewer {

namespace {

// The window's layout, in twips; controls inside the options frame are placed relative
// to the frame.
constexpr int kMinimumWidthTwips = 7700;
constexpr int kMinimumHeightTwips = 5000;
constexpr int kDesignWidthTwips = 7605;
constexpr int kDesignHeightTwips = 7980;
constexpr int kMarginTwips = 120;
constexpr int kListTopTwips = 1200;
constexpr int kFrameHeightTwips = 1095;
// Rows measured at most to find the widest: enough for every long row of a real
// results file, few enough for a list of millions.
constexpr qsizetype kMaxRowsMeasured = 20000;
// How long after a change of the results file the list is refilled: a search writes it
// in many pieces, each refill reads it whole, and the rows may be wrong meanwhile.
constexpr int kRefillDelayMs = 300;

const QString kCaption = QStringLiteral("Found Text");
const QColor kBackColour(0xE0, 0xE0, 0xE0);
const QString kResultsFilters = QStringLiteral("All Files (*);;Text Files (*.txt)");
const QString kTextFilesFilter = QStringLiteral("Text Files (*.txt)");
const QString kAllProgramsFilter = QStringLiteral("All Files (*)");
const QString kExecutablesFilter = QStringLiteral("Executable Files (*)");

// File dialogs open wide enough to show their columns (name, size, type, date) whole,
// within the screen they open on.
void SizeForColumns(QFileDialog& dialog, const QWidget* over) {
    const QSize screen = over->screen()->availableGeometry().size();
    dialog.resize(QSize(860, 520).boundedTo(screen * 9 / 10));
}

bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmDisplay::frmDisplay(QWidget* mainWindow) : m_mainWindow(mainWindow) {
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("frmDisplay"));
    PaintBackground(this, kBackColour);
    setFont(WindowFontOfParentWeight(kSansSerif, 8.25));

    m_model = new ResultsModel(this);
    m_watcher = new QFileSystemWatcher(this);
    m_refillDelay = new QTimer(this);
    m_refillDelay->setSingleShot(true);
    m_refillDelay->setInterval(kRefillDelayMs);
    // Counted from the first change, not the last: a file written for minutes is
    // refilled as it goes rather than shown wrong until it rests.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_refillDelay, [this] {
        if (!m_refillDelay->isActive()) m_refillDelay->start();
    });
    connect(m_refillDelay, &QTimer::timeout, this, &frmDisplay::RefillIfChanged);
    BuildControls();
    BuildMenus();
    // The design is narrower than the smallest size allowed: start at the size the first
    // layout springs back to, so a window centred before it is shown stays centred.
    resize(TwipsToPixels(std::max(kDesignWidthTwips, kMinimumWidthTwips)),
           TwipsToPixels(std::max(kDesignHeightTwips, kMinimumHeightTwips)));
}

frmDisplay::~frmDisplay() = default;

void frmDisplay::BuildControls() {
    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    m_client->installEventFilter(this);
    // The skipped-files note is hidden when there is nothing to say.
    AnnounceShownChildrenOnly(m_client);
    setCentralWidget(m_client);

    frameOptions = new QFrame(m_client);
    frameOptions->setObjectName(QStringLiteral("frameOptions"));
    frameOptions->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frameOptions->setAutoFillBackground(true);
    PlaceInTwips(frameOptions, 120, 0, 7335, kFrameHeightTwips);

    Label1 = new QLabel(
        QStringLiteral("To view/execute the file, highlight the file and press Enter or doubleclick file name"),
        frameOptions);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(Label1, 120, 240, 2175, 615);

    optOpenWith[0] = new QRadioButton(QStringLiteral("&Use File Association"), frameOptions);
    optOpenWith[0]->setObjectName(QStringLiteral("optOpenWith0"));
    PlaceInTwips(optOpenWith[0], 2400, 240, 1935, 255);
    optOpenWith[1] = new QRadioButton(QStringLiteral("&Open with ..."), frameOptions);
    optOpenWith[1]->setObjectName(QStringLiteral("optOpenWith1"));
    PlaceInTwips(optOpenWith[1], 2400, 480, 1455, 255);
    // Tab comes into the options on the chosen one, as into any group of options (Qt
    // took it to the first, where a Space changed the choice); the arrow keys still
    // move between them and choose.
    for (QRadioButton* option : optOpenWith) {
        option->setFocusPolicy(Qt::ClickFocus);
        connect(option, &QRadioButton::toggled, option,
                [option](bool chosen) { option->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus); });
    }
    optOpenWith[1]->setChecked(true);

    txtOpenWith = new QLineEdit(frameOptions);
    txtOpenWith->setObjectName(QStringLiteral("txtOpenWith"));
    PlaceInTwips(txtOpenWith, 2520, 720, 3855, 285);
    // Ctrl+A belongs to Save As here, even while the text box has the focus.
    txtOpenWith->installEventFilter(this);

    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), frameOptions);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(true); // Enter presses it when it has the focus
    PlaceInTwips(btnBrowse, 6435, 720, 855, 255);
    connect(btnBrowse, &QPushButton::clicked, this, &frmDisplay::BrowseForProgram);

    List1 = new ResultsList(m_client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(m_model);
    List1->installEventFilter(this);
    connect(List1, &ResultsList::doubleClicked, this, &frmDisplay::OpenSelectedEntry);
    // Named for a screen reader: the list by the window's caption, with the frame's
    // instructions as its description, the box by the option it goes with.
    List1->setAccessibleName(kCaption);
    List1->setAccessibleDescription(Label1->text());
    txtOpenWith->setAccessibleName(optOpenWith[1]->text().remove(QLatin1Char('&')));

    lblSkipped = new SkippedNote(DesignGround(kBackColour), m_client);
}

void frmDisplay::BuildMenus() {
    // The titles are drawn on the window's own grey.
    SetColour(menuBar(), QPalette::ButtonText, InkOn(DesignGround(kBackColour)));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open Results File ..."), this, &frmDisplay::OpenResultsFile);
    open->setObjectName(QStringLiteral("MenuFileOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* saveAs = file->addAction(QStringLiteral("Save &As ..."), this, &frmDisplay::SaveResultsAs);
    saveAs->setObjectName(QStringLiteral("MenuFileSaveAs"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* close = file->addAction(QStringLiteral("&Close (this Window Only)"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("MenuFileClose"));
    QAction* exit = file->addAction(QStringLiteral("E&xit Program"), this, &frmDisplay::ExitProgram);
    exit->setObjectName(QStringLiteral("MenuFileExit"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* copy =
        edit->addAction(QStringLiteral("&Copy Results to Clipboard"), this, &frmDisplay::CopyResultsToClipboard);
    copy->setObjectName(QStringLiteral("MenuEditCopytoClipboard"));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* terms = view->addAction(QStringLiteral("&Terms"), this, &frmDisplay::ShowTerms);
    terms->setObjectName(QStringLiteral("MenuViewTerms"));
    terms->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void frmDisplay::Load() {
    setWindowTitle(kCaption);
    FormPosition(this, 1);
    m_summaryOf = ResultsInView();
    LoadResultsFile();
    txtOpenWith->setText(globals.gblOpenWith);
    optOpenWith[globals.gblUseFileAssociations ? 0 : 1]->setChecked(true);
    // The window opens on the results, the first one current, so the arrow keys move
    // through them rather than change the option.
    List1->setFocus(Qt::OtherFocusReason);
    if (m_model->rowCount() > 0) List1->setCurrentIndex(m_model->index(0, 0));
}

void frmDisplay::LoadResultsFile() {
    m_refilling = true;
    m_model->clear();
    // The list fills unseen; the file commands wait until it is shown again.
    List1->hide();
    menuBar()->setEnabled(false);
    IndexedResults indexed;
    bool aborted = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (;;) {
        indexed = IndexWhileResponsive(ResultsInView());
        if (!indexed.index.error || m_closeAfterLoad) {
            break;
        }
        QApplication::restoreOverrideCursor();
        const ErrorAnswer answer = AskAfterFileError(this, *indexed.index.error);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Abort keeps what was read before the failure listed, and the caption its text.
        aborted = answer == ErrorAnswer::Abort;
        if (answer != ErrorAnswer::Retry) {
            break;
        }
    }
    m_model->setIndexedFile(std::move(indexed.file), std::move(indexed.index));
    SizeColumnToWidestRow();
    QApplication::restoreOverrideCursor();
    List1->show();
    menuBar()->setEnabled(true);
    if (!aborted) {
        SetFoundFileCaption();
    }
    ShowSkippedNote();
    m_refilling = false;
    if (m_closeAfterLoad) {
        close();
        return;
    }
    FollowShownFile();
}

void frmDisplay::StopFollowing() {
    m_refillDelay->stop();
    if (!m_watcher->files().isEmpty()) m_watcher->removePaths(m_watcher->files());
}

void frmDisplay::FollowShownFile() {
    StopFollowing();
    if (ResultsInView().isEmpty()) return;
    m_watcher->addPath(ResultsInView());
    // Written while it was read, or before it was watched: the rows may not be where
    // the list has them.
    if (!m_model->stillShows(ResultsInView())) m_refillDelay->start();
}

void frmDisplay::RefillIfChanged() {
    // A change during a load is looked at when the load has ended.
    if (m_refilling || m_model->stillShows(ResultsInView())) {
        if (!m_refilling) FollowShownFile(); // a file put in place anew is watched again
        return;
    }
    const int current = List1->currentIndex().row();
    LoadResultsFile();
    if (current >= 0 && current < m_model->rowCount()) List1->setCurrentIndex(m_model->index(current, 0));
    if (m_terms) m_terms->ShowSummaryFor(m_summaryOf);
}

IndexedResults frmDisplay::IndexWhileResponsive(const QString& path) {
    // Read on a thread of its own while this one goes on painting and taking input.
    IndexedResults indexed;
    m_loading = true;
    QEventLoop loop;
    // A plain thread joined before its index is read: the join is the hand-over, where
    // ThreadSanitizer sees it (it cannot see inside Qt's own wait). The wake-up carries no
    // data, so it is posted by name and made inside Qt.
    std::thread worker([&indexed, &path, &loop, this] {
        indexed = IndexResultsFile(path, m_stopLoad);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    m_loading = false;
    return indexed;
}

void frmDisplay::ShowSkippedNote() {
    lblSkipped->ShowFor(ResultsInView());
    LayoutControls();
}

void frmDisplay::SizeColumnToWidestRow() {
    if (m_model->rowCount() == 0) {
        return;
    }
    QStyleOptionViewItem option;
    option.initFrom(List1);
    option.font = List1->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QFontMetrics& metrics = option.fontMetrics;
    const AsciiRowWidth bound(metrics);
    QSize widest = List1->itemDelegate()->sizeHint(option, m_model->index(int(m_model->longestRow())));
    const int padding = widest.width() - metrics.horizontalAdvance(m_model->displayText(m_model->longestRow()));
    // Rows are measured from the longest in bytes down, in bands of halving length,
    // until no shorter row could be drawn wider than the widest found.
    size_t below = m_model->longestSpan() + 1;
    qsizetype measured = 0;
    while (below > 1 && measured < kMaxRowsMeasured && qint64(below - 1) * bound.perByte() + padding > widest.width()) {
        const size_t least = below / 2;
        const std::vector<qsizetype> rows = m_model->rowsSpanning(least, below, size_t(kMaxRowsMeasured - measured));
        measured += qsizetype(rows.size());
        // Laying out thousands of rows held the viewer's first paint back by a tenth of
        // a second on a source tree's results (as long again for the lines of binary
        // files, with their control characters), and reading them one by one by 10 ms.
        m_model->forEachLine(rows, [&](qsizetype row, QByteArrayView bytes) {
            if (bound.atMost(bytes) + padding <= widest.width()) return;
            widest = widest.expandedTo(List1->itemDelegate()->sizeHint(option, m_model->index(int(row))));
        });
        below = least;
    }
    List1->setRowSize(widest);
}

void frmDisplay::SetFoundFileCaption() {
    setWindowTitle(kCaption + QStringLiteral(" - ") + ResultsInView());
}

void frmDisplay::OpenSelectedEntry() {
    const QModelIndexList selected = List1->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    const PathLineLookup lookup = FindPathLine(*m_model, row);
    if (lookup.outcome == PathLineLookup::Outcome::Beep) {
        platform::Beep();
        return;
    }
    if (lookup.outcome != PathLineLookup::Outcome::Open) {
        return;
    }
    const QByteArray file = ContainingFile(lookup.path);
    // A line of a text inside an archive is no line of the archive.
    const int64_t line = file == lookup.path ? lookup.line : 0;
    // Lossless, so a name that is not valid UTF-8 reaches the program as its bytes.
    const QString path = DecodeLossless(file);
    if (optOpenWith[0]->isChecked()) {
        OpenByAssociation(path);
    } else if (const auto call = OpenWithCall(txtOpenWith->text(), path, line)) {
        StartDetached(*call);
    }
}

void frmDisplay::BrowseForProgram() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    SizeForColumns(dialog, this);
    dialog.setDirectory(platform::ProgramFilesFolder());
    dialog.setNameFilters({kAllProgramsFilter, kExecutablesFilter});
    // Programs carry no name extension here: "Executable Files" lists the folders and
    // the files the user may run instead.
    auto* programs = new ProgramFileFilter(&dialog);
    dialog.setProxyModel(programs);
    connect(&dialog, &QFileDialog::filterSelected, programs,
            [programs](const QString& nameFilter) { programs->setProgramsOnly(nameFilter == kExecutablesFilter); });
    dialog.selectNameFilter(kExecutablesFilter);
    programs->setProgramsOnly(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    txtOpenWith->setText(CommandTextForProgram(dialog.selectedFiles().front()));
}

void frmDisplay::OpenResultsFile() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    SizeForColumns(dialog, this);
    dialog.setDirectory(globals.gblDataPath);
    dialog.setNameFilter(kResultsFilters);
    dialog.selectNameFilter(kTextFilesFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    ViewResults(dialog.selectedFiles().front());
    m_summaryOf = ResultsInView();
    LoadResultsFile();
    if (m_terms) m_terms->ShowSummaryFor(m_summaryOf);
}

void frmDisplay::SaveResultsAs() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    SizeForColumns(dialog, this);
    dialog.setDirectory(globals.gblDataPath);
    dialog.setNameFilter(kResultsFilters);
    dialog.selectNameFilter(kTextFilesFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString target = dialog.selectedFiles().front();
    if (QFileInfo::exists(target)) {
        QMessageBox ask(QMessageBox::Warning, QStringLiteral("OVERWRITE?"), QStringLiteral("Overwrite existing file?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes) {
            return;
        }
    }
    for (;;) {
        const std::optional<FileError> error = CopyFileBytes(ResultsInView(), target);
        if (!error) {
            break;
        }
        const ErrorAnswer answer = AskAfterFileError(this, *error);
        if (answer == ErrorAnswer::Abort) {
            return;
        }
        if (answer == ErrorAnswer::Ignore) {
            break;
        }
    }
    ViewResults(target);
    SetFoundFileCaption();
    // The list goes on to the copy, the file its caption names.
    FollowShownFile();
}

void frmDisplay::CopyResultsToClipboard() {
    const ClipboardCopy copy = PrepareClipboardCopy(ResultsInView());
    if (copy.tooLarge) {
        QMessageBox::critical(this, QStringLiteral("File Too Large"), FileTooLargeText(ResultsInView(), copy.length));
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    if (!copy.bytes.isEmpty()) {
        // The file as it is for whoever takes plain text, whatever its bytes; a UTF-8
        // form beside it for those that take only that.
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/plain"), copy.bytes);
        mime->setData(QStringLiteral("text/plain;charset=utf-8"), QString::fromUtf8(copy.bytes).toUtf8());
        clipboard->setMimeData(mime);
    }
}

void frmDisplay::ShowTerms() {
    if (!m_terms) {
        m_terms = new frmTerms(this);
        // Over the viewer it belongs to, whole on the viewer's screen.
        const QRect screen = this->screen()->availableGeometry();
        QRect place(QPoint(), m_terms->size().boundedTo(screen.size()));
        place.moveCenter(frameGeometry().center());
        place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() - place.width() + 1));
        place.moveTop(std::clamp(place.top(), screen.top(), screen.bottom() - place.height() + 1));
        m_terms->setGeometry(place);
    }
    m_terms->ShowSummaryFor(m_summaryOf);
    m_terms->show();
    m_terms->raise();
    m_terms->activateWindow();
}

void frmDisplay::ExitProgram() {
    // The main window's close ends the program and saves the settings; this showing's
    // position and options are deliberately not handed on.
    m_exitingProgram = true;
    if (m_mainWindow && !m_mainWindow->close()) {
        m_exitingProgram = false;
        return;
    }
    close();
}

void frmDisplay::closeEvent(QCloseEvent* event) {
    if (m_loading) {
        // The load stops at its next piece and closes the window then.
        m_stopLoad = true;
        m_closeAfterLoad = true;
        event->ignore();
        return;
    }
    StopFollowing();
    if (!m_exitingProgram) {
        FormPosition(this, 2);
        Settings::KeepOpenWith(txtOpenWith->text(), optOpenWith[0]->isChecked());
        if (m_mainWindow) {
            m_mainWindow->show();
        }
    }
    event->accept();
}

void frmDisplay::LayoutControls() {
    const QSize client = m_client->size();
    const int margins = TwipsToPixels(2 * kMarginTwips);
    const int listTop = TwipsToPixels(kListTopTwips);
    frameOptions->resize(client.width() - margins, frameOptions->height());
    // The note of what the search left out takes a line below the list.
    const int note = lblSkipped->isVisibleTo(m_client) ? lblSkipped->sizeHint().height() : 0;
    List1->setGeometry(TwipsToPixels(kMarginTwips), listTop, client.width() - margins,
                       client.height() - listTop - TwipsToPixels(kMarginTwips) - note);
    lblSkipped->setGeometry(TwipsToPixels(kMarginTwips), List1->geometry().bottom() + 1, client.width() - margins,
                            note);
}

void frmDisplay::KeepMinimumSize() {
    // The smallest size counts the frame the window manager draws around the window; on
    // a screen smaller than that the window still fits.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const QSize least(TwipsToPixels(kMinimumWidthTwips), TwipsToPixels(kMinimumHeightTwips));
    const QSize room = screen() != nullptr ? screen()->availableGeometry().size() : least;
    setMinimumSize((least.boundedTo(room) - frameExtra).expandedTo(QSize(0, 0)));
}

void frmDisplay::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    KeepMinimumSize();
}

void frmDisplay::moveEvent(QMoveEvent* event) {
    // The window manager's frame arrives with a move; the smallest size counts it.
    QMainWindow::moveEvent(event);
    KeepMinimumSize();
}

void frmDisplay::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KeepMinimumSize();
}

bool frmDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayoutControls();
    }
    if (watched == List1 && event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
        OpenSelectedEntry();
        return true;
    }
    if (watched == txtOpenWith && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_A)) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace viewer
