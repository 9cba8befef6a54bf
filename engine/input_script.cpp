/*
 * Turns the text of an input script into a list of events, each paired with the frame it belongs
 * to. Load reads a file up to a size cap and hands the bytes to Parse, which goes through them
 * line by line. Each line is split into words, its frame number is checked against the frame
 * before it, and ParseEvent fills in the event unless the line carries free text. The small
 * readers return nothing for a malformed word, and their callers word the message. After a failure
 * the event list is empty, so a script is taken whole or not at all.
 */
#include "engine/input_script.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "core/char_conv.h"
#include "core/printable_text.h"
#include "engine/key_names.h"

namespace {

// Words quoted back in an error are escaped and cut short: the script is outside input.
std::string Quoted(std::string_view word) {
    return PrintableText(word);
}

// Splits at runs of blanks and tabs, so doubled blanks give no empty words: "5  key A down" yields
// four. The results are views into the line and are valid only while its text lives.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Thirteen characters are enough for kLastFrame and still fit a long long, so overflow is ruled
// out before the conversion. Leading zeros count towards the thirteen. The range itself is checked
// by Parse.
std::optional<long long> FrameNumber(std::string_view word) {
    // Digits only: no sign, no spaces, no hex; from_chars alone would accept a minus.
    if (word.empty() || word.size() > 13) {
        return std::nullopt;
    }
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> Coordinate(std::string_view word) {
    float value = 0.0f;
    const auto [end, ec] = CharConv::FromChars(word.data(), word.data() + word.size(), value);
    // The number must use up the whole word, so "12px" is refused instead of being read as 12.
    // Infinities and NaN are refused even if the conversion accepts them.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Notches(std::string_view word) {
    int value = 0;
    const char* first = word.data();
    // from_chars takes a minus but no plus, so a leading '+' is stepped over by hand. A lone '+'
    // then leaves no digits and is refused by the error check.
    if (!word.empty() && word[0] == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < -1000 ||
        value > 1000) {
        return std::nullopt;
    }
    return value;
}

// The text of a clipboard or text line: everything after the word (`kind`) and the one blank
// that ends it, comment signs and inner blanks included. Nothing when the line is not one.
std::optional<std::string_view> RestOfLine(std::string_view line, std::string_view kind) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
    };
    auto skipWord = [&] {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
    };
    skipBlanks();
    skipWord();  // the frame
    skipBlanks();
    // Only the second word decides, so "7 key text down" is no text line although the word occurs
    // in it.
    const std::size_t kindStart = i;
    skipWord();
    if (line.substr(kindStart, i - kindStart) != kind) {
        return std::nullopt;
    }
    // Exactly one blank is dropped and the rest kept: "7 text  a#b" gives " a#b". A line that
    // stops right after the word gives an empty text, which differs from nothing: it still makes
    // an event.
    if (i < line.size()) {
        ++i;
    }
    return line.substr(i);
}

// Reads "down" or "up" into a key event type.
bool Direction(std::string_view word, hgeInputEvent::Type& type) {
    if (word == "down") {
        type = hgeInputEvent::Type::KeyDown;
        return true;
    }
    if (word == "up") {
        type = hgeInputEvent::Type::KeyUp;
        return true;
    }
    return false;
}

// Parses the words of one line (after the frame) into an event; returns what is wrong.
std::string ParseEvent(const std::vector<std::string_view>& words, hgeInputEvent& event) {
    // Needs at least two words, which Parse makes sure of before the call. An empty return means
    // success; after an error the event may be half filled and must be dropped.
    const std::string_view kind = words[1];
    const std::size_t count = words.size();
    if (kind == "key") {
        if (count != 4) {
            return "expected '<frame> key <K> down|up'";
        }
        // Code 0 stands for a name that is not known, so no real key may use it.
        event.key = KeyNames::CodeOf(words[2]);
        if (event.key == 0) {
            return "unknown key '" + Quoted(words[2]) + "' (use " +
                   std::string(KeyNames::Summary()) + ")";
        }
        if (!Direction(words[3], event.type)) {
            return "expected 'down' or 'up', found '" + Quoted(words[3]) + "'";
        }
        return {};
    }
    if (kind == "mouse") {
        if (count != 4) {
            return "expected '<frame> mouse <x> <y>'";
        }
        const auto x = Coordinate(words[2]);
        const auto y = Coordinate(words[3]);
        if (!x || !y) {
            return "mouse position must be two finite numbers";
        }
        event.type = hgeInputEvent::Type::MouseMove;
        event.x = *x;
        event.y = *y;
        return {};
    }
    if (kind == "button") {
        if (count != 4) {
            return "expected '<frame> button left|right down|up'";
        }
        // Mouse buttons travel as ordinary key events with their own key codes, so Direction
        // serves both and the receiver needs no separate button event.
        if (words[2] == "left") {
            event.key = HGE_KEY_LBUTTON;
        } else if (words[2] == "right") {
            event.key = HGE_KEY_RBUTTON;
        } else {
            return "expected 'left' or 'right', found '" + Quoted(words[2]) + "'";
        }
        if (!Direction(words[3], event.type)) {
            return "expected 'down' or 'up', found '" + Quoted(words[3]) + "'";
        }
        return {};
    }
    if (kind == "pointer") {
        if (count != 3) {
            return "expected '<frame> pointer leave|enter'";
        }
        if (words[2] == "leave") {
            event.type = hgeInputEvent::Type::PointerLeave;
        } else if (words[2] == "enter") {
            event.type = hgeInputEvent::Type::PointerEnter;
        } else {
            return "expected 'leave' or 'enter', found '" + Quoted(words[2]) + "'";
        }
        return {};
    }
    if (kind == "wheel") {
        if (count != 3) {
            return "expected '<frame> wheel <notches>'";
        }
        const auto notches = Notches(words[2]);
        if (!notches) {
            return "wheel notches must be a whole number from -1000 to 1000, found '" +
                   Quoted(words[2]) + "'";
        }
        // The wheel has no field of its own here: the signed number of notches goes into key,
        // where a key event has its code.
        event.type = hgeInputEvent::Type::Wheel;
        event.key = *notches;
        return {};
    }
    if (kind == "focus") {
        if (count != 3) {
            return "expected '<frame> focus lost|gained'";
        }
        if (words[2] == "lost") {
            event.type = hgeInputEvent::Type::FocusLost;
        } else if (words[2] == "gained") {
            event.type = hgeInputEvent::Type::FocusGained;
        } else {
            return "expected 'lost' or 'gained', found '" + Quoted(words[2]) + "'";
        }
        return {};
    }
    if (kind == "close") {
        if (count != 2) {
            return "expected '<frame> close'";
        }
        event.type = hgeInputEvent::Type::Close;
        return {};
    }
    return "unknown event '" + Quoted(kind) +
           "' (use key, mouse, button, pointer, wheel, clipboard, text, focus or close)";
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string_view fileName, Events& events,
                        std::string& error) {
    events.clear();
    error.clear();
    long long lastFrame = 1;
    std::size_t lineNumber = 0;
    // A byte-order mark left by an editor is not part of the first line.
    std::size_t position = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The test is <= so that the text after the last newline is still handled, even when it is
    // empty. With no newline left, end is the text size and position becomes one more, which ends
    // the loop. An empty script thus passes once with an empty line and succeeds with no events.
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // The limit is tested before the carriage return is removed, so that byte counts as well:
        // 65536 bytes pass, 65537 do not.
        if (line.size() > kMaxLineLength) {
            std::ostringstream message;
            message << PrintableText(fileName) << ':' << lineNumber << ": line longer than "
                    << kMaxLineLength << " characters";
            error = message.str();
            events.clear();
            return false;
        }
        // Scripts with CR LF line ends work too. Left in place, the carriage return would become
        // part of a clipboard or typed text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Both checks must come before the cut at '#', as the sign is ordinary text in these two
        // kinds: "3 text a#b" types "a#b", while "3 key A down # jump" loses its tail.
        const std::optional<std::string_view> clipboard = RestOfLine(line, "clipboard");
        const std::optional<std::string_view> typed = RestOfLine(line, "text");
        if (const std::size_t hash = line.find('#');
            !clipboard && !typed && hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> words = Words(line);
        // A line without words adds no event, but it has been counted already, so later messages
        // still name the right line.
        if (words.empty()) {
            continue;
        }
        // Always returns false, so a caller can report and leave in one statement. Clearing the
        // events drops those of the earlier, valid lines.
        auto fail = [&](const std::string& what) {
            std::ostringstream message;
            message << PrintableText(fileName) << ':' << lineNumber << ": " << what;
            error = message.str();
            events.clear();
            return false;
        };
        const auto frame = FrameNumber(words[0]);
        if (!frame || *frame < 1 || *frame > kLastFrame) {
            return fail("frame must be a whole number from 1 to 1000000000000, found '" +
                        Quoted(words[0]) + "'");
        }
        // Equal frames are allowed: several events may share a frame and keep the order of the
        // script. After frame 10, another 10 passes and 9 is refused.
        if (*frame < lastFrame) {
            return fail("frame " + std::to_string(*frame) + " comes after frame " +
                        std::to_string(lastFrame) + "; frames must not go backwards");
        }
        // ParseEvent reads words[1] without checking, so this test has to stay ahead of it.
        if (words.size() < 2) {
            return fail("missing event after the frame number");
        }
        hgeInputEvent event;
        // The free text is copied into the event because the view points into the caller's buffer,
        // which in Load is gone once it returns.
        if (clipboard) {
            event.type = hgeInputEvent::Type::Clipboard;
            event.text = std::string(*clipboard);
        } else if (typed) {
            event.type = hgeInputEvent::Type::Text;
            event.text = std::string(*typed);
        } else if (const std::string wrong = ParseEvent(words, event); !wrong.empty()) {
            return fail(wrong);
        }
        lastFrame = *frame;
        events.emplace_back(*frame, event);
    }
    return true;
}

// The path also serves as the file name in the messages of Parse. The events are cleared first, so
// the early returns leave none behind.
bool InputScript::Load(const std::string& path, Events& events, std::string& error) {
    events.clear();
    const std::string shown = PrintableText(path);
    const std::string unreadable = shown + ": cannot read the input script";
    // A folder opens like a file and only fails when read. (Pipes are fine: a script may come
    // from another program.)
    std::error_code kind;
    // With an error code passed in, a failed query does not throw but answers false, and the path
    // is left to the open below.
    if (std::filesystem::is_directory(path, kind)) {
        error = unreadable;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = unreadable;
        return false;
    }
    // Read at most one byte past the cap: /dev/zero or a runaway generator must not fill
    // the memory.
    std::string text;
    // The size is tested before each read, so a script of exactly kMaxSize bytes gets one more
    // read to find out whether anything follows. The text can therefore exceed the cap by one
    // buffer at most.
    char buffer[65536];
    try {
        // The file stream throws when the system refuses a read, whatever its exception mask.
        while (text.size() <= kMaxSize && in.read(buffer, sizeof buffer).gcount() > 0) {
            // The last read usually fills only part of the buffer and marks the stream as failed,
            // yet its bytes count. The next read then takes nothing and ends the loop.
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::exception&) {
        error = unreadable;
        return false;
    }
    // Reaching the end sets the eof and fail bits but not bad, so only a real read error lands
    // here. Without this test a script cut short by one could be parsed as complete.
    if (in.bad()) {
        error = unreadable;
        return false;
    }
    if (text.size() > kMaxSize) {
        error = shown + ": the input script is larger than 64 MiB";
        return false;
    }
    return Parse(text, path, events, error);
}
