// A mutable pair whose items may be empty (for example "no card").
#pragma once

#include <utility>

namespace zolb::core {

template <class T1, class T2>
struct Tuple {
  T1 Item1{};
  T2 Item2{};

  Tuple() = default;
  Tuple(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}

  bool operator==(const Tuple&) const = default;
};

}  // namespace zolb::core
