// The emoji that open a generated player name ("userName" on the first boot): one is drawn
// uniformly. Data only; the name itself is put together by the first-boot code.
#pragma once

#include <array>
#include <string_view>

namespace qv {

// UTF-8, byte for byte as designed. Some entries are several code points written without a
// joiner (a person followed by an object or a sign, a skin tone); they are kept so.
extern const std::array<std::string_view, 331> kNameEmoji;

}  // namespace qv
