/*
 * ASCII is classified by comparisons, the rest by ICU's general category.
 */
#include "MatchRule.h"

#include <unicode/uchar.h>

namespace engine {

bool IsWordChar(uint32_t value) {
    // Tested first, since a flagged value is a raw byte, not a code point.
    if (value & utf8::kInvalidByteFlag) return false;
    if (value < 0x80) {
        const char c = char(value);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    constexpr uint32_t kWordCategories = U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK;
    return (U_GET_GC_MASK(UChar32(value)) & kWordCategories) != 0;
}

} // namespace engine
