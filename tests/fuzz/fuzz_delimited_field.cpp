// Fuzz target: the link command line's field setter, in both forms. The input chooses the
// separator, the quote character, trimming, whether the caller's buffer is terminated, the
// field number and the capacity; the rest is the line, a zero byte, and the value. The buffer
// handed over is exactly capacity bytes long, so any write past it is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/delimited_field.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char separator = static_cast<char>(Take<std::uint8_t>(data, size));
    const char quote = static_cast<char>(Take<std::uint8_t>(data, size));
    const std::uint8_t flags = Take<std::uint8_t>(data, size);
    const bool trim = (flags & 1) != 0;
    const bool unterminated = (flags & 2) != 0;
    const bool noValue = (flags & 4) != 0;
    const std::int32_t fieldNumber = Take<std::int32_t>(data, size);
    const int capacity = Take<std::int16_t>(data, size);

    const std::string rest(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = rest.find('\0');
    const std::string line = rest.substr(0, zero);
    const std::string value = zero == std::string::npos ? std::string() : rest.substr(zero + 1);
    const std::string valueText = value.c_str();  // what the C string form sees

    // The caller's buffer: exactly capacity bytes (one spare byte when the capacity is not
    // positive, which the function must not touch).
    const std::size_t bytes = capacity > 0 ? static_cast<std::size_t>(capacity) : 1;
    std::vector<char> buffer(bytes, 'x');
    const std::size_t copied =
        unterminated ? std::min(line.size(), bytes) : std::min(line.size(), bytes - 1);
    std::memcpy(buffer.data(), line.data(), copied);
    if (!unterminated) {
        buffer[copied] = '\0';
    }
    const std::vector<char> before = buffer;

    const int result =
        SetDelimitedFieldInBuffer(buffer.data(), separator, noValue ? nullptr : value.c_str(),
                                  fieldNumber, capacity, quote, trim);
    Check(result == kFieldSet || result == kFieldBadArguments || result == kFieldTooLong);
    if (result != kFieldSet) {
        Check(buffer == before);
    } else {
        Check(std::memchr(buffer.data(), '\0', bytes) != nullptr);
    }

    // The string form works on the same text and never runs out of room. Its working buffer
    // grows with the field number, so field numbers between 2^16 and its limit of 2^24 only
    // cost time (each is handled like a nearer one); above the limit it refuses at once.
    if (fieldNumber > (1 << 16) && fieldNumber < (1 << 24)) {
        return 0;
    }
    const std::string text(before.data(), strnlen(before.data(), capacity > 0 ? bytes : 0));
    std::string changed = text;
    const int stringResult = SetDelimitedField(changed, separator, valueText, fieldNumber, quote);
    Check(stringResult == kFieldSet || stringResult == kFieldBadArguments);
    if (stringResult != kFieldSet) {
        Check(changed == text);
    }
    if (result == kFieldSet && stringResult == kFieldSet && trim && !noValue) {
        Check(changed == std::string(buffer.data()));
    }
    (void)QuoteField(value, separator, quote);
    return 0;
}
