#include "game/LevelLayout.hpp"

#include <gtest/gtest.h>

namespace pirrowick {
namespace {

TEST(LevelLayout, OneCentredRowUpToFivePolesThenTwoRows) {
    const LevelLayout layout(4);
    const auto three = layout.polePositions(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[0].x, -LevelLayout::kPoleSpacing);
    EXPECT_FLOAT_EQ(three[1].x, 0.0f);
    EXPECT_FLOAT_EQ(three[2].y, 0.0f);
    const auto seven = layout.polePositions(7);
    EXPECT_FLOAT_EQ(seven[3].y, 0.0f);
    EXPECT_FLOAT_EQ(seven[4].y, -layout.rowHeight());
    EXPECT_FLOAT_EQ(seven[4].x, -LevelLayout::kPoleSpacing); // three poles centred in the second row
    EXPECT_TRUE(layout.polePositions(0).empty());
    EXPECT_GT(LevelLayout::topHeight(4), LevelLayout::slotHeight(3));
}

} // namespace
} // namespace pirrowick
