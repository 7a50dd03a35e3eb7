/*
 * Keeps the station's experiments in one list that owns them, and limits Add to kMaxInstruments.
 * NewLike builds an empty experiment of the same family that copies the log, journal, port and
 * link-grace settings. Magnetic and Overhead look only at positions 0 and 1, so FillExpList must
 * run first for them to find anything.
 */
#include "engine/experiment/exp_list.h"

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"

namespace quorvel {

CExpBase* CExpList::At(int index) const {
    const auto* slot = list_.At(index);
    return slot != nullptr ? slot->get() : nullptr;
}

int CExpList::Add(std::unique_ptr<CExpBase> experiment) {
    // A full list returns before appending, so the experiment passed in is destroyed when the call
    // returns.
    if (Count() >= kMaxInstruments) return -1;
    Append(std::move(experiment));
    // The new element is last: on a list of 3 it gets index 3.
    return Count() - 1;
}

namespace {

template <class Exp>
std::unique_ptr<CExpBase> LikeThat(const Exp& that) {
    auto added = std::make_unique<Exp>();
    added->logDir = that.logDir;
    added->journalFolder = that.journalFolder;
    added->listPorts = that.listPorts;
    // linkGraceMs is atomic, so its current value is read and then stored into the new object's
    // own atomic.
    added->linkGraceMs = that.linkGraceMs.load();
    return added;
}

}  // namespace

std::unique_ptr<CExpBase> CExpList::NewLike(int index) const {
    // A missing index gives null, so both casts fail and the result is null, as it is for any
    // other type.
    if (const auto* mag = dynamic_cast<const CMagExp*>(At(index))) return LikeThat(*mag);
    if (const auto* ohs = dynamic_cast<const COhSExp*>(At(index))) return LikeThat(*ohs);
    return nullptr;
}

CMagExp* CExpList::Magnetic() const {
    return dynamic_cast<CMagExp*>(At(0));
}

COhSExp* CExpList::Overhead() const {
    return dynamic_cast<COhSExp*>(At(1));
}

void FillExpList(CExpList* list) {
    list->Append(std::make_unique<CMagExp>());
    list->Append(std::make_unique<COhSExp>());
}

}  // namespace quorvel
