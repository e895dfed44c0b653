#include "SlidePlan.h"

namespace {

// Screen extents are divided in single precision, as the effects always have been;
// it makes no visible difference but keeps the number of moves what it was.
float Fraction(int extent, int parts) {
    return static_cast<float>(extent) / static_cast<float>(parts);
}

} // namespace

std::vector<double> SlidePositions(double start, double end, float step) {
    std::vector<double> positions;
    if (step == 0.0f) return positions;
    for (long k = 0;; ++k) {
        const double value = start + static_cast<double>(k) * step;
        if (step > 0.0f ? value > end : value < end) break;
        positions.push_back(value);
    }
    return positions;
}

SlidePlan PlanSlideIn(SlideDirection direction, const SlideGeometry& g) {
    const float vertical = Fraction(g.screenHeight, 50);
    const float horizontal = Fraction(g.screenWidth, 50);
    switch (direction) {
    case SlideDirection::Up: return {SlideAxis::Top, SlidePositions(g.screenHeight, g.top, -vertical)};
    case SlideDirection::Down: return {SlideAxis::Top, SlidePositions(-g.height, g.top, vertical)};
    case SlideDirection::Left: return {SlideAxis::Left, SlidePositions(g.screenWidth, g.left, -horizontal)};
    case SlideDirection::Right: return {SlideAxis::Left, SlidePositions(-g.width, g.left, horizontal)};
    case SlideDirection::None: break;
    }
    return {};
}

SlidePlan PlanSlideOut(SlideDirection direction, const SlideGeometry& g) {
    const float vertical = Fraction(g.screenHeight, 25);
    const float horizontal = Fraction(g.screenWidth, 25);
    switch (direction) {
    case SlideDirection::Up: return {SlideAxis::Top, SlidePositions(g.top, -g.height, -vertical)};
    case SlideDirection::Down:
        // The extra 300 twips carry the window's shadow and border past the edge too.
        return {SlideAxis::Top, SlidePositions(g.top, g.screenHeight + 300, vertical)};
    case SlideDirection::Left: return {SlideAxis::Left, SlidePositions(g.left, -g.width, -horizontal)};
    case SlideDirection::Right: return {SlideAxis::Left, SlidePositions(g.left, g.screenWidth, horizontal)};
    case SlideDirection::None: break;
    }
    return {};
}
