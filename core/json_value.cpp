#include "core/json_value.h"

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Length and first letter tell most keys apart without a call to compare the rest.
        const std::string& candidate = keys[i];
        if (candidate.size() == key.size() && (key.empty() || candidate[0] == key[0]) &&
            candidate == key) {
            return &items[i];
        }
    }
    return nullptr;
}
