#pragma once

#include <memory>

#include "engine/experiment/exp_base.h"
#include "engine/program/node_list.h"

namespace quorvel {

class CMagExp;
class COhSExp;

// The experiment objects of the program: the first magnetic stirrer, the first overhead
// stirrer, then the further instruments in the order they were added. Owns them.
class CExpList {
public:
    // How many instruments one station serves.
    static constexpr int kMaxInstruments = 8;

    CExpList() = default;
    CExpList(const CExpList&) = delete;
    CExpList& operator=(const CExpList&) = delete;

    void Append(std::unique_ptr<CExpBase> experiment) { list_.Append(std::move(experiment)); }
    // Appends one more instrument: its index, or -1 when the list is full (nothing added).
    int Add(std::unique_ptr<CExpBase> experiment);
    // A new experiment of the family of the one at index, not yet in the list, that keeps
    // its traffic logs and journals where that one does and retries a lost link as long.
    std::unique_ptr<CExpBase> NewLike(int index) const;
    // Null when the list has no element at that position.
    CExpBase* At(int index) const;
    int Count() const { return list_.Count(); }

    CMagExp* Magnetic() const;  // element 0 when it is a magnetic experiment
    COhSExp* Overhead() const;  // element 1 when it is an overhead experiment

private:
    CNodeList<std::unique_ptr<CExpBase>> list_;
};

// The two experiments in their order. Building them touches no file, port or thread.
void FillExpList(CExpList* list);

}  // namespace quorvel
