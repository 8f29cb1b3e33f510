#pragma once

#include <cstdint>

#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// The game's one random sequence. A fixed generator (PCG32) with integer-only mapping to
// ranges, so a seed gives the same sequence on every platform and standard library. Starts
// from seed 0, so a headless run is repeatable unless something seeds it.
class Random {
public:
    static void InitState(uint32_t seed);

    // min up to max - 1, evenly; min when max <= min.
    static int Range(int min, int max);
    // min up to max, both ends included.
    static float Range(float min, float max);
    // 0 up to 1, both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    // A direction of length 1, every direction equally likely.
    static Vector3 onUnitSphere();
    // Every orientation equally likely.
    static Quaternion rotation();

    // The generator's raw 32-bit output.
    static uint32_t NextUInt();
    // How value() maps raw bits onto 0..1: 0 gives exactly 0, all ones exactly 1.
    static float UnitFromBits(uint32_t bits);
};

}  // namespace engine
