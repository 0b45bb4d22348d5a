// A node of a scene: name, active flag, parent and ordered children, a local transform and
// the components attached to it. World position, scale and rotation derive from the parents.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Component;
class World;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // A new object, as the last child of `parent`, or as a root of the current scene.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  Quaternion localRotation;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  SceneObject* parent() const { return parent_; }
  // Moves this object under `parent` (or to the roots of the current scene), keeping its
  // local values.
  void SetParent(SceneObject* parent);
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  SceneObject* FindChild(const std::string& childName) const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;
  Quaternion rotation() const;
  void SetRotation(Quaternion world);

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // Adds a component whose fields `setup` fills before its Awake and OnEnable run, as a
  // scene file would.
  template <class T, class Setup>
  T& AddComponentWith(Setup setup) {
    auto component = std::make_unique<T>();
    setup(*component);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Components of type T on this object and its descendants, depth first, in sibling order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    Collect<T>(found, includeInactive);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Removes the object and its descendants from the scene now; the memory goes at the end of
  // the frame, so code still running on it this frame stays safe.
  void Destroy();

 private:
  friend class World;
  explicit SceneObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void PropagateActivation(bool nowActive);
  void MarkDestroyed();
  // Takes the object out of its parent's children (or the scene's roots), keeping it alive.
  std::shared_ptr<SceneObject> DetachFromParent();
  template <class T>
  void Collect(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    for (const auto& child : children_) child->Collect<T>(found, includeInactive);
  }

  bool active_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Rotates `v` by `q`.
Vector3 Rotate(Quaternion q, Vector3 v);

}  // namespace engine
