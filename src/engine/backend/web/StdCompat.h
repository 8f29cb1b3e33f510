// What the browser build's older C++ library (Debian's emscripten) lacks of C++20 and the game
// uses: the range algorithms it calls, bit_cast, and floats in to_chars/from_chars. Given to every
// source of the browser build ahead of its own includes (cmake/Web.cmake); natively nothing
// here is seen.
#pragma once

#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>

namespace std {

// The builtin also works in constant expressions, where memcpy could not. Types of different size,
// or not trivially copyable, fail to compile.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
                  is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

namespace ranges {

// The default projection: hands back the same reference it was given, so nothing is copied when no
// projection is named.
struct CompatIdentity {
    template <class T>
    constexpr T&& operator()(T&& value) const noexcept {
        return std::forward<T>(value);
    }
};

// Gives the first match, or the range's end when there is none. The result is a plain iterator
// even for a temporary range, so the range must outlive it.
template <class Range, class Value, class Projection = CompatIdentity>
constexpr auto find(Range&& range, const Value& value, Projection projection = {}) {
    auto it = std::begin(range);
    for (; it != std::end(range); ++it) {
        if (std::invoke(projection, *it) == value) {
            break;
        }
    }
    return it;
}

template <class Range, class Value, class Projection = CompatIdentity>
constexpr ptrdiff_t count(Range&& range, const Value& value, Projection projection = {}) {
    ptrdiff_t found = 0;
    for (auto&& element : range) {
        found += std::invoke(projection, element) == value ? 1 : 0;
    }
    return found;
}

// The projection runs first and the predicate sees its result. std::invoke lets both be member
// pointers as well as functions.
template <class Range, class Predicate, class Projection = CompatIdentity>
constexpr auto find_if(Range&& range, Predicate predicate, Projection projection = {}) {
    auto it = std::begin(range);
    for (; it != std::end(range); ++it) {
        if (std::invoke(predicate, std::invoke(projection, *it))) {
            break;
        }
    }
    return it;
}

// Stops at the first match; an empty range gives false. Elements go to the predicate whole, since
// no projection is taken here.
template <class Range, class Predicate>
constexpr bool any_of(Range&& range, Predicate predicate) {
    for (auto&& element : range) {
        if (std::invoke(predicate, element)) {
            return true;
        }
    }
    return false;
}

// Stops at the first element that fails; an empty range gives true.
template <class Range, class Predicate>
constexpr bool all_of(Range&& range, Predicate predicate) {
    for (auto&& element : range) {
        if (!std::invoke(predicate, element)) {
            return false;
        }
    }
    return true;
}

template <class Range, class Predicate>
constexpr bool none_of(Range&& range, Predicate predicate) {
    return !ranges::any_of(range, predicate);
}

// Both values share one template type, so a call with two different types does not compile.
template <class Range, class Value>
constexpr void replace(Range&& range, const Value& old, const Value& replacement) {
    std::replace(std::begin(range), std::end(range), old, replacement);
}

// Returns the output position after the last element written, not the standard's pair of
// iterators. The caller provides the room or an inserter.
template <class Range, class Output, class Operation>
constexpr Output transform(Range&& range, Output out, Operation operation) {
    return std::transform(std::begin(range), std::end(range), out, operation);
}

// Elements that compare equal keep their order. The lambda borrows the comparison and projection
// by reference, which holds because the sort ends before this returns.
template <class Range, class Compare = std::less<>, class Projection = CompatIdentity>
void stable_sort(Range&& range, Compare compare = {}, Projection projection = {}) {
    std::stable_sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}

// Passing both ends makes ranges of different length unequal and keeps the comparison from running
// past the shorter one.
template <class First, class Second, class Predicate = std::equal_to<>>
constexpr bool equal(First&& first, Second&& second, Predicate predicate = {}) {
    return std::equal(std::begin(first), std::end(first), std::begin(second), std::end(second),
                      predicate);
}

}  // namespace ranges

// The shortest text that reads back as the same number, as the standard's to_chars gives.
template <class Float, class = enable_if_t<is_floating_point_v<Float>>>
to_chars_result to_chars(char* first, char* last, Float value) {
    // Nine significant digits are enough to bring back any float, and seventeen any double.
    constexpr int kMostDigits = is_same_v<Float, float> ? 9 : 17;
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Digits are added until the text reads back as the same value: 0.1f stops at one digit.
        // Infinity and NaN stop at once, as NaN never equals itself.
        if (!isfinite(value) || static_cast<Float>(strtod(text, nullptr)) == value) {
            break;
        }
    }
    // Nothing is written when the text does not fit, and no terminating zero is added when it
    // does.
    if (length < 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

// Plain decimal or exponent notation, infinity and NaN, as the standard's from_chars reads by
// default: no leading blank or plus sign, no hexadecimal, nothing but what [first, last) holds.
template <class Float, class = enable_if_t<is_floating_point_v<Float>>>
from_chars_result from_chars(const char* first, const char* last, Float& value) {
    // strtod needs a terminating zero, which the caller's range may lack, so it reads a copy.
    const string text(first, last);
    const char start = text.empty() ? '\0' : text[0] == '-' ? text.c_str()[1] : text[0];
    // strchr also finds the terminating zero of its list, so an empty text or a lone minus has to
    // be ruled out separately.
    const bool infinityOrNan = strchr("iInN", start) != nullptr && start != '\0';
    // strtod by itself would skip blanks and accept a plus sign or hexadecimal, so those are
    // refused here: " 1", "+1" and "0x10" all give invalid_argument and leave `value` alone.
    if (!(infinityOrNan || start == '.' || (start >= '0' && start <= '9')) ||
        (!infinityOrNan && text.find_first_of("xXpP") != string::npos)) {
        return {first, errc::invalid_argument};
    }
    char* end = nullptr;
    const double number = strtod(text.c_str(), &end);
    value = static_cast<Float>(number);
    // Carries the stopping place in the copy back to the caller's range: "1.5abc" gives 1.5 and
    // first + 3.
    return {first + (end - text.c_str()), errc()};
}

}  // namespace std

#endif
