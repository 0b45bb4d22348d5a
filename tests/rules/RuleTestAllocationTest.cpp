// The rule tests run many thousands of times per computer turn: they must not allocate.
// This program counts every allocation through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CardNotation.h"
#include "rules/CardGroup.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rummy::core {
namespace {

TEST(RuleTests, CanAddCardAndCanReplaceJokerAllocateNothing) {
  const CardGroup run = testing::Group("J R5 R6 J");
  const CardGroup set = testing::Group("R7 J B7");
  const auto probes = testing::Cards("R4 R7 R9 J G7 Y7 B7");
  const long before = g_allocations.load();
  int answers = 0;
  for (const Card& card : probes) {
    for (const CardGroup* group : {&run, &set}) {
      answers += static_cast<int>(group->CanAddCard(card));
      answers += group->CanReplaceJoker(card);
      answers += CardGroup::IsRun(group->cards) + CardGroup::IsSet(group->cards);
    }
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_NE(answers, 0);
}

}  // namespace
}  // namespace rummy::core
