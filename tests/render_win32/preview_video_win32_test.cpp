// The preview videos on Windows: Media Foundation's decoder on a clip it made
// itself (skipped where the system cannot make one), a corrupt clip's one log
// line, and a scripted clip's frame in the Direct3D 11 texture.
#include <windows.h>

#include <d3d11.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "render/preview_video.h"
#include "render/preview_video_io.h"
#include "render/fe_draw_state.h"
#include "runtime/log.h"
#include "tests/frontend/preview_kit.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so the log can be polled before it exists.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// n frames of 64 x 48 at 30 a second, frame i grey level 40 + 50 i, as H.264
// in MP4 by Media Foundation's own sink writer; false where it has no encoder.
bool make_clip(const std::string& path, int n) {
  constexpr UINT32 w = 64, h = 48;
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return false;
  // From here each step runs only while ok holds, and every path reaches the releases at the end,
  // where null pointers are passed over.
  bool ok = SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_NOSOCKET));
  IMFSinkWriter* writer = nullptr;
  IMFMediaType* out = nullptr;
  IMFMediaType* in = nullptr;
  DWORD stream = 0;
  const std::wstring wide = fs::path(path).wstring();
  // Media Foundation packs pairs into 64 bits, the first value in the high half: 64 over 48 for
  // the size, 30 over 1 for the rate.
  auto video_type = [&](IMFMediaType* t, const GUID& sub) {
    return SUCCEEDED(t->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video)) && SUCCEEDED(t->SetGUID(MF_MT_SUBTYPE, sub)) &&
           SUCCEEDED(t->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive)) &&
           SUCCEEDED(t->SetUINT64(MF_MT_FRAME_SIZE, UINT64(w) << 32 | h)) &&
           SUCCEEDED(t->SetUINT64(MF_MT_FRAME_RATE, UINT64(30) << 32 | 1)) &&
           SUCCEEDED(t->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, UINT64(1) << 32 | 1));
  };
  // The order matters: AddStream takes the encoded type and gives the stream index,
  // SetInputMediaType needs that index for the raw type, and BeginWriting comes after both.
  ok = ok && SUCCEEDED(MFCreateSinkWriterFromURL(wide.c_str(), nullptr, nullptr, &writer)) &&
       SUCCEEDED(MFCreateMediaType(&out)) && video_type(out, MFVideoFormat_H264) &&
       SUCCEEDED(out->SetUINT32(MF_MT_AVG_BITRATE, 400000)) && SUCCEEDED(writer->AddStream(out, &stream)) &&
       SUCCEEDED(MFCreateMediaType(&in)) && video_type(in, MFVideoFormat_RGB32) &&
       SUCCEEDED(writer->SetInputMediaType(stream, in, nullptr)) && SUCCEEDED(writer->BeginWriting());
  for (int i = 0; ok && i < n; ++i) {
    IMFMediaBuffer* buf = nullptr;
    IMFSample* s = nullptr;
    BYTE* data = nullptr;
    ok = SUCCEEDED(MFCreateMemoryBuffer(w * h * 4, &buf)) && SUCCEEDED(buf->Lock(&data, nullptr, nullptr));
    if (ok) {
      // One value in every byte makes a grey picture whatever the channel order: 40, 90, 140 for
      // three frames. The level must fit a byte, so i may go up to 4 (240).
      std::memset(data, 40 + 50 * i, w * h * 4);
      buf->Unlock();
      // A new buffer's current length is zero, so it must be set or the sample would carry no
      // data. Times are in units of 100 ns, and 333333 of them are one thirtieth of a second.
      ok = SUCCEEDED(buf->SetCurrentLength(w * h * 4)) && SUCCEEDED(MFCreateSample(&s)) &&
           SUCCEEDED(s->AddBuffer(buf)) && SUCCEEDED(s->SetSampleTime(LONGLONG(333333) * i)) &&
           SUCCEEDED(s->SetSampleDuration(333333)) && SUCCEEDED(writer->WriteSample(stream, s));
    }
    if (s) s->Release();
    if (buf) buf->Release();
  }
  // Finalize completes the MP4; until then the file cannot be played.
  ok = ok && SUCCEEDED(writer->Finalize());
  if (in) in->Release();
  if (out) out->Release();
  if (writer) writer->Release();
  // Shut down only after every Media Foundation object is released, and leave COM last.
  MFShutdown();
  CoUninitialize();
  return ok;
}

TEST(PreviewVideoWin32, MediaFoundationDecodesAndLoopsAClip) {
  const std::string path = (fs::path(::testing::TempDir()) / "preview_made.mp4").string();
  bool made = false;
  std::thread maker([&] { made = make_clip(path, 3); });  // COM of its own
  maker.join();
  if (!made || !fs::exists(path) || fs::file_size(path) == 0) GTEST_SKIP() << "Media Foundation cannot make an H.264 clip here";
  std::unique_ptr<PreviewDecoder> dec = preview_decoder_make();
  ASSERT_TRUE(dec->ready());
  PreviewClip clip;
  if (!dec->open(path, clip)) GTEST_SKIP() << "Media Foundation cannot read back its own clip here";
  EXPECT_EQ(clip.width, 64);
  EXPECT_EQ(clip.height, 48);
  // The second pass shows that rewind brings back the same three frames from the first.
  for (int pass = 0; pass < 2; ++pass) {
    int frames = 0;
    // Bounds the reads, so a decoder that never reports the end fails on the frame count and does
    // not hang the test.
    for (int guard = 0; guard < 100; ++guard) {
      PreviewSample s;
      const PreviewRead r = dec->read(s);
      if (r == PreviewRead::kEnd) break;
      ASSERT_NE(r, PreviewRead::kError);
      // A read may succeed without a picture; it uses up a turn of the guard but is not counted as
      // a frame.
      if (r != PreviewRead::kSample) continue;
      ASSERT_NE(s.data, nullptr);
      // The middle pixel's green keeps the frame's grey, give or take the codec.
      const size_t mid = size_t(24) * size_t(std::abs(clip.stride ? clip.stride : 256)) + 32 * 4;
      // With a stride of 256 the pixel is at 24 * 256 + 32 * 4 = 6272 and its green one byte on.
      // The tolerance of 12 is below half the step of 50, so a frame out of order fails.
      EXPECT_NEAR(int(s.data[mid + 1]), 40 + 50 * frames, 12) << "pass " << pass << " frame " << frames;
      // The sample's bytes are read before this call, which ends their use.
      dec->done();
      ++frames;
    }
    EXPECT_EQ(frames, 3) << "pass " << pass;
    ASSERT_TRUE(dec->rewind());
  }
  dec->close();
  fs::remove(path);
}

TEST(PreviewVideoWin32, ACorruptClipLogsOneLine) {
  const std::string root = (fs::path(::testing::TempDir()) / "preview_corrupt").string();
  fs::create_directories(root);
  {
    std::ofstream f(root + "/preview_bad.mp4", std::ios::binary);
    // The length is given because the text starts with zero bytes, which would end it at once. The
    // literal is split because the f of ftyp is a hex digit and would join the \x18 escape.
    f << std::string("\0\0\0\x18" "ftypmp42", 12) << std::string(500, '\x5a');
  }
  std::ofstream(root + "/preview_none.mp4");  // no bytes at all
  const std::string log = (fs::path(::testing::TempDir()) / "preview_corrupt.log").string();
  // Lines left by an earlier run would otherwise be found and counted.
  std::remove(log.c_str());
  rt_log_to(log.c_str());
  {
    // The inner block destroys the player before the log is closed and counted.
    PreviewVideo v;
    v.init(nullptr, nullptr, root);
    for (const char* name : {"bad", "none"}) {
      const std::string line = std::string("preview video: cannot decode ") + root + "/preview_" + name + ".mp4";
      bool seen = false;
      // Polls for at least five seconds in all (2500 turns of 2 ms), asking for the frame each
      // time; it must stay null throughout.
      for (int i = 0; i < 2500 && !seen; ++i) {
        EXPECT_EQ(v.frame(name), nullptr);
        seen = read_text(log).find(line) != std::string::npos;
        Sleep(2);
      }
      EXPECT_TRUE(seen) << line;
      // More requests after the failure is logged; a repeated line would show in the count below.
      for (int i = 0; i < 20; ++i) EXPECT_EQ(v.frame(name), nullptr);
    }
  }
  rt_log_close();
  const std::string text = read_text(log);
  size_t lines = 0;
  // Counts every occurrence by searching again one character past the last; two bad clips must
  // give exactly two.
  for (size_t at = text.find("cannot decode"); at != std::string::npos; at = text.find("cannot decode", at + 1)) ++lines;
  EXPECT_EQ(lines, 2u) << text;
  fs::remove_all(root);
}

class PreviewVideoDeviceWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = render_module_dir() + "hd";
    fs::create_directories(folder);
    // An empty file is enough, since the pictures come from the script under the same path.
    std::ofstream(folder + "/preview_win32_test.mp4");
    preview_kit::Clip clip;
    // Four pixels by two, 16 bytes a row at four bytes a pixel.
    clip.clip = {4, 2, 16};
    clip.samples = {preview_kit::tagged(0, 4, 2, 0x60)};
    // The first row red, the second blue, over the grey.
    for (int x = 0; x < 4; ++x) clip.samples[0].bytes[size_t(4 * x + 2)] = 0xff;
    // Pixels 4 to 7 are the second row; blue is byte 0 of a pixel and red byte 2.
    for (int x = 4; x < 8; ++x) clip.samples[0].bytes[size_t(4 * x)] = 0xff;
    script.clips[folder + "/preview_win32_test.mp4"] = clip;
    preview_kit::install(script);
    preview_video_io_for_tests(preview_kit::make_decoder, nullptr);  // the Direct3D 11 texture
    const std::string skip = out.open(320, 180);
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  void TearDown() override {
    {
      // Lets a decoder still waiting on the script run on before the renderer is closed; the flag
      // is set under the script's lock so that the wake-up is not missed.
      std::lock_guard<std::mutex> l(script.m);
      script.free_run = true;
      script.cv.notify_all();
    }
    out.close();
    preview_kit::uninstall();
    fs::remove(folder + "/preview_win32_test.mp4");
  }

  std::string folder;
  preview_kit::Script script;
  OverlayDevice out;
};

TEST_F(PreviewVideoDeviceWin32, TheFrameIsInTheDynamicTexture) {
  PreviewVideo& v = out.d->fe->preview;
  EXPECT_EQ(v.frame("win32_test"), nullptr);
  script.give(1);
  ASSERT_TRUE(script.served_then_waits(1));
  auto* view = static_cast<ID3D11ShaderResourceView*>(v.frame("win32_test"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(v.frame("win32_test"), view);  // the same picture while no new frame is due
  // Read the texture back through a staging copy.
  ID3D11Resource* res = nullptr;
  // GetResource and QueryInterface each add a reference: res is dropped at once, and tex is held
  // until the end.
  view->GetResource(&res);
  ID3D11Texture2D* tex = nullptr;
  ASSERT_TRUE(SUCCEEDED(res->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&tex))));
  res->Release();
  D3D11_TEXTURE2D_DESC d;
  tex->GetDesc(&d);
  EXPECT_EQ(d.Width, 4u);
  EXPECT_EQ(d.Height, 2u);
  EXPECT_EQ(d.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  EXPECT_EQ(d.Usage, D3D11_USAGE_DYNAMIC);
  // The CPU cannot read a dynamic texture. The copy keeps the size and format, which CopyResource
  // needs to match, and a staging texture may have no bind flags.
  d.Usage = D3D11_USAGE_STAGING, d.BindFlags = 0, d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  auto* device = static_cast<ID3D11Device*>(out.d->dev->native_device());
  auto* context = static_cast<ID3D11DeviceContext*>(out.d->dev->native_context());
  ID3D11Texture2D* staging = nullptr;
  ASSERT_TRUE(SUCCEEDED(device->CreateTexture2D(&d, nullptr, &staging)));
  context->CopyResource(staging, tex);
  D3D11_MAPPED_SUBRESOURCE m;
  // Without the do-not-wait flag, Map blocks until the copy is finished.
  ASSERT_TRUE(SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &m)));
  // B, G, R, A in memory: the top row red over grey, the bottom row blue over grey, alpha on.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint32_t px;
      // Rows are stepped by RowPitch, which may be more than the 16 bytes of pixels.
      std::memcpy(&px, static_cast<const uint8_t*>(m.pData) + size_t(y) * m.RowPitch + 4 * size_t(x), 4);
      // Read as a little-endian number, the bytes 60 60 ff ff are 0xffff6060, the red row.
      EXPECT_EQ(px, y == 0 ? 0xffff6060u : 0xff6060ffu) << x << "," << y;
    }
  context->Unmap(staging, 0);
  staging->Release();
  tex->Release();
}

}  // namespace
