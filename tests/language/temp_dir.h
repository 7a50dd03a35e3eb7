/*
 * Gives each test its own empty folder under the test framework's temp directory. mkdtemp makes
 * the name unique, and the folder is removed with everything in it when the object is destroyed.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quorvel {

// A fresh folder for the files of one test, removed afterwards.
class CTempDir {
public:
    CTempDir() {
        std::string pattern = testing::TempDir() + "quorvel_language_XXXXXX";
        // The path keeps a trailing slash so callers can append file names directly.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~CTempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so only one object ever removes the folder.
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return path_; }

    std::string Write(const std::string& name, std::string_view content) const {
        const std::string file = path_ + name;
        // Binary mode writes the bytes unchanged, embedded NUL bytes included.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::string path_;
};

}  // namespace quorvel
