/*
 * Holds a name while it is edited as UTF-8 text. Begin loads the present name and marks it
 * untouched; the first accepted Type or the first Backspace drops it whole and ends that state,
 * and End empties the field. Type checks a whole text before changing anything, so a refusal
 * leaves the field as it was.
 */
#include "ui/name_field.h"

#include "core/utf8_text.h"

namespace {

// The code point of the well-formed sequence of `length` bytes at `at`.
char32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1) {
        return byte(0);
    }
    // The lead byte of a sequence of n bytes keeps its low 7 - n bits, and each later byte adds
    // six: E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t value = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    return value;
}

}  // namespace

void NameField::Begin(std::uint32_t id, std::string_view name) {
    id_ = id;
    text_ = Utf8Text::Prefix(Utf8Text::Valid(name), kMaxCharacters);
    untouched_ = true;
}

void NameField::End() {
    id_ = 0;
    text_.clear();
    untouched_ = false;
}

NameField::Typed NameField::Type(std::string_view text, const Drawable& drawable) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Text::SequenceAt(text, at);
        if (length == 0 || !drawable || !drawable(CodePoint(text, at, length))) {
            return Typed::NotDrawable;
        }
        at += length;
        ++characters;
    }
    // An untouched name counts as 0, since the new text replaces it. After 14 typed characters, 3
    // more would make 17 and are refused.
    if ((untouched_ ? 0 : Utf8Text::Length(text_)) + characters > kMaxCharacters) {
        return Typed::TooLong;
    }
    if (untouched_) {
        text_.clear();
        untouched_ = false;
    }
    text_ += text;
    return Typed::Taken;
}

void NameField::Backspace() {
    if (untouched_) {
        text_.clear();
        untouched_ = false;
        return;
    }
    if (text_.empty()) {
        return;
    }
    // Back over continuation bytes to the start of the last character.
    std::size_t at = text_.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0u) == 0x80u) {
        --at;
    }
    text_.erase(at);
}

std::string NameField::Name() const {
    const std::size_t first = text_.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text_.find_last_not_of(' ');
    return text_.substr(first, last - first + 1);
}
