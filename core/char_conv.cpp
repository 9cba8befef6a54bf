/*
 * Writes floating-point numbers as text and reads them back, through the standard library where it
 * has the conversions and through printf and strtod where it hasn't. The feature test picks one
 * set of ToChars and FloatFromChars overloads, while the portable functions are compiled either
 * way. Writing searches for the shortest digits that survive a round trip, then chooses between
 * fixed and scientific form. Reading first screens out what strtod would accept and from_chars
 * would not.
 */
#include "core/char_conv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libstdc++ and newer libc++ convert floating point themselves.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ZEMA_LIBRARY_FLOAT_CHARS 1
#else
#define ZEMA_LIBRARY_FLOAT_CHARS 0
#endif

namespace CharConv {

namespace {

// Writes no terminating zero; the returned pointer marks the end. When the text doesn't fit,
// nothing is written and the pointer is last, as std::to_chars reports it.
std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool ReadsBack(const char* text, double value, bool isFloat) {
    // A float has to be read with strtof: fewer digits are enough to single out a float than the
    // double it widens to.
    if (isFloat) {
        return std::strtof(text, nullptr) == static_cast<float>(value);
    }
    return std::strtod(text, nullptr) == value;
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, double value, bool isFloat) {
    if (std::isnan(value)) {
        return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return Copy(first, last, value < 0 ? "-inf" : "inf");
    }
    // signbit rather than a comparison with 0, so that negative zero keeps its sign and comes out
    // as "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    // The fewest significant digits that read back as the value.
    char scientific[64];
    // 9 significant digits tell any two floats apart, and 17 any two doubles, so the last round
    // needs no check.
    const int most = isFloat ? 9 : 17;
    // For 0.1 the first round prints "1e-01", which already reads back, so the search ends with
    // one digit.
    for (int digits = 1; digits <= most; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, magnitude);
        if (ReadsBack(scientific, magnitude, isFloat) || digits == most) {
            break;
        }
    }
    // "d.ddde+XX": the digits without the point, and the exponent.
    const char* e = std::strchr(scientific, 'e');
    std::string digits;
    for (const char* c = scientific; c < e; ++c) {
        if (*c != '.') {
            digits += *c;
        }
    }
    // The loop keeps at least one digit, so that zero stays "0".
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int exponent = std::atoi(e + 1);
    std::string sci = digits.substr(0, 1);
    if (digits.size() > 1) {
        sci += "." + digits.substr(1);
    }
    // The exponent has at least two digits, as printf writes it: 5 gives "e+05" and 100 gives
    // "e+100".
    const int shown = exponent < 0 ? -exponent : exponent;
    sci +=
        std::string(exponent < 0 ? "e-" : "e+") + (shown < 10 ? "0" : "") + std::to_string(shown);
    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (exponent >= 0) {
        // No digit falls after the point. 100000 has the single digit "1" and exponent 5; its
        // fixed form takes 6 characters and "1e+05" takes 5, so the scientific form wins below.
        // The buffer has room for the largest double, which has 309 digits.
        if (count <= exponent + 1) {
            // A whole number is written with its exact digits, not the shortest padded out.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", magnitude);
            fixed = whole;
        } else {
            // 1234.5 has digits "12345" and exponent 3, so the point goes after the fourth digit.
            fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        // 0.00012 has digits "12" and exponent -4, which puts three zeros after the point. Both
        // "0.00012" and "1.2e-04" take 7 characters, so the tie gives the fixed form.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // The shorter of the two; fixed on a tie.
    return Copy(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

std::to_chars_result PortableToChars(char* first, char* last, double value, int precision) {
    char text[64];
    // C libraries differ in how they print NaN, so its text is set here; infinities are left to
    // %g.
    if (std::isnan(value)) {
        return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    return Copy(first, last, text);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value,
                                         bool isFloat) {
    // from_chars takes no space, no plus sign and no hexadecimal, which strtod would.
    const char* at = first;
    if (at < last && *at == '-') {
        ++at;
    }
    // Checked after the optional minus, so "-+5" and "- 5" are refused as well. The letters let
    // "inf" and "nan" through to strtod, which decides whether the word is a real one.
    const bool digitNext = at < last && ((*at >= '0' && *at <= '9') || *at == '.');
    const bool wordNext = at < last && (*at == 'i' || *at == 'I' || *at == 'n' || *at == 'N');
    if (!digitNext && !wordNext) {
        return {first, std::errc::invalid_argument};
    }
    if (at + 1 < last && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        // "0x1" reads as 0 followed by the rest.
        value = first != at ? -0.0 : 0.0;
        return {at + 1, std::errc()};
    }
    // The range need not end in a zero byte, which strtod requires, so it is copied first.
    const std::string text(first, last);
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would
    // look like a failure of this call.
    errno = 0;
    const double read = isFloat ? static_cast<double>(std::strtof(text.c_str(), &end))
                                : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    // On a range error value keeps what it held, but the pointer still moves past the number.
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc()};
}

#if ZEMA_LIBRARY_FLOAT_CHARS

std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, double value) {
    return PortableToChars(first, last, value, false);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    // Widening to double is exact. The true flag makes the search compare as float, so 0.1f gives
    // "0.1" and not the longer digits of its double.
    return PortableToChars(first, last, static_cast<double>(value), true);
}
std::to_chars_result ToChars(char* first, char* last, double value, int precision) {
    return PortableToChars(first, last, value, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, int precision) {
    return PortableToChars(first, last, static_cast<double>(value), precision);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return PortableFromChars(first, last, value, false);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    double read = value;
    const std::from_chars_result result = PortableFromChars(first, last, read, true);
    // The caller's float is left untouched on failure.
    if (result.ec == std::errc()) {
        value = static_cast<float>(read);
    }
    return result;
}

#endif

}  // namespace CharConv
