/*
 * Checks the positions that MainWindowLayout computes for the main window's controls at a few
 * window sizes, without opening a window. One test goes through the stretching controls, one
 * through those that keep their design values, and one through sizes below the minimum.
 */
#include "ui/main/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowLayoutTest, StretchesWithTheWindowFollowingTheElevenRules) {
    // At 9000 by 9000 the folder side takes half the width, 4500, and the folder list a third of
    // the height, 3000.
    const MainWindowGeometry g = MainWindowLayout::Arrange(9000, 9000);
    EXPECT_DOUBLE_EQ(g.Drv_DriveList.width(), 4500);
    EXPECT_DOUBLE_EQ(g.Dir1.width(), 4500);
    EXPECT_DOUBLE_EQ(g.cmbFolders.width(), 4500);
    EXPECT_DOUBLE_EQ(g.File1.left(), 4700);
    EXPECT_DOUBLE_EQ(g.File1.width(), 4000);
    EXPECT_DOUBLE_EQ(g.Dir1.height(), 3000);
    EXPECT_DOUBLE_EQ(g.File1.height(), 3300);
    EXPECT_DOUBLE_EQ(g.lblFiles.left(), 4700);
    EXPECT_DOUBLE_EQ(g.lblFiles.width(), 2000);
    EXPECT_DOUBLE_EQ(g.txtFileMask.left(), 7000);
    // The places below the folder list build on its height: 1440 + 3000 + 100 = 4540 for the
    // label, 200 more for the terms box, whose height is then 9000 - 4740 - 900 = 3360.
    EXPECT_DOUBLE_EQ(g.lblSearchTerms.top(), 1440 + 3000 + 100);
    EXPECT_DOUBLE_EQ(g.txtSearchTerms.top(), 4740);
    EXPECT_DOUBLE_EQ(g.txtSearchTerms.height(), 9000 - 4740 - 900);
    EXPECT_DOUBLE_EQ(g.txtSearchTerms.width(), 4500);
    EXPECT_DOUBLE_EQ(g.frameOptions.top(), 4740);
    EXPECT_DOUBLE_EQ(g.frameOptions.left(), 4800);
    EXPECT_DOUBLE_EQ(g.frameOptions.width(), 9000 - 4800 - 300);
    // The Search button hangs on the lower right corner: 9000 - 375 - 1000 = 7625 down and 9000 -
    // 2295 - 500 = 6205 across.
    EXPECT_DOUBLE_EQ(g.btnSearch.top(), 9000 - 375 - 1000);
    EXPECT_DOUBLE_EQ(g.btnSearch.left(), 9000 - 2295 - 500);
    EXPECT_DOUBLE_EQ(g.btnImportTerms.top(), 4540 - 50);
}

TEST(MainWindowLayoutTest, UnnamedPlacesKeepTheirDesignValues) {
    const MainWindowGeometry design = MainWindowLayout::Design();
    // A size different from the one above, so that a value which follows the window would show up
    // as a difference.
    const MainWindowGeometry g = MainWindowLayout::Arrange(12000, 10000);
    EXPECT_EQ(g.lblDrives, design.lblDrives);
    EXPECT_EQ(g.lblFolders, design.lblFolders);
    EXPECT_DOUBLE_EQ(g.Dir1.top(), design.Dir1.top());
    EXPECT_DOUBLE_EQ(g.File1.top(), design.File1.top());
    EXPECT_DOUBLE_EQ(g.cmbFolders.height(), design.cmbFolders.height());
    EXPECT_DOUBLE_EQ(g.txtFileMask.width(), design.txtFileMask.width());
    EXPECT_DOUBLE_EQ(g.btnImportTerms.left(), design.btnImportTerms.left());
    EXPECT_EQ(g.btnSearch.size(), design.btnSearch.size());
    EXPECT_DOUBLE_EQ(g.frameOptions.height(), design.frameOptions.height());
    EXPECT_EQ(g.Label1, design.Label1);
    EXPECT_EQ(g.chkShowFoundText, design.chkShowFoundText);
}

TEST(MainWindowLayoutTest, SmallSizesAreRaisedToTheMinimumBeforeTheLayout) {
    // Both sides are raised before anything is computed, so the half is 3350 and not 1500.
    const MainWindowGeometry g = MainWindowLayout::Arrange(3000, 2000);
    EXPECT_DOUBLE_EQ(g.width, 6700);
    EXPECT_DOUBLE_EQ(g.height, 7000);
    EXPECT_DOUBLE_EQ(g.Dir1.width(), 3350);
    EXPECT_DOUBLE_EQ(g.btnSearch.top(), 7000 - 375 - 1000);
    // Halves and thirds are not rounded.
    const MainWindowGeometry odd = MainWindowLayout::Arrange(6701, 7001);
    EXPECT_DOUBLE_EQ(odd.Dir1.width(), 3350.5);
    EXPECT_DOUBLE_EQ(odd.Dir1.height(), 7001.0 / 3);
}

} // namespace
