// Animation clip files: any bytes give a clip or a message, never a crash.
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/animation/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto clip = engine::AnimationClip::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "animations/Fuzz.json", error);
    if (clip) {
        for (const engine::ClipCurve& curve : clip->curves()) {
            curve.SamplePosition(clip->length * 0.5f);
            curve.SampleRotation(clip->length * 0.5f);
        }
    }
    return 0;
}
