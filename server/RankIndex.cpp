/*
 * Keeps a multiset of points as a treap: keys are ordered left to right, and no child has a higher
 * priority than its parent. Add and Remove descend recursively and return the new root of each
 * subtree, which the caller must store back because rotations and merges change it. Subtree totals
 * are recomputed on the way up, children before parents, and CountAbove relies on them to skip
 * whole subtrees. Slots freed by Erase are reused by NewNode.
 */
#include "server/RankIndex.h"

#include <algorithm>
#include <stdexcept>

namespace rummy::rank {

// Slot 0 stands for an absent child. Its total stays 0, so Update and Total can read through a
// missing link without a test.
RankIndex::RankIndex() { nodes_.push_back(Node{0, 0, 0, 0, 0, 0}); }

uint32_t RankIndex::NextPriority() {
  // xorshift64*: the treap only needs priorities independent of the keys.
  random_ ^= random_ >> 12;
  // The state must not be 0, or these shifts would keep it 0 and each priority would be equal; the
  // initial value in the header is nonzero.
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  return static_cast<uint32_t>((random_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// May reallocate nodes_, which invalidates any Node reference a caller still holds.
uint32_t RankIndex::NewNode(int32_t key, uint32_t count) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[index] = Node{key, NextPriority(), count, 0, 0, count};
  return index;
}

void RankIndex::Build(std::span<const int32_t> points) {
  std::vector<int32_t> sorted(points.begin(), points.end());
  std::sort(sorted.begin(), sorted.end());
  nodes_.assign(1, Node{0, 0, 0, 0, 0, 0});
  free_.clear();
  root_ = 0;
  // Cartesian-tree construction over the distinct sorted keys: the right spine of the tree
  // built so far is kept on a stack; each new (largest) key pops the spine nodes of lower
  // priority and adopts them as its left subtree. Linear after the sort.
  std::vector<uint32_t> spine;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    // One node for each run of equal points: 5, 5, 9 gives key 5 with count 2, then key 9 with
    // count 1.
    const uint32_t node = NewNode(sorted[i], static_cast<uint32_t>(j - i));
    uint32_t last = 0;
    while (!spine.empty() && nodes_[spine.back()].priority < nodes_[node].priority) {
      last = spine.back();
      spine.pop_back();
      Update(last);  // its right subtree is final now
    }
    nodes_[node].left = last;
    // If nodes were popped, this replaces the link to the topmost of them, which now hangs to the
    // left of the new node.
    if (!spine.empty()) nodes_[spine.back()].right = node;
    spine.push_back(node);
    i = j;
  }
  // From the bottom of the spine up, since each total needs the finished total of its right child.
  for (size_t k = spine.size(); k-- > 0;) Update(spine[k]);
  root_ = spine.empty() ? 0 : spine.front();
}

uint32_t RankIndex::Insert(uint32_t node, int32_t key) {
  if (node == 0) return NewNode(key, 1);
  Node& n = nodes_[node];
  if (key == n.key) {
    ++n.count;
    ++n.total;
    return node;
  }
  if (key < n.key) {
    const uint32_t child = Insert(n.left, key);
    // The reference n must not be used from here on.
    Node& m = nodes_[node];  // Insert may have grown the array
    m.left = child;
    if (nodes_[child].priority > m.priority) {  // rotate right
      m.left = nodes_[child].right;
      nodes_[child].right = node;
      // The old parent now sits below the child, so its total has to be recomputed first.
      Update(node);
      Update(child);
      return child;
    }
  } else {
    const uint32_t child = Insert(n.right, key);
    Node& m = nodes_[node];
    m.right = child;
    if (nodes_[child].priority > m.priority) {  // rotate left
      m.right = nodes_[child].left;
      nodes_[child].left = node;
      Update(node);
      Update(child);
      return child;
    }
  }
  Update(node);
  return node;
}

uint32_t RankIndex::Merge(uint32_t a, uint32_t b) {
  // Every key of `a` is below every key of `b`.
  if (a == 0) return b;
  if (b == 0) return a;
  // The root with the higher priority stays on top, and the other tree is merged into the side
  // facing it. On a tie b wins, which the heap rule allows.
  if (nodes_[a].priority > nodes_[b].priority) {
    nodes_[a].right = Merge(nodes_[a].right, b);
    Update(a);
    return a;
  }
  nodes_[b].left = Merge(a, nodes_[b].left);
  Update(b);
  return b;
}

uint32_t RankIndex::Erase(uint32_t node, int32_t key) {
  // Thrown before any link or total on the path is changed, so a failed Remove leaves the tree as
  // it was.
  if (node == 0) throw std::logic_error("RankIndex::Remove: points not present");
  Node& n = nodes_[node];
  if (key == n.key) {
    // No Update is needed here, as the node's own total is adjusted directly; the callers
    // recompute theirs while returning.
    if (n.count > 1) {
      --n.count;
      --n.total;
      return node;
    }
    const uint32_t merged = Merge(n.left, n.right);
    free_.push_back(node);
    return merged;
  }
  if (key < n.key)
    n.left = Erase(n.left, key);
  else
    n.right = Erase(n.right, key);
  Update(node);
  return node;
}

void RankIndex::Add(int32_t points) { root_ = Insert(root_, points); }
void RankIndex::Remove(int32_t points) { root_ = Erase(root_, points); }

int64_t RankIndex::CountAbove(int32_t points) const {
  int64_t above = 0;
  for (uint32_t node = root_; node != 0;) {
    const Node& n = nodes_[node];
    if (n.key > points) {
      // A key above the limit means its whole right subtree is above too, so that is added
      // unvisited. With 5, 5, 9 and 5 at the root, CountAbove(4) adds 2 + 1 and returns 3.
      above += n.count + Total(n.right);
      node = n.left;
    } else {
      node = n.right;
    }
  }
  return above;
}

int32_t RankIndex::NextAbove(int32_t points) const {
  int32_t best = points;
  for (uint32_t node = root_; node != 0;) {
    const Node& n = nodes_[node];
    if (n.key > points) {
      // Going left afterwards meets only smaller keys, so each later match is a closer one.
      best = n.key;
      node = n.left;
    } else {
      node = n.right;
    }
  }
  return best;
}

// Both bounds are exclusive and 64-bit, so even the extreme int32_t keys lie strictly inside the
// range Valid starts with. The total is meaningful only when the result is true.
bool RankIndex::ValidSubtree(uint32_t node, int64_t low, int64_t high, uint64_t& total) const {
  if (node == 0) {
    total = 0;
    return true;
  }
  const Node& n = nodes_[node];
  if (n.key <= low || n.key >= high || n.count == 0) return false;
  for (uint32_t child : {n.left, n.right})
    if (child != 0 && nodes_[child].priority > n.priority) return false;
  uint64_t left = 0, right = 0;
  if (!ValidSubtree(n.left, low, n.key, left) || !ValidSubtree(n.right, n.key, high, right)) return false;
  total = left + right + n.count;
  return total == n.total;
}

bool RankIndex::Valid() const {
  uint64_t total = 0;
  return ValidSubtree(root_, INT64_MIN, INT64_MAX, total);
}

}  // namespace rummy::rank
