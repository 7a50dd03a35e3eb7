#pragma once

#include <atomic>

#include "cli/cli_args.h"

namespace quorvel::cli {

extern const CCliGrammar kRunGrammar;
extern const char kRunHelp[];
int RunProgram(const CCliArgs& args);

extern const CCliGrammar kRecordGrammar;
extern const char kRecordHelp[];
int RunRecording(const CCliArgs& args);

// The operator texts in the language of --lang, else of the environment.
void ChooseLanguage(const CCliArgs& args);
// From now on SIGINT and SIGTERM are counted, not fatal: the count.
const std::atomic<int>& CatchStopSignals();

}  // namespace quorvel::cli
