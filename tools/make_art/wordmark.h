// Wordmark: the maker's name in a rounded, even-stroked hand, built from strokes so that it can
// be drawn at any size without a font file.
#pragma once

#include <string_view>

#include "tools/make_art/shape.h"

struct WordmarkStyle {
    float xHeight = 1.0f;        // height of the small letters in pixels
    float strokeRadius = 0.12f;  // half the stroke width, in x-heights
    float spacing = 0.44f;       // from one letter's last stroke centre to the next one's first
};

// Width in pixels from the left edge of the first stroke to the right edge of the last.
float WordmarkWidth(std::string_view text, const WordmarkStyle& style);

// The text as one shape, its left edge at left and its baseline at baseline. Knows the letters
// of the maker's name, upper-case K and the small letters a, e, l, n, r and v; others are
// left out.
Shape Wordmark(std::string_view text, float left, float baseline, const WordmarkStyle& style);
