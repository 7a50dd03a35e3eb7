/*
 * Exercises CComBase, the serial channel that opens a port and logs every frame sent and received,
 * together with the helper that tells whether another process holds a device file. The log tests
 * open a log by name and read the file back. The port tests open missing paths, plain files and
 * simulated pseudo-terminals, some of them held by a forked CPortHolder child. The last tests run
 * whole reads and exchanges over a CMagSimRig and match the log line by line.
 */
#include "device/com_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <regex>

#include "device/mag_commands.h"
#include "platform/port_users.h"
#include "platform/program_dir.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using test::CMagSimRig;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Matches the time stamp at the end of each log line, as year/month/day hours:minutes:seconds.
const std::string kStamp = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

// Reads in binary mode so that CR LF endings in the log reach the matchers unchanged.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TrafficLog, PlainNamesDefaultToHandShakeAndStampedNamesCarryTheTime) {
    CComBase channel;
    // With stampedLog at 0 an empty name falls back to HandShake.log in the program's log folder.
    // With 1 a name is required and gets the date and time appended.
    channel.stampedLog = 0;
    ASSERT_EQ(channel.OpenLog(""), 0);
    EXPECT_EQ(channel.LogPath(), ProgramDir() + "log/HandShake.log");

    channel.stampedLog = 1;
    EXPECT_EQ(channel.OpenLog(""), -1);
    ASSERT_EQ(channel.OpenLog("test_stamped"), 0);
    EXPECT_TRUE(std::regex_match(
        channel.LogPath(),
        std::regex(".*/log/test_stamped_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.log")))
        << channel.LogPath();
}

TEST(TrafficLog, ReopeningAPlainNameAppends) {
    const std::string name = CMagSimRig::LogName();
    const uint8_t first[] = {0x01};
    const uint8_t second[] = {0x02};
    std::string path;
    {
        CComBase channel;
        channel.stampedLog = 0;
        ASSERT_EQ(channel.OpenLog(name), 0);
        path = channel.LogPath();
        // The file is removed after the first open so the test reads only what it writes. The next
        // open creates it again and the one after appends to it, so both lines end up in one file.
        std::remove(path.c_str());
        ASSERT_EQ(channel.OpenLog(name), 0);
        EXPECT_EQ(channel.LogSent(1, first), 0);
        ASSERT_EQ(channel.OpenLog(name), 0);
        EXPECT_EQ(channel.LogReceived(1, second), 0);
    }
    const std::string text = ReadAll(path);
    EXPECT_THAT(text,
                ContainsRegex("^Send     1: 01    [0-9/: ]+\n\tRecved     1: 02    [0-9/: ]+\n$"));
}

TEST(TrafficLog, LogCallsRefuseBadArgumentsAndAClosedLog) {
    CComBase channel;
    const uint8_t byte = 0;
    // The argument checks come before the check for an open log. A null buffer gives -1 and a zero
    // count gives -2; only valid arguments on a channel with no log reach -3.
    EXPECT_EQ(channel.LogSent(1, nullptr), -1);
    EXPECT_EQ(channel.LogSent(0, &byte), -2);
    EXPECT_EQ(channel.LogReceived(1, &byte), -3);
}

TEST(ComBase, ClosingAPortThatNeverOpenedFailsButStillClosesTheLog) {
    CComBase channel;
    channel.stampedLog = 0;
    ASSERT_EQ(channel.OpenLog(CMagSimRig::LogName()), 0);
    EXPECT_EQ(channel.ClosePort(), -1);
    EXPECT_EQ(channel.LogPath(), "");
}

TEST(ComBase, OpeningAMissingOrNonSerialDeviceIsRefused) {
    CComBase channel;
    channel.SetPortName("/nonexistent/ttyQ9");
    EXPECT_EQ(channel.OpenPort(), -2);
    // The errno of the failed open is kept for LastOpenError: ENOENT for a missing path and ENOTTY
    // for a regular file. Both cases return -2.
    EXPECT_EQ(channel.LastOpenError(), ENOENT);
    const std::string plainFile = ProgramDir() + "log/" + CMagSimRig::LogName() + ".notatty";
    std::ofstream(plainFile) << "x";
    channel.SetPortName(plainFile);
    EXPECT_EQ(channel.OpenPort(), -2);
    EXPECT_EQ(channel.LastOpenError(), ENOTTY);
    std::remove(plainFile.c_str());
    EXPECT_FALSE(channel.IsPortOpen());
}

// A child process that opens a port, optionally locking it as another station does, and
// keeps it open until it is killed.
class CPortHolder {
public:
    // The parent blocks on the pipe until the child writes 'y' for an open (and, if asked,
    // exclusively locked) file or 'n' otherwise, so the test never runs ahead of the child's open.
    CPortHolder(const std::string& path, bool lock) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
            const char byte = fd >= 0 && (!lock || flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t rc = write(ready[1], &byte, 1);
            // The child waits for a signal and leaves through _exit, so no atexit handlers or
            // stdio flushing run in the forked copy.
            pause();
            _exit(0);
        }
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y');
        close(ready[0]);
        close(ready[1]);
    }
    // SIGKILL ends the paused child and waitpid reaps it, so the file is free again once the
    // holder leaves scope.
    ~CPortHolder() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_;
};

// Opening a port that another station uses would disturb it.
TEST(ComBase, APortAnotherStationHoldsIsLeftAlone) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(9), {});
    ASSERT_EQ(device.Start(), 0);
    CComBase channel;
    channel.SetPortName(device.PortPath());
    {
        CPortHolder other(device.PortPath(), true);
        // An exclusive lock held by another process makes OpenPort fail with -2 and EBUSY.
        EXPECT_EQ(channel.OpenPort(), -2);
        EXPECT_EQ(channel.LastOpenError(), EBUSY);
    }
    EXPECT_EQ(channel.OpenPort(), 0) << "free again once the other process is gone";
}

// A simulator may keep its own end of a pseudo-terminal open; that is no competing user.
TEST(ComBase, APseudoTerminalKeptOpenByItsSimulatorCanBeUsed) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(9), {});
    ASSERT_EQ(device.Start(), 0);
    // The holder opens the pseudo-terminal without a lock, and OpenPort still succeeds.
    CPortHolder simulatorSide(device.PortPath(), false);
    CComBase channel;
    channel.SetPortName(device.PortPath());
    EXPECT_EQ(channel.OpenPort(), 0);
}

TEST(PortUsers, AFileAnotherProcessHasOpenIsHeld) {
    const std::string path = ProgramDir() + "log/" + CMagSimRig::LogName() + ".held";
    std::ofstream(path) << "x";
    {
        CPortHolder other(path, false);
        // Holding the file open, without any lock, is enough for it to count as held; a path that
        // does not exist reports false.
        EXPECT_TRUE(IsHeldByAnotherProcess(path));
    }
    EXPECT_FALSE(IsHeldByAnotherProcess(path));
    EXPECT_FALSE(IsHeldByAnotherProcess("/nonexistent/ttyQ3"));
    std::remove(path.c_str());
}

TEST(ComBase, PortNamesMapToDevicePaths) {
    CComBase channel;
    channel.SetPortName("ttyUSB0");
    // A bare name is looked up under /dev, while a name that is already a path is kept as given.
    EXPECT_EQ(channel.devicePath, "/dev/ttyUSB0");
    channel.SetPortName("/tmp/sim/ttySIM0");
    EXPECT_EQ(channel.devicePath, "/tmp/sim/ttySIM0");
}

TEST(ComBase, WriteOnAClosedPortIsRefusedAndLogged) {
    CComBase channel;
    channel.stampedLog = 0;
    ASSERT_EQ(channel.OpenLog(CMagSimRig::LogName()), 0);
    const std::string path = channel.LogPath();
    std::remove(path.c_str());
    ASSERT_EQ(channel.OpenLog(CMagSimRig::LogName()), 0);
    const uint8_t frame[] = {0xFE, 0xA0, 0, 0, 0, 0xA0};
    // The frame is logged as sent even though the closed port refuses it with -3. The log then
    // ends with one more line that closes with 3 and CR LF.
    EXPECT_EQ(channel.WriteBytes(frame, 6), -3);
    EXPECT_THAT(ReadAll(path), ContainsRegex("^Send     6: FE A0 00 00 00 A0    [0-9/: ]+\n"
                                             "\xD0\xB4\xCA\xA7\xB0\xDC"
                                             "3\r\n$"));
}

TEST(ComBase, ReadWithoutAnswerTimesOutAndSaysWhatWasWaiting) {
    CMagSimRig rig(9);
    int count = 0;
    std::vector<uint8_t> buffer;
    // After 300 ms without bytes the read gives -3 and leaves the buffer empty. A null buffer
    // gives -1 and a null count gives -2.
    EXPECT_EQ(rig.proc.ReadBytes(&count, &buffer, 6, 300), -3);
    EXPECT_TRUE(buffer.empty());
    EXPECT_THAT(rig.LogText(), EndsWith("Read time out,Time:300ms,expected to read6 bytes,"
                                        "the len of buffer is:0!\r\n"));
    EXPECT_EQ(rig.proc.ReadBytes(&count, nullptr, 6, 300), -1);
    EXPECT_EQ(rig.proc.ReadBytes(nullptr, &buffer, 6, 300), -2);
}

TEST(ComBase, AnExchangeLogsOneLinePerFrame) {
    CMagSimRig rig(9);
    ASSERT_EQ(rig.proc.TransactC(MAG_C_SET_SPEED, 500, 2), 0);
    // 500 is 0x01F4, and the checksum is the low byte of C0 + 01 + F4 = 0x1B5. The acknowledge
    // repeats the code with zero data, so its checksum is C0.
    EXPECT_THAT(rig.LogText(), ContainsRegex("^Send     6: FE C0 01 F4 00 B5    " + kStamp +
                                             "\n"
                                             "\tRecved     6: FD C0 00 00 00 C0    " +
                                             kStamp + "\n$"));
}

}  // namespace
}  // namespace quorvel
