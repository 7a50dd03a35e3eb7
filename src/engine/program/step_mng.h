#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/program/file_info.h"
#include "engine/program/node_list.h"
#include "engine/program/step_prm.h"

namespace quorvel {

// The step program of one instrument kind and the file settings it is saved with.
template <class Step>
class CStepMng : public CFileInfo {
public:
    void AppendStep(const Step& step) { stepList_.Append(step); }
    void ClearSteps() { stepList_.Clear(); }
    const CNodeList<Step>& StepList() const { return stepList_; }

    // 0; -1 empty path; -2 the file cannot be created; -3 a write failed (the partial file
    // stays).
    int SaveProgram(const std::string& path) const;

    // Replaces the steps with those of the file; the list is emptied first, whatever comes.
    // 0; 1 the file is of a newer version; -1 empty path; -2 no readable regular file of
    // program size; -3 a file of another kind (or shorter than the magic); -4 the file ends early
    // (the steps read before stay in the list).
    int LoadProgram(const std::string& path);
    // The file the steps were last loaded from; empty when none loaded completely.
    const std::string& LoadedPath() const { return loadedPath_; }

protected:
    explicit CStepMng(CFileInfo info) : CFileInfo(std::move(info)) {}

private:
    CNodeList<Step> stepList_;
    std::string loadedPath_;
};

extern template class CStepMng<MagStepPrm>;
extern template class CStepMng<OhSStepPrm>;

// Programs of the magnetic stirrer, ".proc" files.
class CMagStepMng : public CStepMng<MagStepPrm> {
public:
    static constexpr int32_t kFileMagic = 0x72717679;
    // Programs that neither wait for the temperature nor ramp are still written as 2.
    static constexpr int32_t kFileVersion = 3;
    CMagStepMng();
};

// Programs of the overhead stirrer, ".proc_os" files.
class COhSStepMng : public CStepMng<OhSStepPrm> {
public:
    static constexpr int32_t kFileMagic = 0x72717681;
    static constexpr int32_t kFileVersion = 1;
    COhSStepMng();
};

}  // namespace quorvel
