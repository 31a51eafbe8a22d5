// A step goes to the next scale value beyond the current zoom, not a factor of it, so a zoom
// that a fit left between values comes back onto the scale.
#include "engine/windows/zoomsteps.h"
#include <QtGlobal>
#include <iterator>

namespace fr {

namespace {

const double Scale[] = { 0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4 };
constexpr double Tolerance = 1e-6;

} // namespace

double boundedZoom(double zoom)
{
    return qBound(MinZoom, zoom, MaxZoom);
}

double steppedZoom(double zoom, int steps)
{
    double z = boundedZoom(zoom);
    for (; steps > 0; --steps) {
        for (double s : Scale) {
            if (s > z + Tolerance) {
                z = s;
                break;
            }
        }
    }
    for (; steps < 0; ++steps) {
        for (auto it = std::rbegin(Scale); it != std::rend(Scale); ++it) {
            if (*it < z - Tolerance) {
                z = *it;
                break;
            }
        }
    }
    return z;
}

} // namespace fr
