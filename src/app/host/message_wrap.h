// Message boxes wrap their text to fit the screen: SDL's boxes break lines
// only where the text has a line feed and otherwise grow as wide as the
// longest line, past the screen's edge for a long message.
#pragma once

#include <string>

namespace rv3 {

// How many characters of a message box line fit on a display `width` pixels
// wide, with room for the box's frame; never fewer than 30 nor more than 100
// (longer lines are hard to read).
int MessageColumns(int displayWidth);

// `text` with every line at most `columns` characters: lines break at the
// last blank that fits, a longer word is cut. Carriage returns, alone or
// before a line feed, become line feeds; blank lines stay.
std::string WrapMessage(const std::string& text, int columns);

}  // namespace rv3
