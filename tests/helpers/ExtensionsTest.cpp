/*
 * Pins down small helpers for vectors, quaternions, floats, bounds and colours by their exact
 * results. The cases lean on the edges: differences equal to the margin, halves when rounding,
 * equally long axes and arrays that are too short. Inputs are mostly small numbers that floats
 * hold exactly, so results can be compared with plain equality.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "helpers/extensions/FloatExtensions.h"
#include "helpers/extensions/GeometryExtensions.h"
#include "helpers/extensions/VectorExtensions.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace V = VectorExtensions;

TEST(VectorExtensions, ValueHelpers) {
  EXPECT_EQ(V::SetZ(Vector3{1, 2, 3}, 9), (Vector3{1, 2, 9}));
  EXPECT_EQ(V::SetZ(Vector2{1, 2}, 9), (Vector3{1, 2, 9}));
  EXPECT_EQ(V::SetY(Vector3{1, 2, 3}, 0), (Vector3{1, 0, 3}));
  EXPECT_EQ(V::addZ(Vector3{1, 2, 3}, -1), (Vector3{1, 2, 2}));
  EXPECT_EQ(V::Multiply({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
  // x and y come from the second vector, z from the first.
  EXPECT_EQ(V::TakeXYOnly(Vector3{1, 2, 3}, Vector2{7, 8}), (Vector3{7, 8, 3}));
  EXPECT_EQ(V::NegateY({1, 2}), (Vector2{1, -2}));
  EXPECT_EQ(V::Left(Vector3{0, 0, 5}), (Vector3{-1, 0, 5}));
  EXPECT_EQ(V::Down(Vector2{0, 0}), (Vector2{0, -1}));
  // Only x and y count: 1 + 2 = 3, and the 100 in z is left out.
  EXPECT_EQ(V::ManhattenDistance(Vector3{0, 0, 0}, Vector3{1, -2, 100}), 3);
}

TEST(VectorExtensions, RoundingAndComparisons) {
  struct Case {
    Vector2 in, longest;
  };
  // The longer axis by absolute value is kept and the other becomes 0; (2, -2) is a tie, which x
  // wins.
  for (const Case& c : {Case{{2, -2}, {2, 0}}, Case{{-1, 3}, {0, 3}}, Case{{-4, 3}, {-4, 0}}, Case{{0, 0}, {0, 0}}})
    EXPECT_EQ(V::RoundToLongestAxe(c.in), c.longest);
  // Each component is judged alone by its size: 0.05 is within 0.1 and becomes 0, -0.5 is not and
  // stays.
  EXPECT_EQ(V::ApproxToZero({0.05f, -0.5f}, 0.1f), (Vector2{0, -0.5f}));
  EXPECT_TRUE(V::IsInRange({1, 1}, {1.5f, 0.5f}, 0.5f));  // the margin itself is in range
  EXPECT_FALSE(V::Approximately({1, 1}, {1.5f, 1}, 0.5f));  // but not within the error
  EXPECT_TRUE(V::EqualsRoundToInt({2.5f, 0.4f}, {2, 0}));   // halves go to the even integer
  // 3.5 goes up to 4, its even neighbour, so it does not equal 3.
  EXPECT_FALSE(V::EqualsRoundToInt({3.5f, 0}, {3, 0}));
}

TEST(VectorExtensions, NeighboursWalkAroundFromTheLeftLazilyAndAfresh) {
  // begin and end come from two separate calls, so the end has to be recognised without both
  // iterators sharing one range object.
  std::vector<Vector2> four(V::Neighbours(Vector2{0, 0}, false).begin(), V::Neighbours(Vector2{0, 0}, false).end());
  EXPECT_EQ(four, (std::vector<Vector2>{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}));
  const auto around = V::Neighbours(Vector2{0, 0}, true);
  const std::vector<Vector2> eight(around.begin(), around.end());
  EXPECT_EQ(eight, (std::vector<Vector2>{{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}));
  EXPECT_EQ(*around.begin(), (Vector2{-1, 0}));  // a new walk starts at the left again
  EXPECT_EQ(*V::Neighbours(Vector3{5, 5, 2}, true).begin(), (Vector3{4, 5, 2}));
}

TEST(VectorExtensions, SerializeRoundTripsAndShortArraysFail) {
  EXPECT_EQ(V::DeserializeVector3(V::Serialize(Vector3{1, 2, 3})), (Vector3{1, 2, 3}));
  // Three stored floats are enough for a Vector2, which takes the first two; a single float
  // throws.
  EXPECT_EQ(V::DeserializeVector2(V::Serialize(Vector3{1, 2, 3})), (Vector2{1, 2}));
  const std::vector<float> one{1};
  EXPECT_THROW(V::DeserializeVector2(one), std::out_of_range);
  const engine::Quaternion q{0.1f, 0.2f, 0.3f, 0.9f};
  EXPECT_EQ(QuaternionExtension::Deserialize(QuaternionExtension::Serialize(q)), q);
}

TEST(FloatAndGeometryExtensions, Helpers) {
  EXPECT_TRUE(FloatExtensions::Approx(1, 1.5f, 0.5f));
  // The difference is exactly 0.5: Approx above accepts the limit, this one does not.
  EXPECT_FALSE(FloatExtensions::EqualsWithPrecision(1, 1.5f, 0.5f));
  float old = 2;
  // The result tells whether the values were equal already; if not, the new value is stored, so
  // old goes from 2 to 3.
  EXPECT_TRUE(FloatExtensions::CompareAndSet(2, old));
  EXPECT_FALSE(FloatExtensions::CompareAndSet(3, old));
  EXPECT_EQ(old, 3);
  // The second vector is half the size, so the corners lie at plus and minus 1, 2 and 3 around the
  // centre. Entry 2 is diagonally opposite entry 0 on the same z, and entry 4 repeats entry 0,
  // which closes the outline.
  const auto v = BoundsExtensions::GetVertices({{0, 0, 0}, {1, 2, 3}});
  EXPECT_EQ(v[0], (Vector3{-1, -2, -3}));
  EXPECT_EQ(v[2], (Vector3{1, 2, -3}));
  EXPECT_EQ(v[4], v[0]);
  EXPECT_EQ(ColorExtensions::setAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

}  // namespace
