// ConsoleHost: ticks from the steady clock, message boxes as text lines.
#include "app/host/console_host.h"

#include <chrono>
#include <iostream>

namespace rv3 {

ConsoleHost::ConsoleHost() : ConsoleHost(std::cerr) {}

ConsoleHost::ConsoleHost(std::ostream& messages) : messages_(messages) {}

// These are milliseconds since the steady clock's epoch, cut to 32 bits, so the count wraps after
// about 49.7 days. Only differences between ticks are meaningful.
uint32_t ConsoleHost::GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ConsoleHost::ShowMessage(const std::string& text, const std::string& title, MessageIcon) {
  if (!title.empty()) messages_ << title << ": ";
  // std::endl flushes, so each message appears at once even on a buffered stream.
  messages_ << text << std::endl;
}

void ConsoleHost::ShowStopMessage(const std::string& text, const std::string& cause,
                                  const std::string& title) {
  if (!cause.empty()) messages_ << "rv3: " << cause << "\n";
  ShowMessage(text, title, MessageIcon::Warning);
}

gfx::IDirect3D8* ConsoleHost::Direct3DCreate8(uint32_t) {
  // The SDK version is ignored, and without a factory there is no graphics object.
  return Direct3DFactory ? Direct3DFactory() : nullptr;
}

}  // namespace rv3
