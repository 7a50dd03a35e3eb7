/*
 * Tests the binary program files of the magnetic and the overhead step managers. A file is a
 * 12-byte header of magic, version and step count, each a little-endian 32-bit int, followed by
 * fixed-size step records. The tests check exact bytes, bit-for-bit round trips, reading of older
 * versions, and the result code and remaining steps for truncated, mismatched or oversized input.
 * They also check that paths that are not regular files are refused without blocking, and that a
 * failed write leaves a partial file. The helpers build expected bytes by hand, compare floats by
 * their bits, and guard FIFO opens with a timeout.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <vector>

#include <fcntl.h>

#include "engine/program/program_file.h"
#include "engine/program/step_mng.h"
#include "engine/program/step_texts.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// NaN and infinity show that floats are stored as raw bits, not rounded or checked.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Little-endian file content written by hand, independent of the code under test.
class CFileBytes {
public:
    // Writes the low byte first: kMag, 0x72717679, becomes 79 76 71 72, as the exact-bytes test
    // expects.
    CFileBytes& Int(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Stores the float's bit pattern, so 1.5f is 0x3FC00000 and is written as 00 00 C0 3F.
    CFileBytes& Float(float v) { return Int(std::bit_cast<int32_t>(v)); }
    CFileBytes& Header(int32_t magic, int32_t version, int32_t count) {
        return Int(magic).Int(version).Int(count);
    }
    // Drops the last n bytes to make truncated files; n must not exceed the current size.
    CFileBytes& Cut(size_t n) {
        bytes.resize(bytes.size() - n);
        return *this;
    }
    Bytes bytes;
};

constexpr int32_t kMag = CMagStepMng::kFileMagic;
constexpr int32_t kOhS = COhSStepMng::kFileMagic;

// Floats compared by their bits, so NaN steps compare equal to themselves.
std::array<uint32_t, 7> Bits(const MagStepPrm& s) {
    // The bool becomes 0 or 1, so only the stored value is compared, never padding bytes.
    return {std::bit_cast<uint32_t>(s.RunTime), static_cast<uint32_t>(s.SetSpeed),
            std::bit_cast<uint32_t>(s.SetTem),  std::bit_cast<uint32_t>(s.RestTime),
            static_cast<uint32_t>(s.Cycles),    s.WaitTemp ? 1u : 0u,
            std::bit_cast<uint32_t>(s.RampRate)};
}
std::array<uint32_t, 3> Bits(const OhSStepPrm& s) {
    // bit_cast compiles only if OhSStepPrm is exactly 12 trivially copyable bytes, so this also
    // pins the record layout.
    return std::bit_cast<std::array<uint32_t, 3>>(s);
}

template <class Mng>
auto StepBits(const Mng& mng) {
    // decltype does not evaluate Bits(*begin()), so an empty list is dereferenced nowhere.
    std::vector<decltype(Bits(*mng.StepList().begin()))> bits;
    for (const auto& s : mng.StepList())
        bits.push_back(Bits(s));
    return bits;
}

// Runs an open of a FIFO with a guard: should it block, a peer opening the FIFO frees it, so
// the test fails instead of hanging.
int WithoutBlocking(const fs::path& fifo, const std::function<int()>& call) {
    auto result = std::async(std::launch::async, call);
    // The future from std::async blocks in its destructor, so without the peer below a blocked
    // open would hang the test rather than fail it.
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return result.get();
    // Opening the FIFO read-write without blocking gives the blocked open a peer, so it returns
    // and its result can be collected.
    const int peer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ADD_FAILURE() << "blocked on " << fifo;
    const int rc = result.get();
    close(peer);
    return rc;
}

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, giving each test its own folder, which TearDown
        // removes with all its contents.
        char templ[] = "/tmp/quorvel-steps-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const char* name, const Bytes& bytes) const {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static Bytes Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    fs::path Fifo() const {
        const fs::path path = dir / "fifo";
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    fs::path dir;
};

TEST_F(ProgramFileTest, FileSettingsOfBothKinds) {
    const CMagStepMng mag;
    EXPECT_EQ(mag.FileMagic, 0x72717679);
    EXPECT_EQ(mag.FileVersion, 3);
    EXPECT_EQ(mag.ProcFolder, "proc");
    EXPECT_EQ(mag.ProcExt, ".proc");
    EXPECT_EQ(mag.ProcFile, "magstep.proc");
    const COhSStepMng ohs;
    EXPECT_EQ(ohs.FileMagic, 0x72717681);
    EXPECT_EQ(ohs.FileVersion, 1);
    EXPECT_EQ(ohs.ProcExt, ".proc_os");
    EXPECT_EQ(ohs.ProcFile, "ohsstep.proc_os");
    EXPECT_TRUE(mag.StepList().IsEmpty());
    EXPECT_TRUE(ohs.StepList().IsEmpty());
}

// Magic, version 2 and a count of 1, then 1.5f, 300 (0x012C), 37.5f (0x42160000), 2.0f and 3
// cycles: a 20-byte record. The overhead file has version 1 and a 12-byte record of 10.0f, 200
// (0xC8) and level 2.
TEST_F(ProgramFileTest, SmallFilesHaveExactlyTheseBytes) {
    CMagStepMng mag;
    mag.AppendStep({1.5f, 300, 37.5f, 2.0f, 3});
    ASSERT_EQ(mag.SaveProgram(dir / "a.proc"), 0);
    EXPECT_EQ(Read(dir / "a.proc"),
              (Bytes{0x79, 0x76, 0x71, 0x72, 2,    0,    0,    0, 1, 0,    0,
                     0,    0x00, 0x00, 0xC0, 0x3F, 0x2C, 0x01, 0, 0, 0x00, 0x00,
                     0x16, 0x42, 0x00, 0x00, 0x00, 0x40, 3,    0, 0, 0}));
    COhSStepMng ohs;
    ohs.AppendStep({10.0f, 200, 2});
    ASSERT_EQ(ohs.SaveProgram(dir / "a.proc_os"), 0);
    EXPECT_EQ(Read(dir / "a.proc_os"), (Bytes{0x81, 0x76, 0x71, 0x72, 1,    0, 0, 0, 1, 0, 0, 0,
                                              0x00, 0x00, 0x20, 0x41, 0xC8, 0, 0, 0, 2, 0, 0, 0}));
}

// A step that waits or ramps needs version 3, with both fields on every step; a program
// without either is written as version 2, as before.
TEST_F(ProgramFileTest, WaitingAndRampsTakeVersionThreeOnlyWhenUsed) {
    CMagStepMng plain;
    plain.AppendStep({60.0f, 500, 80.0f, 10.0f, 1});
    ASSERT_EQ(plain.SaveProgram(dir / "plain.proc"), 0);
    CFileBytes v2;
    v2.Header(kMag, 2, 1).Float(60.0f).Int(500).Float(80.0f).Float(10.0f).Int(1);
    EXPECT_EQ(Read(dir / "plain.proc"), v2.bytes);

    CMagStepMng held;
    held.AppendStep({60.0f, 500, 80.0f, 10.0f, 1, true});
    held.AppendStep({30.0f, 400, 120.0f, 0.0f, 2, false, 1.5f});
    ASSERT_EQ(held.SaveProgram(dir / "held.proc"), 0);
    CFileBytes v3;
    v3.Header(kMag, 3, 2);
    // A step that waits but has no ramp is written with a wait word of 1 and a ramp of -1.0, so
    // version-3 records are 28 bytes.
    v3.Float(60.0f).Int(500).Float(80.0f).Float(10.0f).Int(1).Int(1).Float(-1.0f);
    v3.Float(30.0f).Int(400).Float(120.0f).Float(0.0f).Int(2).Int(0).Float(1.5f);
    EXPECT_EQ(Read(dir / "held.proc"), v3.bytes);

    CMagStepMng loaded;
    ASSERT_EQ(loaded.LoadProgram(Write("v3.proc", v3.bytes)), 0);
    EXPECT_EQ(StepBits(loaded), StepBits(held));
    // Any non-zero wait word reads as waiting.
    CFileBytes odd;
    odd.Header(kMag, 3, 1).Float(1.0f).Int(1).Float(40.0f).Float(0.0f).Int(1).Int(7).Float(2.0f);
    ASSERT_EQ(loaded.LoadProgram(Write("odd.proc", odd.bytes)), 0);
    ASSERT_EQ(loaded.StepList().Count(), 1);
    EXPECT_TRUE(loaded.StepList().begin()->WaitTemp);
}

TEST_F(ProgramFileTest, MagneticProgramsRoundTripBitForBit) {
    CMagStepMng saved;
    saved.AppendStep({3725.9f, 1500, 37.6f, 60.0f, 2});
    saved.AppendStep({});  // every field "not given"
    saved.AppendStep({kNaN, std::numeric_limits<int32_t>::min(), -kInf, 1e30f, 0});
    const fs::path path = dir / "m.proc";
    ASSERT_EQ(saved.SaveProgram(path), 0);
    // There are no waits or ramps, so the file is written as version 2: a 12-byte header plus 3
    // records of 20 bytes, 72 bytes in all.
    EXPECT_EQ(fs::file_size(path), 12u + 3 * 20);

    CMagStepMng loaded;
    ASSERT_EQ(loaded.LoadProgram(path), 0);
    EXPECT_EQ(StepBits(loaded), StepBits(saved));

    // Saving again over the file truncates it.
    saved.ClearSteps();
    ASSERT_EQ(saved.SaveProgram(path), 0);
    EXPECT_EQ(fs::file_size(path), 12u);
    EXPECT_EQ(loaded.LoadProgram(path), 0);
    EXPECT_TRUE(loaded.StepList().IsEmpty());
}

TEST_F(ProgramFileTest, OverheadProgramsRoundTripBitForBit) {
    COhSStepMng saved;
    saved.AppendStep({12.5f, 800, 3});
    saved.AppendStep({});
    saved.AppendStep({kNaN, -7, std::numeric_limits<int32_t>::max()});
    const fs::path path = dir / "o.proc_os";
    ASSERT_EQ(saved.SaveProgram(path), 0);
    // 12 header bytes plus 3 records of 12 bytes, 48 bytes in all.
    EXPECT_EQ(fs::file_size(path), 12u + 3 * 12);

    COhSStepMng loaded;
    ASSERT_EQ(loaded.LoadProgram(path), 0);
    EXPECT_EQ(StepBits(loaded), StepBits(saved));
}

// Version-1 records hold only run time, speed and temperature, 12 bytes each; the rest time is
// filled with -1, shown as 00:00:00, and the cycles count is shown as 1.
TEST_F(ProgramFileTest, VersionOneMagneticStepsGetNoRestAndOneCycle) {
    CFileBytes file;
    file.Header(kMag, 1, 3);
    for (int i = 1; i <= 3; ++i)
        file.Float(10.0f * i).Int(100 * i).Float(20.0f + i);
    CMagStepMng mng;
    ASSERT_EQ(mng.LoadProgram(Write("v1.proc", file.bytes)), 0);
    ASSERT_EQ(mng.StepList().Count(), 3);
    int i = 1;
    for (const MagStepPrm& step : mng.StepList()) {
        EXPECT_EQ(step.RunTime, 10.0f * i);
        EXPECT_EQ(step.SetSpeed, 100 * i);
        EXPECT_EQ(step.SetTem, 20.0f + i);
        EXPECT_EQ(step.RestTime, -1.0f);
        EXPECT_EQ(RestTimeText(step), "00:00:00");
        EXPECT_EQ(CyclesText(step), "1");
        ++i;
    }
}

// One load input, with the expected return code and the number of steps left in the list
// afterwards.
struct CLoadCase {
    const char* name;
    Bytes bytes;
    int result;
    int32_t steps;
};

// Each load starts from a list holding a step, which every outcome must replace.
TEST_F(ProgramFileTest, MagneticLoadOutcomes) {
    const auto step = [](CFileBytes& f) -> CFileBytes& {
        return f.Float(5.0f).Int(600).Float(40.0f).Float(1.0f).Int(2);
    };
    // Each case chains on its own builder, because a shared one would keep collecting bytes.
    CFileBytes f[13];
    // Codes seen here: -3 for a magic that is wrong or cut short, -4 for a header or record cut
    // short, 1 for a newer version, and 0 otherwise. Records read before a cut are kept. A count
    // of two billion reads its one record, then fails. Bytes after the last step are ignored. Two
    // 20-byte records read as version 3 give one 28-byte step, then a cut.
    const CLoadCase cases[] = {
        {"empty file", {}, -3, 0},
        {"one byte", Bytes{0x79}, -3, 0},
        {"magic cut short", f[0].Int(kMag).Cut(1).bytes, -3, 0},
        {"no version", f[1].Int(kMag).bytes, -4, 0},
        {"no count", f[2].Int(kMag).Int(2).bytes, -4, 0},
        {"overhead file", step(f[3].Header(kOhS, 1, 1)).bytes, -3, 0},
        {"newer version", step(f[4].Header(kMag, 4, 1)).bytes, 1, 0},
        {"no steps", f[5].Header(kMag, 2, 0).bytes, 0, 0},
        {"negative count", step(f[6].Header(kMag, 2, -5)).bytes, 0, 0},
        {"third record cut", step(step(step(f[7].Header(kMag, 2, 3)))).Cut(1).bytes, -4, 2},
        {"count of two billion", step(f[8].Header(kMag, 2, 2000000000)).bytes, -4, 1},
        {"bytes after the last step", step(f[9].Header(kMag, 2, 1)).Int(99).bytes, 0, 1},
        {"version 3 record without its ramp", step(f[11].Header(kMag, 3, 1)).Int(1).bytes, -4, 0},
        {"version 3 with 20-byte records", step(step(f[12].Header(kMag, 3, 2))).bytes, -4, 1},
        {"version 0 has short records",
         f[10].Header(kMag, 0, 2).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).bytes, 0, 2},
    };
    // A fresh manager holding one step for each case shows that every outcome replaces the list.
    for (const CLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMagStepMng mng;
        mng.AppendStep({});
        EXPECT_EQ(mng.LoadProgram(Write("case.proc", c.bytes)), c.result);
        EXPECT_EQ(mng.StepList().Count(), c.steps);
    }
}

// Overhead records are 12 bytes, so cutting 4 bytes from the second record leaves one step and
// gives -4.
TEST_F(ProgramFileTest, OverheadLoadOutcomes) {
    const auto step = [](CFileBytes& f) -> CFileBytes& { return f.Float(5.0f).Int(600).Int(2); };
    CFileBytes f[4];
    const CLoadCase cases[] = {
        {"magnetic file", step(f[0].Header(kMag, 1, 1)).bytes, -3, 0},
        {"three bytes", Bytes{0x81, 0x76, 0x71}, -3, 0},
        {"newer version", step(f[1].Header(kOhS, 2, 1)).bytes, 1, 0},
        {"second record cut", step(step(f[2].Header(kOhS, 1, 2))).Cut(4).bytes, -4, 1},
        {"count of two billion", step(f[3].Header(kOhS, 1, 2000000000)).bytes, -4, 1},
    };
    for (const CLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        COhSStepMng mng;
        mng.AppendStep({});
        EXPECT_EQ(mng.LoadProgram(Write("case.proc_os", c.bytes)), c.result);
        EXPECT_EQ(mng.StepList().Count(), c.steps);
    }
}

// An empty path gives -1. A missing file, a folder, a character device, a FIFO or a file over
// kMaxProgramFileBytes each give -2, and the list is still emptied.
TEST_F(ProgramFileTest, PathsThatAreNoProgramFileAreRefusedWithoutBlocking) {
    const fs::path fifo = Fifo();
    const fs::path huge = dir / "huge.proc";
    Write("huge.proc", CFileBytes().Header(kMag, 2, 2000000000).bytes);
    // The valid header stays; only the size makes the file too large.
    fs::resize_file(huge, kMaxProgramFileBytes + 1);  // sparse: costs no disk
    const struct {
        fs::path path;
        int result;
    } cases[] = {
        {"", -1},          {dir / "missing.proc", -2}, {dir, -2},
        {"/dev/null", -2}, {"/dev/zero", -2},          {fifo, -2},
        {huge, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CMagStepMng mng;
        mng.AppendStep({});
        EXPECT_EQ(WithoutBlocking(fifo, [&] { return mng.LoadProgram(c.path); }), c.result);
        EXPECT_TRUE(mng.StepList().IsEmpty());
    }
}

// An empty path gives -1; a missing folder, an existing folder, a FIFO or a device gives -2.
TEST_F(ProgramFileTest, SaveRefusesPathsItCannotCreateAsAFile) {
    const fs::path fifo = Fifo();
    const struct {
        fs::path path;
        int result;
    } cases[] = {
        {"", -1}, {dir / "no-such-folder" / "p.proc", -2}, {dir, -2}, {fifo, -2}, {"/dev/null", -2},
    };
    CMagStepMng mng;
    mng.AppendStep({1.0f, 100, 30.0f, 1.0f, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithoutBlocking(fifo, [&] { return mng.SaveProgram(c.path); }), c.result);
    }
}

// Fifty 12-byte steps make a 612-byte file, so a 100-byte size limit stops the write part way.
TEST_F(ProgramFileTest, AFailingWriteReportsMinusThreeAndKeepsThePartialFile) {
    COhSStepMng mng;
    for (int i = 0; i < 50; ++i)
        mng.AppendStep({1.0f, i, 1});
    const fs::path path = dir / "partial.proc_os";
    // The file size limit makes the write fail part way, as a full disk would.
    const auto saveWithin100Bytes = [&] {
        // Ignoring SIGXFSZ makes the write return an error instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        return mng.SaveProgram(path);
    };
    // This runs in a death-test child, so the signal and limit settings do not reach later tests;
    // exit code 3 carries the return value -3.
    EXPECT_EXIT(std::_Exit(-saveWithin100Bytes()), ::testing::ExitedWithCode(3), "");
    // The 100 bytes written before the failure stay on disk.
    EXPECT_EQ(fs::file_size(path), 100u);
}

}  // namespace
}  // namespace quorvel
