#pragma once

#include <string>

namespace quorvel::sim {

// A pseudo-terminal that plays the instrument's end of a serial cable. The station opens
// the link path; closing and reopening the pair at the same link is an adapter that is
// pulled and put back.
class CSimPty {
public:
    CSimPty() = default;
    ~CSimPty() { Close(); }
    CSimPty(const CSimPty&) = delete;
    CSimPty& operator=(const CSimPty&) = delete;

    int Open(const std::string& linkPath);  // 0 or errno
    void Close();                           // both ends; the link goes too
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the line settings live while the station is away
    std::string slavePath_;
    std::string linkPath_;
};

}  // namespace quorvel::sim
