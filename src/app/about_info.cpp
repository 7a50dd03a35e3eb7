/*
 * Gathers the facts the About page shows: the program's name and version, the Qt runtime version,
 * one text per instrument family, and the program, log, journal and settings places. Each family's
 * text comes from walking the experiment list and keeping the entries of that family whose index
 * the caller's listed predicate accepts. Each kept entry is described by its name, model, port and
 * command set, or as not connected when its port is closed. A family with no kept entry gets the
 * not-connected text in place of a list.
 */
#include "app/about_info.h"

#include <QtGlobal>

#include "app/quorvel_app.h"
#include "device/instrument_models.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/journal/journal_folder.h"
#include "language/language_info.h"
#include "platform/program_version.h"
#include "widgets/lang_text.h"

namespace quorvel {

namespace {

constexpr int kNotConnectedText = 261;
constexpr int kInstrumentFormatText = 262;

// Command set C when cmdSetB is 0; otherwise B, with the short-replies mark only when shortReplies
// is also non-zero.
QString CommandSet(const CMagExp& exp) {
    if (exp.cmdSetB == 0) return QStringLiteral("C");
    return exp.shortReplies != 0 ? QStringLiteral("B (short replies)") : QStringLiteral("B");
}

QString Describe(const std::string& model, const std::string& port, const QString& commandSet) {
    // The language text is a format with three slots, filled in order with model, port and command
    // set.
    const std::string text = FormatText(LangText(kInstrumentFormatText).toStdString(),
                                        {model, port, commandSet.toStdString()});
    return QString::fromStdString(text);
}

// An empty name leaves the description alone; a name "Left" gives "Left: " followed by the
// description.
QString Named(const std::string& name, const QString& description) {
    return name.empty() ? description
                        : QString::fromStdString(name) + QStringLiteral(": ") + description;
}

QString Describe(const CMagExp& exp) {
    if (!exp.IsPortOpen()) return Named(exp.instrumentName, LangText(kNotConnectedText));
    return Named(exp.instrumentName,
                 Describe(MagModelName(exp.modelIndex), exp.portName, CommandSet(exp)));
}

QString Describe(const COhSExp& exp) {
    // The overhead family has no short-replies variant, so its command set is only B or C.
    if (!exp.IsPortOpen()) return Named(exp.instrumentName, LangText(kNotConnectedText));
    return Named(exp.instrumentName,
                 Describe(OhsModelName(exp.modelIndex), exp.portName,
                          exp.cmdSetB != 0 ? QStringLiteral("B") : QStringLiteral("C")));
}

// Every listed instrument of the family Exp, in the station's order.
template <class Exp>
QString Instruments(const CExpList& list, const std::function<bool(int)>& listed) {
    QStringList described;
    for (int i = 0; i < list.Count(); ++i) {
        const auto* exp = dynamic_cast<const Exp*>(list.At(i));
        // dynamic_cast gives null for entries of the other family, so each call lists one family
        // only, in list order.
        if (exp != nullptr && listed(i)) described << Describe(*exp);
    }
    // Kept entries are one per line; none at all falls back to the not-connected text.
    return described.isEmpty() ? LangText(kNotConnectedText) : described.join(QLatin1Char('\n'));
}

}  // namespace

CAboutInfo GatherAboutInfo(const CQuorvelApp& app, const std::function<bool(int)>& listed) {
    CAboutInfo info;
    info.program = LangText(63).trimmed() + QStringLiteral(" V") + QLatin1String(kProgramVersion);
    info.qtVersion = QString::fromLatin1(qVersion());
    info.instrument = Instruments<CMagExp>(app.g_ExpList, listed);
    info.overhead = Instruments<COhSExp>(app.g_ExpList, listed);
    info.programDir = QString::fromStdString(app.ProgDir);
    info.logDir = QString::fromStdString(app.Places.logDir);
    const CMagExp* magnetic = app.g_ExpList.Magnetic();
    // The magnetic experiment's own journal folder is used when set; with no magnetic experiment
    // or an empty folder, RunJournalFolder() decides.
    const bool ownFolder = magnetic != nullptr && !magnetic->journalFolder.empty();
    info.journalDir =
        QString::fromStdString(ownFolder ? magnetic->journalFolder : RunJournalFolder());
    info.settingsFile =
        QString::fromStdString(app.Places.configDir) + QStringLiteral("SoftParameter.ini");
    return info;
}

}  // namespace quorvel
