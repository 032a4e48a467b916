// The text of one field of TScene1Frame, and the fields that select a texture.
#include "render/scene_frame_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rv3 {

namespace {

// The record is packed, so a field may sit at any byte; memcpy reads it without needing an aligned
// pointer.
template <typename T>
T Load(const TScene1Frame& frame, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&frame) + offset, sizeof value);
  return value;
}

template <typename T>
void Store(TScene1Frame& frame, std::size_t offset, T value) {
  std::memcpy(reinterpret_cast<unsigned char*>(&frame) + offset, &value, sizeof value);
}

// The value rounded and held within 0..max, as an integer field keeps it.
template <typename T>
T Whole(double value, double max) {
  // nearbyint rounds in the current mode, to nearest-even by default: 2.5 gives 2, 300 gives 255
  // for a byte, and -3 gives 0.
  return static_cast<T>(std::clamp(std::nearbyint(value), 0.0, max));
}

std::string SingleText(float value) {
  // NaN and infinities are spelled out before to_chars sees them.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  // Nine significant digits keep every float distinct: 0.1f prints as 0.100000001, which becomes
  // 0,100000001 after the loop.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  std::string text(buf, res.ptr);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

}  // namespace

std::string FieldText(const TScene1Frame& frame, const FrameField& field) {
  switch (field.Kind) {
    case FieldKind::U8:
      return std::to_string(Load<uint8_t>(frame, field.Offset));
    case FieldKind::U16:
      return std::to_string(Load<uint16_t>(frame, field.Offset));
    case FieldKind::U32:
      return std::to_string(Load<uint32_t>(frame, field.Offset));
    case FieldKind::I32:
      return std::to_string(Load<int32_t>(frame, field.Offset));
    case FieldKind::F32:
      return SingleText(Load<float>(frame, field.Offset));
  }
  // Reached only for a kind outside the enumerators.
  return {};
}

std::vector<int> TextureNumberParams() {
  constexpr std::string_view kSuffix = "Texture";
  std::vector<int> params;
  // Only byte-evaluated fields whose name ends in Texture and is longer than that suffix count;
  // RenderToTexture is a bool and TextureOnObject ends otherwise, so both are left out.
  for (const FrameField& f : kFrameFields)
    if (f.Eval == EvalKind::Byte && f.Name.size() > kSuffix.size() &&
        f.Name.substr(f.Name.size() - kSuffix.size()) == kSuffix)
      params.push_back(f.Param);
  return params;
}

double EvaluatedFieldValue(const TScene1Frame& frame, const FrameField& field) {
  // BuildFrame's arguments read 0, and so would any U32 or I32 field.
  if (field.Eval == EvalKind::None) return 0.0;
  switch (field.Kind) {
    case FieldKind::U8:
      return Load<uint8_t>(frame, field.Offset);
    case FieldKind::U16:
      return Load<uint16_t>(frame, field.Offset);
    case FieldKind::F32:
      return Load<float>(frame, field.Offset);
    default:
      return 0.0;
  }
}

void StoreEvaluatedField(TScene1Frame& frame, const FrameField& field, double value) {
  if (field.Eval == EvalKind::None) return;  // BuildFrame's own arguments follow no parameter
  switch (field.Kind) {
    case FieldKind::U8:
      // A bool stores 0 or 1 and a byte 0 to 255: 0.7 gives 1 in a bool field, and 300 gives 255
      // in a byte field.
      Store(frame, field.Offset, Whole<uint8_t>(value, field.Eval == EvalKind::Bool ? 1.0 : 255.0));
      break;
    case FieldKind::U16:
      Store(frame, field.Offset, Whole<uint16_t>(value, 65535.0));
      break;
    case FieldKind::F32:
      // Singles are narrowed to float with no clamp.
      Store(frame, field.Offset, static_cast<float>(value));
      break;
    default:
      break;
  }
}

}  // namespace rv3
