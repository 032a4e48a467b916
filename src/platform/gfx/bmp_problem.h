// Why a file is not a BMP picture that the texture loader can read, told from
// its header: not a BMP at all, cut short, or a depth that BMP does not have.
// Pure, so that each reason can be tested without a decoder.
#pragma once

#include <string>
#include <string_view>

namespace rv3::gfx {

// The reason in a few words ("not a BMP file: it does not begin with BM"),
// or an empty text when the header gives none (the decoder's own reason then
// applies).
std::string BmpProblem(std::string_view bytes);

}  // namespace rv3::gfx
