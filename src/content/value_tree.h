#pragma once
// A small tree of values; a node owns its whole subtree by value.
#include <cstddef>
#include <vector>

namespace kalmira {

template <typename T>
class CWezel {
 public:
  CWezel() = default;
  explicit CWezel(const T& value) : Value(value) {}

  std::vector<CWezel<T>> Children;
  T Value{};

  void Clear() {
    Children.clear();
    Value = T{};
  }
  // Appends a deep copy of `node`.
  void AddChild(const CWezel<T>& node) { Children.push_back(node); }
  int ChildCount() const { return static_cast<int>(Children.size()); }
  // The child at `index`, or this node itself when there is no such child.
  CWezel<T>& GetChild(int index) {
    return index >= 0 && index < ChildCount() ? Children[static_cast<std::size_t>(index)] : *this;
  }
  const CWezel<T>& GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? Children[static_cast<std::size_t>(index)] : *this;
  }
};

}  // namespace kalmira
