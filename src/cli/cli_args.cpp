/*
 * Splits argv into a command, flags, valued options and plain arguments by a per-command grammar,
 * and parses bounded whole numbers.
 */
#include "cli/cli_args.h"

#include <cerrno>
#include <cstdlib>

namespace quorvel::cli {

std::string CCliArgs::Value(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

std::string ParseCliArgs(int argc, const char* const* argv, const CCliGrammar& grammar,
                         CCliArgs* out) {
    if (argc >= 2) out->command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // -h is taken as --help for any command, even when the grammar does not list it.
        if (arg == "-h") {
            out->flags.insert("--help");
        } else if (grammar.flags.count(arg) != 0) {
            out->flags.insert(arg);
        } else if (grammar.valued.count(arg) != 0) {
            if (i + 1 >= argc) return "option " + arg + " needs a value";
            // The next word is taken as the value even if it starts with --, so "--out --help"
            // stores "--help".
            out->values[arg] = argv[++i];
            out->lists[arg].push_back(argv[i]);
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else {
            out->positional.push_back(arg);
        }
    }
    return {};
}

bool ParseWholeNumber(const std::string& text, long min, long max, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // end must reach the terminator, so "12a" fails. strtol skips leading spaces, so " 12" passes.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

}  // namespace quorvel::cli
