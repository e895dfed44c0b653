// The results viewer on a results file of a million lines: how long loading it and
// showing its first screen take, how long a jump to another place in the list takes,
// and how much memory the list costs compared with the file.
#include "ui/viewer/FileCommands.h"
#include "ui/viewer/ResultsModel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr int kLines = 1000000;
constexpr int kScreenRows = 40;

// A results file as a search with Show Found Text writes it: entries of a separator,
// a path and a few line records with snippets.
const QString& ResultsFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("found.txt"));
        QByteArray content;
        content.reserve(qsizetype(kLines) * 60);
        int line = 0;
        for (int entry = 0; line < kLines; ++entry) {
            content += " \r\n/home/user/projects/folder" + QByteArray::number(entry % 97) + "/file" +
                       QByteArray::number(entry) + ".txt\r\n";
            line += 2;
            for (int record = 0; record < 5 && line < kLines; ++record, ++line) {
                content += "  Line: " + QByteArray::number(record * 37 + 1) +
                           "     the quick brown fox jumps over the lazy dog, caf\xc3\xa9\r\n";
            }
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
            std::abort();
        }
        return file;
    }();
    return path;
}

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void ShowScreen(const viewer::ResultsModel& model, int firstRow) {
    for (int row = firstRow; row < firstRow + kScreenRows && row < model.rowCount(); ++row) {
        benchmark::DoNotOptimize(model.data(model.index(row), Qt::DisplayRole));
    }
}

// Reading the file, indexing its lines and decoding the rows of the first screen.
void LoadAndFirstScreen(benchmark::State& state) {
    const QString& file = ResultsFile();
    qint64 fileSize = 0;
    qint64 residentGrowth = 0;
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        viewer::ResultsModel model;
        viewer::FileRead read = viewer::ReadFileBytes(file);
        fileSize = read.bytes.size();
        model.setFileContent(std::move(read.bytes));
        ShowScreen(model, 0);
        residentGrowth = ResidentBytes() - before;
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
    state.counters["lines"] = kLines;
    state.counters["memory_per_file_byte"] = double(residentGrowth) / double(fileSize);
}
BENCHMARK(LoadAndFirstScreen)->Unit(benchmark::kMillisecond);

// A jump to another place in a loaded list: decoding one screen of rows.
void ScreenAfterJump(benchmark::State& state) {
    viewer::ResultsModel model;
    model.setFileContent(viewer::ReadFileBytes(ResultsFile()).bytes);
    int first = 0;
    for (auto _ : state) {
        first = (first + 7919 * kScreenRows) % (model.rowCount() - kScreenRows);
        ShowScreen(model, first);
    }
    state.SetItemsProcessed(state.iterations() * kScreenRows);
}
BENCHMARK(ScreenAfterJump)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
