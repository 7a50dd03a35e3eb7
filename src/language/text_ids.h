#pragma once

namespace quorvel {

// Operator texts that several parts of the station show, by name. Texts that one file
// alone shows are named there.
inline constexpr int kTextNoValue = 14;            // a read-out with nothing to show
inline constexpr int kTextCheckSeparator = 58;     // between the checks of one message
inline constexpr int kTextCheckEnd = 59;           // after the last check of a message
inline constexpr int kTextProgramNotOpened = 144;  // a program file that did not load
inline constexpr int kTextEmptyProgram = 149;      // a program without steps
inline constexpr int kTextNoSamples = 155;         // an export without samples
inline constexpr int kTextExportFailed = 160;      // an export that was not written
inline constexpr int kTextFunctionRuns = 277;      // refused while a function runs

// Unattended runs.
inline constexpr int kTextLinkLost = 230;       // a read-out while a worker retries
inline constexpr int kTextLinkBack = 231;       // the instrument answers again
inline constexpr int kTextJournalFailed = 232;  // %s: what went wrong
inline constexpr int kTextUnfinishedRun = 233;  // %s start time, %d samples; then the path
inline constexpr int kTextOpenFolder = 234;     // the button beside text 233

// Program steps that wait for their temperature.
inline constexpr int kTextWaitGaveUp = 708;  // the longest wait is over, the step runs on

}  // namespace quorvel
