#pragma once
// The base of the four full-screen panels. A panel is shown when its scene object is active and
// hidden when it is inactive; the UIManager switches whole objects, so a hidden panel's
// components are disabled. Each concrete panel fixes its type when it is constructed.

#include "platform/core/Component.h"
#include "ui/panels/PanelType.h"

namespace GameAssets::Scripts {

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
