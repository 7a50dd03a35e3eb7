#include "language/language_info.h"

// Placeholder until the text table lands: every id reads as empty.
namespace quorvel {

namespace {
CLanguageInfo* g_instance = nullptr;
}

CLanguageInfo* CLanguageInfo::GetInstance() {
    static CLanguageInfo instance;
    g_instance = &instance;
    return g_instance;
}

void CLanguageInfo::CleanUp() {}

int CLanguageInfo::InitLanguageText(const std::string&) { return -1; }

std::string CLanguageInfo::GetText(int) const { return {}; }

std::string CLanguageInfo::GetText(int, int) const { return {}; }

bool CLanguageInfo::IsChinese() const { return language == 0; }

bool CLanguageInfo::IsEnglish() const { return language != 0; }

std::string FormatText(std::string_view format, const std::vector<CTextArg>&) {
    return std::string(format);
}

}  // namespace quorvel
