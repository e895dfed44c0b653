#pragma once

#include <vector>

// The moves of the window slide effects, worked out without a window so that they
// can be checked number by number. Everything is in twips, relative to the top-left
// corner of the screen the window is on.

// The way a window moves; None for any direction text that is not one of the four.
enum class SlideDirection { None, Up, Down, Left, Right };

// Which coordinate of the window a slide changes.
enum class SlideAxis { None, Left, Top };

// Where a window stands and how large it and its screen are, in twips.
struct SlideGeometry {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The whole of one effect: the axis moved and every value it takes, in order. The
// caller moves the window to each position, lets it repaint, and afterwards puts it
// back at the place it had before the effect.
struct SlidePlan {
    SlideAxis axis = SlideAxis::None;
    std::vector<double> positions;
};

// start, start + step, start + 2 * step ... as long as the value has not passed end
// (not above it for a positive step, not below it for a negative one). Empty when start
// itself has passed end or the step is zero. Each value is start + k * step, so no
// rounding error piles up over the moves.
std::vector<double> SlidePositions(double start, double end, float step);

// The open effect: from beyond the screen edge opposite to the direction back to the
// window's place, in steps of a fiftieth of the screen.
SlidePlan PlanSlideIn(SlideDirection direction, const SlideGeometry& geometry);

// The close effect: from the window's place off the screen in the direction, in steps
// of a twenty-fifth of the screen. The last move may stop up to one step short of the
// edge; the window is hidden after it.
SlidePlan PlanSlideOut(SlideDirection direction, const SlideGeometry& geometry);
