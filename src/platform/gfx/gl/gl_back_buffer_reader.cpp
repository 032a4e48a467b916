// Pixel-pack buffers in a ring, each with the fence of its copy.
#include "platform/gfx/gl/gl_back_buffer_reader.h"

#include <cstring>

#include "platform/gfx/gl/gl_device.h"

namespace rv3::gfx {
namespace {

using gl::GlBackBuffer;

// Slots form a ring: Start fills the slot `pending_` places after `first_`, and Finish empties the
// slot at `first_`, so frames come out in the order they were started. With depth 3, three Starts
// fill slots 0, 1 and 2; a fourth returns false until a Finish frees slot 0, and the next Start
// then reuses it.
class GlBackBufferReader final : public BackBufferReader {
 public:
  GlBackBufferReader(std::shared_ptr<GlBackBuffer> back, size_t depth)
      : back_(std::move(back)), slots_(depth) {
    gl::GlFormatOf(back_->format, &format_);
    // Tightly packed size of one frame, so each slot buffer holds exactly one copy; for example,
    // 640x480 in X8R8G8B8 at 4 bytes per pixel gives 1,228,800 bytes.
    bytes_ = size_t(back_->width) * back_->height * BytesPerPixel(back_->format);
    if (!back_->context->MakeCurrent()) return;
    // Each buffer is allocated once at bytes_ and reused for every frame; GL_STREAM_READ marks it
    // as written by GL and read by the CPU.
    for (Slot& s : slots_) {
      glGenBuffers(1, &s.buffer);
      glBindBuffer(GL_PIXEL_PACK_BUFFER, s.buffer);
      glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes_), nullptr, GL_STREAM_READ);
    }
    // Unbinding keeps later pixel reads and uploads elsewhere from being redirected into this
    // buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  }

  ~GlBackBufferReader() override {
    // The buffers and fences belong to the back buffer's context, so that context must be current
    // to delete them.
    if (!back_->context->MakeCurrent()) return;
    for (Slot& s : slots_) {
      if (s.fence) glDeleteSync(s.fence);
      glDeleteBuffers(1, &s.buffer);
    }
  }

  size_t Pending() const override { return pending_; }
  size_t Depth() const override { return slots_.size(); }

  bool Start() override {
    // A full ring refuses a new frame rather than overwriting one that is not finished yet.
    if (pending_ == slots_.size() || !back_->context->MakeCurrent()) return false;
    // The slot after the last pending one, wrapping around; for example, with depth 3, first_ 2
    // and pending_ 2 it is (2 + 2) % 3 = 1.
    Slot& s = slots_[(first_ + pending_) % slots_.size()];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_->readFramebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, s.buffer);
    // Alignment 1 and row length 0 give unpadded rows, so rows sit exactly width * bytes per pixel
    // apart, as Finish promises.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Our targets keep Direct3D's top row as GL row 0: rows come out top first.
    glReadPixels(0, 0, GLsizei(back_->width), GLsizei(back_->height), format_.format, format_.type, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The fence marks the end of the copy, and the flush submits the copy so that a wait in a
    // later Finish can complete.
    s.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    ++pending_;
    return true;
  }

  bool Finish(std::vector<uint8_t>& bytes, UINT& width, UINT& height, D3DFORMAT& format) override {
    if (pending_ == 0 || !back_->context->MakeCurrent()) return false;
    Slot& s = slots_[first_];
    // The ring advances before the wait, so the slot is freed even when mapping fails.
    first_ = (first_ + 1) % slots_.size();
    --pending_;
    // The timeout is in nanoseconds: ten seconds at most.
    glClientWaitSync(s.fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
    glDeleteSync(s.fence);
    s.fence = nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, s.buffer);
    // If mapping fails, bytes keeps its old contents and false is returned, yet width, height and
    // format are still filled in.
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes_), GL_MAP_READ_BIT);
    if (mapped) {
      bytes.resize(bytes_);
      std::memcpy(bytes.data(), mapped, bytes_);
      glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    width = back_->width;
    height = back_->height;
    format = back_->format;
    return mapped != nullptr;
  }

 private:
  struct Slot {
    GLuint buffer = 0;
    GLsync fence = nullptr;
  };
  std::shared_ptr<GlBackBuffer> back_;
  gl::GlFormat format_;
  size_t bytes_ = 0;
  std::vector<Slot> slots_;
  size_t first_ = 0, pending_ = 0;
};

}  // namespace

std::unique_ptr<BackBufferReader> CreateBackBufferReader(IDirect3DDevice8* device, size_t depth) {
  auto* gl = dynamic_cast<gl::GlDevice*>(device);
  // Only the OpenGL backend's device exposes its back buffer; a depth of 0 would leave no slots
  // for the modulo in Start and Finish.
  if (!gl || depth == 0) return nullptr;
  return std::make_unique<GlBackBufferReader>(gl->back_buffer(), depth);
}

}  // namespace rv3::gfx
