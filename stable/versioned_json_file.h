// VersionedJsonFile: the reading side of the player's small versioned JSON files (the settings,
// the profile): the file read within a size cap, its format and version checked, and a file
// that cannot be read set aside as PATH.bad, never deleted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/json_value.h"

class VersionedJsonFile {
  public:
    // What the file's head must say, and how the reasons name such a file.
    struct Kind {
        // The "format" member's text, e.g. "zemabugs-settings".
        const char* format;
        // "settings file", "profile": "it is not a profile of the game".
        const char* called;
        // The one version this game reads.
        int version;
        // Larger files are refused unread.
        std::size_t maxBytes;
    };

    enum class Status { Missing, Read, Bad };
    struct Outcome {
        Status status = Status::Missing;
        // Why a bad file was refused.
        std::string reason;
        // Where a bad file was set aside (PATH.bad); empty when it could not be moved, and then
        // it is never written over.
        std::string keptAs;

        // Whether the game may write the file: it was missing or good, or a bad one is safely
        // aside. A bad file that could not be moved is never written over.
        bool MayWrite() const { return status != Status::Bad || !keptAs.empty(); }
    };

    // Parses a file's text and checks its head: a JSON object of this kind's format and
    // version. False with a reason otherwise, and then the root holds nothing to rely on.
    static bool Parse(std::string_view text, const Kind& kind, JsonValue& root,
                      std::string& reason);

    // Makes what the file holds of its whole text (Parse, then the fields); false with a reason
    // for a file it refuses.
    using TextReader = std::function<bool(std::string_view text, std::string& reason)>;

    // Reads the file at `path` within the kind's size cap and hands its text to `read`. Missing
    // when there is no path or nothing at it (a link is something); Bad with the reason when it
    // is there but cannot be read or is refused. Moves nothing.
    static Outcome Read(const std::string& path, const Kind& kind, const TextReader& read);
    // Read, and a bad file renamed to PATH.bad (PATH.2.bad, ... past the bad files set aside
    // before) so the next write starts clean.
    static Outcome Load(const std::string& path, const Kind& kind, const TextReader& read);

    // A whole number written as one (no fraction, no exponent) within low..high.
    static bool WholeNumber(const JsonValue& value, long long low, long long high, long long& out);
};
