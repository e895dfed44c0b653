/*
 * Checks how a pause in seconds becomes a whole number of milliseconds, with zero for lengths that
 * have no valid result.
 */
#include "app/SystemServices.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(PauseTest, SleepIsRoundedToMillisecondsAndZeroWhenItCannotBeHeld) {
    EXPECT_EQ(PauseMilliseconds(3.0f), 3000);
    EXPECT_EQ(PauseMilliseconds(0.5f), 500);
    // 0.4 ms rounds down to 0, and 0.6 ms rounds up to 1.
    EXPECT_EQ(PauseMilliseconds(0.0004f), 0);
    EXPECT_EQ(PauseMilliseconds(0.0006f), 1);
    EXPECT_EQ(PauseMilliseconds(3.0e6f), 0); // 3e9 ms does not fit 32 bits
    EXPECT_EQ(PauseMilliseconds(-1.0f), 0);
}

} // namespace
