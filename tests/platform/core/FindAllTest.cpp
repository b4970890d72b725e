/*
 * Checks that Runtime::FindAll stays right while scenes change, although it keeps its answers. A
 * table lists one change per case with the names expected afterwards, for active objects only and
 * for all. For each case a new runtime gets the same small scene, both lookups are made once so
 * that there is an answer to go stale, the change is applied, and both are made again, before and
 * after a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Engine;

namespace {

class Marker : public Component {
public:
    OVERHEAD_TYPE("Tests.Marker")
};

// Names the owners in the order FindAll returns them; the comparisons below depend on that order
// too.
std::vector<std::string> Found(const Runtime& runtime, bool includeInactive) {
    std::vector<std::string> names;
    for (const Marker* m : runtime.FindAll<Marker>(includeInactive)) names.push_back(m->Owner().Name());
    return names;
}

}  // namespace

// The runtime keeps its answers between lookups; each change of the scenes' structure must show
// in the very next one, which was asked (and kept) just before it, and in those after the frame
// that frees what was destroyed.
TEST(FindAll, KeptAnswersFollowEveryChangeOfTheScenes) {
    using Names = std::vector<std::string>;
    // The change gets both the runtime and the scene, as destroying and adding scenes go through
    // the runtime.
    struct Case {
        const char* name;
        std::function<void(Runtime&, Scene&)> change;
        Names active;
        Names all;
    };
    // Cases capture this by reference, so it must outlive the table.
    auto object = [](Scene& s, const char* path) { return s.FindObject(path); };
    // Results follow the object tree, parents before children. Plain is a child of A and so comes
    // between A and B; once A is moved under B the order turns to B, A. New root objects come
    // after the existing ones, so C follows Off. Switching A off removes it from the active names
    // but not from all.
    const std::vector<Case> cases = {
        {"object added",
         [](Runtime&, Scene& s) { s.CreateObject("C").AddComponent<Marker>(); },
         {"A", "B", "C"},
         {"A", "B", "Off", "C"}},
        {"component added",
         [&](Runtime&, Scene& s) { object(s, "A/Plain")->AddComponent<Marker>(); },
         {"A", "Plain", "B"},
         {"A", "Plain", "B", "Off"}},
        {"object switched off",
         [&](Runtime&, Scene& s) { object(s, "A")->SetActive(false); },
         {"B"},
         {"A", "B", "Off"}},
        {"object switched on",
         [&](Runtime&, Scene& s) { object(s, "Off")->SetActive(true); },
         {"A", "B", "Off"},
         {"A", "B", "Off"}},
        {"re-parented",
         [&](Runtime&, Scene& s) { object(s, "A")->SetParent(object(s, "B")); },
         {"B", "A"},
         {"B", "A", "Off"}},
        {"object destroyed", [&](Runtime& r, Scene& s) { r.Destroy(*object(s, "B")); }, {"A"}, {"A", "Off"}},
        {"component destroyed",
         [&](Runtime& r, Scene& s) { r.Destroy(*object(s, "A")->GetComponent<Marker>()); },
         {"B"},
         {"B", "Off"}},
        {"scene added",
         [](Runtime& r, Scene&) {
             // The markers of a scene added later follow those of the first.
             r.CreateScene("More", [](Scene& m) { m.CreateObject("M").AddComponent<Marker>(); });
         },
         {"A", "B", "M"},
         {"A", "B", "Off", "M"}},
    };
    for (const Case& c : cases) {
        // A new runtime per case, so that no change carries over to the next.
        Runtime runtime;
        Scene& scene = runtime.CreateScene("Main", [](Scene& s) {
            SceneObject& a = s.CreateObject("A");
            a.AddComponent<Marker>();
            // Has no marker at first, so it is in neither list until a case gives it one.
            s.CreateObject("Plain", &a);
            s.CreateObject("B").AddComponent<Marker>();
            SceneObject& off = s.CreateObject("Off");
            off.AddComponent<Marker>();
            // Has a marker but is inactive, so only the lookup that includes inactive objects
            // finds it.
            off.SetActive(false);
        });
        // Both forms are asked before the change, because either could keep an outdated answer.
        ASSERT_EQ(Found(runtime, false), (Names{"A", "B"}));
        ASSERT_EQ(Found(runtime, true), (Names{"A", "B", "Off"}));

        c.change(runtime, scene);
        // Objects and components marked for destruction must be missing already here, before the
        // frame that frees them.
        EXPECT_EQ(Found(runtime, false), c.active) << c.name;
        EXPECT_EQ(Found(runtime, true), c.all) << c.name;
        runtime.RunFrame();  // what was destroyed is freed at the end of the frame
        EXPECT_EQ(Found(runtime, false), c.active) << c.name << ", a frame later";
        EXPECT_EQ(Found(runtime, true), c.all) << c.name << ", a frame later";
    }
}
