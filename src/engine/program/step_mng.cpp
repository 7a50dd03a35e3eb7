/*
 * Connects the step program template to program files. Saving encodes the steps and writes the
 * bytes; loading reads a file's bytes and parses them back into the step list. The two concrete
 * managers only fix the file settings they are built with.
 */
#include "engine/program/step_mng.h"

#include <vector>

#include "engine/program/program_codec.h"
#include "engine/program/program_file.h"

namespace quorvel {
namespace {

// The extension is the dialog's filter word with a dot.
CFileInfo FileInfoOf(int32_t magic, int32_t version, const std::string& folder,
                     const std::string& base) {
    // Example: folder "proc" and base "magstep" give ProcExt ".proc" and ProcFile "magstep.proc".
    CFileInfo info;
    info.FileMagic = magic;
    info.FileVersion = version;
    info.ProcFolder = folder;
    info.ProcExt = "." + folder;
    info.ProcBase = base;
    info.ProcFile = base + info.ProcExt;
    return info;
}

}  // namespace

template <class Step>
int CStepMng<Step>::SaveProgram(const std::string& path) const {
    return WriteProgramFile(path, EncodeProgram(*this, stepList_));
}

template <class Step>
int CStepMng<Step>::LoadProgram(const std::string& path) {
    // Both are emptied before any read, so a failed load never leaves the previous program's steps
    // or path behind.
    stepList_.Clear();
    loadedPath_.clear();
    std::vector<uint8_t> bytes;
    // Read failures (-1 and -2) are returned as they come.
    if (const int rc = ReadProgramFile(path, &bytes); rc != 0) return rc;
    const int rc = ParseProgram(bytes, *this, &stepList_);
    // Only 0 records the path; any other result, 1 included, leaves LoadedPath empty.
    if (rc == 0) loadedPath_ = path;
    return rc;
}

// These explicit instantiations pair with the header's extern declarations, so the two member
// bodies are compiled here once.
template class CStepMng<MagStepPrm>;
template class CStepMng<OhSStepPrm>;

CMagStepMng::CMagStepMng() : CStepMng(FileInfoOf(kFileMagic, kFileVersion, "proc", "magstep")) {}

COhSStepMng::COhSStepMng() : CStepMng(FileInfoOf(kFileMagic, kFileVersion, "proc_os", "ohsstep")) {}

}  // namespace quorvel
