#pragma once
// Turns the trace into plain sentences on standard output, for people watching a headless run.

#include <nlohmann/json.hpp>

namespace Overhead {

void Narrate(const nlohmann::ordered_json& line);

}  // namespace Overhead
