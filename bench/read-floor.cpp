// The read floor of the benchmarks: reads every byte of every regular file under a
// folder with N threads and does nothing else, so a search can be compared with the
// least any tool must do.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: read-floor THREADS FOLDER\n");
        return 2;
    }
    const unsigned threads = unsigned(std::max(1, std::atoi(argv[1])));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[2]))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::atomic<size_t> next{0};
    std::atomic<unsigned long long> total{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            std::vector<char> buffer(1 << 20);
            unsigned long long bytes = 0;
            for (size_t i = next++; i < files.size(); i = next++) {
                const int fd = open(files[i].c_str(), O_RDONLY);
                if (fd < 0) continue;
                for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) bytes += size_t(n);
                close(fd);
            }
            total += bytes;
        });
    }
    for (auto& t : pool) t.join();
    std::printf("%zu files, %llu bytes\n", files.size(), total.load());
    return 0;
}
