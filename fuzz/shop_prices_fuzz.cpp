// libFuzzer harness of the shop's price-list reader:
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELKARA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_shop_prices
//   build-fuzz/fuzz/fuzz_shop_prices -runs=1000000 fuzz/corpus/shop_prices
#include "fuzz/ShopPricesFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzShopPrices(data, size);
  return 0;
}
