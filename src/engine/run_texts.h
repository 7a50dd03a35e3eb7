#pragma once

namespace quorvel {

// Texts about unattended runs that the panels and the tool show.
inline constexpr int kTextLinkLost = 230;       // a read-out while a worker retries
inline constexpr int kTextLinkBack = 231;       // the instrument answers again
inline constexpr int kTextJournalFailed = 232;  // %s: what went wrong
inline constexpr int kTextUnfinishedRun = 233;  // %s start time, %d samples; then the path
inline constexpr int kTextOpenFolder = 234;     // the button beside text 233

}  // namespace quorvel
