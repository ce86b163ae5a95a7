#pragma once
#include <cstddef>

namespace engine {

// Memory of objects and components. Blocks of one size are carved one after another from large
// slabs and reused when freed, so the things a scene builds in a row lie next to each other and
// the frame's passes, which walk them in creation order, read memory in a row too. Sizes above
// the largest class, and every size in sanitizer builds, go to the ordinary allocator.
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* p, std::size_t bytes) noexcept;

}  // namespace engine
