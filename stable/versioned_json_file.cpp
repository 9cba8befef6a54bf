#include "stable/versioned_json_file.h"

#include <filesystem>
#include <system_error>

#include "core/json_reader.h"
#include "engine/save_files.h"

namespace {

// Far more values than any of these small files holds: a hostile file is refused early.
constexpr std::size_t kMaxValues = 1000;
// Digits enough for any limit these files set, few enough that the sum never overflows.
constexpr std::size_t kMaxDigits = 12;
// Bad files kept side by side (PATH.bad, PATH.2.bad, ...); past that the file stays where it is.
constexpr int kMostAside = 100;

}  // namespace

bool VersionedJsonFile::WholeNumber(const JsonValue& value, long long low, long long high,
                                    long long& out) {
    const std::string& text = value.text;
    if (!value.IsNumber() || text.empty() || text.size() > kMaxDigits) {
        return false;
    }
    const bool negative = text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i >= text.size()) {
        return false;
    }
    long long parsed = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        parsed = parsed * 10 + (text[i] - '0');
    }
    parsed = negative ? -parsed : parsed;
    if (parsed < low || parsed > high) {
        return false;
    }
    out = parsed;
    return true;
}

bool VersionedJsonFile::Parse(std::string_view text, const Kind& kind, JsonValue& root,
                              std::string& reason) {
    if (!JsonReader::Parse(text, root, reason, kMaxValues)) {
        return false;
    }
    if (!root.IsObject()) {
        reason = "it is not a JSON object";
        return false;
    }
    const JsonValue* format = root.Find("format");
    if (format == nullptr || !format->IsString() || format->text != kind.format) {
        reason = std::string("it is not a ") + kind.called + " of the game";
        return false;
    }
    long long version = 0;
    const JsonValue* versionValue = root.Find("version");
    if (versionValue == nullptr || !WholeNumber(*versionValue, 1, 1000000, version)) {
        reason = "its version is missing or not a whole number";
        return false;
    }
    if (version != kind.version) {
        reason = "it is of version " + std::to_string(version) + ", this game reads version " +
                 std::to_string(kind.version);
        return false;
    }
    return true;
}

VersionedJsonFile::Outcome VersionedJsonFile::Read(const std::string& path, const Kind& kind,
                                                   const TextReader& read) {
    Outcome outcome;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return outcome;
    }
    std::string text;
    if (SaveFiles::ReadText(path, kind.maxBytes, text, outcome.reason) &&
        read(text, outcome.reason)) {
        outcome.status = Status::Read;
        outcome.reason.clear();
        return outcome;
    }
    outcome.status = Status::Bad;
    return outcome;
}

VersionedJsonFile::Outcome VersionedJsonFile::Load(const std::string& path, const Kind& kind,
                                                   const TextReader& read) {
    Outcome outcome = Read(path, kind, read);
    if (outcome.status != Status::Bad) {
        return outcome;
    }
    // Set aside, never deleted: the player may want to look at it. A bad file set aside by an
    // earlier run is not replaced either: this one takes the next free name. Anything else in
    // the way (a folder, a link) leaves the file where it is.
    for (int n = 1; n <= kMostAside; ++n) {
        const std::string aside = path + (n == 1 ? "" : "." + std::to_string(n)) + ".bad";
        std::error_code error;
        const std::filesystem::file_type there =
            std::filesystem::symlink_status(aside, error).type();
        if (there == std::filesystem::file_type::regular) {
            continue;
        }
        if (there == std::filesystem::file_type::not_found) {
            error.clear();
            std::filesystem::rename(path, aside, error);
            if (!error) {
                outcome.keptAs = aside;
            }
        }
        break;
    }
    return outcome;
}
