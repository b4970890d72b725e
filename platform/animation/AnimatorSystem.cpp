#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Errors.h"

namespace Engine {

void AnimatorSystem::Register(Animator& animator) {
    const Ref<Animator> ref(animator);
    if (std::find(animators.begin(), animators.end(), ref) == animators.end()) animators.push_back(ref);
}

void AnimatorSystem::Unregister(Animator& animator) {
    const Ref<Animator> ref(animator);
    std::erase(animators, ref);
}

void AnimatorSystem::OnUpdate(float deltaTime) {
    // Drop animators destroyed without a disable (a runtime torn down mid-frame, say).
    std::erase_if(animators, [](const Ref<Animator>& ref) { return !ref.IsAlive(); });
    // By index: error reporting could, in principle, reach code that enables an animator.
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* animator = animators[i].Get();
        if (!animator || !animator->IsActiveAndEnabled() || animator->IsDestroyPending()) continue;
        Contain("animator", [&] { animator->Advance(deltaTime); });
    }
}

}  // namespace Engine
