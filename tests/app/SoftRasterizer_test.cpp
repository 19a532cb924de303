#include "SoftRasterizer.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "Texture.hpp"

namespace pirrowick::app {
namespace {

/// A 16 × 16 target and a Dear ImGui context whose draw lists are rasterised by hand.
class SoftRasterizerTest : public testing::Test {
protected:
    static constexpr int kSide = 16;

    void SetUp() override {
        m_context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {kSide, kSide};
        io.DeltaTime = 1.0f / 120.0f;
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(nullptr); // the white pixel then reads as plain white
        ImGui::NewFrame();
        m_list = ImGui::GetBackgroundDrawList();
        m_list->Flags = ImDrawListFlags_None; // no anti-aliased fringes: exact edges
        m_target = {m_pixels.data(), kSide, kSide, kSide};
        m_rasterizer.clear(m_target, 0x000000);
    }
    void TearDown() override { ImGui::DestroyContext(m_context); }

    void draw() {
        ImGui::Render();
        m_rasterizer.render(*ImGui::GetDrawData(), m_target);
    }
    std::uint32_t at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * kSide + x] & 0xFFFFFF; }

    ImGuiContext* m_context = nullptr;
    ImDrawList* m_list = nullptr;
    std::array<std::uint32_t, kSide * kSide> m_pixels{};
    PixelTarget m_target;
    SoftRasterizer m_rasterizer;
};

TEST_F(SoftRasterizerTest, RectanglesCoverPixelCentresAndBlendOver) {
    m_list->AddRectFilled({2, 2}, {6, 5}, IM_COL32(255, 0, 0, 255));
    m_list->AddRectFilled({4, 3}, {8, 8}, IM_COL32(0, 0, 255, 128)); // half blue over red and black
    draw();
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(5, 2), 0xFF0000u);
    EXPECT_EQ(at(6, 2), 0x000000u); // x = 6 is outside [2, 6)
    EXPECT_EQ(at(1, 2), 0x000000u);
    EXPECT_EQ(at(3, 4), 0xFF0000u);
    EXPECT_EQ(at(4, 4), 0x7F0080u); // half red, half blue
    EXPECT_EQ(at(7, 7), 0x000080u); // half blue over black
    EXPECT_EQ(at(8, 7), 0x000000u);
    EXPECT_EQ(m_rasterizer.quadCount(), 2);
}

TEST_F(SoftRasterizerTest, SpritesAreTintedAndTransparentTexelsLeaveTheBackground) {
    // A 2 × 1 sprite: opaque green on the left, fully transparent on the right.
    Texture sprite = Texture::fromStraight(2, 1, {0xFF00FF00u, 0x00FF0000u});
    m_rasterizer.clear(m_target, 0x202020);
    m_list->AddImage(&sprite, {0, 0}, {8, 4});
    m_list->AddImage(&sprite, {0, 8}, {8, 12}, {0, 0}, {1, 1}, IM_COL32(255, 255, 255, 128));
    draw();
    EXPECT_EQ(at(0, 0), 0x00FF00u);
    EXPECT_EQ(at(3, 3), 0x00FF00u);
    EXPECT_EQ(at(4, 0), 0x202020u); // transparent half
    EXPECT_EQ(at(7, 3), 0x202020u);
    EXPECT_EQ(at(1, 9), 0x109010u); // half-faded green over grey: 0x80 + 0x10 green
}

TEST_F(SoftRasterizerTest, ClipRectanglesCutWhatIsDrawn) {
    m_list->PushClipRect({4, 4}, {8, 8}, false);
    m_list->AddRectFilled({0, 0}, {16, 16}, IM_COL32(255, 255, 255, 255));
    m_list->PopClipRect();
    draw();
    EXPECT_EQ(at(3, 4), 0u);
    EXPECT_EQ(at(4, 4), 0xFFFFFFu);
    EXPECT_EQ(at(7, 7), 0xFFFFFFu);
    EXPECT_EQ(at(8, 7), 0u);
    EXPECT_EQ(at(7, 8), 0u);
}

TEST_F(SoftRasterizerTest, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    // A square split along its diagonal into two half-transparent triangles: the diagonal's
    // pixels belong to exactly one of them, so the square is one even shade.
    const ImU32 half = IM_COL32(255, 255, 255, 128);
    m_list->AddTriangleFilled({0, 0}, {16, 0}, {16, 16}, half);
    m_list->AddTriangleFilled({0, 0}, {16, 16}, {0, 16}, half);
    draw();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            ASSERT_EQ(at(x, y), 0x808080u) << x << "," << y;
        }
    }
    EXPECT_EQ(m_rasterizer.triangleCount(), 2);
}

TEST_F(SoftRasterizerTest, RotatedQuadsFallBackToTriangles) {
    m_list->AddQuadFilled({8, 1}, {15, 8}, {8, 15}, {1, 8}, IM_COL32(0, 255, 0, 255)); // a diamond
    draw();
    EXPECT_EQ(at(8, 8), 0x00FF00u);
    EXPECT_EQ(at(8, 2), 0x00FF00u);
    EXPECT_EQ(at(1, 1), 0u);  // corner outside the diamond
    EXPECT_EQ(at(14, 14), 0u);
    EXPECT_EQ(m_rasterizer.quadCount(), 0);
}

} // namespace
} // namespace pirrowick::app
