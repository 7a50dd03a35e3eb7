/*
 * Checks process lookup against a made-up process folder. A name matches only the exact text of a
 * numbered folder's comm file, without its trailing newline. With no folder given, the lookup
 * finds this test program itself.
 */
#include "platform/running_process.h"

#include <gtest/gtest.h>

#include "platform/program_dir.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

TEST(RunningProcess, FoundByItsExactCommandNameAmongTheProcessFolders) {
    test::CTempDir proc;  // a made-up /proc
    ASSERT_TRUE(EnsureDirectory(proc.File("17")));
    ASSERT_TRUE(EnsureDirectory(proc.File("4711")));
    ASSERT_TRUE(EnsureDirectory(proc.File("self")));
    proc.Write("17/comm", "bash\n");
    proc.Write("4711/comm", "ModemManager\n");
    proc.Write("self/comm", "udevd\n");
    const std::string root = proc.Dir();
    EXPECT_TRUE(IsProcessRunning("ModemManager", root));
    // A prefix of a running name does not match.
    EXPECT_FALSE(IsProcessRunning("Modem", root));
    EXPECT_FALSE(IsProcessRunning("udevd", root)) << "only numbered folders are processes";
    // A process folder that does not exist finds nothing and does not fail.
    EXPECT_FALSE(IsProcessRunning("ModemManager", proc.File("missing")));
    EXPECT_TRUE(IsProcessRunning("platform_tests")) << "this very test program";
}

}  // namespace
}  // namespace quorvel
