// The key codes that the forms' FormKeyDown handlers take: Windows
// virtual-key values. Letters are their upper-case character codes.
#pragma once

namespace rv3 {

inline constexpr int kKeyEscape = 0x1B;  // VK_ESCAPE
inline constexpr int kKeySpace = 0x20;   // VK_SPACE
inline constexpr int kKeyF10 = 0x79;     // VK_F10
inline constexpr int kKeyY = 'Y';
inline constexpr int kKeyZ = 'Z';

}  // namespace rv3
