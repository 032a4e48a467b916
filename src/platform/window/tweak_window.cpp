// Scaffolding until the tweak window lands: a Form2 that stays closed.
#include "platform/window/tweak_window.h"

namespace rv3 {
namespace {
class ClosedTweakWindow : public TweakWindow {
 public:
  bool HandleEvent(const SDL_Event&) override { return false; }
  void Update() override {}
};
}  // namespace

std::unique_ptr<TweakWindow> CreateTweakWindow(TForm1&) { return std::make_unique<ClosedTweakWindow>(); }

}  // namespace rv3
