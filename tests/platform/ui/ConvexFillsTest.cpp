#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ui/ConvexFills.h"

using namespace Engine;

namespace {

struct Triangle {
    std::array<ImVec2, 3> p;

    // Whether `q` lies inside, counting points on an edge once per side they could fall to: the
    // samples below sit off every edge of the shapes drawn.
    bool Covers(ImVec2 q) const {
        const auto side = [&](const ImVec2& a, const ImVec2& b) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        const float d0 = side(p[0], p[1]);
        const float d1 = side(p[1], p[2]);
        const float d2 = side(p[2], p[0]);
        return (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
    }
    float BoundsArea() const {
        const float w = std::max({p[0].x, p[1].x, p[2].x}) - std::min({p[0].x, p[1].x, p[2].x});
        const float h = std::max({p[0].y, p[1].y, p[2].y}) - std::min({p[0].y, p[1].y, p[2].y});
        return w * h;
    }
};

std::vector<Triangle> Triangles(const ImDrawList& list) {
    std::vector<Triangle> out;
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        out.push_back({{list.VtxBuffer[list.IdxBuffer[i]].pos, list.VtxBuffer[list.IdxBuffer[i + 1]].pos,
                        list.VtxBuffer[list.IdxBuffer[i + 2]].pos}});
    }
    return out;
}

// How many triangles cover each sample of a grid over the list's shapes.
std::vector<int> Coverage(const std::vector<Triangle>& triangles) {
    std::vector<int> counts;
    for (float y = 0.31f; y < 200.0f; y += 1.0f) {
        for (float x = 0.17f; x < 200.0f; x += 1.0f) {
            counts.push_back(static_cast<int>(std::count_if(
                triangles.begin(), triangles.end(), [&](const Triangle& t) { return t.Covers({x, y}); })));
        }
    }
    return counts;
}

float BoundsArea(const std::vector<Triangle>& triangles) {
    float sum = 0.0f;
    for (const Triangle& t : triangles) sum += t.BoundsArea();
    return sum;
}

class ConvexFillsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(200.0f, 200.0f);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }
    ImGuiContext* context = nullptr;
};

}  // namespace

// Smoothed and plain shapes side by side with geometry that is no fan (a plain rectangle, a
// triangle, an outline): every sample is covered as often as before, and the fans' slivers,
// which span their whole shape, are gone (the triangles' bounds shrink by well over a quarter).
TEST_F(ConvexFillsTest, FansAreLaidOutAgainOverTheSamePixels) {
    for (const bool smooth : {true, false}) {
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        list._ResetForNewFrame();
        list.Flags = smooth ? ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines
                            : ImDrawListFlags_None;
        list.PushClipRectFullScreen();
        list.AddRectFilled({10.3f, 10.6f}, {120.4f, 70.2f}, IM_COL32(200, 40, 40, 255), 18.0f);
        list.AddCircleFilled({150.2f, 60.4f}, 38.0f, IM_COL32(40, 200, 40, 200), 48);
        list.AddRectFilled({20.4f, 100.2f}, {90.6f, 130.3f}, IM_COL32(40, 40, 200, 255));
        list.AddTriangleFilled({110.2f, 110.3f}, {190.1f, 120.4f}, {140.6f, 190.2f}, IM_COL32_WHITE);
        list.AddRectFilled({15.2f, 140.1f}, {95.3f, 195.4f}, IM_COL32(90, 90, 90, 255), 12.0f,
                           ImDrawFlags_RoundCornersTop);
        list.AddCircle({60.1f, 165.3f}, 20.0f, IM_COL32_WHITE, 32, 3.0f);

        const std::vector<Triangle> before = Triangles(list);
        CompactFans(list);
        const std::vector<Triangle> after = Triangles(list);

        EXPECT_EQ(after.size(), before.size()) << "smooth " << smooth;
        EXPECT_EQ(Coverage(after), Coverage(before)) << "smooth " << smooth;
        EXPECT_LT(BoundsArea(after), BoundsArea(before) * 0.7f) << "smooth " << smooth;
    }
}
