/*
 * Records frames in memory and, while a file is open, appends each one as a line of seconds,
 * direction and hex bytes. Apart from the destructor, the members that touch the entries or the
 * file lock one mutex.
 */
#include "sim_transcript.h"

namespace quorvel::sim {

CSimTranscript::~CSimTranscript() {
    if (file_ != nullptr) std::fclose(file_);
}

bool CSimTranscript::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    // Append mode keeps earlier runs. A failed open leaves file_ null, so later frames are
    // recorded in memory only.
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void CSimTranscript::Add(double ms, bool request, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    entries_.push_back({ms, request, bytes});
    if (file_ == nullptr) return;
    // Milliseconds are printed as seconds right-aligned in ten characters, e.g. 12345 gives
    // 12.345.
    std::fprintf(file_, "%10.3f %c", ms / 1000.0, request ? '>' : '<');
    for (const uint8_t b : bytes)
        std::fprintf(file_, " %02X", b);
    std::fputc('\n', file_);
    // Flushing each line keeps the file current while the simulator runs.
    std::fflush(file_);
}

std::vector<CTranscriptEntry> CSimTranscript::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<uint8_t> CSimTranscript::RequestCodes() const {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> codes;
    for (const auto& e : entries_) {
        // Byte 1 of a request is its command code. Shorter entries are skipped.
        if (e.request && e.bytes.size() > 1) codes.push_back(e.bytes[1]);
    }
    return codes;
}

int CSimTranscript::CountRequests(uint8_t code) const {
    // No lock is taken here, because RequestCodes takes it and the mutex is not recursive.
    int count = 0;
    for (const uint8_t c : RequestCodes())
        count += c == code ? 1 : 0;
    return count;
}

void CSimTranscript::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace quorvel::sim
