// Where trawlix-search writes its results: whatever is at the output path is written
// through as a shell's ">" would, never deleted or replaced; a busy or unwritable
// output stops it before it searches; a failed write, a closed pipe or a stop signal
// leave results that end with a whole record.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Entry(const std::string& path) {
    return " \r\n" + path + "\r\n  Found: \"NEEDLE\"\r\n";
}

struct stat Lstat(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

class OutputPath : public testing::Test {
public:
    std::string path(const std::string& relative) const { return folder_.path() + "/" + relative; }

protected:
    void SetUp() override { hit_ = folder_.write("data/hit.txt", "a needle"); }
    std::string data() const { return folder_.path() + "/data"; }
    Outcome search(const std::string& output, RunOptions options = {}) {
        return RunSearch({"-q", "-e", "needle", "-o", output, data()}, options);
    }
    TestFolder folder_;
    std::string hit_;
};

// One kind of thing at the output path: how the test makes it, and where the results
// must then be found. The thing itself must still be of the same kind afterwards.
struct Target {
    const char* name;
    // Makes what lies at the output path; returns false to skip the case.
    std::function<bool(OutputPath&, const std::string& output)> make;
    // The file the results must reach; empty: the output path itself.
    const char* readFrom;
    friend void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
};

class OutputTargets : public OutputPath, public testing::WithParamInterface<Target> {};

TEST_P(OutputTargets, AreWrittenThroughAndKeepTheirKind) {
    const std::string output = path("out");
    if (!GetParam().make(*this, output)) GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    // Held open, so that a file deleted and made anew could not reuse the inode number.
    const int held = open(output.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct stat before {};
    ASSERT_EQ(fstat(held, &before), 0);
    std::string received;
    std::thread reader;
    if (S_ISFIFO(before.st_mode)) reader = std::thread([&] { received = ReadFile(output); });
    const Outcome o = search(output);
    if (reader.joinable()) {
        // A search that never opened the FIFO must not leave the reader waiting for ever.
        const int release = open(output.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (release >= 0) close(release);
        reader.join();
    }
    EXPECT_EQ(o.status, 0) << o.err;
    struct stat original {};
    fstat(held, &original);
    close(held);
    EXPECT_GT(original.st_nlink, 0u) << "the output path was deleted";
    const struct stat after = Lstat(output);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the output path changed its kind";
    EXPECT_EQ(after.st_ino, before.st_ino) << "the output path was replaced";
    if (S_ISFIFO(before.st_mode)) {
        EXPECT_EQ(received, Entry(hit_));
    } else if (!S_ISCHR(before.st_mode)) {
        EXPECT_EQ(ReadFile(*GetParam().readFrom ? path(GetParam().readFrom) : output), Entry(hit_));
    }
}

bool Write(const std::string& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
    return bool(out);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputTargets,
    testing::Values(Target{"longer old file",
                           [](OutputPath&, const std::string& out) { return Write(out, std::string(5000, 'x')); }, ""},
                    Target{"link to a file",
                           [](OutputPath& t, const std::string& out) {
                               return Write(t.path("target.txt"), "old") && symlink("target.txt", out.c_str()) == 0;
                           },
                           "target.txt"},
                    Target{"link to nowhere",
                           [](OutputPath&, const std::string& out) { return symlink("made.txt", out.c_str()) == 0; },
                           "made.txt"},
                    Target{"FIFO with a reader",
                           [](OutputPath&, const std::string& out) { return mkfifo(out.c_str(), 0644) == 0; }, ""},
                    // A null device of the test's own: the machine's /dev/null is never put at risk.
                    Target{"character device",
                           [](OutputPath&, const std::string& out) {
                               return mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                           },
                           ""}),
    [](const testing::TestParamInfo<Target>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(OutputPath, WritableFileInAFolderTheUserCannotWriteIsWritten) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to hand the file to user 'nobody'";
    if (!NobodyWhoCanRunTheSearch()) GTEST_SKIP() << "user 'nobody' cannot run the search";
    const std::string locked = folder_.mkdir("locked"), output = locked + "/out.txt";
    ASSERT_TRUE(Write(output, "old results"));
    chmod(folder_.path().c_str(), 0755);
    chmod(data().c_str(), 0755);
    chmod(hit_.c_str(), 0644);
    ASSERT_EQ(chown(output.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    chmod(locked.c_str(), 0555);
    RunOptions options;
    options.uid = nobody->pw_uid;
    const Outcome o = search(output, options);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(output), Entry(hit_));
}

TEST_F(OutputPath, HeldByAnotherSearchIsRefusedBeforeSearching) {
    const std::string output = path("busy.txt");
    ASSERT_TRUE(Write(output, "the other search's results"));
    const int held = open(output.c_str(), O_WRONLY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const Outcome o = search(output);
    close(held);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("another search"), std::string::npos) << o.err;
    EXPECT_EQ(ReadFile(output), "the other search's results");
}

TEST_F(OutputPath, InsideTheSearchedTreeIsNeverSearched) {
    folder_.write("data/sub/more.txt", "needle");
    const std::string output = data() + "/zz.txt";
    const auto run = [&] { return RunSearch({"-q", "-r", "-e", "needle", "-o", output, data()}); };
    ASSERT_EQ(run().status, 0);
    const std::string first = ReadFile(output);
    EXPECT_EQ(first, Entry(data() + "/sub/more.txt") + Entry(hit_));
    ASSERT_EQ(run().status, 0);
    EXPECT_EQ(ReadFile(output), first);
}

TEST_F(OutputPath, SameAsTheTermsFileIsRefusedAndLeftAsItIs) {
    const std::string terms = path("terms.txt");
    ASSERT_TRUE(Write(terms, "needle\r\n"));
    const Outcome o = RunSearch({"-q", "-f", terms, "-o", terms, data()});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("terms file"), std::string::npos) << o.err;
    EXPECT_EQ(ReadFile(terms), "needle\r\n");
}

// Enough occurrences that the results outgrow the writer's buffer many times over.
std::string ManyHits() {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "needle number " + std::to_string(i) + " in a line of its own\n";
    return text;
}

// Every line of a results file ends with CR LF, the last one included.
bool EndsWithWholeRecords(const std::string& results) {
    if (results.empty()) return true;
    if (results.size() < 2 || results.compare(results.size() - 2, 2, "\r\n") != 0) return false;
    for (size_t i = 0; i < results.size(); ++i)
        if ((results[i] == '\n') != (i > 0 && results[i - 1] == '\r')) return false;
    return true;
}

// What `args` write to `output` once with room, and once past a size limit, where
// every write fails as on a full disk: the run then ends with status 2 and the file
// with the whole records of a full run up to the failure.
struct FullDiskRun {
    std::string whole;
    std::string cut;
    Outcome outcome;
};

constexpr rlim_t kFullAt = 100000;

FullDiskRun RunToAFullDisk(const std::vector<std::string>& args, const std::string& output) {
    FullDiskRun run;
    EXPECT_EQ(RunSearch(args).status, 0);
    run.whole = ReadFile(output);
    EXPECT_GT(run.whole.size(), kFullAt * 4);
    RunOptions full;
    full.fileSizeLimit = kFullAt;
    run.outcome = RunSearch(args, full);
    run.cut = ReadFile(output);
    EXPECT_EQ(run.outcome.status, 2);
    EXPECT_TRUE(EndsWithWholeRecords(run.cut));
    EXPECT_EQ(run.whole.compare(0, run.cut.size(), run.cut), 0)
        << "the results up to the failure are not what a full run writes";
    return run;
}

TEST_F(OutputPath, FailedWriteStopsAndCutsBackToTheLastWholeRecord) {
    for (int i = 0; i < 20; ++i) folder_.write("data/many" + std::to_string(i) + ".txt", ManyHits());
    const std::string output = path("full.txt");
    const FullDiskRun run = RunToAFullDisk({"-q", "-s", "-j", "1", "-e", "needle", "-o", output, data()}, output);
    EXPECT_NE(run.outcome.err.find("cannot write the results file " + output + ": File too large"), std::string::npos)
        << run.outcome.err;
    EXPECT_GT(run.cut.size(), 0u);
    EXPECT_LE(run.cut.size(), kFullAt);
}

// Wherever in an entry the limit falls, the file is cut back to whole entries: no path
// line is left without the find it was written for.
TEST_F(OutputPath, FailedWriteNeverLeavesAPathWithoutItsFinds) {
    for (int i = 0; i < 3000; ++i) folder_.write("data/f" + std::to_string(i) + ".txt", "needle");
    const std::string output = path("full.txt");
    const std::vector<std::string> args{"-q", "-j", "1", "-e", "needle", "-o", output, data()};
    const size_t entry = (" \r\n" + data() + "f1000.txt\r\n  Found: \"NEEDLE\"\r\n").size();
    // Steps shorter than a found line, over one entry's length: some limit falls in one.
    for (size_t offset = 0; offset < entry; offset += 7) {
        RunOptions full;
        full.fileSizeLimit = kFullAt + offset;
        EXPECT_EQ(RunSearch(args, full).status, 2);
        const std::string cut = ReadFile(output);
        ASSERT_TRUE(EndsWithWholeRecords(cut));
        const size_t lastLine = cut.rfind("\r\n", cut.size() - 3);
        EXPECT_EQ(cut.compare(lastLine + 2, 9, "  Found: "), 0)
            << "limit " << full.fileSizeLimit << " left the file ending in " << cut.substr(lastLine + 2);
    }
}

// With several paths, a write that fails in a later one cuts back only that path's
// part: what the paths before it wrote stays whole, and the paths after it are not
// searched.
TEST_F(OutputPath, FailedWriteInALaterPathKeepsWhatTheEarlierOnesWrote) {
    for (int i = 0; i < 20; ++i) folder_.write("many/many" + std::to_string(i) + ".txt", ManyHits());
    folder_.write("last/z.txt", "needle");
    const std::string output = path("full.txt");
    // Three paths: the first fits, the second outgrows the limit, the third never comes.
    const FullDiskRun run =
        RunToAFullDisk({"-s", "-j", "1", "-e", "needle", "-o", output, data(), path("many"), path("last")}, output);
    EXPECT_GT(run.cut.size(), run.whole.find(path("many")));
    EXPECT_EQ(run.cut.find(path("last")), std::string::npos);
    EXPECT_NE(run.outcome.err.find("Files Searched: 21\n"), std::string::npos) << run.outcome.err;
}

TEST_F(OutputPath, ClosedPipeEndsTheSearchQuietly) {
    for (int i = 0; i < 20; ++i) folder_.write("data/many" + std::to_string(i) + ".txt", ManyHits());
    RunOptions head;
    head.readOutputBytes = 10;
    const Outcome o = RunSearch({"-s", "-e", "needle", data()}, head);
    EXPECT_EQ(o.status, 141);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, " \r\n" + data().substr(0, 7));
}

struct StopCase {
    int signal;
    int status;
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << "signal " << c.signal; }
};

class StopSignals : public OutputPath, public testing::WithParamInterface<StopCase> {};

TEST_P(StopSignals, EndTheSearchWithWholeRecordsAndASummary) {
    // The same big file under many names: a search that is still busy when the signal
    // comes. Without found text their entries outgrow what the results wait in before
    // they are written.
    const std::string big = folder_.write("data/big/0.txt", ManyHits() + ManyHits() + ManyHits());
    for (int i = 1; i < 2000; ++i)
        ASSERT_EQ(link(big.c_str(), (data() + "/big/" + std::to_string(i) + ".txt").c_str()), 0);
    // A path after the one the signal stops is not searched.
    const std::string later = folder_.write("later/z.txt", "needle");
    // Without found text the scanner reads its files through a table of descriptors of
    // its own.
    for (const bool showFoundText : {true, false}) {
        SCOPED_TRACE(showFoundText ? "found text" : "found terms");
        const std::string output = path(showFoundText ? "stopped.txt" : "stopped-terms.txt");
        RunOptions options;
        options.interruptOnce = OnceWrittenWhileReading(output, data());
        options.interruptSignal = GetParam().signal;
        // A term no file holds has each one read to its end.
        std::vector<std::string> args = {"-r",       "-j", "1",    "-e",   "needle",     "-e",
                                         "haystack", "-o", output, data(), path("later")};
        if (showFoundText) args.insert(args.begin(), "-s");
        const Outcome o = RunSearch(args, options);
        EXPECT_EQ(o.status, GetParam().status) << o.err;
        EXPECT_NE(o.err.find("Files Searched: "), std::string::npos) << o.err;
        const std::string results = ReadFile(output);
        EXPECT_TRUE(EndsWithWholeRecords(results));
        EXPECT_EQ(results.find(later), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals,
                         testing::Values(StopCase{SIGINT, 130}, StopCase{SIGTERM, 143}, StopCase{SIGHUP, 129}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::to_string(info.param.signal);
                         });

} // namespace
