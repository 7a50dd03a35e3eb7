#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvel::cli {

// A command line: the command word, its plain arguments and its --options.
struct CCliArgs {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;              // --name VALUE (the last one given)
    std::map<std::string, std::vector<std::string>> lists;  // every VALUE of --name, in order
    std::set<std::string> flags;                            // --name

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string Value(const std::string& name, const std::string& fallback = {}) const;
};

// Options of one command: which take a value and which stand alone.
struct CCliGrammar {
    std::set<std::string> valued;
    std::set<std::string> flags;
};

// Empty on success, otherwise what is wrong. argv[0] is the program, argv[1] the command.
std::string ParseCliArgs(int argc, const char* const* argv, const CCliGrammar& grammar,
                         CCliArgs* out);

// Whole decimal numbers only; false when the text is anything else or out of range.
bool ParseWholeNumber(const std::string& text, long min, long max, long* out);

}  // namespace quorvel::cli
