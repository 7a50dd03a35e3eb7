/*
 * Turns the outcome of connecting an instrument into the text of a message box. LinkFailureText
 * picks a text per result code. A port that would not open gets a reason from the first skipped
 * port's error, followed by hints that SkippedPortHints gathers from all skipped ports.
 */
#include "panels/port_failure_texts.h"

#include <cstring>

#include "engine/experiment/instrument_link.h"
#include "language/language_info.h"
#include "language/text_ids.h"
#include "platform/port_refusal.h"
#include "widgets/lang_text.h"

namespace quorvel {

namespace {

constexpr int kNoAnswerText = 274;
constexpr int kPortBusyText = 275;
constexpr int kNotOpenedText = 276;
constexpr int kNoPortText = 278;
constexpr int kNoLogText = 279;

// Fetches the text in the current language and fills in its arguments with FormatText.
QString Format(int textId, const std::vector<CTextArg>& args) {
    return QString::fromStdString(FormatText(LangText(textId).toStdString(), args));
}

QString NotOpenedText(const std::string& port,
                      const std::vector<CFrameComProc::CSkippedPort>& skipped,
                      bool modemManagerRunning) {
    // Only the first skipped port's error decides the reason. With no skipped port the error is 0,
    // and it is passed on as is.
    const int error = skipped.empty() ? 0 : skipped.front().error;
    const QString reason = PortRefusalOf(error) == CPortRefusal::kBusy
                               ? Format(kPortBusyText, {port})
                               : Format(kNotOpenedText, {port, std::string(std::strerror(error))});
    return reason + SkippedPortHints(skipped, modemManagerRunning);
}

}  // namespace

QString SkippedPortHints(const std::vector<CFrameComProc::CSkippedPort>& skipped,
                         bool modemManagerRunning) {
    bool refused = false;
    bool busy = false;
    // A flag is set once any skipped port had that refusal, so each hint appears at most once
    // however many ports share it.
    for (const auto& port : skipped) {
        refused |= PortRefusalOf(port.error) == CPortRefusal::kNoPermission;
        busy |= PortRefusalOf(port.error) == CPortRefusal::kBusy;
    }
    QString hints;
    if (refused) hints += LangText(kTextCheckSeparator) + LangText(240);
    // The busy hint also needs modemManagerRunning; busy ports alone add nothing.
    if (busy && modemManagerRunning) hints += LangText(kTextCheckSeparator) + LangText(241);
    return hints;
}

QString LinkFailureText(int result, const std::string& port,
                        const std::vector<CFrameComProc::CSkippedPort>& skipped,
                        const std::string& logDir, bool modemManagerRunning) {
    switch (result) {
        case kLinkConnected:
            return {};
        case kLinkBusy:
            return LangText(kTextFunctionRuns);
        case kLinkNotOpened:
            return NotOpenedText(port, skipped, modemManagerRunning);
        case kLinkNoAnswer:
            return Format(kNoAnswerText, {port});
        case kLinkNoLog:
            return LangText(kNoLogText) + '\n' + QString::fromStdString(logDir);
        // Any code not listed above falls back to the no-port text.
        default:
            return LangText(kNoPortText);
    }
}

}  // namespace quorvel
