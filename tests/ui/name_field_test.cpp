// A name as it is typed: the present name replaced by the first text, whole characters taken
// back, at most 16 characters, nothing taken of a text holding one the fonts cannot draw, and
// blanks at either end dropped from the name kept.
#include "ui/name_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fonts of the game: printable ASCII.
bool Ascii(char32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

}  // namespace

TEST(NameField, TypedTextIsTakenWholeOrNotAtAll) {
    const struct {
        const char* what;
        const char* start;
        const char* typed;
        NameField::Typed result;
        const char* text;
    } cases[] = {
        {"replaces the present name", "Tavo", "Blaze", NameField::Typed::Taken, "Blaze"},
        {"sixteen characters fit", "Tavo", "abcdefghijklmnop", NameField::Typed::Taken,
         "abcdefghijklmnop"},
        {"seventeen do not", "Tavo", "abcdefghijklmnopq", NameField::Typed::TooLong, "Tavo"},
        {"a letter the fonts lack", "Tavo",
         "\xC5\xBD"
         "ofie",
         NameField::Typed::NotDrawable, "Tavo"},
        {"a control character", "Tavo", "Ta\tvo", NameField::Typed::NotDrawable, "Tavo"},
        {"bytes that are not UTF-8", "Tavo", "Ta\xC5", NameField::Typed::NotDrawable, "Tavo"},
    };
    for (const auto& c : cases) {
        NameField field;
        field.Begin(7, c.start);
        EXPECT_TRUE(field.Untouched()) << c.what;
        EXPECT_EQ(field.Type(c.typed, Ascii), c.result) << c.what;
        EXPECT_EQ(field.Text(), c.text) << c.what;
        EXPECT_EQ(field.Id(), 7u) << c.what;
    }
}

TEST(NameField, CharactersAreCountedNotBytesAndTakenBackWhole) {
    // Fonts that drew every character: a two-byte letter counts once.
    const auto all = [](char32_t) { return true; };
    NameField field;
    field.Begin(3, "Old");
    field.Backspace();  // the present name goes at once
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.Type("\xC5\xBD"
                         "ofie",
                         all),
              NameField::Typed::Taken);
    EXPECT_EQ(field.Type("0123456789A", all), NameField::Typed::Taken);  // 16 characters
    EXPECT_EQ(field.Type("x", all), NameField::Typed::TooLong);
    for (int i = 0; i < 15; ++i) {
        field.Backspace();
    }
    EXPECT_EQ(field.Text(), "\xC5\xBD");
    field.Backspace();
    field.Backspace();
    EXPECT_EQ(field.Text(), "");

    // Typing on after the first text adds to it.
    field.Begin(3, "Old");
    EXPECT_EQ(field.Type("Ne", all), NameField::Typed::Taken);
    EXPECT_EQ(field.Type("w", all), NameField::Typed::Taken);
    EXPECT_EQ(field.Text(), "New");

    field.End();
    EXPECT_FALSE(field.Active());
    EXPECT_EQ(field.Text(), "");
}

TEST(NameField, TheNameKeptHasNoBlanksAtItsEnds) {
    NameField field;
    field.Begin(1, "x");
    field.Type("  Blaze  2 ", Ascii);
    EXPECT_EQ(field.Name(), "Blaze  2");
    field.Begin(1, "x");
    field.Type("   ", Ascii);
    EXPECT_EQ(field.Name(), "");
}
