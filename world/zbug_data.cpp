/*
 * Constructs a record owning a length-capped copy of its name.
 */
#include "world/zbug_data.h"

namespace {

std::string ShortText(std::string_view text) {
    // Shorter text stays whole, as substr clamps the count.
    return std::string(text.substr(0, ZBUGDATA::kMaxTextLength));
}

}  // namespace

ZBUGDATA::ZBUGDATA(std::string_view recordName) : name(ShortText(recordName)), label("ZBug") {}
