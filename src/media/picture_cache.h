#pragma once
// Pictures of the data file kept decoded at the size they were shown at. A level's items
// come round again pass after pass; each is then decoded once per size instead of at every
// showing. The kept pixels and bytes never exceed the budget: the picture put back longest
// ago goes first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/render/painter.h"

namespace kalmira {

class CPictureCache {
 public:
  static constexpr std::size_t kDefaultBudget = 16u * 1024 * 1024;

  // Which picture, decoded for which area: the data file (RESDATFILE::Serial), its entry,
  // the area's size.
  struct Key {
    std::uint64_t file = 0;
    int entry = -1;
    int width = 0, height = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  // A decoded picture with the file image it came from (a new area decodes it again).
  struct Picture {
    std::vector<unsigned char> jpeg;
    render::Bitmap bitmap;
    int jpegWidth = 0, jpegHeight = 0;
  };

  explicit CPictureCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}
  CPictureCache(const CPictureCache&) = delete;
  CPictureCache& operator=(const CPictureCache&) = delete;

  // Hands the picture over, out of the cache, while it is shown; nothing when not kept.
  std::optional<Picture> Take(const Key& key);
  // Keeps a picture no longer shown, dropping the oldest until the budget holds; one
  // larger than the whole budget is not kept.
  void Put(const Key& key, Picture picture);
  // The pictures of one level are kept while it lasts: another level drops them all.
  void BeginLevel(int level);
  void Clear();

  std::size_t Bytes() const { return bytes_; }
  std::size_t Budget() const { return budget_; }
  int Count() const { return static_cast<int>(kept_.size()); }

 private:
  struct Kept {
    Key key;
    Picture picture;
    std::size_t bytes;
  };
  static std::size_t SizeOf(const Picture& p);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::vector<Kept> kept_;  // oldest first
  std::optional<int> level_;
};

}  // namespace kalmira
