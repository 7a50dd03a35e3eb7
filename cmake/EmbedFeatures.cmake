# Writes OUTPUT, a C++ table of the feature definition files in INPUTS (separated by '|'),
# each under its file name without ".sila.xml".
string(REPLACE "|" ";" files "${INPUTS}")
set(rows "")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  string(REGEX REPLACE "\\.sila\\.xml$" "" identifier "${name}")
  file(READ "${file}" text)
  string(APPEND rows "    {\"${identifier}\", R\"QFDL(${text})QFDL\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by cmake/EmbedFeatures.cmake from src/remote/features/.
#include \"remote/feature_definitions.h\"

namespace quorvel::remote {

const CFeatureText kFeatureTexts[] = {
${rows}};

const size_t kFeatureTextCount = sizeof kFeatureTexts / sizeof kFeatureTexts[0];

}  // namespace quorvel::remote
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
