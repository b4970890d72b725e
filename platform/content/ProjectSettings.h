#pragma once
// Project-wide settings from content/project.json: the build's scene list, the tags, the layer
// names and the layer collision matrix. A runtime service.

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ProjectSettings {
    std::vector<std::string> BuildScenes;
    std::vector<std::string> Tags{"Untagged"};
    std::array<std::string, 32> LayerNames{};
    // collides[a][b] for layers a and b; symmetric; everything collides unless the project says not.
    std::array<std::bitset<32>, 32> Collides = AllCollide();
    // Where analytics calls are delivered (an http or https address); empty keeps them queued.
    std::string AnalyticsEndpoint;

    bool HasTag(std::string_view tag) const {
        for (const std::string& t : Tags) {
            if (t == tag) return true;
        }
        return false;
    }
    bool LayersCollide(int a, int b) const { return Collides[static_cast<size_t>(a)][static_cast<size_t>(b)]; }
    void SetLayersCollide(int a, int b, bool collide) {
        Collides[static_cast<size_t>(a)][static_cast<size_t>(b)] = collide;
        Collides[static_cast<size_t>(b)][static_cast<size_t>(a)] = collide;
    }

private:
    static std::array<std::bitset<32>, 32> AllCollide() {
        std::array<std::bitset<32>, 32> all;
        for (auto& row : all) row.set();
        return all;
    }
};

}  // namespace Engine
