// libFuzzer harness of the profile, achievements and winners readers:
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELKARA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_profile_formats
//   build-fuzz/fuzz/fuzz_profile_formats -runs=1000000 fuzz/corpus/profile_formats
#include "fuzz/ProfileFormatsFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzProfileFormats(data, size);
  return 0;
}
