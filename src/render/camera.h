// The camera paths and the world transform as pure functions; the TForm1
// operations in camera.cpp hand their results to the device.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

struct CameraPose {
  gfx::D3DXVECTOR3 Eye, At, Up;
  float ZNear, ZFar;
};

// One of the seven fixed paths (7..255 follow path 6) at the scene time.
CameraPose CameraPathPose(uint8_t cameraPath, int32_t sceneTime);

// The projection's width-to-height ratio from the window's outer size.
float ProjectionAspect(int outerWidth, int outerHeight, float aspectBias);

// Scale, then move, then turn about z, x and y, all about the world origin.
gfx::D3DXMATRIX WorldMatrix(float scaleX, float scaleY, float scaleZ, float moveX, float moveY, float moveZ,
                            float turnX, float turnY, float turnZ);

}  // namespace rv3
