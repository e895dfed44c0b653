// The sizes of a count are read beside the walk: however the reading is shared out
// between the walking thread and the helpers, the bytes come to the same sum.
#include "TestFolder.h"

#include "engine/FolderHandle.h"
#include "engine/SizeCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(SizeCount, EveryWayOfSharingTheReadingAddsUpTheSameBytes) {
    TestFolder folder;
    std::vector<std::string> folders;
    int64_t expected = 0;
    for (int f = 0; f < 20; ++f) {
        const std::string name = "d" + std::to_string(f);
        folder.mkdir(name);
        folders.push_back(name);
        for (int i = 0; i <= f; ++i) {
            folder.write(name + "/" + std::to_string(i) + ".txt", std::string(size_t(f * 100 + i), 'x'));
            expected += f * 100 + i;
        }
    }
    // A link counts as the file it leads to; a name gone since the listing counts nothing.
    folder.write("target.txt", std::string(777, 'y'));
    ASSERT_EQ(symlink((folder.path() + "/target.txt").c_str(), (folder.path() + "/d0/link.txt").c_str()), 0);
    expected += 777;

    struct Case {
        const char* what;
        unsigned threads;
        size_t maxHandles;
    };
    for (const Case& c :
         {Case{"all on the walking thread", 0, 64}, Case{"one helper", 1, 64}, Case{"two helpers", 2, 64},
          Case{"every folder opened again", 2, 0}, Case{"one folder waiting open at most", 3, 1}}) {
        SCOPED_TRACE(c.what);
        std::atomic<int64_t> bytes{0};
        engine::SizeCount sizes(bytes, c.threads, c.maxHandles);
        for (const std::string& name : folders) {
            std::vector<std::string> names;
            for (int i = 0; i <= std::stoi(name.substr(1)); ++i) names.push_back(std::to_string(i) + ".txt");
            if (name == "d0") names.insert(names.end(), {"link.txt", "gone.txt"});
            const std::string path = folder.path() + "/" + name + "/";
            sizes.add(engine::FolderHandle::Open(path), path, std::move(names));
        }
        sizes.finish();
        EXPECT_EQ(bytes.load(), expected);
    }
}

TEST(SizeCount, AStoppedCountTakesNoMoreAndDoesNotWait) {
    TestFolder folder;
    folder.write("a/1.txt", "12345");
    std::atomic<int64_t> bytes{0};
    engine::SizeCount sizes(bytes, 2);
    sizes.stop();
    sizes.add(engine::FolderHandle::Open(folder.path() + "/a/"), folder.path() + "/a/", {"1.txt"});
    sizes.finish();
    EXPECT_EQ(bytes.load(), 0);
}

} // namespace
