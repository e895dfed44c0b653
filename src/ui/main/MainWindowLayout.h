#pragma once

#include <QRectF>

// Where the main window's controls go, in twips inside the window's client area, for
// a given outer window size. Kept apart from the window so the rules can be checked
// without one.
struct MainWindowGeometry {
    double width = 0; // the outer size the layout was made for, after the minimum
    double height = 0;
    QRectF lblDrives, Drv_DriveList, lblFolders, cmbFolders, Dir1, lblFiles, txtFileMask, File1;
    QRectF lblSearchTerms, btnImportTerms, txtSearchTerms, frameOptions, btnSearch;
    // Inside frameOptions, relative to it.
    QRectF chkSearchSubFolders, chkCaseSensitive, chkShowFoundText, Label1;
};

// The main window's design layout and the rules that stretch it with the window.
class MainWindowLayout {
public:
    // The smallest outer size the window may take, in twips.
    static constexpr int kMinimumWidth = 6700;
    static constexpr int kMinimumHeight = 7000;

    // The client area's size at design, in twips.
    static constexpr int kDesignWidth = 7650;
    static constexpr int kDesignHeight = 6840;

    // Every control at its design place.
    static MainWindowGeometry Design();

    // The layout for an outer size of `width` × `height` twips, raised to the minimum
    // first; controls the rules do not name keep their design values.
    static MainWindowGeometry Arrange(double width, double height);
};
