/*
 * Pictures sit in one vector in order of insertion: Put appends and evicts from the front, while
 * Take removes what it returns. A taken picture uses no budget until it is put back. bytes_ must
 * match the sum of the kept sizes, because eviction relies on it.
 */
#include "media/picture_cache.h"

#include <algorithm>

namespace kalmira {

std::size_t CPictureCache::SizeOf(const Picture& p) {
  return p.jpeg.capacity() + p.bitmap.Pixels().capacity() * sizeof(std::uint32_t);
}

std::optional<CPictureCache::Picture> CPictureCache::Take(const Key& key) {
  const auto it = std::find_if(kept_.begin(), kept_.end(), [&key](const Kept& k) { return k.key == key; });
  if (it == kept_.end()) return std::nullopt;
  Picture p = std::move(it->picture);
  bytes_ -= it->bytes;
  kept_.erase(it);
  return p;
}

void CPictureCache::Put(const Key& key, Picture picture) {
  if (picture.bitmap.Empty()) return;
  // Kept twice under one key only by a caller's mistake; the newer copy wins.
  Take(key);
  const std::size_t size = SizeOf(picture);
  if (size > budget_) return;
  // The return above guarantees that the loop ends. Budget 16, kept 6, 6 and 3, new 5: dropping
  // one leaves 9 + 5 = 14.
  std::size_t drop = 0, freed = 0;
  while (bytes_ - freed + size > budget_) freed += kept_[drop++].bytes;
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(drop));
  bytes_ -= freed;
  kept_.push_back({key, std::move(picture), size});
  bytes_ += size;
}

void CPictureCache::BeginLevel(int level) {
  if (level_ && *level_ == level) return;
  Clear();
  level_ = level;
}

void CPictureCache::Clear() {
  kept_.clear();
  kept_.shrink_to_fit();
  bytes_ = 0;
}

}  // namespace kalmira
