#pragma once

#include <string>

namespace quorvel::sim {

// A pseudo-terminal that plays the instrument's end of a serial cable. The station opens
// the link path; closing and reopening the pair at the same link is an adapter that is
// pulled and put back. The simulator never holds the other end open itself, so the port
// does not look busy to the station.
class CSimPty {
public:
    CSimPty() = default;
    ~CSimPty() { Close(); }
    CSimPty(const CSimPty&) = delete;
    CSimPty& operator=(const CSimPty&) = delete;

    int Open(const std::string& linkPath);  // 0 or errno
    void Close();                           // both ends; the link goes too
    int MasterFd() const { return master_; }

private:
    int master_ = -1;
    std::string linkPath_;
};

}  // namespace quorvel::sim
