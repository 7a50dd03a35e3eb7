#include "app/about_info.h"

#include <QtGlobal>

#include "app/quorvel_app.h"
#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "language/language_info.h"
#include "widgets/lang_text.h"

namespace quorvel {

namespace {

constexpr int kNotConnectedText = 261;
constexpr int kInstrumentFormatText = 262;

QString CommandSet(const CMagExp& exp) {
    if (exp.cmdSetB == 0) return QStringLiteral("C");
    return exp.shortReplies != 0 ? QStringLiteral("B (short replies)") : QStringLiteral("B");
}

QString Instrument(const CMagExp* exp) {
    if (exp == nullptr || !exp->IsPortOpen()) return LangText(kNotConnectedText);
    const std::string text =
        FormatText(LangText(kInstrumentFormatText).toStdString(),
                   {MagModelName(exp->modelIndex), exp->portName, CommandSet(*exp).toStdString()});
    return QString::fromStdString(text);
}

}  // namespace

CAboutInfo GatherAboutInfo(const CQuorvelApp& app) {
    CAboutInfo info;
    info.program = LangText(63).trimmed() + QStringLiteral(" V2.0.0");
    info.qtVersion = QString::fromLatin1(qVersion());
    info.instrument = Instrument(app.g_ExpList.Magnetic());
    info.programDir = QString::fromStdString(app.ProgDir);
    info.logDir = QString::fromStdString(app.Places.logDir);
    info.settingsFile =
        QString::fromStdString(app.Places.configDir) + QStringLiteral("SoftParameter.ini");
    return info;
}

}  // namespace quorvel
