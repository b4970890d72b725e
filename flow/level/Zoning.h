#pragma once
// Colour zones: every few levels the sky (the main camera's background) and the fog take the
// next colour of a designer-made palette.
//
// The zone reached is kept only in the preferences store under "_zone_color" and read afresh at
// every use. ShowNextSkin applies the stored zone first and advances it afterwards, so a new zone
// shows from the next level start on; because it runs on every start of the game scene, a
// restart on a zone-changing level advances the zone again.
//
// Contracts: the four palettes are parallel and fogColors is at least as long as skyboxColors;
// levelIndexToChangeZone is at least 1. A stored zone outside a palette makes the colour lookup
// throw std::out_of_range and skips the rest of the call; the stored zone is left as it is.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "flow/level/GameLevelSystem.h"
#include "platform/core/Asset.h"
#include "platform/render/Material.h"

namespace GameAssets::Scripts {

class Zoning final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.Zoning")

    static constexpr std::string_view colorSaveKey = "_zone_color";
    static constexpr std::string_view groundSaveKey = "_BaseColor";
    static constexpr std::string_view waterSave01Key = "_BaseColor";
    static constexpr std::string_view waterSave02Key = "_HorizonColor";

    // Applies the stored zone, then advances it when the running level number is a multiple of
    // levelIndexToChangeZone. Throws std::domain_error (after applying) when that is below 1.
    void ShowNextSkin();

    Engine::Ref<GameLevelSystem> gameLevelSystem;
    std::vector<glm::vec4> skyboxColors;
    std::vector<glm::vec4> water01Colors;
    std::vector<glm::vec4> water02Colors;
    std::vector<glm::vec4> fogColors;
    int32_t levelIndexToChangeZone = 3;
    Engine::Ref<Engine::Material> waterMat;

private:
    void ChangeSkin();
    int32_t GetColorIndex() const;
    void IncreaseColorIndex();
    // A designer's capture tool: stores the current look into zone `index` of the palettes.
    void SaveColors(int32_t index);
};

}  // namespace GameAssets::Scripts
