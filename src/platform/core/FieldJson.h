#pragma once

// The JSON side of reflected fields: the helpers that the field readers are built from, for
// the loaders that read JSON themselves (scene files, bound calls, meshes). Code that only
// registers fields includes FieldTraits.h, which keeps the JSON library out of sight.

#include "platform/core/FieldTraits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace platform::detail {

inline std::string Describe(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

inline FieldError Expected(const char* what, const Json& value) {
    return std::string("expected ") + what + ", got " + Describe(value);
}

inline FieldError OutOfRange(const Json& value, const std::string& typeName) {
    return "value " + Describe(value) + " is out of range for " + typeName;
}

/// A JSON number into the integer type I: whole numbers only (2.0 is taken as 2), and only
/// those that I holds. A number outside I would otherwise wrap or be undefined behaviour.
template <class I> FieldError ReadInteger(I& out, const Json& value) {
    using Limits = std::numeric_limits<I>;
    auto outOfRange = [&value] {
        return OutOfRange(value, std::string(std::is_signed_v<I> ? "int" : "uint") +
                                     std::to_string(Limits::digits + std::is_signed_v<I>) + " (" +
                                     std::to_string(Limits::min()) + " to " +
                                     std::to_string(Limits::max()) + ")");
    };
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<I>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (number < Limits::min() || number > Limits::max()) return outOfRange();
        } else {
            // Non-negative integers come as unsigned; this one is below zero.
            return outOfRange();
        }
        out = static_cast<I>(number);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || number != std::trunc(number))
            return Expected("a whole number", value);
        // Powers of two, exact as doubles: [-2^digits, 2^digits) for signed types.
        double end = std::ldexp(1.0, Limits::digits);
        double start = std::is_signed_v<I> ? -end : 0.0;
        if (number < start || number >= end) return outOfRange();
        out = static_cast<I>(number);
        return std::nullopt;
    }
    return Expected("a whole number", value);
}

/// A JSON number into the floating-point type F: finite and within F's range.
template <class F> FieldError ReadReal(F& out, const Json& value, const std::string& typeName) {
    if (!value.is_number()) return Expected("a number", value);
    double number = value.get<double>();
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<F>::max()))
        return OutOfRange(value, typeName);
    out = static_cast<F>(number);
    return std::nullopt;
}

template <size_t N> FieldError ReadFloats(const Json& value, float (&out)[N], size_t minimum) {
    if (!value.is_array() || value.size() < minimum || value.size() > N)
        return Expected("an array of numbers", value);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return Expected("an array of numbers", value);
        if (auto error = ReadReal(out[i], value[i], "float"))
            return "[" + std::to_string(i) + "]: " + *error;
    }
    return std::nullopt;
}

} // namespace platform::detail
