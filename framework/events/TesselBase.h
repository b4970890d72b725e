#pragma once
// Bases of the event package's assets and components: each carries a free-text note for
// designers and no behaviour.

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace Tessel {

struct DeveloperDescription {
    std::string _value;
};

class TesselBaseAsset : public Engine::Asset {
public:
    OVERHEAD_TYPE("Tessel.TesselBaseAsset")
    ::Tessel::DeveloperDescription DeveloperDescription;
};

class TesselBaseComponent : public Engine::Component {
public:
    OVERHEAD_TYPE("Tessel.TesselBaseComponent")
    ::Tessel::DeveloperDescription DeveloperDescription;
};

}  // namespace Tessel
