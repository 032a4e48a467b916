// Creation and final release of the engine state.
#include "engine/form1.h"

namespace rv3 {

TForm1::TForm1(Host& h) : host(h) {}

// Whatever the run still holds goes now, in the same order Shutdown uses.
TForm1::~TForm1() {
  R2TSurface.Reset();
  BackBufferSurface.Reset();
  R2TTexture.Reset();
  Textures.clear();
  Sprite.Reset();
  MainVertexBuffer.Reset();
  ParticleVertexBuffer.Reset();
  D3DDevice.Reset();
  D3D.Reset();
}

}  // namespace rv3
