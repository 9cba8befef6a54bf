/*
 * Splits a path at either slash and joins the kept parts again: "./a//b/" becomes "a/b", and a
 * leading slash vanishes too.
 */
#include "core/relative_path.h"

std::optional<std::string> NormalRelativePath(std::string_view path) {
    std::string result;
    std::size_t start = 0;
    // At start == size() the part is empty; the next start lies beyond and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            if (!result.empty()) {
                result += '/';
            }
            result.append(part);
        }
        start = end + 1;
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}
