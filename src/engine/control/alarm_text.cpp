/*
 * Builds two texts for an alarm: the operator's line in the active language and one CSV line for
 * the events file. kKinds gives each alarm kind its events key, its text id and whether its values
 * are tenths of a degree. AlarmText joins the local time, the kind's text filled with either the
 * detail or the value and set value, the station's action and, once cleared, the clear time.
 * AlarmEventLine writes the same alarm as comma-separated fields under the header's columns.
 */
#include "engine/control/alarm_text.h"

#include <array>
#include <cstdio>

#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kTextActionHeaterOff = 607;
constexpr int kTextActionFailed = 608;
constexpr int kTextCleared = 609;

struct CKindFacts {
    const char* key;  // in the events file
    int text;         // the operator's text: a format with the value and the set value
    bool tenths;      // the values are temperatures in tenths
};

// The rows must follow CAlarmKind's order, because FactsOf indexes this array by the kind's
// numeric value.
constexpr std::array<CKindFacts, kAlarmKindCount> kKinds = {{
    {"speed_off", 600, false},
    {"temp_not_reached", 601, true},
    {"temp_too_high", 602, true},
    {"temp_limit", 603, true},
    {"link_lost", 604, false},
    {"journal_failed", 605, false},
    {"run_failed", 606, false},
}};

const CKindFacts& FactsOf(CAlarmKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

CTextArg ValueArg(const CKindFacts& facts, int32_t value) {
    // A double makes the text show the degree, e.g. 375 becomes 37.5.
    if (facts.tenths) return value / 10.0;
    return value;
}

std::string ValueText(const CKindFacts& facts, int32_t value) {
    if (!facts.tenths) return std::to_string(value);
    char text[32];
    // One decimal: 375 gives "37.5", -5 gives "-0.5".
    std::snprintf(text, sizeof text, "%.1f", value / 10.0);
    return text;
}

// Quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
    // Text with no separator, quote or line break is written as is, e.g. abc stays abc.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // Line breaks become spaces so each event stays on one line of the file.
        if (c == '\r' || c == '\n') {
            quoted += ' ';
            continue;
        }
        // A quote is doubled inside the quoted field: a"b is written as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

const char* EventName(CAlarmEvent event) {
    switch (event) {
        case CAlarmEvent::kRaised:
            return "alarm";
        case CAlarmEvent::kCleared:
            return "cleared";
        case CAlarmEvent::kUpdated:
            return "updated";
        case CAlarmEvent::kAcknowledged:
            // The last value falls through to the shared return, so every path returns a name.
            break;
    }
    return "acknowledged";
}

const char* ActionName(CAlarmAction action) {
    switch (action) {
        case CAlarmAction::kNone:
            return "";
        case CAlarmAction::kHeaterOff:
            return "heater off";
        case CAlarmAction::kHeaterOffFailed:
            break;
    }
    return "heater off failed";
}

}  // namespace

std::string AlarmText(const CAlarm& alarm) {
    const CLanguageInfo& texts = *CLanguageInfo::GetInstance();
    const CKindFacts& facts = FactsOf(alarm.kind);
    std::string text = FormatTime(LocalTimeOf(alarm.time)) + "  ";
    // These two kinds carry their information as text in detail (the journal's reason or the run's
    // name), not as numbers.
    if (alarm.kind == CAlarmKind::kJournalFailed || alarm.kind == CAlarmKind::kRunFailed) {
        text += FormatText(texts.GetText(facts.text), {alarm.detail});
    } else {
        text += FormatText(texts.GetText(facts.text),
                           {ValueArg(facts, alarm.value), ValueArg(facts, alarm.setValue)});
    }
    if (alarm.action == CAlarmAction::kHeaterOff)
        text += " · " + texts.GetText(kTextActionHeaterOff);
    if (alarm.action == CAlarmAction::kHeaterOffFailed)
        text += " · " + texts.GetText(kTextActionFailed);
    if (alarm.Cleared()) {
        text += " · " + FormatText(texts.GetText(kTextCleared),
                                   {FormatTime(LocalTimeOf(alarm.clearedTime))});
    }
    return text;
}

std::string AlarmEventsHeader() {
    return "time,event,alarm,value,set_value,action,detail\n";
}

std::string AlarmEventLine(const CAlarm& alarm, CAlarmEvent event, int64_t time) {
    const CKindFacts& facts = FactsOf(alarm.kind);
    // Only detail goes through CsvField; the keys and names shown here hold no comma, quote or
    // line break.
    return FormatDateTime(LocalTimeOf(time)) + ',' + EventName(event) + ',' + facts.key + ',' +
           ValueText(facts, alarm.value) + ',' + ValueText(facts, alarm.setValue) + ',' +
           ActionName(alarm.action) + ',' + CsvField(alarm.detail) + '\n';
}

}  // namespace quorvel
