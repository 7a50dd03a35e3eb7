// The installed tree and the Debian package, as an administrator and an operator meet them.
// Everything is installed into a scratch DESTDIR, never into the machine's own folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/program/step_mng.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CChildProcess;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Runs a command; its exit status, with what it printed (both streams) in *out.
int RunCommand(std::vector<std::string> argv, std::string* out, std::vector<std::string> env = {}) {
    // Standard output goes into *out and standard error into err, which is then appended, so *out
    // holds both streams with the errors last.
    CChildProcess child(std::move(argv), std::move(env));
    std::string err;
    const int status = child.Wait(300000, out, &err);
    *out += err;
    return status;
}

// The build installed under <scratch>/root with the prefix /usr.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        std::string out;
        // Each test installs the build afresh into its own scratch folder. DESTDIR puts the /usr
        // tree under scratch/root, which is where Usr() looks.
        ASSERT_EQ(RunCommand({QUORVEL_CMAKE, "--install", QUORVEL_BUILD_DIR, "--prefix", "/usr"},
                             &out, {"DESTDIR=" + scratch_.File("root")}),
                  0)
            << out;
    }
    // Maps a path under the /usr prefix to its place in the scratch install.
    std::string Usr(const std::string& path) const { return scratch_.File("root/usr/" + path); }

    test::CTempDir scratch_;
};

TEST_F(Installed, TheTreeHoldsProgramsSharedFilesMenuEntryIconsAndDocs) {
    for (const char* path :
         {"bin/quorvel-station", "bin/quorvel-cli", "bin/quorvel-sim",
          "share/quorvel/language/language.csv", "share/quorvel/BkPic/Lumo-1.png",
          "share/applications/quorvel-station.desktop", "share/doc/quorvel/README.md",
          "lib/systemd/user/quorvel-serve.service"}) {
        EXPECT_TRUE(fs::is_regular_file(Usr(path))) << path;
    }
    // Each listed size must have its own icon under the hicolor theme.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string icon = "share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/quorvel-station.png";
        EXPECT_TRUE(fs::is_regular_file(Usr(icon))) << icon;
    }
    const std::string desktopEntry = Usr("share/applications/quorvel-station.desktop");
    std::string entry;
    // The desktop file validator must succeed and also print nothing, so a warning fails the test
    // too.
    EXPECT_EQ(RunCommand({QUORVEL_DESKTOP_FILE_VALIDATE, desktopEntry}, &entry), 0) << entry;
    EXPECT_EQ(entry, "") << "no warnings either";
    // Up to 4096 bytes of the file are appended to entry, which the validator left empty.
    if (FILE* f = std::fopen(desktopEntry.c_str(), "r")) {
        char chunk[4096];
        entry.append(chunk, std::fread(chunk, 1, sizeof chunk, f));
        std::fclose(f);
    }
    // The surrounding newlines make each key match a whole line. Exec must therefore name the bare
    // program with no path or arguments, and Icon the bare theme name.
    EXPECT_THAT(entry, HasSubstr("\nExec=quorvel-station\n"));
    EXPECT_THAT(entry, HasSubstr("\nIcon=quorvel-station\n"));
}

TEST_F(Installed, AMovedTreeFindsItsFilesAndRunsAgainstTheSimulator) {
    // Moving the tree away from /usr shows that the programs find their shared files relative to
    // where they now are, not at the install prefix.
    fs::rename(scratch_.File("root/usr"), scratch_.File("moved"));
    const std::string bin = scratch_.File("moved/bin/");
    // Config and state go to scratch folders, so the run never touches the user's own.
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + scratch_.File("config"),
                                       "XDG_STATE_HOME=" + scratch_.File("state")};
    std::string out;
    ASSERT_EQ(RunCommand({bin + "quorvel-station", "--check-install"}, &out, env), 0) << out;
    EXPECT_THAT(out, HasSubstr(scratch_.File("moved/share/quorvel/")));
    EXPECT_THAT(out, HasSubstr(scratch_.File("state/quorvel/log/")));

    // The simulator reports the port it listens on as its first output line.
    CChildProcess sim({bin + "quorvel-sim", "--model", "9"});
    const std::string port = sim.ReadLine();
    ASSERT_EQ(RunCommand({bin + "quorvel-cli", "scan", "--port", port}, &out, env), 0) << out;
    EXPECT_THAT(out, HasSubstr("\nmodel=9\n"));

    CMagStepMng program;
    // A one-step program saved to a file lets the command-line tool run it end to end against the
    // simulator.
    program.AppendStep(MagStepPrm{2.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(scratch_.File("two.proc")), 0);
    ASSERT_EQ(RunCommand({bin + "quorvel-cli", "run", scratch_.File("two.proc"), "--port", port,
                          "--csv", scratch_.File("run.csv"), "--lang", "en"},
                         &out, env),
              0)
        << out;
    EXPECT_THAT(out, HasSubstr("outcome=completed"));
    bool stampedLog = false;
    for (const auto& file : fs::directory_iterator(scratch_.File("state/quorvel/log")))
        stampedLog |= file.path().filename().string().rfind("Proc_", 0) == 0;
    EXPECT_TRUE(stampedLog) << "the run's traffic log is in the state folder";
    // Logs belong in the state folder, so no log folder may appear beside the binaries.
    EXPECT_FALSE(fs::exists(bin + "log")) << "nothing is written beside the programs";
}

TEST(Package, HoldsTheInstalledTreeAndNamesItsDependencies) {
    test::CTempDir scratch;
    std::string out;
    // CPack writes the package into the scratch folder, which must then hold a .deb file.
    ASSERT_EQ(RunCommand({QUORVEL_CPACK, "--config", QUORVEL_BUILD_DIR "/CPackConfig.cmake", "-B",
                          scratch.Dir()},
                         &out),
              0)
        << out;
    std::string deb;
    for (const auto& file : fs::directory_iterator(scratch.Dir()))
        if (file.path().extension() == ".deb") deb = file.path().string();
    ASSERT_NE(deb, "") << out;

    ASSERT_EQ(RunCommand({QUORVEL_DPKG_DEB, "--contents", deb}, &out), 0);
    for (const char* path :
         {"./usr/bin/quorvel-station", "./usr/bin/quorvel-cli", "./usr/bin/quorvel-sim",
          "./usr/share/quorvel/language/language.csv", "./usr/share/quorvel/BkPic/CheckBox.png",
          "./usr/share/applications/quorvel-station.desktop",
          "./usr/share/icons/hicolor/256x256/apps/quorvel-station.png",
          "./usr/share/doc/quorvel/README.md", "./usr/lib/systemd/user/quorvel-serve.service"}) {
        EXPECT_THAT(out, HasSubstr(path));
    }
    // Placeholder files that keep empty source folders in version control must not be shipped.
    EXPECT_THAT(out, ::testing::Not(HasSubstr(".gitkeep")));

    ASSERT_EQ(RunCommand({QUORVEL_DPKG_DEB, "--field", deb, "Depends"}, &out), 0);
    for (const char* dependency : {"libqt6widgets6", "libqt6gui6", "libqt6dbus6", "libstdc++6",
                                   "fonts-wqy-microhei", "fonts-liberation2"}) {
        EXPECT_THAT(out, HasSubstr(dependency));
    }
    ASSERT_EQ(RunCommand({QUORVEL_DPKG_DEB, "--info", deb, "postinst"}, &out), 0);
    // The post-install script is expected to mention dialout, the group that grants access to
    // serial ports.
    EXPECT_THAT(out, HasSubstr("dialout"));
}

}  // namespace
}  // namespace quorvel
