#include "frmMain.h"

#include "BoxText.h"
#include "FileList.h"
#include "FolderHistory.h"
#include "FolderList.h"
#include "MainWindowLayout.h"
#include "NoteLabel.h"
#include "TermsFile.h"
#include "TextFileEditor.h"

#include "app/FocusScrollArea.h"
#include "app/FolderPath.h"
#include "app/FormPosition.h"
#include "app/Globals.h"
#include "app/IniFileBatch.h"
#include "app/LosslessText.h"
#include "app/Settings.h"
#include "app/SystemServices.h"
#include "app/Twips.h"
#include "app/WindowLook.h"
#include "app/WindowRole.h"
#include "platform/SystemInfo.h"
#include "platform/Volumes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

const QColor kBackColour(224, 224, 224);
const QColor kLabelColour(0, 0, 192);
const QColor kNoteColour(128, 0, 0);

QLabel* BlueLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    SetColour(label, QPalette::WindowText, DesignInk(kLabelColour, kBackColour));
    return label;
}

QCheckBox* WhiteCheckBox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setFont(WindowFontOfParentWeight(kArial, 8.25));
    PaintBackground(box, Qt::white);
    SetColour(box, QPalette::Button, DesignGround(Qt::white));
    return box;
}

void LetEventsRun() {
    QCoreApplication::processEvents();
}

// A box counts as ticked only when fully checked.
bool Ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(globals.gblProgName);
    setFont(WindowFont(kSansSerif, 8.25, true));
    PaintBackground(this, kBackColour);
    CreateMenus();
    CreateControls();
    NameControls();
    TieLabels();

    // Until Load says otherwise the lists show the folder the program started in.
    Dir1_->setPath(QDir::currentPath());
    File1_->setFolder(Dir1_->path());
    Drv_DriveList_->blockSignals(true);
    SelectDrive(platform::VolumeRootOf(QDir::currentPath()));
    Drv_DriveList_->blockSignals(false);

    resize(TwipsToPixels(MainWindowLayout::kDesignWidth),
           TwipsToPixels(MainWindowLayout::kDesignHeight) + menuBar()->sizeHint().height());
    KeepMinimumSize();
}

void frmMain::NameControls() {
    const std::pair<QWidget*, const char*> names[] = {
        {lblDrives_, "lblDrives"},
        {Drv_DriveList_, "Drv_DriveList"},
        {lblFolders_, "lblFolders"},
        {cmbFolders_, "cmbFolders"},
        {Dir1_, "Dir1"},
        {lblFiles_, "lblFiles"},
        {txtFileMask_, "txtFileMask"},
        {File1_, "File1"},
        {lblSearchTerms_, "lblSearchTerms"},
        {btnImportTerms_, "btnImportTerms"},
        {txtSearchTerms_, "txtSearchTerms"},
        {frameOptions_, "frameOptions"},
        {Label1_, "Label1"},
        {chkSearchSubFolders_, "chkSearchSubFolders"},
        {chkCaseSensitive_, "chkCaseSensitive"},
        {chkShowFoundText_, "chkShowFoundText"},
        {btnSearch_, "btnSearch"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));
}

void frmMain::TieLabels() {
    // A screen reader speaks a control by its label. Combo boxes and lists do not take
    // the name from their buddy (a combo box would say its current text instead), so
    // they are named as well.
    lblDrives_->setBuddy(Drv_DriveList_);
    AnnounceByName(Drv_DriveList_, lblDrives_->text());
    lblFolders_->setBuddy(cmbFolders_);
    cmbFolders_->setAccessibleName(lblFolders_->text());
    cmbFolders_->lineEdit()->setAccessibleName(lblFolders_->text());
    Dir1_->setAccessibleName(lblFolders_->text());
    lblFiles_->setBuddy(File1_);
    txtFileMask_->setAccessibleName(QStringLiteral("File Pattern"));
    lblSearchTerms_->setBuddy(txtSearchTerms_);
    txtSearchTerms_->setAccessibleName(lblSearchTerms_->text());
    chkShowFoundText_->setAccessibleDescription(Label1_->note());
}

void frmMain::CreateMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    MenuFileRefresh_ = fileMenu_->addAction(QStringLiteral("&Refresh File List"), this, &frmMain::RefreshFileList);
    MenuFileRefresh_->setShortcut(Qt::Key_F5);
    MenuFileEditHistory_ =
        fileMenu_->addAction(QStringLiteral("Edit Folder &History"), this, &frmMain::EditFolderHistory);
    MenuFileEditHistory_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    MenuFileSeparator_ = fileMenu_->addSeparator();
    // Options of every search, in a group of their own between the commands and Exit.
    MenuFileSearchDocuments_ = fileMenu_->addAction(QStringLiteral("Search Inside &Documents"));
    MenuFileSearchDocuments_->setCheckable(true);
    connect(MenuFileSearchDocuments_, &QAction::toggled, this, [](bool on) { Settings::KeepSearchDocuments(on); });
    MenuFileWholeWords_ = fileMenu_->addAction(QStringLiteral("Match &Whole Words"));
    MenuFileWholeWords_->setCheckable(true);
    connect(MenuFileWholeWords_, &QAction::toggled, this, [](bool on) { Settings::KeepWholeWords(on); });
    MenuFilePatterns_ = fileMenu_->addAction(QStringLiteral("Terms Are &Patterns"));
    MenuFilePatterns_->setCheckable(true);
    connect(MenuFilePatterns_, &QAction::toggled, this, [](bool on) { Settings::KeepPatterns(on); });
    fileMenu_->addSeparator();
    MenuFileExit_ = fileMenu_->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    // The titles are drawn on the window's own grey.
    SetColour(menuBar(), QPalette::ButtonText, InkOn(DesignGround(kBackColour)));
    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu_->menuAction()->setVisible(false);
    helpMenu_->installEventFilter(this);
}

void frmMain::CreateControls() {
    client_ = new QWidget;
    client_->setAutoFillBackground(true);
    client_->installEventFilter(this);
    // On a screen smaller than the window's least size the controls scroll rather than
    // shrink past reading or fall off the window's edge.
    scroll_ = new FocusScrollArea(client_, this);
    setCentralWidget(scroll_);

    lblDrives_ = BlueLabel(QStringLiteral("Drive"), client_);
    Drv_DriveList_ = new QComboBox(client_);
    Drv_DriveList_->setFont(WindowFont(kSansSerif, 8.25));
    FillAsABox(Drv_DriveList_);
    for (const QString& root : platform::MountedVolumes()) Drv_DriveList_->addItem(root, root);

    lblFolders_ = BlueLabel(QStringLiteral("Folder"), client_);
    cmbFolders_ = new QComboBox(client_);
    cmbFolders_->setEditable(true);
    cmbFolders_->setInsertPolicy(QComboBox::NoInsert);
    cmbFolders_->setCompleter(nullptr);
    cmbFolders_->setFont(WindowFont(kSansSerif, 8.25));
    cmbFolders_->installEventFilter(this);

    Dir1_ = new FolderList(client_);
    Dir1_->setFont(WindowFontOfParentWeight(kArial, 8.25));

    lblFiles_ = BlueLabel(QStringLiteral("Files to Search"), client_);
    txtFileMask_ = new QLineEdit(QStringLiteral("*.*"), client_);
    txtFileMask_->setFont(WindowFont(kSansSerif, 8.25));
    File1_ = new FileList(client_);
    File1_->setFont(WindowFontOfParentWeight(kArial, 8.25));

    lblSearchTerms_ = BlueLabel(QStringLiteral("Search Term(s)"), client_);
    btnImportTerms_ = new QPushButton(QStringLiteral("&Import from File ..."), client_);
    btnImportTerms_->setFont(WindowFontOfParentWeight(kArial, 8.25));
    txtSearchTerms_ = new QPlainTextEdit(client_);
    txtSearchTerms_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A tab typed into a term would silently become part of it; Tab moves on instead
    // (a tab can still come in by paste or import).
    txtSearchTerms_->setTabChangesFocus(true);

    frameOptions_ = new QGroupBox(QStringLiteral("Options"), client_);
    frameOptions_->setFont(WindowFont(kSansSerif, 8.25));
    PaintBackground(frameOptions_, Qt::white);
    SetColour(frameOptions_, QPalette::Button, DesignGround(Qt::white)); // the style shades the frame's inside with it
    // Its first line starts beside chkShowFoundText, which lies over it.
    Label1_ = new NoteLabel(QStringLiteral("This option could slow the search process (particularly if you are "
                                           "searching for many terms and/or files at once AND there are many found "
                                           "terms.)"),
                            WindowFontOfParentWeight(kArial, 8.25), frameOptions_);
    SetColour(Label1_, QPalette::WindowText, DesignInk(kNoteColour, Qt::white));
    chkSearchSubFolders_ = WhiteCheckBox(QStringLiteral("Search S&ubFolders"), frameOptions_);
    chkCaseSensitive_ = WhiteCheckBox(QStringLiteral("&cAsE sEnSiTiVe"), frameOptions_);
    chkShowFoundText_ = WhiteCheckBox(QStringLiteral("Show Found &Text"), frameOptions_);
    chkShowFoundText_->raise(); // it overlaps the note's first line, which leaves room for it
    // See-through on the frame's white, so it hides no more of the note than its text.
    chkShowFoundText_->setAutoFillBackground(false);

    btnSearch_ = new QPushButton(QStringLiteral("&Search"), client_);
    btnSearch_->raise(); // at small heights it lies over the options frame
    // Enter presses the button that has the focus, as in a dialog: after an import the
    // focus is on Search, so Enter starts the search.
    btnSearch_->setAutoDefault(true);
    btnImportTerms_->setAutoDefault(true);

    connect(Drv_DriveList_, &QComboBox::currentIndexChanged, this, &frmMain::ChangeDrive);
    connect(Dir1_, &FolderList::pathChanged, this, &frmMain::FolderChanged);
    connect(cmbFolders_, &QComboBox::activated, this, &frmMain::FolderBoxAccepted);
    connect(cmbFolders_->lineEdit(), &QLineEdit::returnPressed, this, &frmMain::FolderBoxAccepted);
    connect(txtFileMask_, &QLineEdit::returnPressed, this, &frmMain::MaskAccepted);
    connect(btnImportTerms_, &QPushButton::clicked, this, &frmMain::ImportTerms);
    connect(btnSearch_, &QPushButton::clicked, this, &frmMain::searchRequested);
}

void frmMain::Load() {
    CenterForm(this);
    FormPosition(this, 1);
    Dir1_->setPath(globals.gblDirectory);
    SetFolderBoxText(globals.gblDirectory);
    File1_->setFolder(globals.gblDirectory);
    File1_->setPattern(globals.gblFilePattern);
    UpdateFileCount();
    txtFileMask_->setText(globals.gblFilePattern);
    MenuFileSearchDocuments_->setChecked(globals.gblSearchDocuments);
    MenuFileWholeWords_->setChecked(globals.gblWholeWords);
    MenuFilePatterns_->setChecked(globals.gblPatterns);
    LoadTermsFile(globals.gblDataPath + QStringLiteral("terms.txt"));
    // Loading lets events run, so the program may have been told to end meanwhile.
    if (ending_) return;
    LoadFolders();
    if (ending_) return;
    loaded_ = true;
    show();
}

QString frmMain::SearchTermsText() const {
    return longTerms_.Expand(BoxText(txtSearchTerms_));
}

SearchInput frmMain::input() const {
    SearchInput input;
    input.termsText = SearchTermsText();
    input.searchSubFolders = Ticked(chkSearchSubFolders_);
    input.caseSensitive = Ticked(chkCaseSensitive_);
    input.showFoundText = Ticked(chkShowFoundText_);
    input.documents = MenuFileSearchDocuments_->isChecked();
    input.wholeWord = MenuFileWholeWords_->isChecked();
    input.patterns = MenuFilePatterns_->isChecked();
    return input;
}

SearchFolder frmMain::listedFiles() const {
    return SearchFolder{File1_->folder(), File1_->pattern()};
}

void frmMain::ClickSearch() {
    btnSearch_->click();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    // A signal's close may follow the user's: the program ends once.
    if (ending_) return;
    ending_ = true;
    SaveState();
    emit programEnding();
}

void frmMain::SaveState() {
    // Boxes still filling from the files would save a shortened history and terms list
    // over the whole ones.
    if (!loaded_) return;
    const IniFileBatch batch(globals.gblIniFile);
    Settings::Save(Dir1_->path(), txtFileMask_->text());
    // A minimised or maximised window saves the place it returns to when shown normally.
    FormPosition(this, 2);
    SaveTerms();
    SaveFolders();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    KeepMinimumSize();
    ArrangeControls();
}

void frmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame comes with a move, not a resize: the outer size the
    // layout and the minimum are made for changes with it.
    KeepMinimumSize();
    ArrangeControls();
}

void frmMain::KeepMinimumSize() {
    // The smallest outer size, as the window's own minimum so that whoever places or
    // sizes the window knows it; on a screen smaller than that the window still fits.
    const QSize room =
        screen() != nullptr ? screen()->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize outer =
        QSize(TwipsToPixels(MainWindowLayout::kMinimumWidth), TwipsToPixels(MainWindowLayout::kMinimumHeight))
            .boundedTo(room);
    const QSize inner = (outer - (frameGeometry().size() - size())).expandedTo(QSize(0, 0));
    if (minimumSize() != inner) setMinimumSize(inner);
}

void frmMain::ArrangeControls() {
    // The controls are laid out for the outer size of a window that would show the whole
    // client area; below the least size the client area keeps that size and scrolls.
    const QSize chrome = frameGeometry().size() - scroll_->size();
    const QSize least(TwipsToPixels(MainWindowLayout::kMinimumWidth), TwipsToPixels(MainWindowLayout::kMinimumHeight));
    client_->setMinimumSize((least - chrome).expandedTo(QSize(0, 0)));
    const QSize outer = client_->size() + chrome;
    if (outer == arrangedFor_) return;
    arrangedFor_ = outer;
    const MainWindowGeometry g = MainWindowLayout::Arrange(PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    PlaceInTwips(lblDrives_, g.lblDrives);
    PlaceInTwips(Drv_DriveList_, g.Drv_DriveList);
    PlaceInTwips(lblFolders_, g.lblFolders);
    PlaceInTwips(cmbFolders_, g.cmbFolders);
    PlaceInTwips(Dir1_, g.Dir1);
    PlaceInTwips(lblFiles_, g.lblFiles);
    PlaceInTwips(txtFileMask_, g.txtFileMask);
    PlaceInTwips(File1_, g.File1);
    PlaceInTwips(lblSearchTerms_, g.lblSearchTerms);
    PlaceInTwips(btnImportTerms_, g.btnImportTerms);
    PlaceInTwips(txtSearchTerms_, g.txtSearchTerms);
    PlaceInTwips(frameOptions_, g.frameOptions);
    PlaceInTwips(btnSearch_, g.btnSearch);
    PlaceInTwips(chkSearchSubFolders_, g.chkSearchSubFolders);
    PlaceInTwips(chkCaseSensitive_, g.chkCaseSensitive);
    PlaceInTwips(chkShowFoundText_, g.chkShowFoundText);
    // The mask box was drawn for a smaller font rendering than this platform's: it gets
    // the height its text needs.
    txtFileMask_->resize(txtFileMask_->width(),
                         std::max(txtFileMask_->height(), txtFileMask_->minimumSizeHint().height()));
    PlaceNote(g);
}

void frmMain::PlaceNote(const MainWindowGeometry& g) {
    // The note wraps across the frame and down to its bottom, or to the Search button
    // where that lies over the frame, so none of its text is ever hidden under it.
    PlaceInTwips(Label1_, g.Label1);
    const int margin = Label1_->x();
    // The first line beside the check box's caption, the next ones below it.
    const QRect box = chkShowFoundText_->geometry();
    const int top = box.top() + (box.height() - chkShowFoundText_->fontMetrics().height()) / 2;
    int bottom = frameOptions_->height() - 4;
    const QRect button(frameOptions_->mapFrom(client_, btnSearch_->geometry().topLeft()), btnSearch_->size());
    if (button.top() < bottom && button.left() < frameOptions_->width() && button.right() > margin)
        bottom = std::min(bottom, button.top() - 2);
    Label1_->setGeometry(margin, top, frameOptions_->width() - 2 * margin, std::max(0, bottom - top));
    Label1_->setFirstLineIndent(chkShowFoundText_->geometry().right() + 1 - margin);
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // From the caret (at the start after every folder change) to the end of the path
        // is selected, so typing replaces the path. The selection is made once the
        // activation has settled the focus, and backwards, so the caret stays put.
        QTimer::singleShot(0, this, [this] {
            QLineEdit* box = cmbFolders_->lineEdit();
            const int caret = box->cursorPosition();
            box->setSelection(static_cast<int>(box->text().size()), caret - static_cast<int>(box->text().size()));
        });
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) ArrangeControls();
    if (watched == helpMenu_ && event->type() == QEvent::ActionAdded) helpMenu_->menuAction()->setVisible(true);
    if (watched == cmbFolders_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        FolderBoxAccepted();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::FolderChanged(const QString& folder) {
    SetCurrentFolder(folder);
    File1_->setFolder(folder);
    UpdateFileCount();
    SetFolderBoxText(folder);
    volumeFolders_.insert(platform::VolumeRootOf(folder), folder);
}

void frmMain::FolderBoxAccepted() {
    // A text that is no folder changes nothing: the box keeps it for the user to mend.
    Dir1_->setPath(cmbFolders_->currentText());
}

void frmMain::MaskAccepted() {
    File1_->setPattern(txtFileMask_->text());
    UpdateFileCount();
}

void frmMain::ChangeDrive(int index) {
    const QString root = Drv_DriveList_->itemData(index).toString();
    if (root.isEmpty()) return;
    const QString remembered = volumeFolders_.value(root);
    const QString folder = IsExistingFolder(remembered) ? remembered : root;
    platform::VolumeError error;
    if (!platform::ProbeFolder(EncodeLossless(folder), &error)) {
        platform::Beep();
        QMessageBox::critical(this, QStringLiteral("ERROR: ") + QString::number(error.number), error.description);
        SelectDrive(platform::VolumeRootOf(Dir1_->path()));
        return;
    }
    SetCurrentFolder(folder);
    File1_->setFolder(folder);
    UpdateFileCount();
    Dir1_->setPath(folder);
    Dir1_->refresh();
}

void frmMain::SelectDrive(const QString& root) {
    int index = Drv_DriveList_->findData(root);
    if (index < 0) {
        Drv_DriveList_->addItem(root, root);
        index = Drv_DriveList_->count() - 1;
    }
    Drv_DriveList_->setCurrentIndex(index);
}

void frmMain::UpdateFileCount() {
    lblFiles_->setText(QStringLiteral("Files (") + QString::number(File1_->count()) + QLatin1Char(')'));
    File1_->setAccessibleName(lblFiles_->text());
}

void frmMain::SetFolderBoxText(const QString& text) {
    cmbFolders_->setEditText(text);
    cmbFolders_->lineEdit()->setCursorPosition(0);
}

void frmMain::RefreshFileList() {
    File1_->setFolder(Dir1_->path());
    File1_->setPattern(txtFileMask_->text());
    UpdateFileCount();
}

void frmMain::AddFolderToHistory(const QString& folder) {
    QStringList entries;
    for (int i = 0; i < cmbFolders_->count(); ++i) entries.append(cmbFolders_->itemText(i));
    const QString text = cmbFolders_->currentText();
    cmbFolders_->insertItem(static_cast<int>(FolderHistory::InsertIndex(entries, folder)), folder);
    cmbFolders_->setEditText(text);
}

void frmMain::LoadFolders() {
    cmbFolders_->clear();
    cmbFolders_->clearEditText();
    if (!QFileInfo::exists(globals.gblFoldersFile)) return;
    for (const QString& folder : FolderHistory::Read(globals.gblFoldersFile, LetEventsRun)) AddFolderToHistory(folder);
    SetFolderBoxText(Dir1_->path());
}

void frmMain::SaveFolders() {
    QStringList entries;
    for (int i = 0; i < cmbFolders_->count(); ++i) entries.append(cmbFolders_->itemText(i));
    const QString text = cmbFolders_->currentText();
    entries.insert(FolderHistory::InsertIndex(entries, text), text);
    FolderHistory::Write(globals.gblFoldersFile, FolderHistory::LinesToSave(entries));
}

void frmMain::EditFolderHistory() {
    TextFileEditor editor(globals.gblFoldersFile, QStringLiteral("Edit Folder History"), this);
    editor.exec();
    LoadFolders();
    show();
    raise();
    activateWindow();
}

void frmMain::LoadTermsFile(const QString& path) {
    ShowTerms(TermsFile::Load(path, nullptr).value_or(QString()));
}

void frmMain::ShowTerms(const QString& terms) {
    txtSearchTerms_->setPlainText(longTerms_.Shorten(terms));
}

void frmMain::ImportTerms() {
    // A dialog of its own each time, gone when it closes: its file-name completion list
    // comes up when the folder has been read, which may be after Enter closed the dialog,
    // and would then float over this window.
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString textFiles = QStringLiteral("Text Files (*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("All Files (*)"), textFiles});
    dialog.selectNameFilter(textFiles);
    dialog.setDirectory(globals.gblDataPath);
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return;
    QString why;
    const std::optional<QString> terms = TermsFile::Load(chosen.first(), &why);
    // A name of no file, or of one that cannot be read, empties the box as an empty file
    // does; a pipe or device is no text file at all, and the user is told so.
    const QFileInfo info(chosen.first());
    if (!terms && info.exists() && !info.isFile()) {
        QMessageBox::warning(this, QStringLiteral("Import from File"),
                             QStringLiteral("The terms could not be read from\n") + chosen.first() +
                                 QStringLiteral("\n\n") + why);
        return;
    }
    ShowTerms(terms.value_or(QString()));
    btnSearch_->setFocus();
}

void frmMain::SaveTerms() {
    const QString text = SearchTermsText();
    if (!text.isEmpty()) TermsFile::Save(globals.gblDataPath + QStringLiteral("terms.txt"), text);
}
