#pragma once

#include "cli/cli_args.h"

namespace quorvel::cli {

extern const CCliGrammar kRunGrammar;
extern const char kRunHelp[];
int RunProgram(const CCliArgs& args);

extern const CCliGrammar kRecordGrammar;
extern const char kRecordHelp[];
int RunRecording(const CCliArgs& args);

}  // namespace quorvel::cli
