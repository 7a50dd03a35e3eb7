/*
 * Checks typed set values and builds one message from localized texts fetched by id. Each check
 * creates a CComplaints over the caller's string and adds one complaint per problem found. Its
 * Finish then decides the result: 0 and an empty message when nothing was added, else -1.
 */
#include "device/set_value_checks.h"

#include "language/language_info.h"

namespace quorvel {

namespace {

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Collects complaints: text 58 between two, text 59 after the last.
class CComplaints {
public:
    // Clearing at construction keeps a message left from an earlier check from carrying over.
    explicit CComplaints(std::string* out) : out_(out) { out_->clear(); }
    void Add(const std::string& complaint) {
        // Example: two complaints give the first, text 58, then the second; Finish then appends
        // text 59.
        if (!out_->empty()) *out_ += Text(58);
        *out_ += complaint;
    }
    int Finish() {
        if (out_->empty()) return 0;
        *out_ += Text(59);
        return -1;
    }

private:
    std::string* out_;
};

// NaN is outside every range.
template <class T>
bool InRange(T value, T min, T max) {
    return value >= min && value <= max;
}

void AddSpeedComplaints(const std::string& text, int speed, int speedMin, int speedMax,
                        CComplaints* complaints) {
    // An empty field is reported on its own, and its number is not range-checked.
    if (text.empty()) {
        complaints->Add(Text(64));
    } else if (!InRange(speed, speedMin, speedMax)) {
        complaints->Add(FormatText(Text(65), {speedMin, speedMax}));
    }
}

}  // namespace

int CheckSpeedValue(const std::string& text, int speed, int speedMin, int speedMax,
                    std::string* message) {
    CComplaints complaints(message);
    AddSpeedComplaints(text, speed, speedMin, speedMax, &complaints);
    return complaints.Finish();
}

int CheckTempValue(bool hasHeatMode, int heatMode, const std::string& text, float temp,
                   float tempMin, float tempMax, std::string* message) {
    CComplaints complaints(message);
    // The heat-mode complaint does not depend on the temperature text, so both complaints can
    // appear together.
    if (hasHeatMode && heatMode == 0) complaints.Add(Text(135));
    if (text.empty()) {
        complaints.Add(Text(99));
    } else if (!InRange(temp, tempMin, tempMax)) {
        complaints.Add(FormatText(Text(100), {double(tempMin), double(tempMax)}));
    }
    return complaints.Finish();
}

int CheckTimeValues(const std::string& hoursText, const std::string& minutesText, float hours,
                    float minutes, float hoursMin, float hoursMax, float minutesMin,
                    float minutesMax, std::string* message) {
    CComplaints complaints(message);
    // The time counts as missing only when both fields are empty; otherwise both values are
    // range-checked, each adding its own complaint.
    if (hoursText.empty() && minutesText.empty()) {
        complaints.Add(Text(101));
    } else {
        if (!InRange(hours, hoursMin, hoursMax)) {
            complaints.Add(FormatText(Text(102), {double(hoursMin), double(hoursMax)}));
        }
        if (!InRange(minutes, minutesMin, minutesMax)) {
            complaints.Add(FormatText(Text(103), {double(minutesMin), double(minutesMax)}));
        }
    }
    return complaints.Finish();
}

int CheckLevelAndSpeedValues(bool hasLevel3, bool hasLevel2, int level, const std::string& text,
                             int speed, int speedMin, int speedMax, std::string* message) {
    CComplaints complaints(message);
    // Levels run 1..3 on three-level models and 1..2 on two-level ones, and are not checked at all
    // when a model has neither.
    if ((hasLevel3 && !InRange(level, 1, 3)) ||
        (!hasLevel3 && hasLevel2 && !InRange(level, 1, 2))) {
        complaints.Add(Text(191));
    }
    AddSpeedComplaints(text, speed, speedMin, speedMax, &complaints);
    return complaints.Finish();
}

}  // namespace quorvel
