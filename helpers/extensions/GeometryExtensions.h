// Free operations on boxes, rotations and colours.
#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/engine/Math.h"

namespace BoundsExtensions {

// The closed outline of the box's face at min z: four corners and the first one again.
inline std::array<engine::Vector3, 5> GetVertices(const engine::Bounds& b) {
  const engine::Vector3 lo = b.min(), hi = b.max();
  return {engine::Vector3{lo.x, lo.y, lo.z}, engine::Vector3{hi.x, lo.y, lo.z}, engine::Vector3{hi.x, hi.y, lo.z},
          engine::Vector3{lo.x, hi.y, lo.z}, engine::Vector3{lo.x, lo.y, lo.z}};
}

}  // namespace BoundsExtensions

namespace QuaternionExtension {

inline std::vector<float> Serialize(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// Fails with std::out_of_range when fewer than four values are given.
inline engine::Quaternion Deserialize(std::span<const float> v) {
  if (v.size() < 4) throw std::out_of_range("a rotation needs 4 values");
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace QuaternionExtension

namespace ColorExtensions {

inline engine::Color setAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace ColorExtensions
