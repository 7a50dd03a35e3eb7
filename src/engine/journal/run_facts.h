#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// The facts of a run, as key and value, in the order they are written.
using CJournalFacts = std::vector<std::pair<std::string, std::string>>;

// The facts file beside a journal's CSV ends in this instead of ".csv".
inline constexpr const char* kRunFactsSuffix = ".run";
// The run's alarms and what became of them, beside its CSV.
inline constexpr const char* kRunEventsSuffix = ".events.csv";

// The text of the facts file: "key=value" lines; line breaks in values become blanks.
std::string FactsText(const CJournalFacts& facts);
// Reads facts text back; lines without '=' are left out.
CJournalFacts ParseFacts(const std::string& text);
// The value of a key, empty when missing.
std::string FactOf(const CJournalFacts& facts, const std::string& key);
// Sets a key's value in place, or adds it at the end.
void SetFact(CJournalFacts* facts, const std::string& key, const std::string& value);

}  // namespace quorvel
