/*
 * Converts small structs to and from JSON text through the fields listed with ENGINE_JSON_FIELDS,
 * and fixes the output's order, the handling of missing or unknown members and the error for unfit
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Json.h"

namespace {

struct Score {
  std::string name;
  int points = 0;
};
ENGINE_JSON_FIELDS(Score, name, points)

struct Scores {
  int version = 2;
  std::vector<Score> scores;
  float factor = 0.5f;
};
ENGINE_JSON_FIELDS(Scores, version, scores, factor)

TEST(Json, WritesCompactlyInFieldOrder) {
  Scores s;
  s.scores = {{"Anna", 12}, {"Jürgen", 3}};
  EXPECT_EQ(engine::JsonUtility::ToJson(s),
            R"({"version":2,"scores":[{"name":"Anna","points":12},{"name":"Jürgen","points":3}],"factor":0.5})");
}

TEST(Json, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  const auto s = engine::JsonUtility::FromJson<Scores>(R"({"scores":[{"points":7}],"extra":true})");
  EXPECT_EQ(s.version, 2);
  EXPECT_EQ(s.factor, 0.5f);
  ASSERT_EQ(s.scores.size(), 1u);
  // Defaults also hold inside array elements: this one gave only its points.
  EXPECT_EQ(s.scores[0].name, "");
  EXPECT_EQ(s.scores[0].points, 7);
}

TEST(Json, TextThatDoesNotFitFailsWithAClearError) {
  // In turn: no text, text cut short, an array in place of the object, and a string in place of an
  // int. An exception of another type would pass the catch and fail the test.
  for (const char* text : {"", "{\"version\":", "[1,2]", "{\"version\":\"two\"}"}) {
    try {
      engine::JsonUtility::FromJson<Scores>(text);
      ADD_FAILURE() << "read " << text;
    } catch (const engine::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find("JSON text"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
