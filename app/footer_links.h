// FooterLinks: where the footer's three links answer the pointer: the maker's page at the left,
// the engine maker's at the right and "Help & Credits" in the middle. The frame commands open
// the pages from here and the screen lights the hovered link from here, so both always agree.
#pragma once

struct FooterLinks {
    // The footer is the bottom strip of the playfield, this many pixels high.
    static constexpr float kHeight = 20.0f;

    static bool InFooter(float y, float screenHeight) { return y > screenHeight - kHeight; }
    static bool OverMaker(float x) { return x < 120.0f; }
    static bool OverEngine(float x, float screenWidth) { return x > screenWidth - 100.0f; }
    static bool OverHelp(float x, float screenWidth) {
        return screenWidth * 0.5f - 40.0f < x && x < screenWidth * 0.5f + 40.0f;
    }
};
