/*
 * Tests the command-line parser, the whole-number parser, the busy-port hint and the JSON string
 * escaping. The parser takes a grammar listing the options that take a value and the flags that do
 * not. It fills a command, plain arguments, option values and flags, and it returns an empty
 * string on success or an error text otherwise.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "cli/cli_args.h"
#include "cli/port_refusal.h"
#include "cli/report_writer.h"

namespace quorvel::cli {
namespace {

TEST(CliArgs, OptionsFlagsAndPlainArguments) {
    const char* argv[] = {"quorvel-cli", "run", "prog.proc", "--port", "ttyUSB0", "--json"};
    CCliArgs args;
    EXPECT_EQ(ParseCliArgs(6, argv, CCliGrammar{{"--port"}, {"--json"}}, &args), "");
    EXPECT_EQ(args.command, "run");
    EXPECT_EQ(args.positional, std::vector<std::string>{"prog.proc"});
    EXPECT_EQ(args.Value("--port"), "ttyUSB0");
    EXPECT_TRUE(args.Has("--json"));
    const char* missing[] = {"quorvel-cli", "scan", "--port"};
    // An option that needs a value but ends the argument list is an error, and so is an option the
    // grammar does not list.
    EXPECT_NE(ParseCliArgs(3, missing, CCliGrammar{{"--port"}, {}}, &args), "");
    const char* unknown[] = {"quorvel-cli", "scan", "--bogus"};
    EXPECT_NE(ParseCliArgs(3, unknown, CCliGrammar{{"--port"}, {}}, &args), "");
    long n = 0;
    // The bounds are inclusive, so 11 is accepted and 12 rejected. Trailing characters and values
    // past the range of a long are also rejected.
    EXPECT_TRUE(ParseWholeNumber("11", 0, 11, &n));
    EXPECT_FALSE(ParseWholeNumber("12", 0, 11, &n));
    EXPECT_FALSE(ParseWholeNumber("3x", 0, 11, &n));
    EXPECT_FALSE(ParseWholeNumber("99999999999999999999", 0, 11, &n));
}

TEST(PortRefusal, ABusyPortWhileModemManagerRunsGetsTheUdevProperty) {
    const std::string hint = BusyPortHint({"ttyUSB1", "ttyACM0"}, true);
    EXPECT_NE(hint.find("ModemManager is running"), std::string::npos);
    EXPECT_NE(hint.find("ttyUSB1 busy"), std::string::npos);
    EXPECT_NE(hint.find("udevadm info -q property -n /dev/ttyUSB1"), std::string::npos);
    EXPECT_NE(hint.find("ENV{ID_MM_DEVICE_IGNORE}=\"1\""), std::string::npos);
    // With ModemManager not running, a busy port gets no hint, and an empty port list gets none
    // either.
    EXPECT_EQ(BusyPortHint({"ttyUSB1"}, false), "") << "busy for another reason";
    EXPECT_EQ(BusyPortHint({}, true), "");
    EXPECT_NE(PortRefusalText(EACCES).find("dialout"), std::string::npos);
}

TEST(ReportWriter, JsonEscapesWhatWouldBreakIt) {
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    // Non-ASCII UTF-8 text passes through unchanged.
    EXPECT_EQ(JsonString("温度"), "\"温度\"");
}

}  // namespace
}  // namespace quorvel::cli
