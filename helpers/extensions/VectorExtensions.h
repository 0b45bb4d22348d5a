// Free operations on the engine's 2- and 3-component vectors.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace VectorExtensions {

using engine::Vector2;
using engine::Vector3;

inline Vector3 SetZ(Vector3 a, float z) { return {a.x, a.y, z}; }
inline Vector3 SetZ(Vector2 a, float z) { return {a.x, a.y, z}; }
inline Vector2 SetX(Vector2 a, float v) { return {v, a.y}; }
inline Vector3 SetX(Vector3 a, float v) { return {v, a.y, a.z}; }
inline Vector2 SetY(Vector2 a, float v) { return {a.x, v}; }
inline Vector3 SetY(Vector3 a, float v) { return {a.x, v, a.z}; }
inline Vector3 addX(Vector3 a, float d) { return {a.x + d, a.y, a.z}; }
inline Vector3 addY(Vector3 a, float d) { return {a.x, a.y + d, a.z}; }
inline Vector3 addZ(Vector3 a, float d) { return {a.x, a.y, a.z + d}; }
inline Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vector2 ToVector2(Vector3 a) { return {a.x, a.y}; }
inline Vector3 TakeXYOnly(Vector3 a, Vector3 other) { return {other.x, other.y, a.z}; }
inline Vector3 TakeXYOnly(Vector3 a, Vector2 other) { return {other.x, other.y, a.z}; }
inline Vector2 NegateY(Vector2 a) { return {a.x, -a.y}; }
inline Vector2 Left(Vector2 a) { return {a.x - 1, a.y}; }
inline Vector2 Right(Vector2 a) { return {a.x + 1, a.y}; }
inline Vector2 Up(Vector2 a) { return {a.x, a.y + 1}; }
inline Vector2 Down(Vector2 a) { return {a.x, a.y - 1}; }
inline Vector3 Left(Vector3 a) { return {a.x - 1, a.y, a.z}; }
inline Vector3 Right(Vector3 a) { return {a.x + 1, a.y, a.z}; }
inline Vector3 Up(Vector3 a) { return {a.x, a.y + 1, a.z}; }
inline Vector3 Down(Vector3 a) { return {a.x, a.y - 1, a.z}; }
// (x, 0) when |x| >= |y| (a tie keeps x), else (0, y).
Vector2 RoundToLongestAxe(Vector2 a);
Vector2 ApproxToZero(Vector2 a, float minValue);
bool IsInRange(Vector2 a, Vector2 b, float range);
bool Approximately(Vector2 a, Vector2 b, float error);
// Both components equal after rounding to the nearest integer, halves to the even one.
bool EqualsRoundToInt(Vector2 a, Vector2 b);
float ManhattenDistance(Vector2 a, Vector2 b);
// z is not counted.
float ManhattenDistance(Vector3 a, Vector3 b);
std::vector<float> Serialize(Vector2 a);
std::vector<float> Serialize(Vector3 a);
// Fail with std::out_of_range when the array is too short.
Vector2 DeserializeVector2(std::span<const float> values);
Vector3 DeserializeVector3(std::span<const float> values);

// The neighbour positions of a point, one unit step each, walking once around it from the left
// neighbour: left, (up-left), up, (up-right), right, (down-right), down, (down-left). Each
// position is computed when the reader reaches it; every enumeration starts again at the left.
template <class V>
class NeighbourSequence {
 public:
  NeighbourSequence(V origin, bool withDiagonal) : origin_(origin), diagonal_(withDiagonal) {}

  class iterator {
   public:
    using value_type = V;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const NeighbourSequence* seq, int index) : seq_(seq), index_(index) {}
    V operator*() const { return seq_->At(index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const iterator& o) const { return index_ == o.index_; }

   private:
    const NeighbourSequence* seq_ = nullptr;
    int index_ = 0;
  };

  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, diagonal_ ? 8 : 4}; }

 private:
  V At(int index) const {
    static constexpr std::array<std::array<float, 2>, 8> kAround{
        {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};
    const auto& step = kAround[static_cast<std::size_t>(diagonal_ ? index : index * 2)];
    V v = origin_;
    v.x += step[0];
    v.y += step[1];
    return v;
  }
  V origin_;
  bool diagonal_;
};

inline NeighbourSequence<Vector2> Neighbours(Vector2 a, bool withDiagonal) { return {a, withDiagonal}; }
inline NeighbourSequence<Vector3> Neighbours(Vector3 a, bool withDiagonal) { return {a, withDiagonal}; }

}  // namespace VectorExtensions
