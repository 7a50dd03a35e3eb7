/*
 * Declares the serve command's grammar, its help text and its entry point.
 */
#pragma once

#include "cli/cli_args.h"

namespace quorvel::cli {

extern const CCliGrammar kServeGrammar;
extern const char kServeHelp[];
int RunServe(const CCliArgs& args);

}  // namespace quorvel::cli
