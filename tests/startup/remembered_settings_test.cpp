/*
 * Checks the settings kept in SoftParameter.ini inside a settings folder. ReadSettings and
 * WriteSettings handle the six remembered MagnetStir values, and further readers take the grace
 * period and waiting limits from the Station section. Per-instrument choices have their own
 * sections and alarm sections. A missing file or key gives defaults, writing keeps the file's
 * other lines and creates a missing folder, and the Station values are clamped to fixed ranges. A
 * family's first instrument uses the base section and a later one a numbered section, and a serial
 * port is remembered by its by-id link where one exists.
 */
#include "platform/remembered_settings.h"
#include "platform/instrument_choices.h"
#include "platform/station_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/profile_file.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CTempDir;

// The defaults are -1 for speed, temperature and times, 0 for the control mode, and an empty
// procedure path.
void ExpectDefaults(const CRememberedSettings& s) {
    EXPECT_EQ(s.IniSetSpeed, -1);
    EXPECT_EQ(s.IniTemCtrlMode, 0);
    EXPECT_EQ(s.IniSetTem, -1.0f);
    EXPECT_EQ(s.IniSetTimeHour, -1);
    EXPECT_EQ(s.IniSetTimeMin, -1);
    EXPECT_EQ(s.IniProcFP, "");
}

TEST(RememberedSettings, MissingFileOrKeysGiveTheDefaults) {
    const CTempDir dir;
    ExpectDefaults(ReadSettings(dir.Dir()));
    // An unknown key in MagnetStir, or the right key in another section, still gives defaults.
    dir.Write("SoftParameter.ini", "[MagnetStir]\r\nOther=1\r\n[Elsewhere]\r\nMS_SetSpeed=300\r\n");
    ExpectDefaults(ReadSettings(dir.Dir()));
}

TEST(RememberedSettings, ReadsEveryKey) {
    const CTempDir dir;
    // Names match regardless of case, and the quoted path loses its quotes but keeps its
    // backslashes.
    dir.Write("SoftParameter.ini",
              "[magnetstir]\r\nms_setspeed=1200\r\nMS_TemCtrlMode=2\r\nMS_SetTimeHour=1\r\n"
              "MS_SetTimeMin=30\r\nMS_SetTem=37.6\r\nMS_ProcFP=\"C:\\runs\\a b.proc\"\r\n");
    const CRememberedSettings s = ReadSettings(dir.Dir());
    EXPECT_EQ(s.IniSetSpeed, 1200);
    EXPECT_EQ(s.IniTemCtrlMode, 2);
    EXPECT_EQ(s.IniSetTimeHour, 1);
    EXPECT_EQ(s.IniSetTimeMin, 30);
    EXPECT_FLOAT_EQ(s.IniSetTem, 37.6f);
    EXPECT_EQ(s.IniProcFP, "C:\\runs\\a b.proc");
}

TEST(RememberedSettings, WritesTheKeysInOrderAndKeepsTheRestOfTheFile) {
    const CTempDir dir;
    dir.Write("SoftParameter.ini",
              "; kept\n[Window]\nx=5\n\n[MagnetStir]\nMS_SetTem=37.6\nMS_ProcFP=/data/run.proc\n");
    CRememberedSettings s = ReadSettings(dir.Dir());
    s.IniSetSpeed = 800;
    s.IniSetTimeMin = 5;
    // Keys already in the section keep their place and values, and the four missing ones are
    // appended after them in table order with the file's LF line ends.
    ASSERT_EQ(WriteSettings(dir.Dir(), s), 0);
    EXPECT_EQ(dir.Read("SoftParameter.ini"),
              "; kept\n[Window]\nx=5\n\n[MagnetStir]\nMS_SetTem=37.6\nMS_ProcFP=/data/run.proc\n"
              "MS_SetSpeed=800\nMS_TemCtrlMode=0\nMS_SetTimeHour=-1\nMS_SetTimeMin=5\n");
    const CRememberedSettings back = ReadSettings(dir.Dir());
    EXPECT_EQ(back.IniSetSpeed, 800);
    EXPECT_FLOAT_EQ(back.IniSetTem, 37.6f);
    EXPECT_EQ(back.IniProcFP, "/data/run.proc");
}

TEST(RememberedSettings, NewFileHoldsTheSixKeysInTableOrder) {
    const CTempDir dir;
    // The settings folder of an installed copy may not exist yet.
    ASSERT_EQ(WriteSettings(dir.File("config/quorvel/"), CRememberedSettings{}), 0);
    // The new file uses CRLF, and the -1.0 temperature is written as -1.
    EXPECT_EQ(dir.Read("config/quorvel/SoftParameter.ini"),
              "[MagnetStir]\r\nMS_SetSpeed=-1\r\nMS_TemCtrlMode=0\r\nMS_SetTimeHour=-1\r\n"
              "MS_SetTimeMin=-1\r\nMS_SetTem=-1\r\nMS_ProcFP=\r\n");
    ExpectDefaults(ReadSettings(dir.File("config/quorvel/")));
    dir.Write("file", "x");
    // No folder can be made below a regular file, so the write returns kProfileNotWritten.
    EXPECT_EQ(WriteSettings(dir.File("file/quorvel/"), CRememberedSettings{}), kProfileNotWritten);
}

TEST(RememberedSettings, TemperatureTextConvertsLikeWtof) {
    // Empty text gives -1 like a missing key, and a leading number before junk is read. Inf, hex
    // and a lone dot give 0, and values beyond the float range give -1.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"", -1.0f},    {"37.6", 37.6f}, {" -4.5e1x", -45.0f}, {"+.5", 0.5f},
        {"12.", 12.0f}, {"7e", 7.0f},    {"abc", 0.0f},        {".", 0.0f},
        {"inf", 0.0f},  {"0x1p3", 0.0f}, {"1e39", -1.0f},      {"1e999", -1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ParseSetTem(c.text), c.value) << c.text;
    }
}

TEST(RememberedSettings, TemperatureIsStoredWithOneDecimalAndWholeDegreesStillRead) {
    // The value is stored with one decimal place, so 37.66 rounds to 37.7.
    EXPECT_EQ(FormatSetTem(45.5f), "45.5");
    EXPECT_EQ(FormatSetTem(37.66f), "37.7");
    EXPECT_EQ(FormatSetTem(40.0f), "40.0");
    EXPECT_EQ(FormatSetTem(-1.0f), "-1");
    // -1.0, -0.5, NaN and infinity are all stored as -1.
    EXPECT_EQ(FormatSetTem(-0.5f), "-1");
    EXPECT_EQ(FormatSetTem(std::numeric_limits<float>::quiet_NaN()), "-1");
    EXPECT_EQ(FormatSetTem(std::numeric_limits<float>::infinity()), "-1");
    const CTempDir dir;
    dir.Write("SoftParameter.ini", "[MagnetStir]\r\nMS_SetTem=45\r\n");
    // A value without a decimal point still reads as 45.
    EXPECT_FLOAT_EQ(ReadSettings(dir.Dir()).IniSetTem, 45.0f);
}

TEST(StationSettings, TheGracePeriodHasASectionOfItsOwn) {
    const CTempDir dir;
    // Without a file, the grace period is 60 seconds.
    EXPECT_EQ(ReadLinkGraceSeconds(dir.Dir()), 60) << "no file";
    // Only the Station section counts. Values are clamped to 0 through 86400, and "15 s" reads as
    // 15.
    const std::pair<const char*, int> cases[] = {
        {"[MagnetStir]\r\nLinkGraceSeconds=5\r\n", 60},
        {"[Station]\r\nLinkGraceSeconds=0\r\n", 0},
        {"[station]\r\nlinkgraceseconds=15 s\r\n", 15},
        {"[Station]\r\nLinkGraceSeconds=-4\r\n", 0},
        {"[Station]\r\nLinkGraceSeconds=999999\r\n", 86400},
    };
    for (const auto& [text, seconds] : cases) {
        dir.Write("SoftParameter.ini", text);
        EXPECT_EQ(ReadLinkGraceSeconds(dir.Dir()), seconds) << text;
    }
}

TEST(StationSettings, WaitingStepsToleranceAndLongestWait) {
    const CTempDir dir;
    // Without a file, the tolerance is 20 tenths and the longest wait is 120 minutes.
    EXPECT_EQ(ReadWaitToleranceTenths(dir.Dir()), 20) << "no file";
    EXPECT_EQ(ReadMaxWaitMinutes(dir.Dir()), 120) << "no file";
    // The tolerance is clamped to 1 through 500 tenths and the wait to 0 through 10080 minutes,
    // each read only from the Station section.
    const std::tuple<const char*, int, int> cases[] = {
        {"[Station]\r\nWaitToleranceTenths=5\r\nMaxWaitMinutes=30\r\n", 5, 30},
        {"[MagnetStir]\r\nWaitToleranceTenths=5\r\n", 20, 120},
        {"[Station]\r\nWaitToleranceTenths=0\r\nMaxWaitMinutes=-1\r\n", 1, 0},
        {"[Station]\r\nWaitToleranceTenths=9999\r\nMaxWaitMinutes=99999999\r\n", 500, 10080},
    };
    for (const auto& [text, tenths, minutes] : cases) {
        dir.Write("SoftParameter.ini", text);
        EXPECT_EQ(ReadWaitToleranceTenths(dir.Dir()), tenths) << text;
        EXPECT_EQ(ReadMaxWaitMinutes(dir.Dir()), minutes) << text;
    }
}

TEST(InstrumentChoices, EachFamilyKeepsItsFirstSectionAndTheOthersGetTheirOwn) {
    const CTempDir dir;
    // The flag picks the family: true reads MagnetStir sections with MS_ keys, false reads
    // OverheadStir with OS_ keys.
    const std::vector<CInstrumentChoice> none = ReadInstrumentChoices(dir.Dir(), false);
    // Even with no file, one empty choice comes back, with no port and model -1.
    ASSERT_EQ(none.size(), 1u) << "the first is always there";
    EXPECT_EQ(none[0].port, "");
    EXPECT_EQ(none[0].model, -1);

    // An existing file: the magnetic stirrer's values, an old overhead entry.
    const std::string magnetic = "; kept\r\n[MagnetStir]\r\nMS_SetSpeed=400\r\nOS_Port=ttyS9\r\n";
    dir.Write("SoftParameter.ini",
              magnetic + "[OverheadStir]\r\nOS_Port=ttyUSB1\r\nOS_Model=3\r\n");
    // The OS_Port line inside MagnetStir is not taken as a magnetic port.
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[0].port, "") << "a key of another family";
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), false)[0].port, "ttyUSB1");

    const std::vector<CInstrumentChoice> plates{
        {"ttyUSB0", 9, "Plate A"}, {"", 8, ""}, {"/tmp/sim dir/ttySIM0", 11, "Plate C"}};
    ASSERT_EQ(WriteInstrumentChoices(dir.Dir(), true, plates), 0);
    const std::string written = dir.Read("SoftParameter.ini");
    // The file's leading lines, including the comment and MS_SetSpeed, stay byte for byte.
    EXPECT_EQ(written.substr(0, magnetic.size()), magnetic);
    EXPECT_NE(written.find("[MagnetStir3]"), std::string::npos);
    const std::vector<CInstrumentChoice> back = ReadInstrumentChoices(dir.Dir(), true);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].port, plates[i].port) << i;
        EXPECT_EQ(back[i].model, plates[i].model) << i;
        EXPECT_EQ(back[i].name, plates[i].name) << i;
    }
    // The magnetic write leaves MS_SetSpeed in MagnetStir and the whole OverheadStir section in
    // place.
    EXPECT_EQ(ReadSettings(dir.Dir()).IniSetSpeed, 400);
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), false)[0].model, 3) << "the other family untouched";

    // A shorter list leaves no stale instrument to reconnect.
    ASSERT_EQ(WriteInstrumentChoices(dir.Dir(), true, {plates[0]}), 0);
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true).size(), 1u);

    // A model the station does not know is no model.
    for (const char* model : {"6", "-3"}) {
        dir.Write("SoftParameter.ini", std::string("[OverheadStir]\r\nOS_Model=") + model);
        EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), false)[0].model, -1) << model;
    }
}

TEST(InstrumentChoices, AForgottenInstrumentsSectionGoesAndTheOthersKeepTheirs) {
    const CTempDir dir;
    dir.Write("SoftParameter.ini",
              "[MagnetStir]\r\nMS_SetSpeed=400\r\nMS_Port=ttyUSB0\r\nMS_Name=Plate A\r\n"
              "[MagnetStir2]\r\nMS_Port=ttyUSB1\r\nMS_Model=8\r\nMS_SetSpeed=500\r\n"
              "[MagnetStir3]\r\nMS_Port=ttyUSB2\r\nMS_Name=Plate C\r\nMS_SetSpeed=600\r\n"
              "[Alarms]\r\nLimitOn=1\r\n[Alarms MagnetStir2]\r\nLimitOn=1\r\n"
              "[Alarms MagnetStir3]\r\nLimitOn=1\r\n");
    // Forgetting index 1 removes MagnetStir2 and its Alarms MagnetStir2 section, but later places
    // stay.
    ASSERT_EQ(ForgetInstrumentChoice(dir.Dir(), true, 1), 0);
    EXPECT_EQ(dir.Read("SoftParameter.ini").find("MagnetStir2]"), std::string::npos)
        << "its thresholds go too";
    EXPECT_NE(dir.Read("SoftParameter.ini").find("[Alarms MagnetStir3]"), std::string::npos);
    std::vector<CInstrumentChoice> left = ReadInstrumentChoices(dir.Dir(), true);
    ASSERT_EQ(left.size(), 3u) << "the third keeps its place";
    // The forgotten place reads back as an empty choice.
    EXPECT_EQ(left[1].port, "");
    EXPECT_EQ(left[2].port, "ttyUSB2");
    EXPECT_EQ(left[2].name, "Plate C");
    // ReadSettings takes a section name for an instrument other than the first.
    EXPECT_EQ(ReadSettings(dir.Dir(), "MagnetStir3").IniSetSpeed, 600);

    // Written back with the place empty, it gets no section again.
    ASSERT_EQ(WriteInstrumentChoices(dir.Dir(), true, {left[0], {}, left[2]}), 0);
    EXPECT_EQ(dir.Read("SoftParameter.ini").find("MagnetStir2]"), std::string::npos);
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[2].port, "ttyUSB2");

    // The first keeps its section and set values, so an existing file still works.
    ASSERT_EQ(ForgetInstrumentChoice(dir.Dir(), true, 0), 0);
    // After forgetting index 0, its port and name read empty, while MagnetStir, its MS_SetSpeed
    // and the plain Alarms section remain.
    left = ReadInstrumentChoices(dir.Dir(), true);
    EXPECT_EQ(left[0].port, "");
    EXPECT_EQ(left[0].name, "");
    EXPECT_EQ(ReadSettings(dir.Dir()).IniSetSpeed, 400);
    EXPECT_NE(dir.Read("SoftParameter.ini").find("[Alarms]"), std::string::npos);
    EXPECT_EQ(left[2].name, "Plate C");
}

// An instrument served without the station's window has the thresholds the station keeps
// for it where the station remembers it on that port, else a section of its own.
TEST(InstrumentChoices, AnInstrumentOnAPortHasTheStationsAlarmSectionOrOneOfItsOwn) {
    const CTempDir dir;
    dir.Write("SoftParameter.ini",
              "[MagnetStir]\r\nMS_Port=" + dir.Dir() + "ttyUSB0\r\n[MagnetStir3]\r\nMS_Port=" +
                  dir.Dir() + "ttyUSB2\r\n[OverheadStir]\r\nOS_Port=" + dir.Dir() + "ttyUSB5\r\n");
    const struct {
        bool magnetic;
        std::string port;
        std::string section;
    } cases[] = {
        {true, "ttyUSB0", "Alarms"},     {true, "ttyUSB2", "Alarms MagnetStir3"},
        {false, "ttyUSB5", "Alarms 2"},  {true, "ttyUSB5", "Alarms key"},  // another family's
        {true, "ttyUSB9", "Alarms key"},
    };
    for (const auto& c : cases) {
        // ttyUSB0 in MagnetStir gets Alarms, and ttyUSB2 in MagnetStir3 gets Alarms MagnetStir3.
        // The overhead stirrer's port gets Alarms 2, and a port not remembered in the asked family
        // gets Alarms followed by the given key.
        EXPECT_EQ(AlarmSectionFor(dir.Dir(), c.magnetic, dir.Dir() + c.port, "key"), c.section)
            << c.port;
    }
}

TEST(InstrumentChoices, APortIsRememberedByItsStableNameWhereThereIsOne) {
    const CTempDir dir;
    dir.Write("ttyUSB3", "");
    dir.Write("ttyUSB4", "");
    std::filesystem::create_directory(dir.Dir() + "by-id");
    std::filesystem::create_symlink(dir.Dir() + "ttyUSB3",
                                    dir.Dir() + "by-id/usb-Lab_Plate_A1-port0");
    const std::string byId = dir.Dir() + "by-id/";
    // A device with a by-id link is remembered under that link. A device without one keeps its own
    // path, as does any port when the by-id folder is missing.
    EXPECT_EQ(StablePortName(dir.Dir() + "ttyUSB3", byId), byId + "usb-Lab_Plate_A1-port0");
    EXPECT_EQ(StablePortName(dir.Dir() + "ttyUSB4", byId), dir.Dir() + "ttyUSB4");
    EXPECT_EQ(StablePortName("ttyS0", dir.Dir() + "no-such-folder/"), "ttyS0");
    // SerialDeviceOf resolves the by-id link back to the device path.
    EXPECT_EQ(SerialDeviceOf(byId + "usb-Lab_Plate_A1-port0"), dir.Dir() + "ttyUSB3");
}

}  // namespace
}  // namespace quorvel
