/*
 * Turns the loaded scenes into one Sight per call, the snapshot the planners decide from. One walk
 * over the objects sorts them by tag into enemies, finish, obstacles and gates, and sets the
 * player and the throwables aside for a second pass. That pass needs the player, because whether a
 * thing is carried depends on the player's hierarchy. Velocities come from comparing positions
 * with those of the previous call, so the reader keeps state between calls, as it does for the
 * last level it could read.
 */
#include "autoplay/SceneReader.h"

#include <charconv>
#include <string_view>

#include "gameplay/config/Tags.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace Autoplay {

namespace Tags = GameAssets::Scripts::Tags;

namespace {

// The badge over the character reads "<level> lv.".
constexpr std::string_view BadgeSuffix = " lv.";

// The whole text must be the number: "12" gives 12, while "12a", an empty text or a value too big
// for an int gives nothing.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A gate's "+N".
std::optional<int> GateNumber(const Engine::SceneObject& gate) {
    for (const Engine::TextLabel* label : gate.GetComponentsInChildren<Engine::TextLabel>()) {
        std::string_view text = label->Text();
        // from_chars takes a minus sign but no plus, so "+5" would not parse with its sign on.
        if (text.starts_with('+')) text.remove_prefix(1);
        if (auto number = Number(text)) return number;
    }
    return std::nullopt;
}

std::optional<Engine::Bounds> BoundsOf(const Engine::SceneObject& object) {
    const auto* collider = object.GetComponent<Engine::Collider>();
    if (!collider) return std::nullopt;
    return collider->WorldBounds();
}

// The number shown over a thing: its first visible label that reads as a whole number.
std::optional<int> ShownNumber(const Engine::SceneObject& thing) {
    for (const Engine::TextLabel* label : thing.GetComponentsInChildren<Engine::TextLabel>()) {
        if (auto number = Number(label->Text())) return number;
    }
    return std::nullopt;
}

// The search starts at the parent, so an object does not count as within itself.
bool IsWithin(const Engine::SceneObject& object, const Engine::SceneObject& ancestor) {
    for (const Engine::SceneObject* at = object.Parent(); at; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// The nearest canvas, from the object itself upwards, decides; canvases further up are not asked.
bool OnScreenCanvas(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* at = &object; at; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<Engine::Canvas>())
            return canvas->RenderMode == Engine::CanvasRenderMode::ScreenSpace;
    }
    return false;
}

// The order of the tests matters: a working joystick outranks a slider, and a slider outranks a
// joystick that is switched off.
Screen ReadScreen(const Engine::Runtime& runtime) {
    const auto joysticks = runtime.FindAll<Engine::Joystick>(true);
    const Engine::Joystick* joystick = joysticks.empty() ? nullptr : joysticks.front();
    if (joystick && joystick->IsActiveAndEnabled()) return Screen::Playing;
    for (const Engine::Slider* slider : runtime.FindAll<Engine::Slider>(false)) {
        if (OnScreenCanvas(slider->Owner())) return Screen::Charging;
    }
    // The joystick failed the test above, so an active object here means the component alone is
    // disabled.
    if (joystick && joystick->Owner().ActiveInHierarchy()) return Screen::Dead;
    return Screen::Waiting;
}

}  // namespace

// Records the position for the next call as well as measuring. Something not seen last time, or a
// clock that has not advanced, gives zero; a move of 0.5 in 0.1 seconds gives 5 units a second.
glm::vec3 SceneReader::VelocityOf(Engine::ObjectId id, const glm::vec3& position, double time) {
    positions[id] = position;
    const auto last = lastPositions.find(id);
    if (last == lastPositions.end() || time <= lastTime) return glm::vec3(0.0f);
    return (position - last->second) / static_cast<float>(time - lastTime);
}

Sight SceneReader::Read(Engine::Runtime& runtime) {
    Sight sight;
    sight.time = runtime.Time().time;
    sight.screen = ReadScreen(runtime);
    positions.clear();

    std::vector<const Engine::SceneObject*> throwables;
    const Engine::SceneObject* player = nullptr;
    for (const Engine::Scene* scene : runtime.LoadedScenes()) {
        for (const Engine::SceneObject* root : scene->RootObjects()) {
            root->VisitHierarchy(false, [&](const Engine::SceneObject& object) {
                const glm::vec3 position = object.GetTransform().Position();
                if (object.CompareTag(Tags::Player) && !player) {
                    player = &object;
                } else if (object.CompareTag(Tags::Throwable)) {
                    // Kept for later: the walk may meet a throwable before it meets the player.
                    throwables.push_back(&object);
                } else if (object.CompareTag(Tags::Enemy)) {
                    // A struck enemy's collider goes off as it falls limp.
                    const auto* body = object.GetComponent<Engine::Collider>();
                    if (body && body->Enabled()) {
                        sight.enemies.push_back(
                            {object.Id(), position, VelocityOf(object.Id(), position, sight.time)});
                    }
                } else if (object.CompareTag(Tags::Finish) && !sight.finish) {
                    // A finish without a collider leaves this empty, so a later one can still fill
                    // it.
                    sight.finish = BoundsOf(object);
                } else if (object.CompareTag(Tags::Obstacle) || object.CompareTag(Tags::Gate)) {
                    const bool gate = object.CompareTag(Tags::Gate);
                    if (const auto bounds = BoundsOf(object)) {
                        (gate ? sight.gates : sight.obstacles)
                            .push_back({*bounds, gate ? GateNumber(object) : std::nullopt});
                    }
                }
                return true;
            });
        }
    }
    if (player) {
        sight.player = player->Id();
        sight.playerPosition = player->GetTransform().Position();
        sight.playerVelocity = VelocityOf(player->Id(), sight.playerPosition, sight.time);
        if (const Engine::SceneObject* group = player->Parent()) {
            for (const Engine::SceneObject* item : group->Children()) {
                // The row is the player's active siblings. One that holds a camera is no item and
                // would inflate the row's size, which RunnerPilot weighs obstacles by.
                if (item == player || !item->ActiveInHierarchy() ||
                    item->GetComponentInChildren<Engine::Camera>())
                    continue;
                sight.row.push_back(item->GetTransform().Position());
            }
        }
        sight.playerForward = player->GetTransform().Forward();
        // Hidden labels are searched too, since the badge is hidden exactly when something is
        // carried.
        for (const Engine::TextLabel* label : player->GetComponentsInChildren<Engine::TextLabel>(true)) {
            std::string_view text = label->Text();
            if (!text.ends_with(BadgeSuffix)) continue;
            text.remove_suffix(BadgeSuffix.size());
            // A member, so the last level read still stands when there is no player or the badge
            // does not parse.
            if (auto level = Number(text)) carryLevel = *level;
            const Engine::SceneObject* badge = label->Owner().Parent();
            sight.carrying = !(badge ? badge : &label->Owner())->ActiveInHierarchy();
            break;
        }
    }
    sight.carryLevel = carryLevel;
    sight.levelShown = player && sight.finish;
    // With no joystick at all, a character that runs on by itself is steered by dragging.
    constexpr float RunningSpeed = 1.0f;
    // Speed is zero on the first read, so Running shows from the second at the earliest.
    if (sight.screen == Screen::Waiting && runtime.FindAll<Engine::Joystick>(true).empty() && player &&
        sight.playerVelocity.z > RunningSpeed) {
        sight.screen = Screen::Running;
    }
    for (const Engine::SceneObject* thing : throwables) {
        const glm::vec3 position = thing->GetTransform().Position();
        SeenThrowable& seen = sight.throwables.emplace_back(
            SeenThrowable{thing->Id(), position, VelocityOf(thing->Id(), position, sight.time),
                          ShownNumber(*thing), player && IsWithin(*thing, *player)});
        // The first solid collider gives the size. The underside is relative to the object's
        // position: a box 2 high centred on it gives -1, one standing on it gives 0, and Planner's
        // WindowFor adds this to half the height.
        for (const Engine::Collider* shape : thing->GetComponents<Engine::Collider>()) {
            if (shape->IsTrigger()) continue;
            const Engine::Bounds bounds = shape->WorldBounds();
            seen.height = bounds.Size().y;
            seen.underside = bounds.Min.y - position.y;
            break;
        }
    }
    // Must follow the last VelocityOf call; swapped sooner, later objects would find no earlier
    // position or the wrong one.
    lastPositions.swap(positions);
    lastTime = sight.time;
    return sight;
}

}  // namespace Autoplay
