#pragma once
// Floating texts: short coloured texts that rise 200 screen units in 0.75 s over a point that
// follows a scene object, then vanish. The labels are copies of a template, made on the
// spawner's first frame as its children and reused; a label is free while its object is
// inactive, and a request that finds none free is dropped.
//
// A label is taken at the request and counts as busy from then on, so requests of the same moment
// (a kill's "+10" and the level-up it brings) each get a label of their own. Positions are screen units
// relative to the spawner's rectangle, which is meant to fill its canvas; the labels are placed through their
// UiRect, anchored at its bottom left. A text whose target is destroyed disappears at once.

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/content/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class UIHudSpawner final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.UIHudSpawner")

    static constexpr float RiseHeight = 200.0f;
    static constexpr float RiseDuration = 0.75f;

    // The spawner created last.
    static UIHudSpawner* Instance() { return instance.Get(); }

    void OnCreate() override { instance = this; }
    void OnFirstFrame() override;

    void SpawnText(Engine::SceneObject& target, const glm::vec3& offset, const std::string& message,
                   const glm::vec4& color);

    const std::vector<Engine::Ref<Engine::RichLabel>>& ScoreTexts() const { return scoreTexts; }

    Engine::TemplateRef labelTemplate;
    int32_t poolAmount = 100;

private:
    void Place(Engine::RichLabel& label, const glm::vec3& world, float rise) const;

    static inline Engine::Ref<UIHudSpawner> instance;
    Engine::Ref<Engine::Camera> camera;
    std::vector<Engine::Ref<Engine::RichLabel>> scoreTexts;
    // Labels taken by a request whose animation has not had its first update yet.
    std::set<Engine::ObjectId> reserved;
};

}  // namespace GameAssets::Scripts
