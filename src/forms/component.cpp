/*
 * Keeps the ownership tree: a component holds raw pointers to what it owns, and each of those
 * points back through owner_. The two sides change together: insertion first detaches from the old
 * owner, removal clears the back pointer without deleting, and destruction deletes whatever is
 * still listed.
 */
#include "forms/component.h"

#include <algorithm>

namespace kalmira {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Each owned component removes itself from the list while it is destroyed.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // Unlinked on both sides before the delete, so the child's destructor finds no owner and does
    // not call RemoveComponent back into this list.
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

TComponent* TComponent::Components(int i) const {
  if (i < 0 || i >= ComponentCount()) return nullptr;
  return components_[static_cast<std::size_t>(i)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto it = std::find(owner_->components_.begin(), owner_->components_.end(), this);
  return it == owner_->components_.end() ? -1 : static_cast<int>(it - owner_->components_.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (c->name_.EqualsIgnoreCase(name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  if (!c || c == this) return;
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it == components_.end()) return;
  components_.erase(it);
  c->owner_ = nullptr;
}

}  // namespace kalmira
