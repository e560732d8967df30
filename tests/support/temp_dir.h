// A folder of its own for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vorgo::testing {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Creating a folder that already exists is no error, so the two random numbers are what
        // keeps tests apart.
        path_ = std::filesystem::temp_directory_path() / ("vorgo-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        // Makes the folders in between, so "a/b.txt" works in an empty folder.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

} // namespace vorgo::testing
