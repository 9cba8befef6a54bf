/*
 * Tests how a font description is read into glyphs and how these are printed, judged by the quads
 * the headless engine records. Load writes a description into the scratch folder and opens it;
 * Print empties the record, renders one text and hands back its quads. Glyphs without a texture
 * keep their pixel rectangle in the quad, so its left edge tells which glyph was drawn. The tests
 * move from the header and the line syntax to pictures and their ownership, then to widths,
 * alignment, colour and formatting, and end with damaged input and picture names.
 */
#include "gfx/hge_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/gfx/headless_gfx_test.h"

namespace {

// Glyphs used throughout: without a Bitmap line a glyph has no texture, so the texture
// coordinates of its quad are the pixel rectangle and tell the glyphs apart.
constexpr std::string_view kGlyphA = "Char=41,0,0,10,20,1,2";    // width 10 + 1 + 2 = 13
// After the code come x, y, width, height, pre-advance and post-advance. The x values 0, 100, 200
// and 300 differ so that RectX can tell the glyphs apart.
constexpr std::string_view kGlyphB = "Char=42,100,0,5,30,0,0";   // width 5, tallest
constexpr std::string_view kGlyphC = "Char=43,200,0,10,20,1,1";  // width 12
constexpr std::string_view kGlyphQ = "Char=3F,300,0,8,20,0,0";   // '?'

// Puts a valid header first and ends each line with a line feed. Tests about headers or line
// breaks build their text by hand instead.
std::string Description(std::initializer_list<std::string_view> lines) {
    std::string text = "[HGEFONT]\n";
    for (std::string_view line : lines) {
        text.append(line).append("\n");
    }
    return text;
}

// Left edge of the glyph rectangle a quad was cut from (glyphs without texture only).
float RectX(const hgeQuad& q) {
    // Corner 0 is the top left one and corner 2 the bottom right; the checks on size and position
    // below count on this order too.
    return q.v[0].tx;
}

}  // namespace

class HgeFont : public HeadlessGfxTest {
  protected:
    // The name is relative to the scratch folder, which is also the working directory, so the font
    // opens the very file written here.
    std::unique_ptr<hgeFont> Load(const std::string& name, std::string_view text) {
        WriteFile(name, text);
        return std::make_unique<hgeFont>(name.c_str());
    }

    std::vector<hgeQuad> Print(hgeFont& font, const char* text, float x = 0, float y = 0,
                               int align = TEXT_LEFT) {
        // Drops whatever was recorded before, so that the result holds the quads of this text
        // alone.
        calls_.clear();
        font.Render(x, y, align, text);
        return TakeQuads();
    }

    int caseNumber_ = 0;
    // Numbered names keep the cases of one test apart, and let the header test tie a log message
    // to the font that caused it.
    std::string NextName(const char* extension = ".fnt") {
        return "case" + std::to_string(caseNumber_++) + extension;
    }
};

// The header has to match byte for byte and be followed by a line break or the end of the text. A
// single trailing space is enough to refuse the whole description.
TEST_F(HgeFont, HeaderMustStandAloneOnTheFirstLine) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const std::string glyph = std::string(kGlyphA) + "\n";
    const Case cases[] = {
        {"plain header", "[HGEFONT]\n" + glyph, true},
        {"header with CRLF", "[HGEFONT]\r\n" + glyph, true},
        {"trailing space", "[HGEFONT] \n" + glyph, false},
        {"lower case", "[hgefont]\n" + glyph, false},
        {"leading space", " [HGEFONT]\n" + glyph, false},
        {"text after the header", "[HGEFONT]" + glyph, false},
        {"empty description", "", false},
        {"starts with a line feed", "\n[HGEFONT]\n" + glyph, false},
        {"starts with a carriage return", "\r[HGEFONT]\n" + glyph, false},
        {"header only", "[HGEFONT]", true},
    };
    for (const Case& c : cases) {
        const std::string name = NextName();
        auto font = Load(name, c.text);
        // Taken right after loading, so the text holds the messages of this case and not those of
        // the one before.
        const std::string log = TakeLog();
        const std::string message = "Font " + name + " has incorrect format.";
        if (c.accepted) {
            EXPECT_EQ(log.find("incorrect format"), std::string::npos) << c.what << ": " << log;
        } else {
            EXPECT_NE(log.find(message), std::string::npos) << c.what << ": " << log;
            // A refused font can still be used but acts as an empty one: the glyph line behind the
            // bad header is not read, so nothing is printed and the sizes are 0.
            EXPECT_TRUE(Print(*font, "A").empty()) << c.what;
            EXPECT_EQ(font->GetStringWidth("AAA"), 0.0f) << c.what;
            EXPECT_EQ(font->GetHeight(), 0.0f) << c.what;
        }
    }
}

TEST_F(HgeFont, UnreadableDescriptionGivesAnEmptyFontSilently) {
    // The cast gives both entries the same type, without which the braced list could not be
    // deduced. A null name counts as a file that cannot be read.
    for (const char* name : {"no-such-font-anywhere.fnt", static_cast<const char*>(nullptr)}) {
        hgeFont font(name);
        EXPECT_TRUE(Print(font, "A?").empty());
        EXPECT_EQ(font.GetStringWidth("A?"), 0.0f);
        EXPECT_EQ(font.GetHeight(), 0.0f);
    }
    // A file that cannot be read is kept apart from one with a bad header: the font is empty in
    // both cases, but only the bad header is reported as a wrong format.
    EXPECT_EQ(TakeLog().find("incorrect format"), std::string::npos);
}

// Any run of line feeds and carriage returns parts two lines, so blank lines after the header do
// no harm. Each text must give the same two glyphs, with left edges 0 and 100 and the height 30 of
// the second.
TEST_F(HgeFont, AnyMixOfLineBreaksReadsTheSame) {
    const std::string a(kGlyphA);
    const std::string b(kGlyphB);
    const std::string texts[] = {
        "[HGEFONT]\n" + a + "\n" + b + "\n",
        "[HGEFONT]\r" + a + "\r" + b + "\r",
        "[HGEFONT]\r\n" + a + "\r\n" + b + "\r\n",
        "[HGEFONT]\n\r" + a + "\n\r\n\n\r" + b,
        "[HGEFONT]\n# comment\n\n\n" + a + "\r\n\r\n" + b,  // last line without a break
    };
    for (const std::string& text : texts) {
        auto font = Load(NextName(), text);
        const std::vector<hgeQuad> quads = Print(*font, "AB");
        ASSERT_EQ(quads.size(), 2u) << text;
        EXPECT_EQ(RectX(quads[0]), 0.0f);
        EXPECT_EQ(RectX(quads[1]), 100.0f);
        EXPECT_EQ(font->GetHeight(), 30.0f);
    }
}

TEST_F(HgeFont, CharLinesNameTheCharacterQuotedOrInHex) {
    struct Case {
        std::string line;
        unsigned char code;
        float x, y, w, h, pre, post;
    };
    // Between quotes the byte stands for itself, so even a quote or an equals sign can be named.
    // Without quotes the code is hexadecimal in either case of letter: 4a is 74, the letter J.
    const Case cases[] = {
        {"Char=\"A\",0,0,10,20,1,2", 'A', 0, 0, 10, 20, 1, 2},
        {"Char=41,0,0,10,20,1,2", 'A', 0, 0, 10, 20, 1, 2},
        {"Char = 41 , 0 ,0,  10 ,\t20,1 ,2", 'A', 0, 0, 10, 20, 1, 2},
        {"Char=   \"A\",0,0,10,20,1,2 and a remark", 'A', 0, 0, 10, 20, 1, 2},
        {"Char=4a,7,8,9,10,0,0", 'J', 7, 8, 9, 10, 0, 0},
        {"Char=\"\"\",3,4,5,6,-1,-2", '"', 3, 4, 5, 6, -1, -2},
        {"Char=\"=\",1,1,4,4,0,0", '=', 1, 1, 4, 4, 0, 0},
        {"Char=\"x',1,1,4,4,0,0", 'x', 1, 1, 4, 4, 0, 0},  // the closing byte is not checked
        {"Char=7E,1,2,3,4,+5,6", '~', 1, 2, 3, 4, 5, 6},
        {"Char=\"\xE9\",16,32,8,8,0,1", 0xE9, 16, 32, 8, 8, 0, 1},
        {"Char=FF,1,2,3,4,0,0", 0xFF, 1, 2, 3, 4, 0, 0},
        // Only the low 32 bits of a long code count.
        {"Char=10000000041,0,0,10,20,1,2", 'A', 0, 0, 10, 20, 1, 2},
        {"Char=00000000000000000000042,0,0,10,20,1,2", 'B', 0, 0, 10, 20, 1, 2},
    };
    for (const Case& c : cases) {
        auto font = Load(NextName(), Description({c.line}));
        // Where char is signed, the codes E9 and FF reach the font as negative values and must
        // still find glyphs 233 and 255.
        const char text[] = {static_cast<char>(c.code), '\0'};
        const std::vector<hgeQuad> quads = Print(*font, text, 50, 60);
        ASSERT_EQ(quads.size(), 1u) << c.line;
        const hgeQuad& q = quads[0];
        EXPECT_EQ(q.tex, 0u) << c.line;
        EXPECT_EQ(q.v[0].tx, c.x) << c.line;
        EXPECT_EQ(q.v[0].ty, c.y) << c.line;
        EXPECT_EQ(q.v[2].tx, c.x + c.w) << c.line;
        EXPECT_EQ(q.v[2].ty, c.y + c.h) << c.line;
        // The pre-advance shifts the glyph away from the pen: with 1 it starts at 51, with -1 at
        // 49. The post-advance shows in the string width alone, as in 10 + 1 + 2 = 13.
        EXPECT_EQ(q.v[0].x, 50 + c.pre) << c.line;
        EXPECT_EQ(q.v[0].y, 60.0f) << c.line;
        EXPECT_EQ(q.v[2].x, 50 + c.pre + c.w) << c.line;
        EXPECT_EQ(font->GetStringWidth(text), c.w + c.pre + c.post) << c.line;
        EXPECT_EQ(font->GetHeight(), c.h) << c.line;
    }
}

TEST_F(HgeFont, MalformedCharLinesAreSkippedAndReadingGoesOn) {
    const std::string lines[] = {
        "Char=100,0,0,10,20,1,2",           // 256
        "Char=FFFFFFFF,0,0,10,20,1,2",      // -1 as a signed code
        "Char=80000041,0,0,10,20,1,2",      // negative as a signed code
        "Char 41,0,0,10,20,1,2",            // no equals sign
        "char=41,0,0,10,20,1,2",            // keyword is case-sensitive
        "Char=\"",                          // ends right after the opening quote
        "Char=\"A",                         // ends right after the character
        "Char=\"A\"",                       // no numbers
        "Char=41,0,0,10,20,1",              // five numbers
        "Char=41,0,0,10,20,1,",             // a comma without its number
        "Char=41;0,0,10,20,1,2",            // wrong separator
        "Char=41,0,0,10,20,1,-",            // sign without digits
        "Char=41,0,0,10,20,1,99999999999",  // does not fit a number
        "Char=41,0,0,10,-2147483649,1,2",   // nor does this
        "Char=\t41,0,0,10,20,1,2",          // only spaces are skipped before the character
    };
    for (const std::string& line : lines) {
        // The good line behind the bad one shows that reading resumes at the next line. The font
        // has no question mark, so a skipped A prints nothing instead of a substitute.
        auto font = Load(NextName(), Description({line, kGlyphB}));
        EXPECT_TRUE(Print(*font, "A").empty()) << line;
        const std::vector<hgeQuad> quads = Print(*font, "B");
        ASSERT_EQ(quads.size(), 1u) << line;
        EXPECT_EQ(RectX(quads[0]), 100.0f) << line;
    }
}

TEST_F(HgeFont, LaterCharLineReplacesTheGlyph) {
    // 41 in hex and a quoted A name the same code, so the second line takes the first one's place
    // and the width falls from 13 to 6.
    auto font = Load("font.fnt", Description({kGlyphA, "Char=\"A\",40,0,6,8,0,0"}));
    const std::vector<hgeQuad> quads = Print(*font, "A");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(RectX(quads[0]), 40.0f);
    EXPECT_EQ(font->GetStringWidth("A"), 6.0f);
    // The height still remembers the taller glyph that was replaced.
    EXPECT_EQ(font->GetHeight(), 20.0f);
}

TEST_F(HgeFont, HeightIsTheTallestGlyph) {
    struct Case {
        std::string text;
        float height;
    };
    // The height starts at 0 and can only rise, so a glyph of height -5 leaves it at 0, while A, B
    // and C together give 30.
    const Case cases[] = {
        {Description({}), 0},
        {Description({"# no glyphs here"}), 0},
        {Description({kGlyphA}), 20},
        {Description({kGlyphA, kGlyphB, kGlyphC}), 30},
        {Description({"Char=41,0,0,10,-5,0,0"}), 0},
    };
    for (const Case& c : cases) {
        auto font = Load(NextName(), c.text);
        EXPECT_EQ(font->GetHeight(), c.height) << c.text;
    }
}

TEST_F(HgeFont, ZeroByteEndsTheDescription) {
    std::string text = Description({kGlyphA});
    // The zero byte is added as a single character, since a C string would stop in front of it.
    // The line for B is in the file but lies behind the end of the description.
    text.push_back('\0');
    text.append(kGlyphB).append("\n");
    auto font = Load("font.fnt", text);
    EXPECT_EQ(Print(*font, "A").size(), 1u);
    EXPECT_TRUE(Print(*font, "B").empty());
}

TEST_F(HgeFont, LinesLongerThan255CharactersAreSkipped) {
    // Text after the last number is ignored, so padding with spaces changes the length of a line
    // and not its meaning.
    auto padded = [](std::string_view line, std::size_t length) {
        std::string s(line);
        s.resize(length, ' ');
        return s;
    };
    const std::string longComment(4000, '#');
    // The limit does not count the line break: 255 characters are read and 256 are skipped. C
    // comes last to show that reading goes on behind a skipped line.
    const std::string atLimit = padded(kGlyphA, 255);
    const std::string overLimit = padded(kGlyphB, 256);
    auto font = Load("font.fnt", Description({longComment, atLimit, overLimit, kGlyphC}));
    EXPECT_EQ(Print(*font, "A").size(), 1u);
    EXPECT_TRUE(Print(*font, "B").empty());
    EXPECT_EQ(Print(*font, "C").size(), 1u);
}

TEST_F(HgeFont, BitmapIsFoundBesideTheDescription) {
    struct Case {
        const char* description;  // as the game names it
        const char* file;         // where it lies on disk
        const char* bitmap;       // name in the Bitmap line
        const char* image;        // where the image must be found
    };
    // The folder is the name up to its last backslash, or up to its last slash if it has no
    // backslash. So x/y\z/d.fnt looks for its picture in x/y and not in x/y/z.
    const Case cases[] = {
        {"graphics\\font.fnt", "graphics/font.fnt", "t0.png", "graphics/t0.png"},
        {"a/b/c.fnt", "a/b/c.fnt", "t1.png", "a/b/t1.png"},
        // A backslash wins over later slashes.
        {"x/y\\z/d.fnt", "x/y/z/d.fnt", "t2.png", "x/y/t2.png"},
        {"bare.fnt", "bare.fnt", "t3.png", "t3.png"},
        {"graphics\\small.fnt", "graphics/small.fnt", "sub/t4.png", "graphics/sub/t4.png"},
    };
    for (const Case& c : cases) {
        WritePng(c.image, 64, 32);
        WriteFile(c.file,
                  Description({std::string("Bitmap=") + c.bitmap, "Char=41,16,8,16,8,0,0"}));
        // Opened directly and not through Load, because the name given to the font may use
        // backslashes where the file on disk was written with slashes.
        hgeFont font(c.description);
        const std::vector<hgeQuad> quads = Print(font, "A");
        ASSERT_EQ(quads.size(), 1u) << c.description;
        EXPECT_NE(quads[0].tex, 0u) << c.description;
        EXPECT_EQ(hge_->Texture_GetWidth(quads[0].tex), 64) << c.description;
        // With a texture the coordinates become fractions of the picture: 16/64 and 8/32 are both
        // 0.25, and the far corner at 32/64 and 16/32 is 0.5.
        EXPECT_FLOAT_EQ(quads[0].v[0].tx, 0.25f) << c.description;
        EXPECT_FLOAT_EQ(quads[0].v[0].ty, 0.25f) << c.description;
        EXPECT_FLOAT_EQ(quads[0].v[2].tx, 0.5f) << c.description;
        EXPECT_FLOAT_EQ(quads[0].v[2].ty, 0.5f) << c.description;
    }
}

TEST_F(HgeFont, BitmapLineMustMatchItsPattern) {
    WritePng("t.png", 64, 32);
    struct Case {
        const char* line;
        bool loads;
    };
    // Blanks and tabs may surround the equals sign, and the name ends at the next blank. The
    // keyword must match exactly, including its case.
    const Case cases[] = {
        {"Bitmap=t.png", true},       {"Bitmap = t.png", true},
        {"Bitmap\t=\t  t.png", true}, {"Bitmap =t.png and more", true},
        {"Bitmap t.png", false},      {"Bitmap =", false},
        {"Bitmap=   ", false},        {"Bitmaps = t.png", false},
        {"bitmap = t.png", false},
    };
    for (const Case& c : cases) {
        auto font = Load(NextName(), Description({c.line, kGlyphA}));
        const std::vector<hgeQuad> quads = Print(*font, "A");
        // A line that does not match is passed over like a comment, so A is read either way and
        // the texture alone tells the cases apart.
        ASSERT_EQ(quads.size(), 1u) << c.line;
        EXPECT_EQ(quads[0].tex != 0, c.loads) << c.line;
    }
}

// A well-formed line whose picture cannot be loaded is stricter than a malformed one: it ends the
// reading, so B is lost while A stays.
TEST_F(HgeFont, MissingBitmapEndsReadingButKeepsEarlierGlyphs) {
    auto font = Load("font.fnt", Description({kGlyphA, "Bitmap=missing.png", kGlyphB}));
    EXPECT_EQ(Print(*font, "A").size(), 1u);
    EXPECT_TRUE(Print(*font, "B").empty());
}

TEST_F(HgeFont, OverlongBitmapPathIsSkipped) {
    // Folder + name may hold 259 characters; one more and the line is passed over.
    const std::string folder(200, 'd');
    // The 201 in both sums is the folder's 200 characters and the slash behind them.
    const std::string fits = std::string(54, 'f') + ".png";     // 201 + 58 = 259
    const std::string tooLong = std::string(55, 'g') + ".png";  // 201 + 59 = 260
    WritePng(folder + "/" + fits, 16, 16);
    WritePng(folder + "/" + tooLong, 32, 32);
    const std::string name = folder + "/font.fnt";
    auto font = Load(name, Description({"Bitmap=" + fits, kGlyphA, "Bitmap=" + tooLong, kGlyphB}));
    const std::vector<hgeQuad> quads = Print(*font, "AB");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NE(quads[0].tex, 0u);
    EXPECT_EQ(hge_->Texture_GetWidth(quads[0].tex), 16);
    // The long line is skipped and not treated as a missing picture, which would have ended the
    // reading before B. The texture of the first line stays in force, so B shares it with A.
    EXPECT_EQ(quads[1].tex, quads[0].tex);
}

TEST_F(HgeFont, FreesEveryTextureItLoaded) {
    WritePng("one.png", 16, 16);
    WritePng("two.png", 32, 32);
    // The last line makes reading stop early; the two textures loaded before it still belong to
    // the font and must be freed with it.
    auto font = Load("font.fnt", Description({"Bitmap=one.png", kGlyphA, "Bitmap=two.png", kGlyphB,
                                              "Bitmap=missing.png"}));
    const std::vector<hgeQuad> quads = Print(*font, "AB");
    ASSERT_EQ(quads.size(), 2u);
    const HTEXTURE one = quads[0].tex;
    const HTEXTURE two = quads[1].tex;
    EXPECT_EQ(hge_->Texture_GetWidth(one), 16);
    EXPECT_EQ(hge_->Texture_GetWidth(two), 32);

    font.reset();
    // The engine answers width 0 for a texture it no longer holds, which is how the release can be
    // seen from outside.
    EXPECT_EQ(hge_->Texture_GetWidth(one), 0);
    EXPECT_EQ(hge_->Texture_GetWidth(two), 0);
}

TEST_F(HgeFont, KeepsTheEngineAliveUntilItGoes) {
    WritePng("one.png", 16, 16);
    auto font = Load("font.fnt", Description({"Bitmap=one.png", kGlyphA}));
    const HTEXTURE texture = Print(*font, "A").at(0).tex;
    // TearDown will act on a later engine, so the recorder has to be taken off this one here.
    hge_->Gfx_SetRecorder(nullptr);
    hge_->Release();

    // While the font holds its own reference, hgeCreate hands back the same engine, and the old
    // handle still answers with 16.
    hge_ = hgeCreate(HGE_VERSION);
    EXPECT_EQ(hge_->Texture_GetWidth(texture), 16);
    hge_->Release();

    // The font frees its texture and lets go of the engine; the next engine starts empty.
    font.reset();
    // Besides the check, hge_ has to point at a live engine again, because TearDown shuts it down
    // and releases it.
    hge_ = hgeCreate(HGE_VERSION);
    EXPECT_EQ(hge_->Texture_GetWidth(texture), 0);
}

// Only the first line is measured: AA followed by a line feed and AAAA gives 26, not 52 or 78. A
// null text has width 0, like an empty one.
TEST_F(HgeFont, StringWidthStopsAtTheFirstLineFeed) {
    auto font = Load("font.fnt", Description({kGlyphA, kGlyphC}));
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"", 0},     {"A", 13},  {"AA", 26},  {"AA\nAAAA", 26},
        {"\nAA", 0}, {"AC", 25}, {"AxA", 26},  // no glyph for x and none for '?': it counts nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->GetStringWidth(c.text), c.width) << c.text;
    }
    EXPECT_EQ(font->GetStringWidth(nullptr), 0.0f);
}

TEST_F(HgeFont, MissingGlyphPrintsQuestionMarkOrNothing) {
    auto withQuestion = Load("q.fnt", Description({kGlyphA, kGlyphQ}));
    std::vector<hgeQuad> quads = Print(*withQuestion, "AB\r");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(RectX(quads[0]), 0.0f);
    EXPECT_EQ(RectX(quads[1]), 300.0f);
    // A moves the pen by 13 and the question mark has no pre-advance, so it starts at exactly 13.
    // The width below is 13 + 8 = 21, so measuring uses the same substitute as printing.
    EXPECT_EQ(quads[1].v[0].x, 13.0f);
    EXPECT_EQ(RectX(quads[2]), 300.0f);  // a carriage return is not special when printing
    EXPECT_EQ(withQuestion->GetStringWidth("AB"), 21.0f);

    auto without = Load("plain.fnt", Description({kGlyphA}));
    quads = Print(*without, "ABA");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].x, 1.0f);
    EXPECT_EQ(quads[1].v[0].x, 14.0f);  // B moved the pen not at all
}

TEST_F(HgeFont, AlignmentPlacesThePen) {
    auto font = Load("font.fnt", Description({kGlyphA, kGlyphC}));
    struct Case {
        int align;
        const char* text;
        float pen;
    };
    // At x = 100, AA is 26 wide and starts at 74 when aligned right and at 87 when centred. Of 5
    // the low two bits leave 1, which is right; of -2 they leave 2, which is centre; 3 is neither
    // and acts as left.
    const Case cases[] = {
        {TEXT_LEFT, "AA", 100},  {TEXT_RIGHT, "AA", 74},
        {TEXT_CENTRE, "AA", 87}, {TEXT_CENTRE, "AC", 88},  // half of 25, cut to 12
        {3, "AA", 100},                                    // only the low two bits count
        {5, "AA", 74},           {-2, "AA", 87},
    };
    for (const Case& c : cases) {
        const std::vector<hgeQuad> quads = Print(*font, c.text, 100, 40, c.align);
        ASSERT_FALSE(quads.empty()) << c.align << " " << c.text;
        EXPECT_EQ(quads[0].v[0].x, c.pen + 1) << c.align << " " << c.text;  // + pre-advance
        EXPECT_EQ(quads[0].v[0].y, 40.0f);
    }
}

TEST_F(HgeFont, LineFeedStartsAnAlignedLineOneHeightBelow) {
    auto font = Load("font.fnt", Description({kGlyphA, kGlyphC}));
    struct Case {
        int align;
        const char* text;
        std::vector<std::pair<float, float>> pens;  // pen x and top of each glyph
    };
    // A line is 20 high here, and an empty one counts too: two line feeds take the top from 10 to
    // 50. Each line is aligned by its own width, so a centred single A starts at 50 - 6 = 44, half
    // of 13 being cut to 6.
    const Case cases[] = {
        {TEXT_LEFT, "A\nC", {{50, 10}, {50, 30}}},
        {TEXT_LEFT, "A\n\nA", {{50, 10}, {50, 50}}},
        {TEXT_RIGHT, "AA\nA", {{24, 10}, {37, 10}, {37, 30}}},
        {TEXT_CENTRE, "AA\nA", {{37, 10}, {50, 10}, {44, 30}}},
    };
    for (const Case& c : cases) {
        const std::vector<hgeQuad> quads = Print(*font, c.text, 50, 10, c.align);
        ASSERT_EQ(quads.size(), c.pens.size()) << c.text;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // Both glyphs have a pre-advance of 1, so one offset fits each pen position.
            EXPECT_EQ(quads[i].v[0].x, c.pens[i].first + 1) << c.text << " glyph " << i;
            EXPECT_EQ(quads[i].v[0].y, c.pens[i].second) << c.text << " glyph " << i;
        }
    }
}

TEST_F(HgeFont, ColourStaysUntilTheNextSetColor) {
    auto font = Load("font.fnt", Description({kGlyphA, kGlyphC}));
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    font->SetColor(0xFFFFFF00);
    EXPECT_EQ(font->GetColor(), 0xFFFFFF00u);
    // Printed twice to show that rendering does not use the colour up. Each corner is checked
    // because a quad carries a colour per vertex.
    for (int round = 0; round < 2; ++round) {
        for (const hgeQuad& q : Print(*font, "AC")) {
            for (const hgeVertex& v : q.v) {
                EXPECT_EQ(v.col, 0xFFFFFF00u);
            }
        }
    }
    font->SetColor(0x80C0C0C0);
    for (const hgeQuad& q : Print(*font, "CA")) {
        for (const hgeVertex& v : q.v) {
            EXPECT_EQ(v.col, 0x80C0C0C0u);
        }
    }
}

TEST_F(HgeFont, PrintfFormatsAndCutsWhatDoesNotFit) {
    auto font = Load("font.fnt", Description({kGlyphA, kGlyphC}));
    // Printf is called directly and not through Print, so the record is emptied by hand.
    calls_.clear();
    font->Printf(100, 0, TEXT_RIGHT, "%s%c%.0f", "AC", 'A', 0.0);  // "ACA0": 0 has no glyph
    std::vector<hgeQuad> quads = TakeQuads();
    ASSERT_EQ(quads.size(), 3u);
    // ACA measures 13 + 12 + 13 = 38, so the pen starts at 62 and the first glyph, with its
    // pre-advance, at 63.
    EXPECT_EQ(quads[0].v[0].x, 100 - 38 + 1);

    // The buffer holds 1023 characters; the rest is cut off, never written past it.
    const std::string longText(5000, 'A');
    font->Printf(0, 0, TEXT_LEFT, "%s", longText.c_str());
    quads = TakeQuads();
    EXPECT_EQ(quads.size(), 1023u);
    // The last of 1023 glyphs comes after 1022 steps of 13, plus its own pre-advance of 1.
    EXPECT_EQ(quads.back().v[0].x, 1022 * 13 + 1);
}

TEST_F(HgeFont, ArbitraryBytesNeverBreakReading) {
    WritePng("t.png", 8, 8);
    const std::string seed = Description(
        {"Bitmap = t.png", kGlyphA, "Char=\"\"\",0,0,3,3,0,0", kGlyphQ, "Char=FF,1,1,1,1,-1,-1"});
    // Holds the bytes 1 to 255, so that printing it tries each code a damaged description may have
    // defined. Zero is left out because it would end the text.
    std::string printable;
    for (int b = 1; b < 256; ++b) {
        printable.push_back(static_cast<char>(b));
    }
    // A fixed little generator keeps every run the same.
    std::uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits by definition. The low bits of such a generator
        // repeat after short periods, so the return drops eight of them.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text = seed;
        // Most rounds leave the header alone so that the lines behind it get read.
        const std::size_t keep = round % 10 == 0 ? 0 : std::string_view("[HGEFONT]\n").size();
        const int edits = 1 + static_cast<int>(next() % 8);
        for (int e = 0; e < edits; ++e) {
            // The extra 1 lets an edit land right at the end, which insert and erase accept but
            // overwriting does not, hence the check in case 0. Edits never start before keep, so
            // the text cannot become shorter than that and the subtraction cannot wrap.
            const std::size_t at = keep + next() % (text.size() - keep + 1);
            switch (next() % 4) {
                case 0:
                    if (at < text.size()) {
                        text[at] = static_cast<char>(next());
                    }
                    break;
                case 1:
                    text.insert(at, 1, static_cast<char>(next()));
                    break;
                case 2:
                    text.erase(at, next() % 16);
                    break;
                default:
                    // A run of up to 299 equal bytes can push a line over the 255 character limit.
                    text.insert(at, std::string(next() % 300, static_cast<char>(next())));
                    break;
            }
        }
        auto font = Load("fuzz.fnt", text);
        font->SetColor(0xFF00FF00);
        font->Render(0, 0, static_cast<int>(next()), printable.c_str());
        // Getting this far without a crash is the main point. The bound is loose because damaged
        // advances may make a width negative, yet it still fails for a value that is not a number.
        EXPECT_GE(font->GetStringWidth(printable.c_str()), -1e9f);
        calls_.clear();
    }
}

// Many Bitmap lines naming one picture, however spelt, load it once; glyph boxes larger than
// the picture are held to it.
TEST_F(HgeFont, RepeatedBitmapLinesShareOneTextureAndBoxesStayInside) {
    WritePng("one.png", 64, 32);
    std::string text = "[HGEFONT]\n";
    for (int i = 0; i < 2000; ++i) {
        // The two spellings take turns, so comparing names as written with the one before would
        // load the picture again each time.
        text += i % 2 == 0 ? "Bitmap=one.png\n" : "Bitmap=./one.png\n";
    }
    // The box of A is held to the 64 by 32 picture, both in the size drawn and in texture
    // coordinates that end at 1. B follows a third spelling and must still get the same texture.
    text += "Char=41,0,0,20000,20000,0,0\nBitmap=.//one.png\nChar=42,32,16,8,8,0,0\n";
    auto font = Load("font.fnt", text);
    const std::vector<hgeQuad> quads = Print(*font, "AB");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NE(quads[0].tex, 0u);
    EXPECT_EQ(quads[1].tex, quads[0].tex);
    EXPECT_FLOAT_EQ(quads[0].v[2].x - quads[0].v[0].x, 64.0f);
    EXPECT_FLOAT_EQ(quads[0].v[2].y - quads[0].v[0].y, 32.0f);
    EXPECT_FLOAT_EQ(quads[0].v[2].tx, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].v[2].ty, 1.0f);
}

// A texture name climbing out of the description's folder is refused like a missing one,
// even when the file is there.
TEST_F(HgeFont, BitmapNameLeavingTheFolderIsRefused) {
    WritePng("outside.png", 16, 16);
    WritePng("sub/inside.png", 16, 16);
    // The last name first goes down into a folder and then up twice, so looking at its beginning
    // alone would not reveal that it leaves sub.
    for (const char* bitmap : {"../outside.png", "..\\outside.png", "x/../../outside.png"}) {
        auto font =
            Load("sub/font.fnt", Description({kGlyphA, std::string("Bitmap=") + bitmap, kGlyphB}));
        // The refusal ends the reading just as a missing picture does: A, read before it, stays
        // and B is not reached.
        EXPECT_EQ(Print(*font, "A").size(), 1u) << bitmap;
        EXPECT_TRUE(Print(*font, "B").empty()) << bitmap;
    }
    // A leading dot stays within the folder, so this name loads; the refusal concerns where a path
    // leads, not the dots in it.
    auto font = Load("sub/font.fnt", Description({"Bitmap=./inside.png", kGlyphB}));
    ASSERT_EQ(Print(*font, "B").size(), 1u);
    EXPECT_NE(Print(*font, "B")[0].tex, 0u);
}
