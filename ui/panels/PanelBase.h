#pragma once
// The base of the four full-screen panels. A panel is shown when its scene object is active and
// hidden when it is inactive; the UIManager switches whole objects, so a hidden panel's
// components are disabled. Each concrete panel fixes its type when it is constructed.

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace GameAssets::Scripts {

enum class PanelType : int32_t {
    Main = 0,
    InGame = 1,
    Success = 2,
    Fail = 3,
};

inline constexpr Engine::EnumNames<PanelType, 4> PanelTypeNames{{{PanelType::Main, "Main"},
                                                                 {PanelType::InGame, "InGame"},
                                                                 {PanelType::Success, "Success"},
                                                                 {PanelType::Fail, "Fail"}}};

constexpr std::string_view ToString(PanelType type) { return Engine::NameOf(PanelTypeNames, type); }

class PanelBase : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PanelBase")

    PanelType Type() const { return type; }

    // Only the concrete panels are components of their own.
    ~PanelBase() override = 0;

protected:
    void SetType(PanelType value) { type = value; }

private:
    PanelType type = PanelType::Main;
};

inline PanelBase::~PanelBase() = default;

}  // namespace GameAssets::Scripts
