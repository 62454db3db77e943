// The preview videos on Windows: clips decoded by the Media Foundation source
// reader into 32-bit RGB on the player's thread, pictures in a dynamic
// Direct3D 11 texture on the renderer's.
#include <windows.h>

#include <d3d11.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <cstring>

#include "render/preview_video_io.h"
#include "runtime/utf8_file.h"

namespace {

// Taking the pointer by reference lets it be nulled after Release, so releasing twice, or
// releasing something never made, does nothing. The cleanup paths below rely on this.
template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

constexpr DWORD kVideo = DWORD(MF_SOURCE_READER_FIRST_VIDEO_STREAM);

// COM and Media Foundation are started and stopped here, so the object has to live and die on one
// thread; PreviewVideo::Impl::run makes it as a local for that reason.
class MfDecoder : public PreviewDecoder {
 public:
  MfDecoder() {
    // CoUninitialize may only balance a successful call, so each start keeps its own flag and the
    // destructor undoes just what succeeded.
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    started_ = SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_NOSOCKET));
  }
  ~MfDecoder() override {
    // The reader has to go before the library that made it is shut down, and COM goes last.
    close();
    if (started_) MFShutdown();
    if (com_) CoUninitialize();
  }
  bool ready() override { return started_; }

  bool open(const std::string& path, PreviewClip& clip) override {
    // Drops any clip still open, so reader_ is null when the chain below starts.
    close();
    IMFAttributes* attrs = nullptr;
    const std::wstring wide = rt_path(path).wstring();
    // Each step runs only if the one before succeeded. Video processing is switched on so that the
    // reader can convert a clip's own YUV pictures to RGB32. All streams are deselected before the
    // video one is chosen, so sound is not decoded.
    bool ok = SUCCEEDED(MFCreateAttributes(&attrs, 1)) &&
              SUCCEEDED(attrs->SetUINT32(MF_SOURCE_READER_ENABLE_VIDEO_PROCESSING, 1)) &&
              SUCCEEDED(MFCreateSourceReaderFromURL(wide.c_str(), attrs, &reader_)) &&
              SUCCEEDED(reader_->SetStreamSelection(DWORD(MF_SOURCE_READER_ALL_STREAMS), FALSE)) &&
              SUCCEEDED(reader_->SetStreamSelection(kVideo, TRUE)) && ask_rgb32() && current_format(clip);
    release(attrs);
    if (!ok) release(reader_);
    return ok;
  }

  // Needs an open clip, and done() after the previous sample: sample_ and buffer_ are overwritten
  // here without being released.
  PreviewRead read(PreviewSample& s) override {
    DWORD flags = 0;
    LONGLONG time = 0;
    IMFSample* sample = nullptr;
    if (FAILED(reader_->ReadSample(kVideo, 0, nullptr, &flags, &time, &sample))) {
      release(sample);
      return PreviewRead::kError;
    }
    if (flags & MF_SOURCE_READERF_ENDOFSTREAM) {
      release(sample);
      return PreviewRead::kEnd;
    }
    // The stream's own format changed: the decoder is asked for 32-bit RGB
    // again, and either change gives the pictures a new size and stride.
    bool changed = (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) != 0;
    // ask_rgb32 stands first because || would skip it when changed is already true, and the reader
    // would not be asked for RGB32 again.
    if (flags & MF_SOURCE_READERF_NATIVEMEDIATYPECHANGED) changed = ask_rgb32() || changed;
    // A change may come without a sample: it goes with the next one.
    if (changed) {
      changed_ = true;
      if (!current_format(changed_to_)) changed_to_ = PreviewClip{};  // out of bounds: the clip is given up
    }
    // A successful read can come without a sample, for instance at a gap in the stream; the player
    // then just reads again.
    if (!sample) return PreviewRead::kNothing;
    if (changed_) s.new_format = true, s.clip = changed_to_, changed_ = false;
    sample_ = sample;
    s.time = time;
    LONGLONG d = 0;
    // A missing duration becomes 0, which the player replaces with 1/30 s.
    s.duration = SUCCEEDED(sample_->GetSampleDuration(&d)) ? d : 0;
    BYTE* data = nullptr;
    DWORD length = 0;
    // If the bytes cannot be had, the sample still counts: data stays null and the player queues a
    // black picture at the right time.
    if (SUCCEEDED(sample_->ConvertToContiguousBuffer(&buffer_)) &&
        SUCCEEDED(buffer_->Lock(&data, nullptr, &length))) {
      locked_ = true;
      s.data = data, s.length = length;
    }
    return PreviewRead::kSample;
  }

  // Unlocks only after a successful Lock, and before the buffer is let go. Sample data is invalid
  // from here on. Calling it with nothing held is harmless, which close() relies on.
  void done() override {
    if (locked_) buffer_->Unlock();
    locked_ = false;
    release(buffer_);
    release(sample_);
  }

  bool rewind() override {
    PROPVARIANT at;
    PropVariantInit(&at);
    // With GUID_NULL the position is a 64-bit time in 100 ns units.
    at.vt = VT_I8;
    at.hVal.QuadPart = 0;
    const bool ok = SUCCEEDED(reader_->SetCurrentPosition(GUID_NULL, at));
    PropVariantClear(&at);
    return ok;
  }

  void close() override {
    done();
    release(reader_);
    // A change still waiting for its sample must not be handed to the next clip.
    changed_ = false;
  }

 private:
  // Asks the reader for 32-bit RGB pictures of the video stream.
  bool ask_rgb32() {
    IMFMediaType* want = nullptr;
    // Only the major type and subtype are set; size and stride are left to the reader and read
    // back by current_format.
    const bool ok = SUCCEEDED(MFCreateMediaType(&want)) &&
                    SUCCEEDED(want->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video)) &&
                    SUCCEEDED(want->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_RGB32)) &&
                    SUCCEEDED(reader_->SetCurrentMediaType(kVideo, nullptr, want));
    release(want);
    return ok;
  }
  // The size and stride of the pictures the reader gives now.
  bool current_format(PreviewClip& clip) {
    IMFMediaType* got = nullptr;
    UINT64 size = 0;
    const bool ok = SUCCEEDED(reader_->GetCurrentMediaType(kVideo, &got)) &&
                    SUCCEEDED(got->GetUINT64(MF_MT_FRAME_SIZE, &size));
    if (ok) {
      UINT32 stride = 0;
      // The size packs width in the high and height in the low 32 bits: 0x00000500000002D0 is
      // 1280x720. On failure clip stays untouched.
      clip.width = int32_t(uint32_t(size >> 32));
      clip.height = int32_t(uint32_t(size));
      // The attribute is unsigned but holds a signed stride: 0xFFFFEC00 is -5120, a 1280-pixel row
      // stored bottom row first.
      clip.stride = SUCCEEDED(got->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride)) ? int32_t(stride) : 0;
    }
    release(got);
    return ok;
  }

  bool com_ = false, started_ = false;
  bool changed_ = false;    // a format change not yet handed on with a sample
  PreviewClip changed_to_;  // its pictures
  // Non-null only while a clip is open; read() and rewind() use it unchecked.
  IMFSourceReader* reader_ = nullptr;
  IMFSample* sample_ = nullptr;
  IMFMediaBuffer* buffer_ = nullptr;
  bool locked_ = false;
};

class D3dTexture : public PreviewTexture {
 public:
  // Both pointers are borrowed without AddRef, so device and context must outlive this object.
  D3dTexture(ID3D11Device* device, ID3D11DeviceContext* context) : device_(device), context_(context) {}
  ~D3dTexture() override { release(); }

  bool create(int32_t w, int32_t h) override {
    release();
    if (!device_) return false;
    D3D11_TEXTURE2D_DESC d = {};
    d.Width = UINT(w), d.Height = UINT(h);
    d.MipLevels = 1, d.ArraySize = 1;
    // Matches the byte order of the player's frames, so rows are copied without swapping channels.
    d.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    d.SampleDesc.Count = 1, d.SampleDesc.Quality = 0;
    // Map with WRITE_DISCARD needs a dynamic texture with CPU write access.
    d.Usage = D3D11_USAGE_DYNAMIC;
    d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    if (FAILED(device_->CreateTexture2D(&d, nullptr, &texture_))) {
      texture_ = nullptr;
      return false;
    }
    if (FAILED(device_->CreateShaderResourceView(texture_, nullptr, &view_))) {
      view_ = nullptr;
      ::release(texture_);
      return false;
    }
    return true;
  }
  // The :: reaches the helper template, which this member's name would otherwise hide.
  void release() override {
    ::release(view_);
    ::release(texture_);
  }
  // No reference is added: the view is good until the next create or release.
  HdImage view() const override { return view_; }
  // The size must be the one given to create, as it is not checked here; Impl::upload makes the
  // texture anew when a frame's size differs.
  bool write(const uint32_t* pixels, int32_t w, int32_t h) override {
    D3D11_MAPPED_SUBRESOURCE m;
    if (!texture_ || FAILED(context_->Map(texture_, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) return false;
    // RowPitch may exceed w * 4, so one copy of the whole picture would skew its rows.
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(m.pData) + size_t(y) * m.RowPitch, pixels + size_t(y) * size_t(w),
                  size_t(w) * 4);
    context_->Unmap(texture_, 0);
    return true;
  }

 private:
  ID3D11Device* device_;
  ID3D11DeviceContext* context_;
  ID3D11Texture2D* texture_ = nullptr;
  ID3D11ShaderResourceView* view_ = nullptr;
};

}  // namespace

std::unique_ptr<PreviewDecoder> preview_decoder_make() { return std::make_unique<MfDecoder>(); }

std::unique_ptr<PreviewTexture> preview_texture_make(void* device, void* context) {
  return std::make_unique<D3dTexture>(static_cast<ID3D11Device*>(device),
                                      static_cast<ID3D11DeviceContext*>(context));
}
