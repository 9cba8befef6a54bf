// CharConv: numbers to text and back as std::to_chars and std::from_chars do, for floating
// point too, on every standard library: one without floating-point conversions (the browser
// build's) gets an exact stand-in built on the C library, which writes and reads the same texts.
#pragma once

#include <charconv>
#include <type_traits>

namespace CharConv {

// The shortest text that reads back as the same value (std::to_chars without a format).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// printf's %.{precision}g in the C locale (std::to_chars with chars_format::general).
std::to_chars_result ToChars(char* first, char* last, double value, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, int precision);

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

// std::from_chars for any arithmetic type.
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
}

// The stand-ins themselves, whatever the library has; tests hold them to the library's own.
std::to_chars_result PortableToChars(char* first, char* last, double value, bool isFloat);
std::to_chars_result PortableToChars(char* first, char* last, double value, int precision);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value,
                                         bool isFloat);

}  // namespace CharConv
