/*
 * Keeps the scene tree and carries its changes to the components. A parent, or the world for
 * roots, owns each object through a shared_ptr, while parent_ is a plain back pointer. Activation
 * and reparenting compare activeInHierarchy before and after a change and walk the subtree only if
 * it differs. World transforms are computed from the ancestors on each call, not cached. Destroy
 * detaches the object, ends its components' lives and hands it to the world to release.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace engine {

Vector3 Rotate(Quaternion q, Vector3 v) {
  // The vector becomes a quaternion with w = 0, so that q * p * inverse(q) holds the rotated
  // vector in x, y and z.
  const Quaternion p{v.x, v.y, v.z, 0};
  const Quaternion r = q * p * q.Inverse();
  return {r.x, r.y, r.z};
}

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
  object->world_ = &World::Current();
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  } else {
    object->world_->AddRoot(object);
  }
  return *object;
}

SceneObject::~SceneObject() {
  // Covers an object released without Destroy, so its components still get OnDestroy and leave the
  // world's register.
  if (!destroyed_) MarkDestroyed();
}

bool SceneObject::activeInHierarchy() const {
  return active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy());
}

void SceneObject::SetActive(bool active) {
  if (active == active_) return;
  const bool before = activeInHierarchy();
  active_ = active;
  const bool after = activeInHierarchy();
  // Under an inactive parent both values are false: the flag is stored, but no component is told.
  if (before != after) PropagateActivation(after);
}

void SceneObject::PropagateActivation(bool nowActive) {
  // An index stays usable if component code run by SetLive adds to the vector; an iterator might
  // not.
  for (std::size_t i = 0; i < components_.size(); ++i)
    components_[i]->SetLive(nowActive && components_[i]->enabled_);
  // A child switched off itself was inactive before and remains so, hence its whole branch is
  // skipped.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->PropagateActivation(nowActive);
}

std::shared_ptr<SceneObject> SceneObject::DetachFromParent() {
  if (!parent_) return world_->DetachRoot(*this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // This copy must be taken before the erase, which could otherwise drop the last reference and
  // free the object.
  std::shared_ptr<SceneObject> self = *it;
  siblings.erase(it);
  return self;
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_) return;
  const bool before = activeInHierarchy();
  std::shared_ptr<SceneObject> self = DetachFromParent();
  parent_ = parent;
  if (parent)
    parent->children_.push_back(self);
  else
    world_->AddRoot(self);
  const bool after = activeInHierarchy();
  if (before != after) PropagateActivation(after);
}

int SceneObject::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep their creation order
  auto& siblings = parent_->children_;
  const int from = GetSiblingIndex();
  auto self = siblings[from];
  siblings.erase(siblings.begin() + from);
  // Clamped after the removal, so the index is the final position: in A, B, C, moving A to 2 gives
  // B, C, A, and so does 5.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, self);
}

SceneObject* SceneObject::FindChild(const std::string& childName) const {
  // Searches a child's whole subtree before its next sibling, so a deep match in the first child
  // wins over a direct second child.
  for (const auto& child : children_) {
    if (child->name == childName) return child.get();
    if (auto* found = child->FindChild(childName)) return found;
  }
  return nullptr;
}

Vector3 SceneObject::lossyScale() const {
  if (!parent_) return localScale;
  const Vector3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Quaternion SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void SceneObject::SetRotation(Quaternion world) {
  localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 SceneObject::position() const {
  if (!parent_) return localPosition;
  const Vector3 s = parent_->lossyScale();
  const Vector3 scaled{localPosition.x * s.x, localPosition.y * s.y, localPosition.z * s.z};
  // Scale first, then rotate, then translate: local x 3 under an unrotated parent at x 10 with
  // scale 2 gives 16.
  return parent_->position() + Rotate(parent_->rotation(), scaled);
}

void SceneObject::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vector3 s = parent_->lossyScale();
  const Vector3 local = Rotate(parent_->rotation().Inverse(), world - parent_->position());
  // Undoes position() in reverse order, 16 back to 3 in the same case. On an axis with zero parent
  // scale the division is impossible, so 0 is stored.
  auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
  localPosition = {divide(local.x, s.x), divide(local.y, s.y), divide(local.z, s.z)};
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set and the component registered before Awake, so Awake can already use its
  // object; SetLive comes after Awake.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->Register(c);
  c.Awake();
  c.SetLive(c.enabled_ && activeInHierarchy());
}

void SceneObject::Destroy() {
  if (destroyed_) return;
  // Holds the object alive through the component callbacks, until the world takes it over.
  std::shared_ptr<SceneObject> self = DetachFromParent();
  MarkDestroyed();
  if (self) world_->Retire(std::move(self));
}

void SceneObject::MarkDestroyed() {
  // Set before any callback, so a Destroy call from OnDestroy returns at once and the teardown
  // doesn't run twice. Descendants are torn down before this object's own components.
  destroyed_ = true;
  for (auto& child : children_)
    if (!child->destroyed_) child->MarkDestroyed();
  for (auto& component : components_) {
    component->SetLive(false);
    component->OnDestroy();
    world_->Unregister(*component);
  }
}

}  // namespace engine
