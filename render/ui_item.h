// One vector element of an overlay, in output pixels (origin top left, y
// down), as every overlay builder hands it to the overlay drawer.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The x, y pairs of an item. Up to four points (a quad's corners, a short
// line) live in the item itself: a front-end picture can hold thousands of
// quads, and a heap block for each costs more than building the quad.
// After share(), copies hold the same block, counted, instead of copies of
// the values: a long outline stroked several times each frame (a course
// map's shadow, edge, surface and centre line) is then neither copied nor
// freshly allocated per stroke. A shared block is never written: any
// non-const access first gives the object values of its own.
class UiPoints {
 public:
  using value_type = float;
  using iterator = float*;
  using const_iterator = const float*;

  UiPoints() {}  // the room in the item is left unwritten until it is used
  UiPoints(std::initializer_list<float> v) { assign(v.begin(), v.size()); }
  UiPoints(const std::vector<float>& v) { assign(v.data(), v.size()); }
  UiPoints(const UiPoints& o) { copy(o); }
  UiPoints(UiPoints&& o) noexcept { take(o); }
  UiPoints& operator=(const UiPoints& o) {
    if (this == &o) return *this;
    if (o.shared())
      release(), copy(o);
    else
      assign(o.data(), o.n_);
    return *this;
  }
  UiPoints& operator=(std::initializer_list<float> v) {
    assign(v.begin(), v.size());
    return *this;
  }
  UiPoints& operator=(UiPoints&& o) noexcept {
    if (this != &o) release(), take(o);
    return *this;
  }
  ~UiPoints() { release(); }

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  float* data() {
    own();
    return on_heap() ? heap_ : local_;
  }
  const float* data() const { return shared() ? heap_ + 1 : on_heap() ? heap_ : local_; }
  float& operator[](size_t i) { return data()[i]; }
  float operator[](size_t i) const { return data()[i]; }
  float* begin() { return data(); }
  float* end() { return data() + n_; }
  const float* begin() const { return data(); }
  const float* end() const { return data() + n_; }

  void clear() {
    if (shared()) release();
    n_ = 0;
  }
  // Copies made from now on share these values (kept in the item itself
  // when there are few: nothing to gain).
  void share() {
    if (!on_heap()) return;
    float* b = new float[1 + n_];
    new (b) std::atomic<uint32_t>(1);
    std::copy(heap_, heap_ + n_, b + 1);
    delete[] heap_;
    heap_ = b;
    cap_ = kShared;
  }
  // Whether the values are in a block other copies may hold.
  bool shared() const { return cap_ == kShared; }
  void push_back(float v) {
    own();
    if (n_ == cap_) grow(size_t(cap_) * 2);
    data()[n_++] = v;
  }
  // New values are 0.
  void resize(size_t n) {
    grow(n);
    if (n > n_) std::fill(data() + n_, data() + n, 0.0f);
    n_ = uint32_t(n);
  }

  friend bool operator==(const UiPoints& a, const UiPoints& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr uint32_t kLocal = 8, kShared = 0xffffffffu;

  // A shared block is one of floats, as an own one: its first holds the
  // count of its holders, the values follow.
  using Holders = std::atomic<uint32_t>;
  static_assert(sizeof(Holders) == sizeof(float) && alignof(Holders) <= alignof(float));
  static Holders& holders(float* block) { return *std::launder(reinterpret_cast<Holders*>(block)); }
  static void drop(float* block) {
    if (holders(block).fetch_sub(1, std::memory_order_acq_rel) == 1) delete[] block;
  }

  bool on_heap() const { return cap_ > kLocal && cap_ != kShared; }
  void copy(const UiPoints& o) {
    if (o.shared()) {
      holders(o.heap_).fetch_add(1, std::memory_order_relaxed);
      heap_ = o.heap_, n_ = o.n_, cap_ = kShared;
    } else {
      assign(o.data(), o.n_);
    }
  }
  // Values of this object's own in place of a shared block.
  void own() {
    if (!shared()) return;
    float* b = heap_;
    const uint32_t n = n_;
    n_ = 0, cap_ = kLocal;
    assign(b + 1, n);
    drop(b);
  }
  // Room for at least n values, keeping the ones held.
  void grow(size_t n) {
    own();
    if (n <= cap_) return;
    float* p = new float[n];
    std::copy(data(), data() + n_, p);
    if (on_heap()) delete[] heap_;
    heap_ = p;
    cap_ = uint32_t(n);
  }
  void assign(const float* p, size_t n) {
    n_ = 0;
    grow(n);
    std::copy(p, p + n, data());
    n_ = uint32_t(n);
  }
  void take(UiPoints& o) {
    n_ = o.n_, cap_ = o.cap_;
    if (o.on_heap() || o.shared())
      heap_ = o.heap_;
    else
      std::copy(o.local_, o.local_ + o.n_, local_);
    o.n_ = 0, o.cap_ = kLocal;
  }
  void release() {
    if (shared())
      drop(heap_);
    else if (on_heap())
      delete[] heap_;
    n_ = 0, cap_ = kLocal;
  }

  // cap_ kShared: heap_ is a shared block; else above kLocal: the values are at heap_
  uint32_t n_ = 0, cap_ = kLocal;
  union {
    float local_[kLocal];
    float* heap_;
  };
};

// The text of an item. Most items are shapes without one, so the string is
// held on the heap only when there is text: the item stays small, and a
// picture of thousands of quads has less to write and free each frame.
class UiText {
 public:
  UiText() {}
  UiText(const char* s) { assign(s); }
  UiText(const std::string& s) { assign(s); }
  UiText(std::string&& s) { assign(std::move(s)); }
  UiText(const UiText& o) { assign(o.str()); }
  UiText(UiText&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  UiText& operator=(const UiText& o) {
    if (this != &o) assign(o.str());
    return *this;
  }
  UiText& operator=(UiText&& o) noexcept {
    if (this != &o) delete s_, s_ = std::exchange(o.s_, nullptr);
    return *this;
  }
  UiText& operator=(const char* s) { return assign(s); }
  UiText& operator=(const std::string& s) { return assign(s); }
  UiText& operator=(std::string&& s) { return assign(std::move(s)); }
  ~UiText() { delete s_; }

  const std::string& str() const { return s_ ? *s_ : none(); }
  operator const std::string&() const { return str(); }
  size_t size() const { return str().size(); }
  bool empty() const { return !s_ || s_->empty(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  char operator[](size_t i) const { return str()[i]; }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  template <typename... A>
  size_t find(A&&... a) const { return str().find(std::forward<A>(a)...); }
  template <typename... A>
  size_t rfind(A&&... a) const { return str().rfind(std::forward<A>(a)...); }
  template <typename... A>
  UiText& assign(A&&... a) {
    if (!s_) s_ = new std::string;
    s_->assign(std::forward<A>(a)...);
    if (s_->empty()) delete s_, s_ = nullptr;
    return *this;
  }

  friend bool operator==(const UiText& a, const UiText& b) { return a.str() == b.str(); }
  friend bool operator==(const UiText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const UiText& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const std::string& a, const UiText& b) { return a + b.str(); }
  friend std::string operator+(const char* a, const UiText& b) { return a + b.str(); }
  friend std::string operator+(const UiText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const UiText& a, const char* b) { return a.str() + b; }
  friend std::ostream& operator<<(std::ostream& o, const UiText& t) { return o << t.str(); }

 private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::string* s_ = nullptr;
};

struct UiItem {
  UiItem() {}  // provided, so that a new item is not zeroed whole before its fields are set
  enum Kind : uint8_t {
    kGradientRect = 0,  // (x0, y0)-(x1, y1), colour at the top, colour2 at the bottom
    kRoundRect = 1,     // corners as 0, corner radius `size`, vertical gradient
    kDisc = 2,          // centre (x0, y0), radius `size`; colour centre, colour2 rim
    kText = 3,          // anchor (x0, y0), cap height `size`, `mode` alignment
    kLine = 4,          // (x0, y0) to (x1, y1), width `size`
    kStroke = 5,        // polyline `points`, width `size`, closed when mode is 1
    kDot = 6,           // centre (x0, y0), radius `size`, ring of width `outline`
    kQuad = 7,          // four corners in `points`, edge feather `outline`
  };
  Kind kind = kGradientRect;  // other values draw nothing
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float size = 0;
  // A builder sets only what its kind reads: an item left alone is opaque
  // white, and a text left-aligned.
  uint32_t colour = 0xFFFFFFFFu, colour2 = 0xFFFFFFFFu;  // 0xAABBGGRR
  int32_t mode = -1;  // text: <0 left edge at x0, 0 centred, >0 right edge; stroke: 1 closed
  float shadow = 0;
  float outline = 0;
  uint32_t outline_colour = 0xFF000000u;
  UiText text;
  UiPoints points;  // x, y pairs
};

// The in-game overlay of this frame (panels, toasts, the save notice).
extern std::vector<UiItem> g_ui;
