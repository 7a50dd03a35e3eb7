/*
 * Builds one instrument controller per experiment of the list and keeps the two in step, so index
 * i of the list and of controllers_ name the same instrument. Add puts an experiment into the list
 * first and makes its controller only when the list took it. Every controller is given the same
 * window-thread object, and settings places are handed out lazily, on first request.
 */
#include "panels/station_instruments.h"

#include <algorithm>

#include "engine/control/alarm_settings.h"
#include "engine/experiment/exp_list.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/family/mag_family.h"
#include "engine/family/ohs_family.h"

namespace quorvel {

CStationInstruments::CStationInstruments(CExpList& experiments) : experiments_(experiments) {
    for (int i = 0; i < experiments.Count(); ++i)
        AddController(*experiments.At(i));
}

// The controllers go before the thread object their workers' messages went to.
CStationInstruments::~CStationInstruments() {
    controllers_.clear();
}

void CStationInstruments::AddController(CExpBase& experiment) {
    std::unique_ptr<CInstrumentFamily> family;
    // Any experiment that is not a CMagExp is taken as overhead; the reference dynamic_cast throws
    // std::bad_cast if it is not a COhSExp either.
    if (auto* mag = dynamic_cast<CMagExp*>(&experiment)) {
        family = std::make_unique<CMagFamily>(*mag);
    } else {
        family = std::make_unique<COhsFamily>(dynamic_cast<COhSExp&>(experiment));
    }
    controllers_.push_back(
        std::make_unique<CInstrumentController>(std::move(family), windowThread_));
}

CExpBase& CStationInstruments::Experiment(int index) {
    return *experiments_.At(index);
}

bool CStationInstruments::IsMagnetic(int index) const {
    return controllers_[index]->Info().family == CFamilyKind::kMagnetic;
}

CMagExp& CStationInstruments::MagExp() {
    return *experiments_.Magnetic();
}

COhSExp& CStationInstruments::OhsExp() {
    return *experiments_.Overhead();
}

std::unique_ptr<CExpBase> CStationInstruments::NewExperiment(bool magnetic) {
    return experiments_.NewLike(magnetic ? 0 : 1);
}

int CStationInstruments::Add(std::unique_ptr<CExpBase> experiment) {
    // The reference is taken before the move empties the pointer, and it is used only when the
    // list returned an index.
    CExpBase& added = *experiment;
    const int index = experiments_.Add(std::move(experiment));
    if (index >= 0) AddController(added);
    return index;
}

std::vector<int> CStationInstruments::ShownOrder() const {
    std::vector<int> order;
    // Two passes, magnetic then overhead, each in index order: families M, O, M, O at indexes 0 to
    // 3 give 0, 2, 1, 3.
    for (const bool magnetic : {true, false}) {
        for (int i = 0; i < Count(); ++i) {
            if (IsMagnetic(i) == magnetic) order.push_back(i);
        }
    }
    return order;
}

int CStationInstruments::OrdinalInFamily(int index) const {
    int ordinal = 0;
    for (int i = 0; i < index; ++i)
        ordinal += IsMagnetic(i) == IsMagnetic(index) ? 1 : 0;
    return ordinal;
}

int CStationInstruments::SettingsPlace(int index) {
    // The place is cached in the family's runs, where a negative value means not yet given; the
    // reference lets the assignment below store it.
    int& place = controllers_[index]->Family().Runs().settingsPlace;
    // The experiment list holds the first of each family at 0 and 1.
    if (index == 0 || index == 1) place = 0;
    if (place >= 0) return place;
    std::vector<int> held;
    for (int i = 0; i < Count(); ++i) {
        if (i != index && IsMagnetic(i) == IsMagnetic(index))
            held.push_back(controllers_[i]->Family().Runs().settingsPlace);
    }
    // Searching from 1 skips the family first's 0; with others holding 0, 1 and 3, the loop stops
    // at 2. Others not yet given a place hold negatives, which this search never matches.
    place = 1;
    while (std::find(held.begin(), held.end(), place) != held.end())
        ++place;
    return place;
}

std::string CStationInstruments::AlarmSection(int index) {
    return AlarmSectionOf(IsMagnetic(index), SettingsPlace(index));
}

int CStationInstruments::StopEverything() {
    int failures = 0;
    for (const auto& controller : controllers_)
        failures += controller->StopEverything();
    return failures;
}

}  // namespace quorvel
