// Picture codecs through the Windows Imaging Component, and the loader's
// worker thread. The shared factory is made by the first thread that needs it
// and kept; each worker thread makes its own in its own COM apartment.
#include "formats/image_decode.h"

#include <windows.h>
#include <wincodec.h>

#include <mutex>

// Decodes pictures to RGBA and writes PNGs through a WIC factory, and runs a procedure on a
// background thread. Both codec entries first get a factory from factory_of: the codec's own, or
// the shared one when the codec is null. Decoding then wraps the caller's bytes in a stream and
// hands the decoder to read_frame. A thread calls image_thread_init before image_codec_create,
// because creating the factory needs COM.
struct ImageCodec {
  IWICImagingFactory* factory;
};

namespace {

std::mutex shared_lock;
IWICImagingFactory* shared_factory = nullptr;
bool shared_tried = false;

IWICImagingFactory* make_factory() {
  IWICImagingFactory* f = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&f))))
    return nullptr;
  return f;
}

// A codec's own factory is returned without locking; only the null case takes shared_lock. The
// shared attempt happens once, so a failure sticks: later null-codec calls get null without
// another try.
IWICImagingFactory* factory_of(ImageCodec* codec) {
  if (codec) return codec->factory;
  std::lock_guard<std::mutex> l(shared_lock);
  if (!shared_tried) {
    shared_tried = true;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // an apartment already chosen is kept
    shared_factory = make_factory();
  }
  return shared_factory;
}

// UTF-8 to UTF-16. The length -1 makes the count include the terminator, so "abc" gives n = 4 and
// the result is cut to 3. Invalid UTF-8 gives an empty string, which image_encode_png takes as
// failure.
std::wstring widen(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.c_str(), -1, w.data(), n);
  w.resize(size_t(n - 1));
  return w;
}

template <class T>
void release(T*& p) {
  // The null check lets callers release everything after a chain of calls that stopped partway.
  if (p) p->Release();
  p = nullptr;
}

// Frame 0 of a decoder as RGBA rows; `data` and `size` are the file's bytes,
// whose plausibility is checked before the pixels are allocated.
bool read_frame(IWICImagingFactory* f, IWICBitmapDecoder* dec, const uint8_t* data, size_t size,
                std::vector<uint8_t>& rgba, int& width, int& height, int max_side) {
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* conv = nullptr;
  bool ok = false;
  UINT w = 0, h = 0;
  // Each step needs the one before it, and && stops at the first failure. The size is checked
  // here, before image_pixels allocates.
  if (SUCCEEDED(dec->GetFrame(0, &frame)) && SUCCEEDED(f->CreateFormatConverter(&conv)) &&
      SUCCEEDED(conv->Initialize(frame, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr,
                                 0.0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(conv->GetSize(&w, &h)) && image_plausible(data, size, w, h, max_side)) {
    std::vector<uint8_t> px;
    if (image_pixels(px, int(w), int(h)) &&
        SUCCEEDED(conv->CopyPixels(nullptr, w * 4, UINT(px.size()), px.data()))) {
      // The outputs change only once the copy has succeeded, so a failed decode leaves the
      // caller's picture and sides alone.
      rgba = std::move(px);
      width = int(w);
      height = int(h);
      ok = true;
    }
  }
  release(conv);
  release(frame);
  return ok;
}

}  // namespace

ImageCodec* image_codec_create() {
  IWICImagingFactory* f = make_factory();
  if (!f) return nullptr;
  return new ImageCodec{f};
}

void image_codec_release(ImageCodec* codec) {
  if (!codec) return;
  codec->factory->Release();
  delete codec;
}

void image_thread_init() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

bool image_decode_available() { return true; }

bool image_decode_memory(const uint8_t* data, size_t size, ImageCodec* codec,
                         std::vector<uint8_t>& rgba, int& width, int& height, int max_side) {
  IWICImagingFactory* f = factory_of(codec);
  // InitializeFromMemory takes a 32-bit length; a larger size would be cut short by the DWORD
  // cast.
  if (!f || size == 0 || size > 0xFFFFFFFFu) return false;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* dec = nullptr;
  bool ok = false;
  // The stream reads straight from `data` without copying it, so the bytes must stay valid until
  // both objects are released below.
  if (SUCCEEDED(f->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))) &&
      SUCCEEDED(f->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &dec)))
    ok = read_frame(f, dec, data, size, rgba, width, height, max_side);
  release(dec);
  release(stream);
  return ok;
}

bool image_encode_png(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                      int height) {
  IWICImagingFactory* f = factory_of(nullptr);
  std::wstring wide = widen(path);
  if (!f || wide.empty()) return false;
  // Needs at least width * height * 4 bytes in `rgba`. The copy is reordered for the encoder: a
  // pixel 10, 20, 30, 255 becomes 30, 20, 10, 255.
  std::vector<uint8_t> bgra(rgba.begin(), rgba.begin() + ptrdiff_t(size_t(width) * height * 4));
  for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* enc = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // SetPixelFormat may replace `format` with the nearest one the encoder supports, hence the
  // comparison before writing. The frame must be committed before the encoder.
  bool ok = SUCCEEDED(f->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(f->CreateEncoder(GUID_ContainerFormatPng, nullptr, &enc)) &&
            SUCCEEDED(enc->Initialize(stream, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(enc->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->SetSize(UINT(width), UINT(height))) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) &&
            IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
            SUCCEEDED(frame->WritePixels(UINT(height), UINT(width) * 4, UINT(bgra.size()), bgra.data())) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(enc->Commit());
  release(frame);
  release(enc);
  release(stream);
  return ok;
}

struct ImageWorker {
  HANDLE thread;
  void (*proc)(void*);
  void* arg;
};

namespace {

DWORD WINAPI worker_main(LPVOID p) {
  auto* w = static_cast<ImageWorker*>(p);
  w->proc(w->arg);
  return 0;
}

}  // namespace

ImageWorker* image_worker_start(void (*proc)(void*), void* arg) {
  auto* w = new ImageWorker{};
  // Set before CreateThread, since the new thread may read both fields at once. It must not rely
  // on `thread`, which is assigned only after CreateThread returns.
  w->proc = proc;
  w->arg = arg;
  w->thread = CreateThread(nullptr, 0, worker_main, w, 0, nullptr);
  if (!w->thread) {
    delete w;
    return nullptr;
  }
  SetThreadPriority(w->thread, THREAD_PRIORITY_BELOW_NORMAL);
  return w;
}

// Call once per worker, and not from the worker's own procedure, which would wait for itself
// forever. The worker is freed only after the wait because worker_main reads it.
void image_worker_join(ImageWorker* worker) {
  if (!worker) return;
  WaitForSingleObject(worker->thread, INFINITE);
  CloseHandle(worker->thread);
  delete worker;
}
