/*
 * Passes reads on to text_ and takes over its failure once that yields nothing.
 */
#include "HtmlText.h"

namespace engine::readers {

size_t HtmlText::read(char* buf, size_t n) {
    const size_t got = text_.read(buf, n);
    if (got == 0 && !text_.failure().empty()) fail(text_.failure(), text_.failureCause());
    return got;
}

} // namespace engine::readers
