#pragma once
// The one zoom scale of the preview and the designer: the same bounds for both, and steps that
// land on the same round percentages from wherever a fit to the window left the zoom.
namespace fr {

inline constexpr double MinZoom = 0.1;
inline constexpr double MaxZoom = 4;

double boundedZoom(double zoom);
// `steps` steps along the scale from `zoom` (> 0 larger, < 0 smaller); stops at its ends.
double steppedZoom(double zoom, int steps);

} // namespace fr
