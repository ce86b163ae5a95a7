// libFuzzer harness of the outfit string reader:
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELKARA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_outfit_string
//   build-fuzz/fuzz/fuzz_outfit_string -runs=1000000 fuzz/corpus/outfit_string
#include "fuzz/OutfitStringFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzOutfitString(data, size);
  return 0;
}
