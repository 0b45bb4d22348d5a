// The in-memory ranking of the embedded backend: every ranked installation's points in an
// order-statistics tree, so that a place, the next better score and the number of installations
// are each answered in O(log n) however many installations there are.
//
// The tree is a treap keyed by points. Installations with equal points share one node, which
// holds their number ("multiplicity"); every node also holds the sum of multiplicities in its
// subtree. Nodes live in one array and refer to each other by 32-bit index, which keeps a million
// distinct scores in about 24 MB and the walks cache-friendly. The index knows nothing of client
// numbers: the store keeps which client has which points and tells the index to move one
// installation from its old points to its new ones.
//
// Not thread-safe: one thread (the store's) owns it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rummy::rank {

class RankIndex {
 public:
  RankIndex();

  // Builds the index from every installation's points, in any order, in O(n log n) (a sort,
  // then a linear build); replaces what was there.
  void Build(std::span<const int32_t> points);

  void Add(int32_t points);     // one more installation with these points
  void Remove(int32_t points);  // one installation fewer; the points must be present

  // Installations with strictly more points than `points`: the place of an installation with
  // `points` counted from 0 (equal points share a place).
  int64_t CountAbove(int32_t points) const;
  // The smallest points value strictly greater than `points` held by any installation, or
  // `points` itself when nobody has more.
  int32_t NextAbove(int32_t points) const;
  int64_t Size() const { return Total(root_); }
  // Number of distinct points values held (nodes in use), for checks.
  int64_t DistinctValues() const { return static_cast<int64_t>(nodes_.size() - 1 - free_.size()); }

  // Checks the tree's invariants (order, heap priorities, subtree sums); for tests: O(n).
  bool Valid() const;

 private:
  struct Node {
    int32_t key;
    uint32_t priority;
    uint32_t count;   // installations with exactly `key` points
    uint32_t left;    // 0 = none (node 0 is a sentinel with total 0)
    uint32_t right;
    uint64_t total;   // installations in this subtree
  };

  int64_t Total(uint32_t node) const { return static_cast<int64_t>(nodes_[node].total); }
  uint32_t NewNode(int32_t key, uint32_t count);
  uint32_t NextPriority();
  uint32_t Insert(uint32_t node, int32_t key);
  uint32_t Erase(uint32_t node, int32_t key);
  uint32_t Merge(uint32_t a, uint32_t b);
  void Update(uint32_t node) {
    Node& n = nodes_[node];
    n.total = n.count + nodes_[n.left].total + nodes_[n.right].total;
  }
  bool ValidSubtree(uint32_t node, int64_t low, int64_t high, uint64_t& total) const;

  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;
  uint32_t root_ = 0;
  uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace rummy::rank
