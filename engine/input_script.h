// InputScript: the scripted input of a headless run: which input changes happen before which
// frame, read from a small text file.
//
// One event per line; '#' starts a comment; blank lines are allowed:
//   <frame> key <K> down|up          K: A-Z, 0-9, TAB, F1-F12, SPACE, ESCAPE, ENTER, PLUS,
//                                       MINUS, LEFTBRACKET, RIGHTBRACKET, BACKSPACE, LCTRL,
//                                       RCTRL, LSHIFT, RSHIFT, UP, DOWN, LEFT, RIGHT
//   <frame> mouse <x> <y>
//   <frame> button left|right down|up
//   <frame> pointer leave|enter
//   <frame> wheel <n>                n notches, -1000..1000, positive is up
//   <frame> clipboard <text>         the rest of the line, verbatim ('#' included)
//   <frame> text <text>              types the rest of the line, verbatim (UTF-8), while the
//                                    game takes text input; dropped otherwise
//   <frame> focus lost|gained        the window loses or regains the keyboard focus
//   <frame> close                    closes the window: the run ends before that frame
// Frames start at 1 and never go backwards.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/hge.h"

class InputScript {
  public:
    using Events = std::vector<std::pair<long long, hgeInputEvent>>;

    static constexpr long long kLastFrame = 1000000000000LL;
    // Limits on outside input: a script file, and any one line of it.
    static constexpr std::size_t kMaxSize = 64u * 1024 * 1024;
    static constexpr std::size_t kMaxLineLength = 65536;
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    // Parses the text of a script; a leading UTF-8 byte-order mark is skipped. On error returns
    // false and sets error to "FILE:LINE: what is wrong", with any word of the script quoted
    // escaped; events then holds nothing.
    static bool Parse(std::string_view text, std::string_view fileName, Events& events,
                      std::string& error);
    // Reads and parses a script file; an unreadable file, or one over kMaxSize, is an error.
    static bool Load(const std::string& path, Events& events, std::string& error);
};
