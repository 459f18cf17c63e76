#include "engine/physics/BoxHierarchy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The build's own types, named so that BoxHierarchy can keep a list of them across builds.
namespace hierarchybuild {

constexpr int kBins = 16;
constexpr float kHuge = std::numeric_limits<float>::infinity();

struct Bounds3 {
    float min[3] = {kHuge, kHuge, kHuge};
    float max[3] = {-kHuge, -kHuge, -kHuge};

    void Grow(const float lo[3], const float hi[3]) {
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], lo[i]);
            max[i] = std::max(max[i], hi[i]);
        }
    }
    void Grow(const Bounds3& o) { Grow(o.min, o.max); }
    // Half the surface area; zero for an empty box.
    float Area() const {
        const float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
        if (dx < 0 || dy < 0 || dz < 0) return 0;
        return dx * dy + dy * dz + dz * dx;
    }
};

Bounds3 BoundsOf(const BoxHierarchy::Item& item) {
    Bounds3 b;
    for (int i = 0; i < 3; ++i) {
        b.min[i] = item.min[i];
        b.max[i] = item.max[i];
    }
    return b;
}

float Centroid(const BoxHierarchy::Item& item, int axis) {
    return 0.5f * (item.min[axis] + item.max[axis]);
}

// A two-way tree with one box per leaf, the intermediate form of a build.
struct BinaryNode {
    Bounds3 bounds;
    int32_t left = -1, right = -1;  // both -1 for a leaf
    uint32_t item = 0;              // a leaf's box
    uint32_t count = 1;             // boxes below
    bool leaf() const { return left < 0; }
};

}  // namespace hierarchybuild

using hierarchybuild::BinaryNode;
using hierarchybuild::Bounds3;
using hierarchybuild::BoundsOf;
using hierarchybuild::Centroid;
using hierarchybuild::kBins;
using hierarchybuild::kHuge;

// Builds the two-way tree with binned surface-area splits, then folds it into four-wide nodes.
struct BoxHierarchyBuilder {
    BoxHierarchy& out;
    std::vector<BoxHierarchy::Item>& items;
    std::vector<BinaryNode>& binary;

    // Beyond this depth the lists are halved as they stand, which bounds the depth of any tree
    // (surface-area splits of pathological layouts could peel one box at a time).
    static constexpr int kMaxSplitDepth = 48;
    int height = 0;  // of the four-wide tree, in nodes

    int32_t Split(uint32_t begin, uint32_t end, int depth) {
        const auto index = static_cast<int32_t>(binary.size());
        binary.emplace_back();
        Bounds3 bounds, centroids;
        for (uint32_t i = begin; i < end; ++i) {
            bounds.Grow(BoundsOf(items[i]));
            float c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = Centroid(items[i], k);
            centroids.Grow(c, c);
        }
        binary[static_cast<size_t>(index)].bounds = bounds;
        if (end - begin == 1) {
            binary[static_cast<size_t>(index)].item = begin;
            return index;
        }

        float bestCost = kHuge;
        int bestAxis = -1, bestBin = 0;
        for (int axis = 0; axis < 3 && depth < kMaxSplitDepth; ++axis) {
            const float lo = centroids.min[axis], extent = centroids.max[axis] - lo;
            if (!(extent > 0)) continue;
            Bounds3 binBounds[kBins];
            uint32_t binCounts[kBins] = {};
            const float scale = static_cast<float>(kBins) / extent;
            for (uint32_t i = begin; i < end; ++i) {
                const int bin = BinOf(items[i], axis, lo, scale);
                binBounds[bin].Grow(BoundsOf(items[i]));
                ++binCounts[bin];
            }
            // Left sides swept up from below, right sides down from above.
            float leftArea[kBins - 1];
            uint32_t leftCount[kBins - 1];
            Bounds3 sweep;
            uint32_t sum = 0;
            for (int b = 0; b < kBins - 1; ++b) {
                sweep.Grow(binBounds[b]);
                sum += binCounts[b];
                leftArea[b] = sweep.Area();
                leftCount[b] = sum;
            }
            sweep = Bounds3();
            sum = 0;
            for (int b = kBins - 1; b > 0; --b) {
                sweep.Grow(binBounds[b]);
                sum += binCounts[b];
                if (leftCount[b - 1] == 0 || sum == 0) continue;
                const float cost = leftArea[b - 1] * static_cast<float>(leftCount[b - 1]) +
                                   sweep.Area() * static_cast<float>(sum);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestBin = b;
                }
            }
        }
        uint32_t middle = begin + (end - begin) / 2;
        if (bestAxis >= 0) {
            const float lo = centroids.min[bestAxis];
            const float scale = static_cast<float>(kBins) / (centroids.max[bestAxis] - lo);
            auto it = std::partition(
                items.begin() + begin, items.begin() + end,
                [&](const BoxHierarchy::Item& item) { return BinOf(item, bestAxis, lo, scale) < bestBin; });
            const auto split = static_cast<uint32_t>(it - items.begin());
            if (split != begin && split != end) middle = split;
        }
        // (Every centre in one place, or a split that emptied a side: the list is halved as it is.)
        const int32_t left = Split(begin, middle, depth + 1);
        const int32_t right = Split(middle, end, depth + 1);
        binary[static_cast<size_t>(index)].left = left;
        binary[static_cast<size_t>(index)].right = right;
        binary[static_cast<size_t>(index)].count = end - begin;
        return index;
    }

    static int BinOf(const BoxHierarchy::Item& item, int axis, float lo, float scale) {
        return std::clamp(static_cast<int>((Centroid(item, axis) - lo) * scale), 0, kBins - 1);
    }

    // One wide node for the two-way subtree at `root`. Its children are what is left after opening
    // two-way nodes: a small subtree whose boxes all fit in the free lanes is opened down to its
    // boxes (every node saved is one step less for a walk that enters it), otherwise the child
    // with the largest surface is opened, until the lanes are full.
    uint32_t Fold(int32_t root, BoxHierarchy::Where parent, int depth) {
        height = std::max(height, depth);
        const auto index = static_cast<uint32_t>(out.nodes_.size());
        out.nodes_.emplace_back();
        out.nodeParents_.push_back(parent);
        int32_t children[BoxHierarchy::kWidth];
        int count = 0;
        const BinaryNode& top = binary[static_cast<size_t>(root)];
        if (top.leaf()) {
            children[count++] = root;
        } else {
            children[count++] = top.left;
            children[count++] = top.right;
        }
        auto node = [&](int i) -> const BinaryNode& { return binary[static_cast<size_t>(children[i])]; };
        while (true) {
            int smallest = -1, widest = -1;
            for (int i = 0; i < count; ++i) {
                if (node(i).leaf()) continue;
                if (static_cast<int>(node(i).count) - 1 <= BoxHierarchy::kWidth - count &&
                    (smallest < 0 || node(i).count < node(smallest).count))
                    smallest = i;
                if (widest < 0 || node(i).bounds.Area() > node(widest).bounds.Area()) widest = i;
            }
            const int open = smallest >= 0 ? smallest : (count < BoxHierarchy::kWidth ? widest : -1);
            if (open < 0) break;
            const BinaryNode& opened = node(open);
            children[open] = opened.left;
            children[count++] = opened.right;
        }
        for (uint32_t lane = 0; lane < BoxHierarchy::kWidth; ++lane) {
            if (static_cast<int>(lane) >= count) {
                const float inverted[2][3] = {{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
                out.SetLane(index, lane, inverted[0], inverted[1]);
                out.nodes_[index].child[lane] = 0;
                continue;
            }
            const BinaryNode& c = binary[static_cast<size_t>(children[lane])];
            int32_t child;
            if (c.leaf()) {
                const auto slot = static_cast<uint32_t>(out.slotEntries_.size());
                out.slotEntries_.push_back(items[c.item].entry);
                out.slotIds_.push_back(items[c.item].id);
                out.slotPlaces_.push_back({index, lane});
                child = -1 - static_cast<int32_t>(slot);
                out.nodes_[index].boxLanes |= 1u << lane;
            } else {
                child = static_cast<int32_t>(Fold(children[lane], {index, lane}, depth + 1));
            }
            out.SetLane(index, lane, c.bounds.min, c.bounds.max);
            out.nodes_[index].child[lane] = child;
        }
        return index;
    }
};

BoxHierarchy::BoxHierarchy() = default;
BoxHierarchy::~BoxHierarchy() = default;

void BoxHierarchy::Clear() {
    nodes_.clear();
    nodeParents_.clear();
    slotPlaces_.clear();
    slotEntries_.clear();
    slotIds_.clear();
}

void BoxHierarchy::Build(std::vector<Item>& items) {
    Clear();
    if (items.empty()) return;
    BoxHierarchyBuilder builder{*this, items, buildScratch_};
    builder.binary.clear();
    builder.binary.reserve(2 * items.size());
    const int32_t root = builder.Split(0, static_cast<uint32_t>(items.size()), 0);
    nodes_.reserve(items.size());
    slotEntries_.reserve(items.size());
    slotIds_.reserve(items.size());
    slotPlaces_.reserve(items.size());
    builder.Fold(root, {0, 0}, 1);
    // A walk keeps at most kWidth - 1 waiting children per level of the path it is on, plus the
    // children of the node it is in.
    const auto deepest = static_cast<size_t>((kWidth - 1) * builder.height + kWidth);
    boxStack_.resize(deepest);
    rayStack_.resize(deepest);
}

void BoxHierarchy::SetLane(uint32_t node, uint32_t lane, const float min[3], const float max[3]) {
    Node& n = nodes_[node];
    for (int axis = 0; axis < 3; ++axis) {
        n.bounds[axis][lane] = min[axis];
        n.bounds[axis + 3][lane] = max[axis];
    }
}

void BoxHierarchy::FitUpwards(uint32_t node) {
    while (node != 0) {
        const Node& n = nodes_[node];
        float lo[3] = {kHuge, kHuge, kHuge}, hi[3] = {-kHuge, -kHuge, -kHuge};
        for (int lane = 0; lane < kWidth; ++lane) {
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], n.bounds[axis][lane]);
                hi[axis] = std::max(hi[axis], n.bounds[axis + 3][lane]);
            }
        }
        const Where parent = nodeParents_[node];
        SetLane(parent.node, parent.lane, lo, hi);
        node = parent.node;
    }
}

void BoxHierarchy::Refit(uint32_t slot, const Vector3& min, const Vector3& max) {
    const Where place = slotPlaces_[slot];
    const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
    SetLane(place.node, place.lane, lo, hi);
    FitUpwards(place.node);
}

void BoxHierarchy::Vacate(uint32_t slot) {
    slotEntries_[slot] = nullptr;
    // An inverted box: no walk meets it, and it leaves the nodes above as their other boxes make them.
    const Where place = slotPlaces_[slot];
    const float lo[3] = {kHuge, kHuge, kHuge}, hi[3] = {-kHuge, -kHuge, -kHuge};
    SetLane(place.node, place.lane, lo, hi);
    FitUpwards(place.node);
}

}  // namespace engine
