// libFuzzer harness of the mailbox's readers (title-data messages and message pictures):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELKARA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_mail_message
//   build-fuzz/fuzz/fuzz_mail_message -runs=1000000 fuzz/corpus/mail_message
#include "fuzz/MailMessageFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMailMessage(data, size);
  return 0;
}
