/*
 * Wraps the language service for Qt callers: texts come back as QString, and LangFormat fills the
 * placeholders in the fetched text.
 */
#include "widgets/lang_text.h"

#include "language/language_info.h"

namespace quorvel {

QString LangText(int id) {
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    if (language == nullptr) return QString();
    return QString::fromStdString(language->GetText(id));
}

QString LangFormat(int id, const std::vector<CTextArg>& args) {
    return QString::fromStdString(FormatText(LangText(id).toStdString(), args));
}

}  // namespace quorvel
