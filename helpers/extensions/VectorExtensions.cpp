/*
 * Implements the vector operations that are more than one-line component changes: snapping,
 * tolerant comparison, distance and conversion to and from float lists. They are stateless, and
 * deserializing checks the length before it touches a value.
 */
#include "helpers/extensions/VectorExtensions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "helpers/extensions/FloatExtensions.h"

namespace VectorExtensions {
namespace {

// Only a minimum: surplus values are accepted and ignored.
void RequireLength(std::span<const float> values, std::size_t n) {
  if (values.size() < n)
    throw std::out_of_range("a vector of " + std::to_string(n) + " components needs " + std::to_string(n) +
                            " values, got " + std::to_string(values.size()));
}

}  // namespace

Vector2 RoundToLongestAxe(Vector2 a) { return std::abs(a.x) >= std::abs(a.y) ? Vector2{a.x, 0} : Vector2{0, a.y}; }

// Each component is judged alone, and one exactly at minValue is kept.
Vector2 ApproxToZero(Vector2 a, float minValue) {
  return {std::abs(a.x) < minValue ? 0 : a.x, std::abs(a.y) < minValue ? 0 : a.y};
}

// A square test, not a circular one, with the border included: a difference of exactly `range`
// passes.
bool IsInRange(Vector2 a, Vector2 b, float range) {
  return FloatExtensions::Approx(a.x, b.x, range) && FloatExtensions::Approx(a.y, b.y, range);
}

// Unlike IsInRange, a difference of exactly `error` fails, so an error of 0 matches nothing.
bool Approximately(Vector2 a, Vector2 b, float error) {
  return std::abs(a.x - b.x) < error && std::abs(a.y - b.y) < error;
}

// Values on either side of a half can differ while 1.5 and 2.5 match, as both round to 2.
bool EqualsRoundToInt(Vector2 a, Vector2 b) {
  // nearbyint rounds halves to even under the default rounding mode.
  return std::nearbyint(a.x) == std::nearbyint(b.x) && std::nearbyint(a.y) == std::nearbyint(b.y);
}

float ManhattenDistance(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
float ManhattenDistance(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

std::vector<float> Serialize(Vector2 a) { return {a.x, a.y}; }
std::vector<float> Serialize(Vector3 a) { return {a.x, a.y, a.z}; }

Vector2 DeserializeVector2(std::span<const float> values) {
  RequireLength(values, 2);
  return {values[0], values[1]};
}

Vector3 DeserializeVector3(std::span<const float> values) {
  RequireLength(values, 3);
  return {values[0], values[1], values[2]};
}

}  // namespace VectorExtensions
