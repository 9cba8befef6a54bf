#include "app/delimited_field.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The largest working buffer SetDelimitedField will make. A command line is a few hundred
// characters; refusing absurd sizes keeps a huge field number from asking for gigabytes.
constexpr std::uint64_t kMaxWorkingBuffer = 1u << 24;

}  // namespace

std::string QuoteField(const std::string& value, char separator, char quote) {
    bool needsQuoting = value.find(separator) != std::string::npos;
    std::string body;
    body.reserve(value.size() + 2);
    for (char c : value) {
        if (c == quote) {
            needsQuoting = true;
            body += quote;
        }
        body += c;
    }
    if (!needsQuoting) {
        return body;
    }
    return quote + body + quote;
}

int SetDelimitedFieldInBuffer(char* buffer, char separator, const char* value, int fieldNumber,
                              int capacity, char quote, bool trim) {
    if (fieldNumber < 0 || capacity <= 0 || value == nullptr || buffer == nullptr) {
        return kFieldBadArguments;
    }
    // A buffer without a terminator inside its capacity is read only up to its capacity.
    const std::size_t n = strnlen(buffer, static_cast<std::size_t>(capacity));
    const std::string quoted = QuoteField(value, separator, quote);

    std::string out;
    bool insideQuotes = false;
    int field = 0;
    std::size_t lastSeparator = 0;
    for (std::size_t pos = 0; pos < n; ++pos) {
        const char c = buffer[pos];
        if (c == quote) {
            insideQuotes = !insideQuotes;
        } else if (c == separator && !insideQuotes) {
            if (field == fieldNumber) {
                if (field > 0) {
                    out += separator;
                }
                out += quoted;
            } else {
                out.append(buffer + lastSeparator, pos - lastSeparator);
            }
            lastSeparator = pos;
            ++field;
        }
    }
    if (field > fieldNumber) {
        if (lastSeparator < n) {
            out.append(buffer + lastSeparator, n - lastSeparator);
        }
    } else if (field < fieldNumber) {
        // Size it before building it: a far field number would otherwise cost as many bytes of
        // memory as it counts, only to be refused for the capacity afterwards.
        const std::uint64_t needed = std::uint64_t{out.size()} + (n - lastSeparator) +
                                     static_cast<std::uint64_t>(fieldNumber - field) +
                                     quoted.size() + 1;
        if (needed > static_cast<std::uint64_t>(capacity)) {
            return kFieldTooLong;
        }
        out.append(buffer + lastSeparator, n - lastSeparator);
        out.append(static_cast<std::size_t>(fieldNumber - field), separator);
        out += quoted;
    } else {
        if (field > 0) {
            out += separator;
        }
        out += quoted;
    }

    if (out.size() + 1 > static_cast<std::size_t>(capacity)) {
        return kFieldTooLong;
    }
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    buffer[capacity - 1] = '\0';
    if (trim) {
        std::size_t end = out.size();
        while (end > 0 && buffer[end - 1] == separator) {
            buffer[--end] = '\0';
        }
    }
    return kFieldSet;
}

int SetDelimitedField(std::string& line, char separator, const std::string& value, int fieldNumber,
                      char quote) {
    if (fieldNumber < 0) {
        return kFieldBadArguments;
    }
    // Room for the line, every value character doubled, the new separators and some slack,
    // counted in 64 bits so no size can wrap around.
    const std::uint64_t length = std::uint64_t{line.size()} + 2 * std::uint64_t{value.size()} +
                                 static_cast<std::uint64_t>(fieldNumber) + 12;
    if (length + 1 > kMaxWorkingBuffer) {
        return kFieldBadArguments;
    }
    std::vector<char> working(static_cast<std::size_t>(length + 1), '\0');
    std::memcpy(working.data(), line.data(), line.size());
    const int result =
        SetDelimitedFieldInBuffer(working.data(), separator, value.c_str(), fieldNumber,
                                  static_cast<int>(length + 1), quote, true);
    if (result == kFieldSet) {
        line.assign(working.data());
    }
    return result;
}
