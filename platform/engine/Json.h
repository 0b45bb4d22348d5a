// The JSON utility: compact text of a data class's public fields, in field order, and the
// reverse, where members missing from the text keep the field's default. A class is mapped
// once with ENGINE_JSON_FIELDS(Type, field, ...) next to its definition.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JsonUtility {
  template <class T>
  static std::string ToJson(const T& object) {
    return Json(object).dump();
  }

  // Fails with JsonError (with the parser's reason) on text that is not a JSON object of
  // fitting member types.
  template <class T>
  static T FromJson(const std::string& text) {
    T object{};
    try {
      const Json json = Json::parse(text);
      if (!json.is_object()) throw JsonError("JSON text is not an object: " + Excerpt(text));
      json.get_to(object);
    } catch (const nlohmann::json::exception& e) {
      throw JsonError(std::string("JSON text cannot be read (") + e.what() + "): " + Excerpt(text));
    }
    return object;
  }

 private:
  static std::string Excerpt(const std::string& text) {
    return text.size() <= 80 ? text : text.substr(0, 80) + "...";
  }
};

}  // namespace engine

#define ENGINE_JSON_TO_FIELD(field) json[#field] = object.field;
#define ENGINE_JSON_FROM_FIELD(field) \
  if (auto it = json.find(#field); it != json.end() && !it->is_null()) it->get_to(object.field);
#define ENGINE_JSON_FIELDS(Type, ...)                                                      \
  inline void to_json(::engine::Json& json, const Type& object) {                          \
    json = ::engine::Json::object();                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_TO_FIELD, __VA_ARGS__))           \
  }                                                                                        \
  inline void from_json(const ::engine::Json& json, Type& object) {                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FROM_FIELD, __VA_ARGS__))         \
  }
