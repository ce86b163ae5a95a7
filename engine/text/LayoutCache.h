#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/TextLayout.h"

namespace engine {

// Shaped layouts by (text, style): a label's text is shaped once and the same result comes back
// until its text or style changes. The least recently used layouts go once `capacity` is passed.
// A returned reference stays valid until its entry is evicted, Clear() is called or the cache
// goes; the fonts reloading clears the cache on the next Get. Main thread only.
class LayoutCache {
 public:
  explicit LayoutCache(const FontSet& fonts = FontSet::Default(), size_t capacity = 512);

  const LayoutResult& Get(std::string_view text, const TextStyle& style);

  void Clear();
  size_t Size() const { return entries_.size(); }
  size_t Hits() const { return hits_; }
  size_t Misses() const { return misses_; }

  // One cache for everything that draws with the default fonts.
  static LayoutCache& Shared();

 private:
  struct Entry {
    std::string text;
    TextStyle style;
    LayoutResult layout;
  };
  using Order = std::list<Entry>;

  const FontSet& fonts_;
  size_t capacity_;
  uint64_t generation_;
  Order order_;  // most recently used first
  std::unordered_multimap<size_t, Order::iterator> entries_;
  size_t hits_ = 0;
  size_t misses_ = 0;
};

}  // namespace engine
