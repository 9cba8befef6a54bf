#include "app/pack_password.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "build_settings.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The built-in password is kept as four positions in the alphabet, picked when the program
// starts and joined only when the pack is opened, so it never stands in the binary as one text.
constexpr int PositionOf(char c) {
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}
constexpr const char* kBuilt = ZEMA_DEFAULT_PACK_PASSWORD;
constexpr int kPositions[4] = {PositionOf(kBuilt[0]), PositionOf(kBuilt[1]), PositionOf(kBuilt[2]),
                               PositionOf(kBuilt[3])};
const char passwordChars[4] = {kAlphabet[kPositions[0]], kAlphabet[kPositions[1]],
                               kAlphabet[kPositions[2]], kAlphabet[kPositions[3]]};

}  // namespace

bool IsValidPackPassword(const std::string& password) {
    if (password.size() != 4) {
        return false;
    }
    for (char c : password) {
        if (kAlphabet.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string PackPassword() {
    if (const char* fromEnvironment = std::getenv("ZEMABUGS_PACK_PASSWORD")) {
        if (IsValidPackPassword(fromEnvironment)) {
            return fromEnvironment;
        }
        std::fprintf(stderr,
                     "ZEMABUGS_PACK_PASSWORD must be four characters from A-Z and 0-9; "
                     "using the built-in pack password\n");
    }
    return std::string{passwordChars[0], passwordChars[1], passwordChars[2], passwordChars[3]};
}
