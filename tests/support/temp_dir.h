/*
 * Makes a uniquely named folder under the system temporary directory with mkdtemp, and offers
 * path, read, write and entry-count helpers relative to it. The destructor deletes the whole tree.
 * Copying is deleted, so one object alone removes its folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvel::test {

// A fresh folder of the test's own, removed with everything in it afterwards.
class CTempDir {
public:
    CTempDir() {
        // mkdtemp rewrites the XXXXXX in place, so after the call the pattern holds the real
        // folder path.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~CTempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder with a trailing '/', as the program folder is given.
    std::string Dir() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return Dir() + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::string bytes;
        // A file that cannot be opened reads as an empty string.
        if (FILE* f = std::fopen(File(name).c_str(), "rb")) {
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                bytes.append(chunk, n);
            std::fclose(f);
        }
        return bytes;
    }
    size_t EntryCount() const {
        // Counts only the folder's direct entries; the contents of subfolders are not counted.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                 std::filesystem::directory_iterator()));
    }

private:
    std::string path_;
};

}  // namespace quorvel::test
