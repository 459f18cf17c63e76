#pragma once
// The reference query workload (bench/data/query-workload.json) and its larger copies, shared by the
// query benchmarks so that their figures compare.
//
// The reference: 100 static boxes on a 10 x 10 grid 40 units across, 10 origins with 91 rays each
// over 90 degrees (length 8), sphere overlaps of radius 8 and 3 at each origin. A level `tiles`
// times wider and deeper repeats it on a tiles x tiles grid of 40-unit tiles, rays and spheres
// included, so 1 / 2 / 4 / 8 tiles give 100 / 400 / 1,600 / 6,400 boxes with the same density.
// Its boxes come either in scene order (row by row across the whole level, as an editor lists a
// level built one row at a time) or shuffled with a fixed seed.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace benchworkload {

struct Ray {
    engine::Vector3 origin, direction;
};

struct Box {
    engine::Vector3 center, halfExtents;
};

struct Workload {
    std::vector<Box> boxes;
    std::vector<engine::Vector3> origins;
    std::vector<Ray> rays;
    std::vector<float> sphereRadii;
    float length = 8;
};

constexpr float kTilePitch = 40.0f;

inline const Workload& Reference() {
    static const Workload workload = [] {
        using engine::Vector3;
        Workload w;
        std::ifstream file(std::string(CATGETAWAY_SOURCE_DIR) + "/bench/data/query-workload.json");
        const nlohmann::json json = nlohmann::json::parse(file);
        auto vec = [](const nlohmann::json& v) {
            return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        for (const auto& box : json["boxes"])
            w.boxes.push_back({vec(box["center"]), vec(box["halfExtents"])});
        const int perOrigin = json["rays"]["perOrigin"].get<int>();
        w.length = json["rays"]["length"].get<float>();
        int k = 0;
        for (const auto& origin : json["origins"]) {
            w.origins.push_back(vec(origin));
            for (int r = 0; r < perOrigin; ++r) {
                const float angle = static_cast<float>(36 * k - 45 + r) * engine::Mathf::Deg2Rad;
                w.rays.push_back({w.origins.back(), {std::cos(angle), 0, std::sin(angle)}});
            }
            ++k;
        }
        for (const auto& [radius, count] : json["expected"]["sphereResults"].items())
            w.sphereRadii.push_back(std::stof(radius));
        std::sort(w.sphereRadii.begin(), w.sphereRadii.end(), std::greater<>());
        return w;
    }();
    return workload;
}

// The reference repeated on tiles x tiles tiles; boxes in scene order unless `shuffled`.
inline Workload Tiled(int tiles, bool shuffled) {
    using engine::Vector3;
    const Workload& reference = Reference();
    Workload w;
    w.length = reference.length;
    w.sphereRadii = reference.sphereRadii;
    auto offset = [&](int tx, int tz) {
        const float half = static_cast<float>(tiles - 1) * 0.5f;
        return Vector3((static_cast<float>(tx) - half) * kTilePitch, 0,
                       (static_cast<float>(tz) - half) * kTilePitch);
    };
    for (int tz = 0; tz < tiles; ++tz)
        for (int tx = 0; tx < tiles; ++tx)
            for (const Box& box : reference.boxes)
                w.boxes.push_back({box.center + offset(tx, tz), box.halfExtents});
    // Row by row across the level: first by z, then by x.
    std::stable_sort(w.boxes.begin(), w.boxes.end(), [](const Box& a, const Box& b) {
        return a.center.z != b.center.z ? a.center.z < b.center.z : a.center.x < b.center.x;
    });
    if (shuffled) std::shuffle(w.boxes.begin(), w.boxes.end(), std::mt19937(20240611));
    for (int tz = 0; tz < tiles; ++tz) {
        for (int tx = 0; tx < tiles; ++tx) {
            for (const Vector3& origin : reference.origins)
                w.origins.push_back(origin + offset(tx, tz));
            for (const Ray& ray : reference.rays)
                w.rays.push_back({ray.origin + offset(tx, tz), ray.direction});
        }
    }
    return w;
}

}  // namespace benchworkload
