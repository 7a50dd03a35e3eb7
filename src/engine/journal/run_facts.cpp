/*
 * Keeps a run's facts as an ordered list of key and value pairs and converts it to and from
 * "key=value" lines. Lookups scan the list, and the first matching key wins.
 */
#include "engine/journal/run_facts.h"

namespace quorvel {

std::string FactsText(const CJournalFacts& facts) {
    std::string text;
    for (const auto& [key, value] : facts) {
        text += key + '=';
        for (const char c : value)
            text += (c == '\n' || c == '\r') ? ' ' : c;
        text += '\n';
    }
    return text;
}

CJournalFacts ParseFacts(const std::string& text) {
    CJournalFacts facts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Splits at the first '=', so the values may hold '=': "how=a=b" gives key "how" and value
        // "a=b".
        if (const auto eq = line.find('='); eq != std::string::npos)
            facts.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        // A last line without a closing '\n' is still read.
        start = end + 1;
    }
    return facts;
}

std::string FactOf(const CJournalFacts& facts, const std::string& key) {
    for (const auto& [k, v] : facts) {
        if (k == key) return v;
    }
    return {};
}

void SetFact(CJournalFacts* facts, const std::string& key, const std::string& value) {
    for (auto& [k, v] : *facts) {
        if (k == key) {
            v = value;
            return;
        }
    }
    facts->emplace_back(key, value);
}

}  // namespace quorvel
