// The D3DX 8 helpers the engine calls: texture creation and loading, the
// sprite drawer, and left-handed matrix functions in Direct3D's row-vector
// convention. They work on any device of the graphics interface.
#pragma once

#include <string>

#include "platform/gfx/device.h"

namespace rv3::gfx {

// Creates a texture; levels 0 gives the whole mip chain. Sizes are taken as
// given (the engine only asks for powers of two).
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// Loads a BMP file into a texture. Width and height 0 take the file's size;
// colorKey (ARGB) turns exactly matching pixels into transparent black; every
// other pixel is opaque. srcInfo and palette are not supported and must be null.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, void* srcInfo,
                                     void* palette, IDirect3DTexture8** texture);

// Why the last D3DXCreateTextureFromFileExA of this thread could not read its
// file ("not a BMP file: ...", "truncated: ...", the decoder's words); empty
// after a success or a failure of the device itself.
std::string LastTextureFileProblem();

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite);

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// out = m1 x m2 (out may be one of the inputs).
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);

}  // namespace rv3::gfx
