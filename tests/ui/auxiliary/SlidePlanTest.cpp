#include "ui/auxiliary/SlidePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// A 1024 x 768 pixel screen and a window at 100,100 pixels of 633 x 431, in twips.
constexpr SlideGeometry kWindow{15360, 11520, 1500, 1500, 9495, 6465};

struct SlideCase {
    std::string name;
    bool in;
    SlideDirection direction;
    SlideGeometry geometry;
    SlideAxis axis;
    double first;
    double step;
    std::size_t count;
    double end; // the edge the moves approach; the last move stops short of it by less than a step
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SlidePlanTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlidePlanTest, MovesFromStartToShortOfTheEdgeInEqualSteps) {
    const SlideCase& c = GetParam();
    const SlidePlan plan = c.in ? PlanSlideIn(c.direction, c.geometry) : PlanSlideOut(c.direction, c.geometry);
    EXPECT_EQ(plan.axis, c.axis);
    ASSERT_EQ(plan.positions.size(), c.count);
    if (c.count == 0) return;
    EXPECT_NEAR(plan.positions.front(), c.first, 1e-9);
    for (std::size_t i = 1; i < plan.positions.size(); ++i)
        EXPECT_NEAR(plan.positions[i] - plan.positions[i - 1], c.step, 1e-3) << "move " << i;
    const double last = plan.positions.back();
    const double shortBy = (c.end - last) / c.step;
    EXPECT_GE(shortBy, 0.0) << "the last move passed the edge";
    EXPECT_LT(shortBy, 1.0) << "the moves stopped more than one step before the edge";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SlidePlanTest,
    ::testing::Values(
        // Open effect: a fiftieth of the screen per move, from beyond the edge to the window's place.
        SlideCase{"InUpFromBelowTheScreen", true, SlideDirection::Up, kWindow, SlideAxis::Top, 11520, -230.4, 44, 1500},
        SlideCase{"InDownFromAboveTheScreen", true, SlideDirection::Down, kWindow, SlideAxis::Top, -6465, 230.4, 35,
                  1500},
        SlideCase{"InLeftFromTheRightEdge", true, SlideDirection::Left, kWindow, SlideAxis::Left, 15360, -307.2, 46,
                  1500},
        SlideCase{"InRightFromTheLeftEdge", true, SlideDirection::Right, kWindow, SlideAxis::Left, -9495, 307.2, 36,
                  1500},
        // Close effect: a twenty-fifth per move, from the window's place off the screen.
        SlideCase{"OutUpToAboveTheScreen", false, SlideDirection::Up, kWindow, SlideAxis::Top, 1500, -460.8, 18, -6465},
        SlideCase{"OutDownPastTheBottomMargin", false, SlideDirection::Down, kWindow, SlideAxis::Top, 1500, 460.8, 23,
                  11820},
        SlideCase{"OutLeftPastTheLeftEdge", false, SlideDirection::Left, kWindow, SlideAxis::Left, 1500, -614.4, 18,
                  -9495},
        SlideCase{"OutRightToTheRightEdge", false, SlideDirection::Right, kWindow, SlideAxis::Left, 1500, 614.4, 23,
                  15360},
        // A window that already stands beyond where the moves would start has nothing to do.
        SlideCase{"InDownWindowAboveItsOwnStart",
                  true,
                  SlideDirection::Down,
                  {15360, 11520, 1500, -7000, 9495, 6465},
                  SlideAxis::Top,
                  0,
                  230.4,
                  0,
                  0},
        SlideCase{"OutRightWindowAlreadyOffScreen",
                  false,
                  SlideDirection::Right,
                  {15360, 11520, 16000, 1500, 9495, 6465},
                  SlideAxis::Left,
                  0,
                  614.4,
                  0,
                  0},
        SlideCase{"UnknownDirectionDoesNotMove", true, SlideDirection::None, kWindow, SlideAxis::None, 0, 1, 0, 0},
        SlideCase{"UnknownDirectionOutDoesNotMove", false, SlideDirection::None, kWindow, SlideAxis::None, 0, 1, 0, 0}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

TEST(SlidePositions, StartOnTheEndIsTheOnlyPosition) {
    EXPECT_EQ(SlidePositions(1500, 1500, 230.4f), std::vector<double>{1500});
    EXPECT_EQ(SlidePositions(1500, 1500, -230.4f), std::vector<double>{1500});
}

TEST(SlidePositions, ZeroStepGivesNoMoves) {
    // A screen of no size would otherwise move the window for ever.
    EXPECT_TRUE(SlidePositions(0, 100, 0.0f).empty());
}

TEST(SlidePositions, ManyStepsDoNotDrift) {
    // Each value is computed from the start, so the 1000th is where arithmetic says.
    const std::vector<double> positions = SlidePositions(0, 100000, 0.1f);
    ASSERT_GT(positions.size(), 1000u);
    EXPECT_NEAR(positions[1000], 1000 * static_cast<double>(0.1f), 1e-9);
}

} // namespace
