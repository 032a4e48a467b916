// The camera paths and the world transform as pure functions, and SetCamera,
// MoveCamera and SetWorld, which hand their results to the device.
#pragma once

#include <cstdint>

#include "core/render_context.h"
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

void SetCamera(const RenderContext& ctx, gfx::D3DXVECTOR3 Eye, gfx::D3DXVECTOR3 At, gfx::D3DXVECTOR3 Up,
               float ZNear, float ZFar, float AspectBias);
void MoveCamera(const RenderContext& ctx, uint8_t CameraPath, int32_t SceneTime, float AspectBias);
void SetWorld(const RenderContext& ctx, float ScaleX, float ScaleY, float ScaleZ, float MoveX, float MoveY,
              float MoveZ, float TurnX, float TurnY, float TurnZ);

}  // namespace rv3
