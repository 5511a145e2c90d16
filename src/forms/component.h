#pragma once
// TObject and TComponent: class names, names, tags and ownership.
#include <memory>
#include <vector>

#include "text/ansi_string.h"

namespace kalmira {

class TControl;
class TWinControl;
class TForm;

class TObject {
 public:
  virtual ~TObject() = default;
  // The exact class name ("TEdit", "TPanel"); every class of ours and every derived window
  // class of the module overrides it.
  virtual AnsiString ClassName() const { return "TObject"; }
};

// Something that can be watched for destruction: an event handler may free its sender, so
// code that runs after a handler asks a weak token first.
using TAliveToken = std::weak_ptr<void>;

// A component remembered by something that does not own it (the form a modal one blocks,
// a form waiting to be freed, the sender of an exception shown later): Get() is null
// once the component is destroyed, so the remembered pointer cannot be used after it.
template <class T>
class TWatched {
 public:
  TWatched() = default;
  TWatched(T* component) : component_(component), alive_(component ? component->AliveToken() : TAliveToken()) {}
  T* Get() const { return alive_.expired() ? nullptr : component_; }

 private:
  T* component_ = nullptr;
  TAliveToken alive_;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  // Destroys the owned components, the last created first.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  AnsiString ClassName() const override { return "TComponent"; }

  const AnsiString& Name() const { return name_; }
  virtual void SetName(const AnsiString& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const;
  int ComponentIndex() const;
  // An owned component by name, case-insensitive (not recursive); null when absent.
  TComponent* FindComponent(const AnsiString& name) const;
  void InsertComponent(TComponent* c);  // takes ownership; removes it from its old owner
  void RemoveComponent(TComponent* c);  // gives up ownership without destroying
  // Destroying: set from the start of the destructor, so children can skip work.
  bool Destroying() const { return destroying_; }

  TAliveToken AliveToken() const { return alive_; }

  // Turns a component's own pointer into a windowed control, form... without typeid, so
  // this works across the host and module copies of the library.
  virtual TControl* AsControl() { return nullptr; }
  virtual TWinControl* AsWinControl() { return nullptr; }
  virtual TForm* AsForm() { return nullptr; }

 protected:
  void MarkDestroying() { destroying_ = true; }
  // Destroys every owned component, last first; derived destructors call it early so the
  // owned controls go while the owner is still whole.
  void DestroyComponents();

 private:
  AnsiString name_;
  int tag_ = 0;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool destroying_ = false;
};

}  // namespace kalmira
