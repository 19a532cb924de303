#include "ColourPalette.hpp"

#include <gtest/gtest.h>
#include <set>

#include "SceneRenderer.hpp"

namespace pirrowick::app {
namespace {

TEST(ColourPaletteTest, EveryRingColourHasItsOwnMark) {
    std::set<RingMark> marks;
    for (ColourEnum colour : kAllColours) {
        const auto& entry = ColourPalette::entry(colour);
        EXPECT_EQ(entry.colour, colour);
        marks.insert(entry.mark);
        // The ring materials are named after the colours; each name finds its mark.
        const auto byName = ColourPalette::byName(colourName(colour));
        ASSERT_TRUE(byName) << colourName(colour);
        EXPECT_EQ(byName->mark, entry.mark);
        EXPECT_EQ(SceneRenderer::lookFor("Ring/" + std::string(colourName(colour))), SceneRenderer::Look::Ring);
    }
    EXPECT_EQ(marks.size(), static_cast<std::size_t>(kColourCount));
    EXPECT_FALSE(ColourPalette::byName("red")); // names are case-sensitive, as in level files
    EXPECT_FALSE(ColourPalette::byName("Hidden"));
}

} // namespace
} // namespace pirrowick::app
