#pragma once
// Problems found in content files. Each names the file and the JSON path (RFC 6901 pointer) of
// the offending value, so a designer can go straight to it.

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

struct ContentProblem {
    std::string file;      // relative to the content folder, e.g. "scenes/Game.json"
    std::string jsonPath;  // e.g. "/objects/0/components/2/fields/events/3/gameEvent"
    std::string message;

    std::string ToString() const { return file + ":" + (jsonPath.empty() ? "/" : jsonPath) + ": " + message; }
};

// Thrown by a load that found problems; nothing of what it was loading is kept.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems);
    const std::vector<ContentProblem>& Problems() const { return problems; }

private:
    std::vector<ContentProblem> problems;
};

}  // namespace Engine
