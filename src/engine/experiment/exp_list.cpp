#include "engine/experiment/exp_list.h"

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"

namespace quorvel {

CExpBase* CExpList::At(int index) const {
    const auto* slot = list_.At(index);
    return slot != nullptr ? slot->get() : nullptr;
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
