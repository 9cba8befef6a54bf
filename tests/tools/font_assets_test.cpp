// The two fonts the game ships, read the way the game reads them.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/tools/font_description.h"

namespace {

using font_test::FontDescription;
using font_test::ParseFontDescription;

std::string AssetPath(const std::string& name) {
    return std::string(ZEMA_ASSET_DIR) + "/" + name;
}

FontDescription LoadAsset(const std::string& name) {
    const std::optional<std::string> text = font_test::ReadFile(AssetPath(name));
    EXPECT_TRUE(text.has_value()) << "missing " << AssetPath(name);
    return ParseFontDescription(text.value_or(""));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "\n  " + line;
    }
    return out;
}

struct FontCase {
    const char* file;
    // Line height bounds: the small font's property lines are printed 10 pixels apart, so it
    // must not be taller; the large one is the counter and title.
    int minHeight;
    int maxHeight;
};

void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.file;
}

class CommittedFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(CommittedFont, DescriptionAndAtlasAreSound) {
    const std::vector<std::string> problems =
        font_test::FontPairProblems(AssetPath(GetParam().file));
    EXPECT_TRUE(problems.empty()) << GetParam().file << ":" << Joined(problems);
}

TEST_P(CommittedFont, LineHeightSuitsItsUse) {
    const int height = font_test::LineHeight(LoadAsset(GetParam().file));
    EXPECT_GE(height, GetParam().minHeight);
    EXPECT_LE(height, GetParam().maxHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, CommittedFont,
    ::testing::Values(FontCase{"font.fnt", 20, 24}, FontCase{"fontsmall.fnt", 8, 10},
                      // Panel type: body text at least 11 pixels.
                      FontCase{"fontheading.fnt", 16, 20}, FontCase{"fontbody.fnt", 11, 15},
                      // The same three sizes at 125 % and 150 %.
                      FontCase{"fontheading125.fnt", 21, 24},
                      FontCase{"fontheading150.fnt", 26, 29}, FontCase{"fontbody125.fnt", 16, 19},
                      FontCase{"fontbody150.fnt", 20, 23}, FontCase{"fontsmall125.fnt", 12, 14},
                      FontCase{"fontsmall150.fnt", 15, 17}),
    [](const auto& testInfo) {
        return std::string(testInfo.param.file)
            .substr(0, std::string(testInfo.param.file).find('.'));
    });

// Panels are laid out in 100 % units and drawn larger around a fixed point, so each larger
// font must keep the proportions of its 100 % size: a font too wide or too tall for its scale
// would run text past the panel's border or into the next row.
TEST(PanelFontScales, EachLargerSizeGrowsByItsScale) {
    const struct {
        const char* base;
        const char* larger;
        double scale;
    } cases[] = {
        {"fontheading.fnt", "fontheading125.fnt", 1.25},
        {"fontheading.fnt", "fontheading150.fnt", 1.5},
        {"fontbody.fnt", "fontbody125.fnt", 1.25},
        {"fontbody.fnt", "fontbody150.fnt", 1.5},
        {"fontsmall.fnt", "fontsmall125.fnt", 1.25},
        {"fontsmall.fnt", "fontsmall150.fnt", 1.5},
    };
    const char* sample = "Stable: 12 living bugs, best 10.25 s (Mirek-2)";
    for (const auto& c : cases) {
        const FontDescription base = LoadAsset(c.base);
        const FontDescription larger = LoadAsset(c.larger);
        const double heights = static_cast<double>(font_test::LineHeight(larger)) /
                               static_cast<double>(font_test::LineHeight(base));
        const double widths = static_cast<double>(font_test::TextWidth(larger, sample)) /
                              static_cast<double>(font_test::TextWidth(base, sample));
        EXPECT_NEAR(heights, c.scale, 0.12 * c.scale) << c.larger << " against " << c.base;
        // Text may run a little narrower than the scale (the box it was laid out for still
        // holds it), never much wider.
        EXPECT_LE(widths, c.scale * 1.06) << c.larger << " against " << c.base;
        EXPECT_GE(widths, c.scale * 0.85) << c.larger << " against " << c.base;
    }
}

// The footer texts are printed on a 960-pixel-wide window; each must lie inside the strip of
// the footer that reacts to the mouse, or part of the text would not highlight or click.
TEST(SmallFontFooter, TextsFitTheirMouseRegions) {
    const FontDescription font = LoadAsset("fontsmall.fnt");
    enum class Align { Left, Right, Centre };
    struct Case {
        const char* text;
        float x;
        Align align;
        float regionLeft;  // exclusive bounds of the mouse region
        float regionRight;
    };
    const Case cases[] = {
        {"www.kelvarn.example", 5.0f, Align::Left, -1.0f, 120.0f},
        {"HGE Relish Games", 955.0f, Align::Right, 860.0f, 961.0f},
        {"Help & Credits", 480.0f, Align::Centre, 440.0f, 520.0f},
    };
    for (const Case& c : cases) {
        const int width = font_test::TextWidth(font, c.text);
        float left = c.x;
        if (c.align == Align::Right) {
            left = c.x - static_cast<float>(width);
        } else if (c.align == Align::Centre) {
            left = c.x - static_cast<float>(width / 2);
        }
        const float right = left + static_cast<float>(width);
        EXPECT_GT(left, c.regionLeft) << c.text << " is " << width << " pixels wide";
        EXPECT_LT(right, c.regionRight) << c.text << " is " << width << " pixels wide";
    }
}

TEST(SmallFontFooter, MakerAddressMatchesItsUnderline) {
    // The underline under the maker's address runs from x 5 to 117.
    const int width = font_test::TextWidth(LoadAsset("fontsmall.fnt"), "www.kelvarn.example");
    EXPECT_NEAR(width, 112, 8);
}

// The checker above is only as good as its reader; these lines are the ones a careless
// reader gets wrong.
TEST(DescriptionReader, FollowsTheGameRules) {
    struct Case {
        const char* text;
        bool header;
        int glyphs;
        int firstCode;
    };
    const Case cases[] = {
        {"[HGEFONT]\nChar=\"A\",0,0,10,20,1,2", true, 1, 'A'},
        {"[HGEFONT]\r\nChar=41,0,0,10,20,1,2\r\n", true, 1, 'A'},
        {"[HGEFONT]\rChar = \"\"\",1,2,3,4,5,6\r", true, 1, '"'},
        {"[HGEFONT]\n\n\nChar=20 , 1 , 2 , 3 , 4 , 5 , 6", true, 1, ' '},
        {"[HGEFONT]\nChar=100,0,0,10,20,1,2", true, 0, -1},
        {"[HGEFONT]\nChar=\"A\",0,0,10", true, 0, -1},
        {"[HGEFONT]\nCharacters are listed below\n; Char=41,0,0,1,1,0,0", true, 0, -1},
        {"[HGEFONT] \nChar=41,0,0,10,20,1,2", false, 0, -1},
        {"[hgefont]\nChar=41,0,0,10,20,1,2", false, 0, -1},
        {"\n[HGEFONT]\nChar=41,0,0,10,20,1,2", false, 0, -1},
    };
    for (const Case& c : cases) {
        const FontDescription font = ParseFontDescription(c.text);
        EXPECT_EQ(font.headerOk, c.header) << c.text;
        ASSERT_EQ(static_cast<int>(font.glyphs.size()), c.glyphs) << c.text;
        if (c.glyphs > 0) {
            EXPECT_EQ(font.glyphs.front().code, c.firstCode) << c.text;
        }
    }
}

}  // namespace
