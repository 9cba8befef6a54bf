// The panels' palette read by eye: text against the backdrop by WCAG's contrast ratio, and the
// two parents' colours told apart under simulated protanopia, deuteranopia and tritanopia.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "ui/panel_style.h"

namespace {

using Rgb = std::array<double, 3>;

double Linear(std::uint32_t argb, int shift) {
    const double c = static_cast<double>((argb >> shift) & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb LinearRgb(std::uint32_t argb) {
    return {Linear(argb, 16), Linear(argb, 8), Linear(argb, 0)};
}

double Luminance(const Rgb& c) {
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// WCAG 2: (L1 + 0.05) / (L2 + 0.05), the lighter over the darker.
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(LinearRgb(a));
    const double lb = Luminance(LinearRgb(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Complete dichromacy after Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
using Matrix = std::array<Rgb, 3>;
struct Vision {
    const char* name;
    Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

Rgb Seen(std::uint32_t argb, const Matrix& m) {
    const Rgb c = LinearRgb(argb);
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    }
    return out;
}

// CIELAB under D65, from linear RGB.
Rgb Lab(const Rgb& c) {
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Difference(std::uint32_t a, std::uint32_t b, const Matrix& m) {
    const Rgb la = Lab(Seen(a, m));
    const Rgb lb = Lab(Seen(b, m));
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

}  // namespace

TEST(PanelPalette, TextReadsAgainstTheBackdrop) {
    const struct {
        const char* what;
        std::uint32_t colour;
    } texts[] = {
        {"heading", PanelStyle::kHeading},       {"body", PanelStyle::kBody},
        {"highlight", PanelStyle::kHighlight},   {"first parent", PanelStyle::kParentA},
        {"second parent", PanelStyle::kParentB},
    };
    // The backdrop is opaque, so what lies under a panel cannot change these figures.
    ASSERT_EQ(PanelStyle::kBackdrop >> 24, 0xFFu);
    for (const auto& t : texts) {
        EXPECT_GE(Contrast(t.colour, PanelStyle::kBackdrop), 4.5) << t.what;
    }
}

TEST(PanelPalette, TheContrastMeasureIsWcags) {
    // Known figures: black on white is 21:1, a colour on itself 1:1, #767676 on white 4.54:1.
    EXPECT_NEAR(Contrast(0xFF000000u, 0xFFFFFFFFu), 21.0, 0.01);
    EXPECT_NEAR(Contrast(0xFF182424u, 0xFF182424u), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(0xFF767676u, 0xFFFFFFFFu), 4.54, 0.01);
}

TEST(PanelPalette, ParentsStayApartForEveryCommonColourBlindness) {
    for (const Vision& vision : kVisions) {
        // A difference of 40 in CIELAB is two clearly different colours, not shades of one.
        EXPECT_GE(Difference(PanelStyle::kParentA, PanelStyle::kParentB, vision.m), 40.0)
            << vision.name;
        for (std::uint32_t parent : {PanelStyle::kParentA, PanelStyle::kParentB}) {
            EXPECT_GE(Difference(parent, PanelStyle::kBackdrop, vision.m), 40.0)
                << vision.name << std::hex << ' ' << parent;
        }
    }
    // The simulation has teeth: red and green, plain to normal eyes, merge without red or
    // green cones, and blue and green merge without blue ones.
    EXPECT_GE(Difference(0xFFD03030u, 0xFF4C9C2Cu, kVisions[0].m), 40.0);
    EXPECT_LT(Difference(0xFFD03030u, 0xFF4C9C2Cu, kVisions[2].m), 25.0);
    EXPECT_LT(Difference(0xFF2F9FD0u, 0xFF2FB08Fu, kVisions[3].m), 25.0);
}
