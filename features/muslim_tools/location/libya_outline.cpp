/*
 * Decides whether a point lies in Libya by casting a ray eastward from it and counting the outline
 * edges it crosses.
 */
#include "features/muslim_tools/location/libya_outline.h"

#include <array>
#include <utility>

namespace sq {

namespace {

// (latitude, longitude); the last vertex joins the first.
constexpr std::array<std::pair<double, double>, 23> kOutline{{
    {33.2, 11.56}, {33.1, 12.1},   {33.05, 13.2}, {32.6, 15.3},  {31.4, 16.6},  {30.25, 19.3}, {32.3, 20.0},
    {33.0, 21.8},  {32.95, 22.7},  {32.25, 24.0}, {31.7, 25.15}, {29.25, 24.95}, {22.0, 25.0}, {19.5, 24.0},
    {23.0, 15.98}, {23.52, 11.99}, {24.7, 10.2},  {26.6, 9.4},   {29.8, 9.45},  {30.25, 9.47}, {31.0, 10.1},
    {32.0, 10.73}, {32.6, 11.25},
}};

} // namespace

bool isInLibya(double latitude, double longitude)
{
    bool inside = false;
    for (size_t i = 0, j = kOutline.size() - 1; i < kOutline.size(); j = i++) {
        const auto [yi, xi] = kOutline[i];
        const auto [yj, xj] = kOutline[j];
        // Taking a vertex at exactly this latitude as below it keeps a pass through a vertex from
        // counting twice and skips level edges, so yj - yi is never zero. Tripoli (32.8813,
        // 13.1925) has three crossings to its east, so it is inside.
        if ((yi > latitude) != (yj > latitude)) {
            const double x = (xj - xi) * (latitude - yi) / (yj - yi) + xi;
            if (longitude < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace sq
