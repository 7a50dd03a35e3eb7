/*
 * Serves operator texts from one process-wide instance, created on first use under a mutex. Every
 * instance starts from a table built once from the compiled-in rows. InitLanguageText parses a
 * file onto a fresh copy of that table and swaps it in under the writer lock, while GetText reads
 * under a shared lock.
 */
#include "language/language_info.h"

#include <memory>
#include <mutex>
#include <utility>

#include "language/builtin_texts.h"
#include "language/table_file.h"

namespace quorvel {

namespace {

std::mutex g_instanceLock;
std::unique_ptr<CLanguageInfo> g_instance;

const CTextTable& BuiltinTable() {
    // Built on the first call only; the language runs a function-local static's initialiser once,
    // even when threads race to it.
    static const CTextTable table = [] {
        CTextTable built;
        for (const CBuiltinText& row : BuiltinTexts()) {
            built.Set(row.id, kChinese, row.chinese);
            built.Set(row.id, kEnglish, row.english);
        }
        return built;
    }();
    return table;
}

}  // namespace

CLanguageInfo* CLanguageInfo::GetInstance() {
    const std::lock_guard guard(g_instanceLock);
    if (!g_instance) g_instance = std::make_unique<CLanguageInfo>();
    return g_instance.get();
}

void CLanguageInfo::CleanUp() {
    const std::lock_guard guard(g_instanceLock);
    g_instance.reset();
}

CLanguageInfo::CLanguageInfo() : table_(BuiltinTable()) {}

int CLanguageInfo::InitLanguageText(const std::string& path) {
    // Parsed aside, so readers only ever wait for the swap.
    CTextTable table = BuiltinTable();
    std::string data;
    bool loaded = false;
    if (ReadTableFile(path, kMaxTableFileBytes, &data)) {
        // A file that reads but yields no taken row still replaces an earlier load with the
        // built-in texts, and reports -1.
        loaded = ParseTextTable(data, &table).rowsTaken > 0;
    }
    const std::unique_lock guard(lock_);
    table_ = std::move(table);
    return loaded ? 0 : -1;
}

std::string CLanguageInfo::GetText(int id) const {
    return GetText(id, language);
}

std::string CLanguageInfo::GetText(int id, int lang) const {
    const std::shared_lock guard(lock_);
    return table_.Text(id, lang);
}

bool CLanguageInfo::IsChinese() const {
    return language == kChinese;
}

bool CLanguageInfo::IsEnglish() const {
    return language != kChinese;
}

}  // namespace quorvel
