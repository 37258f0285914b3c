#pragma once

namespace content {

// Whether c is a combining mark: drawn on the character before it rather than beside it, so a
// run of them piles up in one place however long it is.
bool isCombiningMark(char32_t c);

}  // namespace content
