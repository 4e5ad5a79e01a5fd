#pragma once
// Whole-number arithmetic that stops at the ends of int instead of wrapping.
// Balances and counters grow for as long as a game is played, and a store
// edited by hand can set them next to a limit: a wrapped balance would turn a
// rich player poor (and signed overflow is undefined behaviour besides).

#include <climits>
#include <cmath>

namespace engine {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

constexpr int SaturatingSub(int a, int b) {
    int difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT_MAX : INT_MIN;
    return difference;
}

constexpr int SaturatingMul(int a, int b) {
    int product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
    return product;
}

constexpr int ClampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Truncates toward zero like a cast, but a value past either end of int gives
// that end and NaN gives `nanValue`, where a cast would be undefined.
inline int ClampToInt(double value, int nanValue = 0) {
    if (std::isnan(value)) return nanValue;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace engine
