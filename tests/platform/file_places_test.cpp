/*
 * Tests how folders are chosen for configuration, logs, run journals and data. DecideFilePlaces
 * maps CPlaceFacts to CFilePlaces without touching the disk, so a table of cases covers the rules:
 * build folder, portable copy, installed copy, relative or missing XDG variables, and no home.
 * LookUpPlaceFacts derives the facts from a real directory tree. EnsureDirectory creates a folder
 * together with its parents and returns false when it cannot.
 */
#include "platform/file_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/program_dir.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

struct CPlacesCase {
    const char* what;
    CPlaceFacts facts;
    CFilePlaces expected;
};

// The defaults give no XDG variables and a home of /home/op, so each case spells out only what
// differs.
CPlaceFacts Facts(const char* programDir, bool writable, bool dataBeside, bool shared,
                  const char* configHome = "", const char* stateHome = "",
                  const char* home = "/home/op") {
    return {programDir, writable, dataBeside, shared, configHome, stateHome, home};
}

TEST(FilePlaces, OneDecisionForEveryKindOfFile) {
    // For example, a program in /usr/local/bin/ with shared data gets its data from the sibling
    // /usr/local/share/quorvel/, while configuration and state still fall back to $HOME/.config
    // and $HOME/.local/state, even though the folder is writable.
    const CPlacesCase cases[] = {
        {"build folder: everything beside the program, as always",
         Facts("/src/build/bin/", true, true, false),
         {"/src/build/bin/", "/src/build/bin/log/", "/src/build/bin/runs/", "/src/build/bin/",
          true}},
        {"portable copy in a read-only folder: own data, writable files in the XDG defaults",
         Facts("/opt/q/", false, true, false),
         {"/home/op/.config/quorvel/", "/home/op/.local/state/quorvel/log/",
          "/home/op/.local/state/quorvel/runs/", "/opt/q/", false}},
        {"installed: shared data under share/, the XDG variables win over the defaults",
         Facts("/usr/bin/", false, false, true, "/cfg", "/st/"),
         {"/cfg/quorvel/", "/st/quorvel/log/", "/st/quorvel/runs/", "/usr/share/quorvel/", false}},
        {"installed in a folder the user may write (root and /usr/bin): still XDG",
         Facts("/usr/local/bin/", true, false, true),
         {"/home/op/.config/quorvel/", "/home/op/.local/state/quorvel/log/",
          "/home/op/.local/state/quorvel/runs/", "/usr/local/share/quorvel/", false}},
        {"relative XDG variables are ignored, as the standard says",
         Facts("/usr/bin/", false, false, true, "cfg", "state"),
         {"/home/op/.config/quorvel/", "/home/op/.local/state/quorvel/log/",
          "/home/op/.local/state/quorvel/runs/", "/usr/share/quorvel/", false}},
        {"no data anywhere: beside the program, where a copy of it would go",
         Facts("/x/bin/", true, false, false),
         {"/x/bin/", "/x/bin/log/", "/x/bin/runs/", "/x/bin/", true}},
        {"no home and no XDG folders: nowhere else to go",
         Facts("/usr/bin/", false, false, true, "", "", ""),
         {"/usr/bin/", "/usr/bin/log/", "/usr/bin/runs/", "/usr/share/quorvel/", true}},
    };
    // Fields are compared one by one so a failure names the field, and SCOPED_TRACE names the
    // case.
    for (const CPlacesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CFilePlaces places = DecideFilePlaces(c.facts);
        EXPECT_EQ(places.configDir, c.expected.configDir);
        EXPECT_EQ(places.logDir, c.expected.logDir);
        EXPECT_EQ(places.journalDir, c.expected.journalDir);
        EXPECT_EQ(places.dataDir, c.expected.dataDir);
        EXPECT_EQ(places.besideProgram, c.expected.besideProgram);
    }
}

TEST(FilePlaces, FactsComeFromTheTreeTheProgramSitsIn) {
    test::CTempDir root;
    ASSERT_TRUE(EnsureDirectory(root.File("usr/bin")));
    // Creating share/quorvel/language next to bin is what makes the lookup report shared data as
    // installed.
    ASSERT_TRUE(EnsureDirectory(root.File("usr/share/quorvel/language")));
    const CPlaceFacts installed = LookUpPlaceFacts(root.File("usr/bin/"));
    EXPECT_TRUE(installed.sharedDataInstalled);
    EXPECT_FALSE(installed.dataBesideProgram);
    EXPECT_EQ(DecideFilePlaces(installed).dataDir, root.File("usr/share/quorvel/"));

    // The share tree is still present, yet a BkPic folder beside the program makes the copy
    // portable, and logs move beside the program.
    ASSERT_TRUE(EnsureDirectory(root.File("usr/bin/BkPic")));
    const CPlaceFacts portable = LookUpPlaceFacts(root.File("usr/bin/"));
    EXPECT_TRUE(portable.dataBesideProgram) << "a copy with its own pictures is portable";
    EXPECT_EQ(DecideFilePlaces(portable).logDir, root.File("usr/bin/log/"));
}

TEST(FilePlaces, FoldersAreCreatedWithTheirParentsOrReportedAsMissing) {
    test::CTempDir root;
    EXPECT_TRUE(EnsureDirectory(root.File("state/quorvel/log/")));
    struct stat parent {};
    ASSERT_EQ(stat(root.File("state").c_str(), &parent), 0);
    // Only the permission bits are compared, and the check covers only the topmost parent the call
    // created.
    EXPECT_EQ(parent.st_mode & 0777, 0700u) << "new parents are private";
    // A folder below a regular file can be made by nobody, root included.
    root.Write("file", "x");
    EXPECT_FALSE(EnsureDirectory(root.File("file/quorvel/log/")));
    // A regular file already at the path is also reported as false, not taken as an existing
    // folder.
    EXPECT_FALSE(EnsureDirectory(root.File("file")));
}

}  // namespace
}  // namespace quorvel
