/*
 * Computes control rectangles as plain numbers, without touching a widget. Arrange starts from the
 * fixed rectangles of Design and overrides some of them for the given size. Its steps must keep
 * their order, as later rules read edges and sizes that earlier ones have just set.
 */
#include "MainWindowLayout.h"

#include <algorithm>

MainWindowGeometry MainWindowLayout::Design() {
    MainWindowGeometry g;
    g.width = kDesignWidth;
    g.height = kDesignHeight;
    g.lblDrives = QRectF(120, 120, 1575, 255);
    g.Drv_DriveList = QRectF(75, 360, 3255, 315);
    g.lblFolders = QRectF(90, 840, 540, 195);
    g.cmbFolders = QRectF(120, 1080, 3975, 315);
    g.Dir1 = QRectF(75, 1440, 3975, 1770);
    g.lblFiles = QRectF(4320, 840, 1290, 195);
    g.txtFileMask = QRectF(5760, 720, 1695, 195);
    g.File1 = QRectF(4200, 1080, 3255, 1920);
    g.lblSearchTerms = QRectF(120, 3240, 1335, 255);
    g.btnImportTerms = QRectF(1560, 3240, 1695, 255);
    g.txtSearchTerms = QRectF(120, 3480, 4095, 2295);
    g.frameOptions = QRectF(4440, 3480, 2895, 2175);
    g.btnSearch = QRectF(4800, 5760, 2295, 375);
    g.chkSearchSubFolders = QRectF(120, 320, 1845, 255);
    g.chkCaseSensitive = QRectF(120, 650, 1605, 255);
    g.chkShowFoundText = QRectF(120, 960, 1605, 255);
    g.Label1 = QRectF(120, 975, 2535, 1080);
    return g;
}

MainWindowGeometry MainWindowLayout::Arrange(double width, double height) {
    MainWindowGeometry g = Design();
    const double h = std::max(height, double{kMinimumHeight});
    const double w = std::max(width, double{kMinimumWidth});
    g.width = w;
    g.height = h;

    g.Drv_DriveList.setWidth(w / 2);
    g.Dir1.setWidth(w / 2);
    g.cmbFolders.setWidth(w / 2);

    // moveLeft keeps the width, so the width is set afterwards from the new left edge. At w =
    // 7650, Dir1 is 3825 wide, File1 starts at 4025 and is 3325 wide, leaving 300 at the right.
    g.File1.moveLeft(g.Dir1.width() + 200);
    g.File1.setWidth(w - g.File1.left() - 300);

    g.Dir1.setHeight(h / 3);
    // File1 starts 360 above Dir1 and is 300 taller, so it ends 60 higher.
    g.File1.setHeight(g.Dir1.height() + 300);

    g.lblFiles.moveLeft(g.File1.left());
    g.lblFiles.setWidth(g.File1.width() / 2);

    g.txtFileMask.moveLeft(w - 2000);

    // Follows the new bottom of Dir1: at h = 7000 that is 1440 + 2333, which puts the label at
    // about 3873.
    g.lblSearchTerms.moveTop(g.Dir1.top() + g.Dir1.height() + 100);

    g.txtSearchTerms.moveTop(g.lblSearchTerms.top() + 200);
    // Uses the top set just above, so the box always ends 900 short of h.
    g.txtSearchTerms.setHeight(h - g.txtSearchTerms.top() - 900);
    g.txtSearchTerms.setWidth(w / 2);

    g.frameOptions.moveTop(g.txtSearchTerms.top());
    g.frameOptions.moveLeft(g.txtSearchTerms.width() + 300);
    g.frameOptions.setWidth(w - g.frameOptions.left() - 300);

    // Placed from the bottom right corner at its design size, so its lower edge stays 1000 above h
    // whatever the frame does.
    g.btnSearch.moveTop(h - g.btnSearch.height() - 1000);
    g.btnSearch.moveLeft(w - g.btnSearch.width() - 500);

    g.btnImportTerms.moveTop(g.lblSearchTerms.top() - 50);
    return g;
}
