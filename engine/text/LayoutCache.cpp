/*
 * Keeps shaped layouts in a list ordered by use, with a hash index pointing into it. Get() looks
 * the key up and moves a hit to the front, or else lays the text out, stores it there and evicts
 * from the back. List and index must change together, since each index entry is an iterator into
 * the list.
 */
#include "engine/text/LayoutCache.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace engine {
namespace {

size_t Mix(size_t h, size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

size_t HashKey(std::string_view text, const TextStyle& s) {
  size_t h = std::hash<std::string_view>{}(text);
  for (float f : {s.fontSize, s.boxWidth, s.boxHeight, s.lineSpacing, s.tagScale}) {
    h = Mix(h, std::bit_cast<uint32_t>(f));
  }
  h = Mix(h, s.color);
  h = Mix(h, static_cast<size_t>(s.align) | static_cast<size_t>(s.valign) << 4 |
                 static_cast<size_t>(s.rightToLeft) << 8 | static_cast<size_t>(s.richText) << 9);
  return h;
}

}  // namespace

// At least one entry must fit, or Get() would evict the layout it is about to return.
LayoutCache::LayoutCache(const FontSet& fonts, size_t capacity)
    : fonts_(fonts), capacity_(std::max<size_t>(1, capacity)), generation_(fonts.Generation()) {}

LayoutCache& LayoutCache::Shared() {
  static LayoutCache* cache = new LayoutCache();  // outlives every label
  return *cache;
}

void LayoutCache::Clear() {
  entries_.clear();
  order_.clear();
}

const LayoutResult& LayoutCache::Get(std::string_view text, const TextStyle& style) {
  if (generation_ != fonts_.Generation()) {
    Clear();
    generation_ = fonts_.Generation();
  }
  const size_t hash = HashKey(text, style);
  auto [first, last] = entries_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    Entry& entry = *it->second;
    // Different keys can share a hash, so the full text and style decide.
    if (entry.text == text && entry.style == style) {
      ++hits_;
      // splice moves the node without copying, so the index iterator and references handed out
      // stay valid.
      order_.splice(order_.begin(), order_, it->second);
      return entry.layout;
    }
  }
  ++misses_;
  order_.push_front(Entry{std::string(text), style, LayoutText(text, style, fonts_)});
  entries_.emplace(hash, order_.begin());
  while (order_.size() > capacity_) {
    auto victim = std::prev(order_.end());
    // Must hash to the value used at insertion, or the index would keep an iterator to an erased
    // node.
    const size_t victimHash = HashKey(victim->text, victim->style);
    auto [a, b] = entries_.equal_range(victimHash);
    for (auto it = a; it != b; ++it) {
      if (it->second == victim) {
        entries_.erase(it);
        break;
      }
    }
    order_.erase(victim);
  }
  return order_.front().layout;
}

}  // namespace engine
