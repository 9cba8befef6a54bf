/*
 * Holds CharConv's number writer and reader to the results of std::to_chars and std::from_chars.
 * For writing, Library and Portable turn one value into text by the same choice of type and
 * precision, and ExpectSameText compares the two, for fixed edge values and for random ones. For
 * reading, each text goes through both readers, which must agree on the error code, on where they
 * stopped and, after a success, on the number.
 */
#include "core/char_conv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/random_source.h"

// The stand-ins must write and read exactly what the standard library does, or a dump written
// in the browser would differ from the desktop's.
namespace {

// A precision of 0 stands for the shortest text that reads back as the same number, not for zero
// digits. The float must be narrowed before the call, since the argument's type picks the
// overload: 0.1 as a float gives 0.1, but that float widened to double would give
// 0.10000000149011612.
std::string Library(double value, bool isFloat, int precision) {
    char buffer[64];
    std::to_chars_result result{};
    if (isFloat) {
        const float single = static_cast<float>(value);
        result = precision == 0 ? std::to_chars(buffer, buffer + sizeof buffer, single)
                                : std::to_chars(buffer, buffer + sizeof buffer, single,
                                                std::chars_format::general, precision);
    } else {
        result = precision == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                std::chars_format::general, precision);
    }
    // to_chars writes no terminating zero, so the text ends at result.ptr.
    return std::string(buffer, result.ptr);
}

// PortableToChars takes a double in both calls; a bool as the last argument goes with the shortest
// text, an int with a precision. Rounding to float is done first, and widening back is exact, so
// with a precision the digits are the float's own and no flag is needed.
std::string Portable(double value, bool isFloat, int precision) {
    char buffer[64];
    const double shown = isFloat ? static_cast<double>(static_cast<float>(value)) : value;
    const auto result =
        precision == 0
            ? CharConv::PortableToChars(buffer, buffer + sizeof buffer, shown, isFloat)
            : CharConv::PortableToChars(buffer, buffer + sizeof buffer, shown, precision);
    return std::string(buffer, result.ptr);
}

void ExpectSameText(double value) {
    for (const bool isFloat : {false, true}) {
        for (const int precision : {0, 9, 17}) {
            EXPECT_EQ(Portable(value, isFloat, precision), Library(value, isFloat, precision))
                << value << (isFloat ? " as float" : " as double") << " precision " << precision;
        }
    }
}

}  // namespace

TEST(CharConv, WritesWhatTheLibraryWrites) {
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        0.1,
                                        0.5,
                                        1200.0,
                                        100000.0,
                                        1e20,
                                        1e21,
                                        1e-5,
                                        1.5e-7,
                                        123456789.0,
                                        0.550000012,
                                        27.0,
                                        325.0,
                                        6.5,
                                        0.06,
                                        3.75,
                                        1e300,
                                        5e-324,
                                        2.5e-310,
                                        1.0 / 3.0,
                                        96.0,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::denorm_min()};
    for (const double value : values) {
        ExpectSameText(value);
    }
    RandomGenerator random(42);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random.Next64();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN fails the first test, as it never equals itself, and an infinity the second, as
        // infinity minus itself is NaN; only finite patterns are compared.
        if (value == value && value - value == 0.0) {
            ExpectSameText(value);
        }
        // Numbers of the game's own sizes too: positions, speeds, times.
        ExpectSameText(static_cast<double>(bits % 100000) / 64.0);
    }
}

TEST(CharConv, ReadsWhatTheLibraryReads) {
    const std::vector<std::string> texts = {
        "0",    "-0",  "1.5",  "325",         "1e3",           "1E-3",
        "-2.5", ".5",  "5.",   "1e400",       "1e-400",        "0x10",
        "+1",   " 1",  "",     "-",           "abc",           "1.5abc",
        "nan",  "inf", "-inf", "0.550000012", "3.40282347e+38"};
    for (const std::string& text : texts) {
        for (const bool isFloat : {false, true}) {
            // No text here reads as 7, so a reader that claimed success without storing a number
            // would be found out.
            double portable = 7.0;
            const auto ours = CharConv::PortableFromChars(text.data(), text.data() + text.size(),
                                                          portable, isFloat);
            double library = 7.0;
            std::from_chars_result theirs{};
            if (isFloat) {
                float single = 7.0f;
                theirs = std::from_chars(text.data(), text.data() + text.size(), single);
                library = single;
            } else {
                theirs = std::from_chars(text.data(), text.data() + text.size(), library);
            }
            EXPECT_EQ(ours.ec, theirs.ec) << '"' << text << '"';
            // The offset is how much was consumed: 3 for 1.5abc, 1 for 0x10, where the x ends the
            // number, and 0 for +1, since from_chars takes no plus sign.
            EXPECT_EQ(ours.ptr - text.data(), theirs.ptr - text.data()) << '"' << text << '"';
            // A failed read has no number to compare, and NaN equals nothing, so for those the
            // code and the offset decide.
            if (ours.ec == std::errc() && portable == portable) {
                EXPECT_EQ(portable, library) << '"' << text << '"';
            }
        }
    }
}
