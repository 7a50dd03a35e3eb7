/*
 * Declares the 'scan' and 'ports' commands: for each, its option grammar, its help text and its
 * entry point, which returns an exit status.
 */
#pragma once

#include "cli/cli_args.h"

namespace quorvel::cli {

extern const CCliGrammar kScanGrammar;
extern const char kScanHelp[];
int RunScan(const CCliArgs& args);

extern const CCliGrammar kPortsGrammar;
extern const char kPortsHelp[];
int RunPorts(const CCliArgs& args);

}  // namespace quorvel::cli
