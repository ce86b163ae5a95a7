#include "engine/scene/ObjectPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // keep use-after-free reports exact
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // what the ordinary allocator guarantees
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* cursor = nullptr;  // the unused end of the newest slab
  char* end = nullptr;
};

struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kLargest / kGrain + 1> classes{};
  // Slabs live as long as the program: freed blocks go back to their class, never to the system.
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: objects torn down at exit still free here
  return *pool;
}

std::size_t Rounded(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
  const std::size_t size = Rounded(bytes == 0 ? 1 : bytes);
  if (!kPooled || size > kLargest) return ::operator new(bytes);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  SizeClass& k = pool.classes[size / kGrain];
  if (FreeBlock* b = k.free) {
    k.free = b->next;
    return b;
  }
  if (k.cursor == nullptr || static_cast<std::size_t>(k.end - k.cursor) < size) {
    // On a cache line, so objects of a size that is a multiple of one keep their first fields
    // (what the frame's passes read) on a line of their own.
    k.cursor = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{64}));
    k.end = k.cursor + kSlabBytes;
  }
  void* p = k.cursor;
  k.cursor += size;
  return p;
}

void PoolFree(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  const std::size_t size = Rounded(bytes == 0 ? 1 : bytes);
  if (!kPooled || size > kLargest) {
    ::operator delete(p);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  SizeClass& k = pool.classes[size / kGrain];
  auto* b = static_cast<FreeBlock*>(p);
  b->next = k.free;
  k.free = b;
}

}  // namespace engine
