// NameField: a bug's name as the player types it: the text so far, checked character by
// character as it comes (at most 16 characters, each one the fonts can draw), taken back one
// character at a time, and the name it makes when kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class NameField {
  public:
    static constexpr std::size_t kMaxCharacters = 16;

    // What became of some typed text.
    enum class Typed {
        Taken,
        // Nothing of it was taken: a character the fonts cannot draw (or not UTF-8 at all)...
        NotDrawable,
        // ...or the name would grow past kMaxCharacters.
        TooLong,
    };

    // Whether the fonts draw this character (a Unicode code point).
    using Drawable = std::function<bool(char32_t)>;

    // Starts typing a new name for the bug, beginning with its present name, which the first
    // text typed replaces and the first Backspace clears.
    void Begin(std::uint32_t id, std::string_view name);
    // Stops typing; the text is forgotten.
    void End();
    bool Active() const { return id_ != 0; }
    std::uint32_t Id() const { return id_; }
    const std::string& Text() const { return text_; }
    // The present name is still there whole, to be replaced by what is typed.
    bool Untouched() const { return untouched_; }

    // Adds typed text (UTF-8) at the end: all of it, or nothing when any of its characters
    // cannot be drawn or it would not fit.
    Typed Type(std::string_view text, const Drawable& drawable);
    // Takes back the last character; nothing when there is none.
    void Backspace();
    // The name to keep: the text without blanks at either end; empty when nothing else is left.
    std::string Name() const;

  private:
    std::uint32_t id_ = 0;
    std::string text_;
    bool untouched_ = false;
};
