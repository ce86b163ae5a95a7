// libFuzzer harness of the team formation reader:
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELKARA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_team_formation
//   build-fuzz/fuzz/fuzz_team_formation -runs=1000000 fuzz/corpus/team_formation
#include "fuzz/TeamFormationFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTeamFormation(data, size);
  return 0;
}
