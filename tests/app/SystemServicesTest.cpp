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

struct VersionCase {
    int platformId;
    int major;
    int minor;
    const char* name;
    friend void PrintTo(const VersionCase& c, std::ostream* out)
    {
        *out << c.platformId << '.' << c.major << '.' << c.minor;
    }
};

class VersionNameTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionNameTest, FollowsTheNamingTable)
{
    EXPECT_EQ(GetWindowsVersionName(GetParam().platformId, GetParam().major, GetParam().minor),
              QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionNameTest,
    ::testing::Values(VersionCase{1, 4, 0, "Windows 95"}, VersionCase{1, 4, 10, "Windows 98"},
                      VersionCase{1, 4, 90, "Windows Millennium"}, VersionCase{1, 4, 3, ""},
                      VersionCase{2, 3, 51, "Windows NT 3.51"}, VersionCase{2, 4, 0, "Windows NT 4.0"},
                      VersionCase{2, 5, 0, "Windows 2000"}, VersionCase{2, 5, 1, "Windows XP"},
                      VersionCase{2, 5, 2, "Windows XP"}, VersionCase{2, 6, 2, "Windows Vista or Greater"},
                      VersionCase{2, 10, 0, "Windows Vista or Greater"}, VersionCase{2, 2, 0, "Windows Vista or Greater"},
                      VersionCase{0, 0, 0, "Failed"}, VersionCase{3, 10, 0, "Failed"}));

TEST(VersionNameTest, ThisSystemCountsAsCurrent)
{
    EXPECT_EQ(GetWindowsVersionName(), QStringLiteral("Windows Vista or Greater"));
}

TEST(PauseTest, SleepIsRoundedToMillisecondsAndZeroWhenItCannotBeHeld)
{
    EXPECT_EQ(PauseMilliseconds(3.0f), 3000);
    EXPECT_EQ(PauseMilliseconds(0.5f), 500);
    EXPECT_EQ(PauseMilliseconds(0.0004f), 0);
    EXPECT_EQ(PauseMilliseconds(0.0006f), 1);
    EXPECT_EQ(PauseMilliseconds(3.0e6f), 0);  // 3e9 ms does not fit 32 bits
    EXPECT_EQ(PauseMilliseconds(-1.0f), 0);
}

// Records whether any modal window showed up while the service ran, and closes it.
class ModalWatch {
public:
    ModalWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen_ = true;
                modal->close();
            }
        });
        timer_.start(20);
    }
    bool seen() const { return seen_; }

private:
    QTimer timer_;
    bool seen_ = false;
};

TEST(RunAndWaitTest, MissingProgramReturnsSilently)
{
    ModalWatch watch;
    RunAndWait(QStringLiteral("no-such-program-anywhere-4711 /tmp/x"));
    RunAndWait(QStringLiteral("/no/such/folder/editor file"));
    RunAndWait(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.seen());
}

TEST(RunAndWaitTest, ReturnsOnlyAfterTheProgramEndedAndPassesQuotedArguments)
{
    QTemporaryDir dir;
    // The program sleeps before it leaves its mark: the mark is there only if we waited.
    const QString script = dir.filePath(QStringLiteral("mark later.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nsleep 0.3\ntouch \"$1\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    const QString marker = dir.filePath(QStringLiteral("done marker"));
    RunAndWait(QStringLiteral("\"%1\" \"%2\"").arg(script, marker));
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST(RunAndWaitTest, ProgramThatCannotStartAsksAbortRetryIgnoreAndRetriesOnRetry)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("not executable"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QStringList titles;
    QStringList texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&titles, &texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        titles.append(box->windowTitle());
        texts.append(box->text());
        box->done(titles.size() == 1 ? QMessageBox::Retry : QMessageBox::Abort);
    });
    answer.start(20);
    const QString commandLine = QStringLiteral("\"%1\" x").arg(program);
    RunAndWait(commandLine);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("MM Error - RUN {wait}"), QStringLiteral("MM Error - RUN {wait}")}));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts[0].contains(QStringLiteral(" - "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\n\n") + commandLine)) << texts[0].toStdString();
}

TEST(RunAndWaitTest, NoShellInterpretsTheCommandLine)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("injected"));
    RunAndWait(QStringLiteral("true; touch %1").arg(marker));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

} // namespace
