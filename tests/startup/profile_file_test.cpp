/*
 * Checks CProfileFile, which reads and writes an INI file at a path. Reads return the caller's
 * default when the file, section or key is missing, or when the path is not a readable file.
 * Writes build a new file and rename it over the old one, keeping its permission bits. They report
 * kProfileWritten, kProfileBadEntry, kProfileNotWritten or kProfileTooLarge. A file larger than
 * kMaxBytes is read only up to that limit and is never rewritten, and even random binary content
 * accepts a new key while the old one reads as before.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CTempDir;

TEST(ProfileFile, MissingFileReadsDefaults) {
    const CTempDir dir;
    const CProfileFile file(dir.File("none.ini"));
    EXPECT_EQ(file.GetInt("S", "k", -1), -1);
    EXPECT_EQ(file.GetString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(CProfileFile(dir.Dir()).GetInt("S", "k", 9), 9);  // a folder in its place
}

TEST(ProfileFile, IntegersFallBackOnlyWhenThereIsNoValue) {
    const CTempDir dir;
    dir.Write("a.ini", "[S]\nnum=-12x\nword=abc\nempty=\nquoted=\"42\"\nlong=" +
                           std::string(30, '0') + "7\n");
    const CProfileFile file(dir.File("a.ini"));
    EXPECT_EQ(file.GetInt("S", "num", 5), -12);
    EXPECT_EQ(file.GetInt("S", "word", 5), 0);
    // An empty value counts as no value and gives the default 5, while a non-numeric word gives 0.
    EXPECT_EQ(file.GetInt("S", "empty", 5), 5);
    // The quotes are stripped before parsing, so the result is 42.
    EXPECT_EQ(file.GetInt("S", "quoted", 5), 42);
    // Thirty zeros come before the 7, so the first 29 characters are all zeros and give 0.
    EXPECT_EQ(file.GetInt("S", "long", 5), 0);  // only the first 29 characters are read
    EXPECT_EQ(file.GetInt("S", "missing", 5), 5);
}

TEST(ProfileFile, WriteCreatesTheFileAndRoundTrips) {
    const CTempDir dir;
    CProfileFile file(dir.File("new.ini"));
    ASSERT_EQ(file.WriteString("MagnetStir", "MS_SetSpeed", "300"), kProfileWritten);
    const CProfileEntry entries[] = {{"MS_SetSpeed", "-1"}, {"MS_ProcFP", "/home/a b/x.proc"}};
    ASSERT_EQ(file.WriteStrings("MagnetStir", entries), kProfileWritten);
    // A new file gets CRLF line ends, and WriteStrings replaces the existing MS_SetSpeed in place
    // before appending MS_ProcFP.
    EXPECT_EQ(dir.Read("new.ini"),
              "[MagnetStir]\r\nMS_SetSpeed=-1\r\nMS_ProcFP=/home/a b/x.proc\r\n");
    // Section and key names match regardless of case.
    EXPECT_EQ(file.GetInt("magnetstir", "ms_setspeed", 0), -1);
    EXPECT_EQ(file.GetString("MagnetStir", "MS_ProcFP", ""), "/home/a b/x.proc");
}

TEST(ProfileFile, ReplacesTheFileInOneStepAndKeepsItsPermissions) {
    const CTempDir dir;
    dir.Write("a.ini", "[S]\nk=1\n");
    ASSERT_EQ(chmod(dir.File("a.ini").c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(dir.File("a.ini").c_str(), &before), 0);
    CProfileFile file(dir.File("a.ini"));
    ASSERT_EQ(file.WriteString("S", "k", "2"), kProfileWritten);
    struct stat after {};
    ASSERT_EQ(stat(dir.File("a.ini").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.EntryCount(), 1u);  // no temporary file left behind
    // The file's own LF line ends are kept.
    EXPECT_EQ(dir.Read("a.ini"), "[S]\nk=2\n");
}

TEST(ProfileFile, RefusedWritesLeaveTheFileAsItWas) {
    const CTempDir dir;
    dir.Write("a.ini", "[S]\nk=1\n");
    CProfileFile file(dir.File("a.ini"));
    const CProfileEntry entries[] = {{"k", "2"}, {"k2", "line\nbreak"}};
    // One entry holding a line break refuses the whole batch, so even the valid k=2 is not
    // written.
    EXPECT_EQ(file.WriteStrings("S", entries), kProfileBadEntry);
    EXPECT_EQ(dir.Read("a.ini"), "[S]\nk=1\n");
    // A missing parent folder is not created here, and the write reports kProfileNotWritten.
    EXPECT_EQ(CProfileFile(dir.File("no/such/folder.ini")).WriteString("S", "k", "v"),
              kProfileNotWritten);
    // A directory cannot be written as a profile, and no leftover temporary file is found
    // afterwards.
    EXPECT_EQ(CProfileFile(dir.Dir()).WriteString("S", "k", "v"), kProfileNotWritten);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ProfileFile, HugeFileIsReadOnlyUpToTheLimitAndNeverRewritten) {
    const CTempDir dir;
    dir.Write("big.ini", "[S]\r\nk=5\r\n");
    const off_t size = 100 << 20;  // 100 MB of NUL bytes after the key, stored sparse
    ASSERT_EQ(truncate(dir.File("big.ini").c_str(), size), 0);
    CProfileFile file(dir.File("big.ini"));
    // The key near the start lies within the read limit, so it still reads as 5.
    EXPECT_EQ(file.GetInt("S", "k", -1), 5);
    EXPECT_EQ(file.GetString("S", "other", "d"), "d");
    // The write is refused with kProfileTooLarge, and the file keeps its full size.
    EXPECT_EQ(file.WriteString("S", "k", "6"), kProfileTooLarge);
    struct stat st {};
    ASSERT_EQ(stat(dir.File("big.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, size);
}

TEST(ProfileFile, LineCutByTheReadLimitIsNotUsed) {
    const CTempDir dir;
    const std::string head = "[S]\nk=";
    // The value runs 10 bytes past kMaxBytes, so its line is cut by the limit and dropped, not
    // read as a shorter number.
    dir.Write("cut.ini", head + std::string(CProfileFile::kMaxBytes - head.size() + 10, '7'));
    EXPECT_EQ(CProfileFile(dir.File("cut.ini")).GetInt("S", "k", -1), -1);
}

TEST(ProfileFile, HostileContentsReadAndWriteSafely) {
    std::mt19937 random(11);
    // The generator is seeded, so each run sees the same 64 KiB of bytes.
    std::string binary(64 << 10, '\0');
    for (char& c : binary)
        c = static_cast<char>(random());
    const std::string longLine(1 << 20, 'x');
    const std::string contents[] = {
        longLine + "\n[S]\nk=7\n",
        "[S]\nk=" + longLine + "\n",
        binary + "\n[S]\nk=7\n" + binary,
        std::string("[S]\0\nk=7\n", 9),
        "[S\nk=7\n" + binary,
        "[S]\r\nnot a key\r\nk\r\n",
    };
    const CTempDir dir;
    for (const std::string& content : contents) {
        dir.Write("h.ini", content);
        CProfileFile file(dir.File("h.ini"));
        const int32_t k = file.GetInt("S", "k", -1);
        // Depending on how each layout parses, k is found (7), found without a number (0) or
        // missing (-1).
        EXPECT_TRUE(k == 7 || k == 0 || k == -1) << k;
        // The value is cut to 1023 characters, so its byte length stays within three times that.
        EXPECT_LE(file.GetString("S", "k", "").size(), 1023u * 3);
        ASSERT_EQ(file.WriteString("S", "new", "1"), kProfileWritten);
        EXPECT_EQ(file.GetInt("S", "new", -1), 1);
        // Adding the new key leaves the earlier reading of k unchanged.
        EXPECT_EQ(file.GetInt("S", "k", -1), k);
    }
}

}  // namespace
}  // namespace quorvel
