/*
 * Paints the main camera's background and the fog from palettes, using a zone index kept in the
 * preferences. ShowNextSkin drives the flow: ChangeSkin reads the index and applies its colours,
 * then IncreaseColorIndex stores the following one if the level number calls for it. SaveColors
 * goes the other way and copies the current look into the palettes.
 */
#include "flow/level/Zoning.h"

#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace GameAssets::Scripts {

namespace {

// Returns a reference, so one checked lookup serves both the reads in ChangeSkin and the writes in
// SaveColors. An empty palette rejects every index.
glm::vec4& Entry(std::vector<glm::vec4>& palette, int32_t index, std::string_view name) {
    if (index < 0 || static_cast<size_t>(index) >= palette.size()) {
        throw std::out_of_range("Zone " + std::to_string(index) + " is beyond " + std::string(name) + " (" +
                                std::to_string(palette.size()) + " entries)");
    }
    return palette[static_cast<size_t>(index)];
}

Engine::RenderSettings& Render() { return Engine::Runtime::Current().Service<Engine::RenderSettings>(); }

}  // namespace

int32_t Zoning::GetColorIndex() const { return Engine::Runtime::Current().Prefs().GetInt(colorSaveKey, 0); }

void Zoning::ChangeSkin() {
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        camera->BackgroundColor = Entry(skyboxColors, GetColorIndex(), "skyboxColors");
    }
    Render().FogColor = Entry(fogColors, GetColorIndex(), "fogColors");
}

void Zoning::IncreaseColorIndex() {
    // Widened to 64 bits so that adding 1 to the largest stored int32_t cannot overflow.
    const int64_t next = static_cast<int64_t>(GetColorIndex()) + 1;
    const bool inPalette = next < static_cast<int64_t>(skyboxColors.size());
    // With four sky colours, 2 becomes 3 and 3 wraps to 0. An empty palette stores 0.
    Engine::Runtime::Current().Prefs().SetInt(colorSaveKey, inPalette ? static_cast<int32_t>(next) : 0);
}

void Zoning::ShowNextSkin() {
    ChangeSkin();
    // A divisor below 1 has no meaning here, and 0 would divide by zero.
    if (levelIndexToChangeZone < 1) {
        throw std::domain_error("levelIndexToChangeZone must be at least 1, it is " +
                                std::to_string(levelIndexToChangeZone));
    }
    // With a divisor of 3, level numbers 3, 6 and 9 advance the zone.
    if (gameLevelSystem->VirtualLevelIndexForUI() % levelIndexToChangeZone == 0) IncreaseColorIndex();
}

void Zoning::SaveColors(int32_t index) {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) throw Engine::MissingReferenceError("There is no main camera to take the sky colour from");
    Entry(skyboxColors, index, "skyboxColors") = camera->BackgroundColor;
    Entry(water01Colors, index, "water01Colors") = waterMat->GetColor(waterSave01Key);
    Entry(water02Colors, index, "water02Colors") = waterMat->GetColor(waterSave02Key);
    Entry(fogColors, index, "fogColors") = Render().FogColor;
}

}  // namespace GameAssets::Scripts
