#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;

namespace {

// A plane's cover of the ground, in world x and z, and its height.
struct Area {
    glm::vec2 low;
    glm::vec2 high;
    float height;

    bool Holds(glm::vec2 point, float margin = 0.0f) const {
        return glm::all(glm::greaterThanEqual(point, low + margin)) &&
               glm::all(glm::lessThanEqual(point, high - margin));
    }
};

// The planes of the loaded scenes that receive shadows (grounds) or do not (far scenery).
std::vector<Area> Planes(bool receivers) {
    std::vector<Area> areas;
    for (MeshRenderer* renderer : Runtime::Current().FindAll<MeshRenderer>(false)) {
        if (renderer->Mesh != PrimitiveMesh::Plane || renderer->ReceiveShadows != receivers) continue;
        const glm::mat4 model = glm::translate(renderer->GetTransform().LocalToWorld(), renderer->Offset);
        const glm::vec2 centre{model[3].x, model[3].z};
        const glm::vec2 half = 0.5f * glm::vec2(glm::length(glm::vec3(model[0])) * renderer->Size.x,
                                                glm::length(glm::vec3(model[2])) * renderer->Size.z);
        areas.push_back({centre - half, centre + half, model[3].y});
    }
    return areas;
}

}  // namespace

// The far ground leaves out what every level's ground covers, since drawing it there under the
// ground costs a software renderer a full pass of hidden pixels. What it leaves out must lie well
// inside each level's ground, or the sky would show through at the ground's edge.
TEST(FarGround, LeavesOutOnlyWhatEveryLevelsGroundHides) {
    std::vector<Area> far;
    {
        GameTest::ShippedWorld world;
        world.runtime.Service<TemplateLibrary>().SetLoader(&world.loader);
        world.runtime.LoadScene("Game", LoadMode::Additive);
        world.runtime.RunFrames(1);
        far = Planes(false);
    }
    ASSERT_FALSE(far.empty());
    Area outline = far.front();
    for (const Area& piece : far) {
        outline.low = glm::min(outline.low, piece.low);
        outline.high = glm::max(outline.high, piece.high);
    }
    std::vector<glm::vec2> leftOut;
    constexpr float Step = 0.5f;
    for (float x = outline.low.x + 0.5f * Step; x < outline.high.x; x += Step) {
        for (float z = outline.low.y + 0.5f * Step; z < outline.high.y; z += Step) {
            bool covered = false;
            for (const Area& piece : far) covered = covered || piece.Holds({x, z});
            if (!covered) leftOut.emplace_back(x, z);
        }
    }
    // Far enough inside that the view past the ground's edge down to the far ground, a few
    // centimetres lower, never reaches what is left out.
    constexpr float Margin = 1.5f;
    for (const std::string& name : GameTest::ShippedLevels()) {
        SCOPED_TRACE(name);
        GameTest::ShippedWorld world;
        world.runtime.LoadScene(name, LoadMode::Additive);
        world.runtime.RunFrames(1);
        const std::vector<Area> grounds = Planes(true);
        ASSERT_FALSE(grounds.empty());
        int gaps = 0;
        for (const glm::vec2 point : leftOut) {
            bool hidden = false;
            for (const Area& ground : grounds) hidden = hidden || ground.Holds(point, Margin);
            if (!hidden && ++gaps <= 3)
                ADD_FAILURE() << "nothing covers x = " << point.x << ", z = " << point.y;
        }
        for (const Area& piece : far) {
            for (const Area& ground : grounds)
                EXPECT_LT(piece.height, ground.height) << "the far ground lies under the level's";
        }
    }
}
