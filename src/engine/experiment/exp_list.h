#pragma once

#include <memory>

#include "engine/experiment/exp_base.h"
#include "engine/program/node_list.h"

namespace quorvel {

class CMagExp;
class COhSExp;

// The experiment objects of the program, magnetic first. Owns them.
class CExpList {
public:
    CExpList() = default;
    CExpList(const CExpList&) = delete;
    CExpList& operator=(const CExpList&) = delete;

    void Append(std::unique_ptr<CExpBase> experiment) { list_.Append(std::move(experiment)); }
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
