#pragma once
// Which pairs of the 32 layers collide (and report triggers). Symmetric; everything collides
// until told otherwise.

#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { rows_.fill(~0u); }

    bool Collides(int a, int b) const {
        if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return true;
        return (rows_[a] >> b) & 1u;
    }
    // Out-of-range layers are ignored (the caller reports them).
    void SetIgnore(int a, int b, bool ignore) {
        if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
        if (ignore) {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        } else {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        }
    }

private:
    std::array<uint32_t, kLayerCount> rows_{};
};

}  // namespace engine
