#include "game/LevelLayout.hpp"

#include "game/BoardFraming.hpp"
#include "game/GameBuildList.hpp"
#include "game/LevelUiBuilder.hpp"
#include "platform/Camera.hpp"
#include "puzzle/BlockScript.hpp"
#include "puzzle/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pirrowick::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(LevelLayout, RowsAreCentredAndTheFirstRowTakesTheLargerShare) {
    const LevelLayout one(4, LevelLayout::kLiftHeadroom, 1);
    const auto three = one.polePositions(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[0].x, -LevelLayout::kPoleSpacing);
    EXPECT_FLOAT_EQ(three[1].x, 0.0f);
    EXPECT_FLOAT_EQ(three[2].y, 0.0f);
    EXPECT_TRUE(one.polePositions(0).empty());

    const LevelLayout two(4, LevelLayout::kLiftHeadroom, 2);
    const auto seven = two.polePositions(7);
    EXPECT_FLOAT_EQ(seven[3].y, 0.0f);
    EXPECT_FLOAT_EQ(seven[4].y, -two.rowHeight());
    EXPECT_FLOAT_EQ(seven[4].x, -LevelLayout::kPoleSpacing); // three poles centred in the second row
    // A lower row's lifted ring and marks stay clear of the bases above it.
    EXPECT_GE(two.rowHeight(), LevelLayout::topHeight(4) + LevelLayout::kLiftHeadroom + LevelLayout::kRowGap);
    EXPECT_GT(LevelLayout::topHeight(4), LevelLayout::slotHeight(3));

    // The bounds: half a spacing beside the outer poles of the widest row, from the lowest base to
    // the top row's headroom.
    const LevelLayout::Bounds b = two.bounds(7);
    EXPECT_FLOAT_EQ(b.minX, -2.0f * LevelLayout::kPoleSpacing);
    EXPECT_FLOAT_EQ(b.maxX, 2.0f * LevelLayout::kPoleSpacing);
    EXPECT_FLOAT_EQ(b.minY, -two.rowHeight());
    EXPECT_FLOAT_EQ(b.maxY, LevelLayout::topHeight(4) + LevelLayout::kLiftHeadroom);
}

TEST(LevelLayout, TheRowCountFollowsTheBandsShape) {
    const float landscape = 1240.0f / 452.0f; // the band of a 1280 x 720 window
    const float portrait = 680.0f / 1012.0f;  // ... and of a 720 x 1280 one
    struct Case {
        int poles;
        float aspect;
        int rows;
    };
    for (const Case& c : {Case{3, landscape, 1}, Case{7, landscape, 1}, Case{9, landscape, 1},
                          Case{10, landscape, 2}, Case{14, landscape, 2}, Case{4, portrait, 2}, Case{6, portrait, 2},
                          Case{14, portrait, 4}, Case{2, portrait, 1},
                          Case{1, portrait, 1}}) {
        SCOPED_TRACE(std::to_string(c.poles) + " poles, band aspect " + std::to_string(c.aspect));
        EXPECT_EQ(LevelLayout::bestRows(c.poles, 4, LevelLayout::kLiftHeadroom, c.aspect), c.rows);
    }
}

TEST(LevelLayout, PolesUnderOneBarSitSideBySideInOneRow) {
    struct Case {
        const char* name;
        int count;
        int rows;
        std::vector<std::pair<int, int>> pairs;
        bool lastStaysLast;
    };
    const std::vector<Case> cases = {
        {"far apart in one row", 6, 1, {{0, 4}}, false},
        {"across two rows", 9, 2, {{1, 7}, {2, 8}}, false},
        {"a pair that would straddle a row end", 7, 2, {{3, 5}}, false},
        {"rows of two, pairs only", 4, 2, {{0, 3}, {1, 2}}, false},
        {"with the extra pole kept last", 11, 2, {{0, 9}, {4, 5}, {1, 6}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelLayout layout(4, LevelLayout::kLiftHeadroom, c.rows);
        const std::vector<int> seat = layout.seats(c.count, c.pairs, c.lastStaysLast);
        ASSERT_EQ(seat.size(), static_cast<std::size_t>(c.count));
        std::vector<int> sorted = seat;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i) << "every place is taken once";
        }
        const auto places = layout.polePositions(c.count);
        for (const auto& [a, b] : c.pairs) {
            const Vector3 pa = places[static_cast<std::size_t>(seat[static_cast<std::size_t>(a)])];
            const Vector3 pb = places[static_cast<std::size_t>(seat[static_cast<std::size_t>(b)])];
            EXPECT_FLOAT_EQ(pa.y, pb.y) << a << "-" << b;
            EXPECT_NEAR(std::abs(pa.x - pb.x), LevelLayout::kPoleSpacing, 1e-4f) << a << "-" << b;
        }
        if (c.lastStaysLast) {
            EXPECT_EQ(seat.back(), c.count - 1);
        }
    }
    // Poles under no bar keep their order.
    const LevelLayout one(4, LevelLayout::kLiftHeadroom, 1);
    EXPECT_EQ(one.seats(5, {}, false), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(one.seats(5, {{1, 3}}, false), (std::vector<int>{0, 1, 3, 2, 4}));
}

TEST(BoardFraming, FitsTheBoardInTheBandCentredAndAsLargeAsItGoes) {
    const LevelLayout::Bounds board{-3.0f, 5.0f, -1.0f, 1.0f}; // 8 x 2 units
    const engine::Rect band{20.0f, 134.0f, 1240.0f, 452.0f};
    const Vector2 screen{1280.0f, 720.0f};
    const BoardFraming::View view = BoardFraming::fit(board, band, screen);
    // Width binds: 1240 px over 8 units.
    const float scale = 1240.0f / 8.0f;
    EXPECT_FLOAT_EQ(view.halfHeight, 360.0f / scale);
    // The board's centre (1, 0) lands on the band's centre (640, 360).
    EXPECT_NEAR((1.0f - view.centre.x) * scale + 640.0f, band.center().x, 1e-3f);
    EXPECT_NEAR((0.0f - view.centre.y) * scale + 360.0f, band.center().y, 1e-3f);

    // A tall board binds on the band's height instead.
    const BoardFraming::View tall = BoardFraming::fit({-1.0f, 1.0f, 0.0f, 4.0f}, band, screen);
    EXPECT_FLOAT_EQ(tall.halfHeight, 360.0f / (452.0f / 4.0f));
    // No band left (a tiny window): the board over the whole screen.
    const BoardFraming::View whole = BoardFraming::fit(board, engine::Rect{0, 0, 0, 0}, screen);
    EXPECT_FLOAT_EQ(whole.halfHeight, 360.0f / (1280.0f / 8.0f));
}

/// Every shipped level, built for a screen of some size: the board stays in the band the buttons
/// leave free and fills it in one direction.
class ShippedBoards : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameBuildList::Levels loaded = GameBuildList::loadDirectory(PIRROWICK_LEVELS_DIR);
        ASSERT_FALSE(loaded.error) << *loaded.error;
        s_levels = new std::vector<LevelData>(std::move(loaded.levels));
    }
    static void TearDownTestSuite() {
        delete s_levels;
        s_levels = nullptr;
    }

    /// Where a world point is on the screen.
    static Vector2 onScreen(engine::Engine& engine, Vector3 world) {
        const Vector3 s = engine.scene().mainCamera()->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// Checks the current screen's board against its band; `what` names the case.
    static void expectFramed(Board& board, const std::string& what) {
        SCOPED_TRACE(what);
        engine::Engine& engine = *board.engine;
        const Vector2 screen = engine.screenSize();
        const engine::Rect band = LevelUiBuilder::boardBand(screen);
        auto* framing = engine.scene().mainCamera()->gameObject().getComponent<BoardFraming>();
        ASSERT_NE(framing, nullptr);
        const engine::GameObject* extra = engine.scene().findIncludingInactive(LevelScreenBuilder::kExtraPoleName);
        const bool calledIn = extra != nullptr && extra->activeInHierarchy();
        const LevelLayout::Bounds& b = calledIn ? framing->calledInBoard : framing->startBoard;

        // Every pole's base and lift point lie in the board's bounds ...
        for (const engine::Handle<PoleScript>& pole : board.level().Poles) {
            if (!pole || !pole->gameObject().activeInHierarchy()) {
                continue;
            }
            const Vector3 at = pole->transform().position();
            ASSERT_TRUE(pole->Top);
            // The lifted ring's top: the lift point and half a ring's thickness.
            const float ringTop = pole->Top->position().y + pole->HightOffset + 0.16f;
            EXPECT_GE(at.x - 0.6f, b.minX - 1e-4f) << pole->gameObject().name();
            EXPECT_LE(at.x + 0.6f, b.maxX + 1e-4f) << pole->gameObject().name();
            EXPECT_GE(at.y, b.minY - 1e-4f) << pole->gameObject().name();
            EXPECT_LE(ringTop, b.maxY + 1e-4f) << pole->gameObject().name();
        }
        // ... and the bounds lie in the band, touching both its sides or its top and bottom.
        const Vector2 low = onScreen(engine, Vector3{b.minX, b.minY, 0.0f});
        const Vector2 high = onScreen(engine, Vector3{b.maxX, b.maxY, 0.0f});
        constexpr float kPx = 0.5f;
        EXPECT_GE(low.x, band.x - kPx);
        EXPECT_GE(low.y, band.y - kPx);
        EXPECT_LE(high.x, band.x + band.width + kPx);
        EXPECT_LE(high.y, band.y + band.height + kPx);
        const bool fillsWidth = high.x - low.x >= band.width - 2 * kPx;
        const bool fillsHeight = high.y - low.y >= band.height - 2 * kPx;
        EXPECT_TRUE(fillsWidth || fillsHeight) << (high.x - low.x) << " x " << (high.y - low.y) << " in "
                                               << band.width << " x " << band.height;
        // Centred in the band.
        EXPECT_NEAR((low.x + high.x) * 0.5f, band.center().x, 1.0f);
        EXPECT_NEAR((low.y + high.y) * 0.5f, band.center().y, 1.0f);
        expectBarsOverNeighbours(engine);
    }

    /// Each block's two poles stand side by side in one row and its bar lies between them, so it
    /// covers no other pole.
    static void expectBarsOverNeighbours(engine::Engine& engine) {
        for (int b = 0;; ++b) {
            const engine::GameObject* bar = engine.scene().findIncludingInactive("Block" + std::to_string(b));
            if (bar == nullptr) {
                break;
            }
            const BlockScript* block = bar->getComponent<BlockScript>();
            ASSERT_NE(block, nullptr);
            const Vector3 a = block->FirstPole->transform().position();
            const Vector3 c = block->SecondPole->transform().position();
            EXPECT_FLOAT_EQ(a.y, c.y) << bar->name();
            EXPECT_NEAR(std::abs(a.x - c.x), LevelLayout::kPoleSpacing, 1e-4f) << bar->name();
            EXPECT_NEAR(bar->transform().position().x, (a.x + c.x) * 0.5f, 1e-4f) << bar->name();
        }
    }

    static inline std::vector<LevelData>* s_levels = nullptr;
};

TEST_F(ShippedBoards, EveryLevelFillsTheBandOfAnyWindow) {
    Board board(*s_levels);
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{1024, 768}, Vector2{720, 1280},
                                 Vector2{2560, 1080}}) {
        board.engine->setScreenSize(screen);
        for (int index = 1; index <= static_cast<int>(s_levels->size()); ++index) {
            board.engine->screens().load(index);
            expectFramed(board, "level " + std::to_string(index) + " at " + std::to_string(int(screen.x)) + " x " +
                                    std::to_string(int(screen.y)));
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(ShippedBoards, CallingTheExtraPoleInReframesInTheSameFrameAndAResizeReframes) {
    Board board(*s_levels);
    board.engine->setScreenSize({1280, 720});
    for (int index = 1; index <= static_cast<int>(s_levels->size()); ++index) {
        if ((*s_levels)[static_cast<std::size_t>(index - 1)].extraPole == 0) {
            continue;
        }
        board.prefs->setInt("NewPole", 1); // a free use for every level
        board.engine->screens().load(index);
        GameuUIController::instance->SetMenu(false);
        board.frames(1); // the level starts
        board.driver->act([&] { board.level().buttonNewPOle(); });
        for (int frame = 0; frame < 120 && !board.extraPole().gameObject().activeInHierarchy(); ++frame) {
            board.frames(1);
        }
        ASSERT_TRUE(board.extraPole().gameObject().activeInHierarchy()) << "level " << index;
        // No frame has run since the call-in: the camera followed at once; the bars follow their
        // poles from the next frame.
        board.frames(1);
        expectFramed(board, "level " + std::to_string(index) + " with the extra pole");
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    // A window resized mid-level: framed again from the next frame on.
    board.engine->setScreenSize({900, 900});
    board.frames(1);
    expectFramed(board, "the last level after a resize to 900 x 900");
}

} // namespace
} // namespace pirrowick::testing
