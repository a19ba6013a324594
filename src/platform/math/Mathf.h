#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

/// Scalar helpers for game code: trigonometry in radians, angle helpers in degrees, and the
/// interpolation and smoothing functions behaviours use every frame.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Smallest positive float (a denormal); used as "is it exactly zero" guard.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int i) { return i < 0 ? -i : i; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    /// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f);
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    /// Rounds to the nearest integer; halves go to the even neighbour.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    static float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// Interpolates from a to b with t clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp for angles in degrees: goes the short way round through 360.
    static float LerpAngle(float a, float b, float t);

    /// Moves current towards target by at most maxDelta, without overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards for angles in degrees, the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference from current to target in degrees, in -180..180.
    static float DeltaAngle(float current, float target);

    /// Wraps t into 0..length (like a modulo that is never negative).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    /// Goes 0 -> length -> 0 as t increases, repeating.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    /// True when a and b are equal up to float rounding: relative 1e-6, with a tiny absolute
    /// floor so that values next to zero still compare equal.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    /// Hermite interpolation from -> to with eased ends; t clamped to 0..1.
    static float SmoothStep(float from, float to, float t);

    /// Moves current towards target like a critically damped spring that reaches it in about
    /// smoothTime seconds, never faster than maxSpeed. currentVelocity carries the spring's
    /// state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// SmoothDamp for angles in degrees, the short way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed, float deltaTime);
};

} // namespace platform
