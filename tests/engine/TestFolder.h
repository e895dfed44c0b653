#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// A fresh temporary folder per test, removed with everything in it afterwards.
class TestFolder {
public:
    TestFolder();
    // In `base` instead of the temporary folder (in memory, say, where thousands of
    // folders come and go quickly).
    explicit TestFolder(const std::string& base);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file (creating its folders) and returns its full path.
    std::string write(const std::string& relative, std::string_view content) const;
    std::string mkdir(const std::string& relative) const;

private:
    std::string path_;
};

// The whole content of a file, or "<missing>".
std::string ReadFile(const std::string& path);
