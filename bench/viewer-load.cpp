// The results viewer on results files of a million and eight million lines, read two
// ways side by side: whole into memory (the file's bytes held by the list), and indexed
// from the file (only where each line starts is held; rows are read when shown). For
// each: how long the window's own thread is held, how long the load takes in all, and
// how much memory of its own the list keeps per byte of the file. Then how long a jump
// to another place in the list takes.
#include "ui/viewer/FileCommands.h"
#include "ui/viewer/ResultsIndex.h"
#include "ui/viewer/ResultsModel.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kScreenRows = 40;

// A results file as a search with Show Found Text writes it: entries of a separator,
// a path and a few line records with snippets; written in pieces, never held whole.
const QString& ResultsFile(int lines) {
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    if (const auto found = made.find(lines); found != made.end()) {
        return found->second;
    }
    const QString file = folder.filePath(QStringLiteral("found-%1.txt").arg(lines));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    QByteArray piece;
    int line = 0;
    for (int entry = 0; line < lines; ++entry) {
        piece += " \r\n/home/user/projects/folder" + QByteArray::number(entry % 97) + "/file" +
                 QByteArray::number(entry) + ".txt\r\n";
        line += 2;
        for (int record = 0; record < 5 && line < lines; ++record, ++line) {
            piece += "  Line: " + QByteArray::number(record * 37 + 1) +
                     "     the quick brown fox jumps over the lazy dog, caf\xc3\xa9 and the rest of its line\r\n";
        }
        if (piece.size() > (1 << 20)) {
            if (out.write(piece) != piece.size()) std::abort();
            piece.clear();
        }
    }
    if (out.write(piece) != piece.size()) std::abort();
    return made.emplace(lines, file).first->second;
}

// Memory of the process's own (not the file pages the system caches for everyone).
qint64 OwnResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:")) {
            return line.mid(8).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

void ShowScreen(const viewer::ResultsModel& model, int firstRow) {
    for (int row = firstRow; row < firstRow + kScreenRows && row < model.rowCount(); ++row) {
        benchmark::DoNotOptimize(model.data(model.index(row), Qt::DisplayRole));
    }
}

// Reading the whole file into memory and indexing it there, all on the window's thread.
void LoadWhole(viewer::ResultsModel& model, const QString& file, qint64& held) {
    QElapsedTimer window;
    window.start();
    model.setFileContent(viewer::ReadFileBytes(file).bytes);
    held = window.nsecsElapsed();
}

// Indexing on a thread of its own (the window paints meanwhile), then handing the
// index to the list on the window's thread.
void LoadIndexed(viewer::ResultsModel& model, const QString& file, qint64& held) {
    const std::atomic<bool> stop{false};
    viewer::IndexedResults indexed = viewer::IndexResultsFile(file, stop);
    QElapsedTimer window;
    window.start();
    model.setIndexedFile(std::move(indexed.file), std::move(indexed.index));
    held = window.nsecsElapsed();
}

template <auto Load>
void LoadAndFirstScreen(benchmark::State& state) {
    const int lines = int(state.range(0));
    const QString& file = ResultsFile(lines);
    const double fileSize = double(QFile(file).size());
    qint64 held = 0;
    qint64 ownGrowth = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 before = OwnResidentBytes();
        viewer::ResultsModel model;
        Load(model, file, held);
        ShowScreen(model, 0);
        ownGrowth = OwnResidentBytes() - before;
        state.counters["window_thread_held_ms"] = double(held) / 1e6;
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * qint64(fileSize));
    state.counters["lines"] = lines;
    state.counters["own_memory_per_file_byte"] = double(ownGrowth) / fileSize;
}
BENCHMARK(LoadAndFirstScreen<LoadWhole>)->Name("Whole")->Arg(1000000)->Arg(8000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndFirstScreen<LoadIndexed>)->Name("Indexed")->Arg(1000000)->Arg(8000000)->Unit(benchmark::kMillisecond);

// A jump to another place in a list indexed from its file: reading and decoding one screen of rows.
void ScreenAfterJump(benchmark::State& state) {
    const std::atomic<bool> stop{false};
    viewer::IndexedResults indexed = viewer::IndexResultsFile(ResultsFile(1000000), stop);
    viewer::ResultsModel model;
    model.setIndexedFile(std::move(indexed.file), std::move(indexed.index));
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
