#pragma once
// One difficulty level: its items in the order of the word list, held by value.
#include <cstddef>
#include <utility>
#include <vector>

namespace kalmira {

template <typename T>
class CPoziom {
 public:
  std::vector<T> Items;

  void AddItem(const T& item) { Items.push_back(item); }
  void AddItem(T&& item) { Items.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(Items.size()); }
  // The caller keeps 0 <= index < Count().
  const T& GetItem(int index) const { return Items[static_cast<std::size_t>(index)]; }
  T& GetItem(int index) { return Items[static_cast<std::size_t>(index)]; }
};

}  // namespace kalmira
