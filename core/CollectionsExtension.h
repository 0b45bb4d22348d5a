// General operations on lists, usable on any element type.
#pragma once

#include <any>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "core/Random.h"

namespace zolb::core {

struct CollectionsExtension {
  // A new list holding Clone() of every element, in order.
  template <class T>
  static std::vector<T> DeepClone(const std::vector<T>& list) {
    std::vector<T> result;
    result.reserve(list.size());
    for (const T& item : list) result.push_back(item.Clone());
    return result;
  }

  // Unbiased in-place shuffle (Fisher-Yates) driven by the caller's generator, so that
  // every order of the list is equally likely.
  template <class T>
  static void Shuffle(std::vector<T>& list, Random& rnd) {
    for (std::size_t i = list.size(); i > 1; --i) {
      const auto j = static_cast<std::size_t>(rnd.Next(static_cast<int32_t>(i)));
      std::swap(list[i - 1], list[j]);
    }
  }

  // Appends every element of `from`, in order, to `to`, then empties `from`.
  template <class T>
  static void MoveTo(std::vector<T>& from, std::vector<T>& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
  }

  // Removes every element matching `where`, keeping the order of the others; returns how many.
  template <class T, class Predicate>
  static int32_t RemoveWhere(std::vector<T>& list, Predicate where) {
    return static_cast<int32_t>(std::erase_if(list, where));
  }

  // Runs through `en` and returns its last element as T, or none when it produced nothing.
  // Elements held as std::any: the last one must hold a T, else std::bad_any_cast.
  template <class T, std::ranges::input_range Range>
  static std::optional<T> Last(Range&& en) {
    using Element = std::ranges::range_value_t<Range>;
    std::optional<Element> last;
    for (auto&& element : en) last = element;
    if (!last) return std::nullopt;
    if constexpr (std::is_same_v<Element, std::any>) {
      return std::any_cast<T>(*last);
    } else {
      return static_cast<T>(*last);
    }
  }
};

}  // namespace zolb::core
