#pragma once

#include <string>
#include <vector>

namespace quorvel {

class CMagInstru;
class COhSInstru;
class CMagStepMng;
class COhSStepMng;

// A step program as the panels' lists hold it: one row of cell texts per step. The fields
// that came later stand last, so rows of five cells still mean what they always did.
struct CMagProgramRow {
    std::string runTime;  // "hh:mm:ss"
    std::string speed;
    std::string temp;
    std::string restTime;  // "hh:mm:ss"
    std::string cycles;
    std::string wait;  // "TRUE" waits for the temperature; "FALSE" or empty does not
    std::string ramp;  // degrees Celsius a minute; empty: none
};

struct COhsProgramRow {
    std::string runTime;  // seconds
    std::string speed;
    std::string level;  // the level's name
};

// Program to list: the rows that show a loaded program.
std::vector<CMagProgramRow> MagProgramRows(const CMagStepMng& program);
std::vector<COhsProgramRow> OhsProgramRows(const COhSStepMng& program,
                                           const COhSInstru& instrument);

// List to program: replaces the step list with the rows' values (empty cells: -1).
void MagRowsToProgram(const std::vector<CMagProgramRow>& rows, CMagStepMng* program);
void OhsRowsToProgram(const std::vector<COhsProgramRow>& rows, const COhSInstru& instrument,
                      COhSStepMng* program);

// The check before a program runs or is saved: rows in order, cells in order; the first
// complaint ends it. 0 fine; -1 with *message holding the complaint.
int CheckMagProgramRows(const std::vector<CMagProgramRow>& rows, const CMagInstru& instrument,
                        std::string* message);
int CheckOhsProgramRows(const std::vector<COhsProgramRow>& rows, const COhSInstru& instrument,
                        std::string* message);

}  // namespace quorvel
