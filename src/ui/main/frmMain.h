#pragma once

#include <QHash>
#include <QMainWindow>

#include "LongTermLines.h"
#include "app/SearchInput.h"

class FileList;
class FocusScrollArea;
class FolderList;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class NoteLabel;
struct MainWindowGeometry;

// The main window, where a search is set up: drive, folder and files, the folder
// history, the file mask, the search terms and options, and the File and Help menus.
// Created once at start-up; closing it saves the settings, terms and history and ends
// the program.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    // Applies the settings, terms and history and shows the window.
    void Load();

    // The File and Help menus, for the commands other parts of the program add.
    // "View Last Search Results" goes before MenuFileRefresh(), "Search" before
    // MenuFileSeparator(); the Help menu appears once it has an entry.
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    QAction* MenuFileRefresh() const { return MenuFileRefresh_; }
    QAction* MenuFileEditHistory() const { return MenuFileEditHistory_; }
    // Checked: searches read documents, compressed files and archives for their text.
    QAction* MenuFileSearchDocuments() const { return MenuFileSearchDocuments_; }
    QAction* MenuFileWholeWords() const { return MenuFileWholeWords_; }
    // Checked: each line of the terms box is a regular expression.
    QAction* MenuFilePatterns() const { return MenuFilePatterns_; }
    QAction* MenuFileSeparator() const { return MenuFileSeparator_; }
    QAction* MenuFileExit() const { return MenuFileExit_; }

    // The terms and options a search starts with; a box counts as ticked only when
    // fully checked. The controls themselves are found by their object names.
    SearchInput input() const;

    // The folder and mask the file list shows.
    SearchFolder listedFiles() const;

public slots:
    // Brings the file list in line with the folder list's folder and the mask box's
    // text (even an unconfirmed one) and updates the count.
    void RefreshFileList();

    // Clicks the Search button, as its menu entry and shortcut do.
    void ClickSearch();

    // Reloads the folder box's list from the history file.
    void LoadFolders();

    // Lets the user edit the history file, then reloads it.
    void EditFolderHistory();

    // Replaces the terms box's text with the lines of a text file; an unreadable one
    // empties the box.
    void LoadTermsFile(const QString& path);

    // Writes what the window's close keeps for the next start: the settings and the
    // window's place (in one write of the settings file), the search terms and the
    // folder history. Writes nothing before Load() has ended.
    void SaveState();

signals:
    // The Search button was clicked; the search run answers it.
    void searchRequested();

    // The window has saved everything at its close: the program ends now.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void NameControls();
    void TieLabels();
    QString SearchTermsText() const;
    void CreateMenus();
    void KeepMinimumSize();
    void ArrangeControls();
    void PlaceNote(const MainWindowGeometry& g);
    void FolderChanged(const QString& folder);
    void FolderBoxAccepted();
    void MaskAccepted();
    void ChangeDrive(int index);
    void SelectDrive(const QString& root);
    void UpdateFileCount();
    void SetFolderBoxText(const QString& text);
    void AddFolderToHistory(const QString& folder);
    void ImportTerms();
    void ShowTerms(const QString& terms);
    void SaveTerms();
    void SaveFolders();

    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* MenuFileRefresh_ = nullptr;
    QAction* MenuFileEditHistory_ = nullptr;
    QAction* MenuFileSearchDocuments_ = nullptr;
    QAction* MenuFileWholeWords_ = nullptr;
    QAction* MenuFilePatterns_ = nullptr;
    QAction* MenuFileSeparator_ = nullptr;
    QAction* MenuFileExit_ = nullptr;

    FocusScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr; // the controls, inside scroll_
    QLabel* lblDrives_ = nullptr;
    QComboBox* Drv_DriveList_ = nullptr;
    QLabel* lblFolders_ = nullptr;
    QComboBox* cmbFolders_ = nullptr;
    FolderList* Dir1_ = nullptr;
    QLabel* lblFiles_ = nullptr;
    QLineEdit* txtFileMask_ = nullptr;
    FileList* File1_ = nullptr;
    QLabel* lblSearchTerms_ = nullptr;
    QPushButton* btnImportTerms_ = nullptr;
    QPlainTextEdit* txtSearchTerms_ = nullptr;
    QGroupBox* frameOptions_ = nullptr;
    QCheckBox* chkSearchSubFolders_ = nullptr;
    QCheckBox* chkCaseSensitive_ = nullptr;
    QCheckBox* chkShowFoundText_ = nullptr;
    NoteLabel* Label1_ = nullptr;
    QPushButton* btnSearch_ = nullptr;
    QSize arrangedFor_; // the outer size the controls were last arranged for (see ArrangeControls)

    // The whole of the terms the box shows in part.
    LongTermLines longTerms_;
    // Load() has filled every box from the files; before that nothing is saved.
    bool loaded_ = false;
    // The window has been closed (or told to close while loading): the program ends.
    bool ending_ = false;
    // The folder last shown on each volume, so returning to a volume returns there.
    QHash<QString, QString> volumeFolders_;
};
