// The memory-card image and its file service. The image in memory is the
// card; the file beside it is rewritten whole, through a temporary file
// renamed over it, once the game's request has ended: a save is several card
// operations (an erase, a create, the writes), and the file takes them
// together once the card has been left alone for a second, so a save that
// fails or is cut off part-way never leaves a half-made file. Each operation
// meanwhile rewrites the file with the bytes it holds, so a disk that cannot
// take a write is known at that operation and the game hears of it; the
// card then goes back to the file's image. The second's write and the
// autosave's, which can fall in the middle of a race, go to a thread of
// their own; the result is taken in at a later vertical blank, and every
// other write, the close and the quit wait for it first, so two writes never
// meet at the file.
#include "runtime/memcard.h"
#include "runtime/card_writer.h"
#include "runtime/utf8_file.h"
#include "runtime/file_replace.h"
#include "runtime/save_notice.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFree = 0xA0, kFirst = 0x51, kMiddle = 0x52, kLast = 0x53;
constexpr uint32_t kNoLink = 0xFFFF;
constexpr uint32_t kCreate = 0x200;
constexpr int kMaxBlocks = 15;
constexpr int kNameMax = 20;
constexpr int kHandles = 16;
constexpr int kFirstHandle = 2;

struct CardFile {
  bool open;
  int blocks[kMaxBlocks];
  int count;
  uint32_t pos;
  uint32_t size;
  std::string name;
};

uint8_t img[kCardSize];
uint8_t committed[kCardSize];  // the image the file holds
uint8_t base[kCardSize];       // the card as the game's request under way found it
bool in_request = false;       // a request of the game's is under way
bool pending = false;          // img holds changes the file does not
int quiet_frames = 0;          // vertical blanks since the last change
constexpr int kQuietFrames = 60;
std::string path;
bool present = false;
bool saving = true;       // false: the file exists but could not be read; never touch it
bool keep_aside = false;  // the file holds no card image: move it away before the first write
bool told_not_saving = false;
CardFile fds[kHandles];
std::string dir_pattern;
int dir_iter = kMaxBlocks + 1;
bool ta_synced = false;

CardWriter::Replace replace_fn = nullptr;  // tests: a slow or failing disk
uint8_t sent[kCardSize];    // the image handed to the writer
bool in_flight = false;     // handed over, its result not yet taken in
uint64_t changes = 0;       // counts the changes to img
uint64_t sent_changes = 0;  // the count when the image was handed over

// Built on first use and ended at the program's exit, which waits for the
// write under way.
CardWriter& writer() {
  static CardWriter w;
  return w;
}

ReplaceResult replace_file(const std::string& p, const uint8_t* im) {
  return (replace_fn ? replace_fn : file_replace)(p, im, kCardSize);
}

uint8_t* frame(uint8_t* im, uint32_t n) { return im + n * kCardFrame; }
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t get16(const uint8_t* p) { return p[0] | p[1] << 8; }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void checksum(uint8_t* f) {
  uint8_t x = 0;
  for (uint32_t i = 0; i < kCardFrame - 1; ++i) x ^= f[i];
  f[kCardFrame - 1] = x;
}

std::string entry_name(const uint8_t* f) {
  std::string s;
  for (int i = 0; i < kNameMax && f[10 + i]; ++i) s += char(f[10 + i]);
  return s;
}

bool block_free(const uint8_t* im, int b) {
  return (get32(im + b * kCardFrame) & 0xF0) == kFree;
}

void format_image(uint8_t* im) {
  std::memset(im, 0, kCardSize);
  uint8_t* h = frame(im, 0);
  h[0] = 'M';
  h[1] = 'C';
  checksum(h);
  for (uint32_t n = 1; n <= kMaxBlocks; ++n) {
    uint8_t* f = frame(im, n);
    put32(f, kFree);
    put16(f + 8, kNoLink);
    checksum(f);
  }
  for (uint32_t n = 16; n <= 35; ++n) {
    uint8_t* f = frame(im, n);
    std::memset(f, 0xFF, 4);
    f[8] = f[9] = 0xFF;
    checksum(f);
  }
  std::memcpy(frame(im, 63), h, kCardFrame);
}

// "bu00:NAME" names card 1's files; the fifth character is not checked.
bool card_name(const std::string& full, std::string& name) {
  if (full.size() < 4 || full.compare(0, 4, "bu00") != 0) return false;
  name = full.size() > 5 ? full.substr(5) : std::string();
  return true;
}

int find_file(const uint8_t* im, const std::string& name) {
  for (int b = 1; b <= kMaxBlocks; ++b) {
    const uint8_t* f = im + b * kCardFrame;
    if (get32(f) == kFirst && entry_name(f) == name) return b;
  }
  return 0;
}

// Follows a chain from its first block into out until a block without a
// link; false when it meets damage first: a link off the card, a block that
// is no middle or last block, or one it has already visited (a loop, and so
// never more blocks than the card has). *n counts the blocks visited.
bool walk(const uint8_t* im, int first, int* out, int* n) {
  bool seen[kMaxBlocks + 1] = {};
  *n = 0;
  for (int b = first;;) {
    seen[b] = true;
    out[(*n)++] = b;
    uint32_t link = get16(im + b * kCardFrame + 8);
    if (link == kNoLink) return true;
    if (link >= uint32_t(kMaxBlocks)) return false;
    b = int(link) + 1;
    uint32_t type = get32(im + b * kCardFrame);
    if (seen[b] || (type != kMiddle && type != kLast)) return false;
  }
}

// The file's blocks in chain order, or 0 when its chain is damaged or
// shares a block with another file's: a write through such a chain would
// land in someone else's save.
int chain(const uint8_t* im, int first, int* out) {
  int n = 0;
  if (first < 1 || first > kMaxBlocks || !walk(im, first, out, &n)) return 0;
  bool mine[kMaxBlocks + 1] = {};
  for (int i = 0; i < n; ++i) mine[out[i]] = true;
  for (int o = 1; o <= kMaxBlocks; ++o) {
    if (o == first || get32(im + o * kCardFrame) != kFirst) continue;
    int other[kMaxBlocks], m = 0;
    walk(im, o, other, &m);
    for (int i = 0; i < m; ++i)
      if (mine[other[i]]) return 0;
  }
  return n;
}

// The chain of the file named, or 0 with a log line when it is damaged.
int sound_chain(const uint8_t* im, int first, const std::string& name, int* out) {
  int n = chain(im, first, out);
  if (!n) rt_log(0, "memory card: the block chain of %s is damaged; the file is left as it is", name.c_str());
  return n;
}

int free_blocks(const uint8_t* im) {
  int n = 0;
  for (int b = 1; b <= kMaxBlocks; ++b) n += block_free(im, b);
  return n;
}

// Writes a chain of count free blocks for a new file; 0 when there is no room.
int create_chain(uint8_t* im, const std::string& name, uint32_t count) {
  if (count < 1 || count > kMaxBlocks) return 0;
  int blocks[kMaxBlocks];
  uint32_t n = 0;
  for (int b = 1; b <= kMaxBlocks && n < count; ++b)
    if (block_free(im, b)) blocks[n++] = b;
  if (n < count) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* f = frame(im, uint32_t(blocks[i]));
    std::memset(f, 0, kCardFrame);
    bool last = i + 1 == count;
    if (i == 0) {
      put32(f, kFirst);
      put32(f + 4, count * kCardBlock);
      std::memcpy(f + 10, name.data(), name.size() < size_t(kNameMax) ? name.size() : kNameMax);
    } else {
      put32(f, last ? kLast : kMiddle);
    }
    put16(f + 8, last ? kNoLink : uint32_t(blocks[i + 1] - 1));
    checksum(f);
    std::memset(im + blocks[i] * kCardBlock, 0, kCardBlock);
  }
  return blocks[0];
}

void erase_blocks(uint8_t* im, const int* blocks, int n) {
  for (int i = 0; i < n; ++i) {
    uint8_t* f = frame(im, uint32_t(blocks[i]));
    put32(f, (get32(f) & 0x0F) | kFree);
    checksum(f);
  }
}

enum class Ready { kNoFile, kNo, kGo };

// What comes before a write of the file: kNoFile when the card has none,
// kNo (and a log line) when it is not to be written.
Ready ready_to_write() {
  if (path.empty()) return Ready::kNoFile;
  if (!saving) {
    if (!told_not_saving)
      rt_log(0, "memory card: %s could not be read at start; changes are not saved", path.c_str());
    told_not_saving = true;
    return Ready::kNo;
  }
  std::error_code ec;
  fs::path parent = rt_path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (keep_aside) {
    AsideResult a = file_keep_aside(path);
    if (a.step == AsideStep::kNoName) {
      rt_log(0, "memory card: no free name to keep %s aside; not saved", path.c_str());
      return Ready::kNo;
    }
    if (a.step == AsideStep::kCannotMove) {
      rt_log(0, "memory card: cannot move %s aside: %s; not saved", path.c_str(), a.why.c_str());
      return Ready::kNo;
    }
    if (a.step == AsideStep::kMoved)
      rt_log(0, "memory card: %s held no card image; kept as %s", path.c_str(), a.aside.c_str());
    keep_aside = false;
  }
  return Ready::kGo;
}

// Says a write's failure; false when the file was not replaced. The player
// hears of it unless a later image, still to be written, replaces it.
bool told(const ReplaceResult& r, bool to_player = true) {
  if (r.step == ReplaceStep::kOpen)
    rt_log(0, "memory card: cannot write %s: %s", r.temp.c_str(), r.why.c_str());
  else if (r.step == ReplaceStep::kWrite)
    rt_log(0, "memory card: writing %s failed", r.temp.c_str());
  else if (r.step == ReplaceStep::kRename)
    rt_log(0, "memory card: cannot replace %s: %s", path.c_str(), r.why.c_str());
  if (!r && to_player) rt_player_file_unsaved("memory card", path, r.why.empty() ? "write error" : r.why);
  return bool(r);
}

// The result of the writer's write, once it has ended: the file holds the
// image handed over, or the changes wait for the next try.
void take_in() {
  if (!in_flight) return;
  const std::vector<CardWriter::Done> done = writer().take();
  bool latest = false, latest_ok = false;
  for (const CardWriter::Done& d : done) {
    if (d.serial == sent_changes) {
      latest = true;
      latest_ok = told(d.result, true);
    } else {
      told(d.result, false);  // an older image, which the latest replaces
    }
  }
  if (!latest) return;  // the latest image is still on its way
  in_flight = false;
  if (!latest_ok) {
    pending = saving;
    quiet_frames = 0;
    return;
  }
  std::memcpy(committed, sent, kCardSize);
  pending = changes != sent_changes;
}

// Before a write on this thread, a close or a quit: the writer's write has
// ended and its result is taken in.
void drain() {
  if (!in_flight) return;
  writer().wait_idle();
  take_in();
}

// Writes the image im to the file; false (and a log line) when the file was
// not replaced.
bool write_image(const uint8_t* im) {
  drain();
  Ready r = ready_to_write();
  if (r != Ready::kGo) return r == Ready::kNoFile;
  return told(replace_file(path, im));
}

// The card's changes reach the file now; false when they did not (they
// are tried again once the card has been left alone).
bool save() {
  drain();
  in_request = false;
  if (!write_image(img)) {
    pending = saving;
    quiet_frames = 0;
    return false;
  }
  std::memcpy(committed, img, kCardSize);
  pending = false;
  return true;
}

// save() with the file written by the writer: true when the image is handed
// over (or the card has no file), false when the card is not to be written.
// The write's own result is taken in at a later vertical blank.
bool save_in_background() {
  // A write still under way is not waited for: the writer takes this newer
  // image after it (or in place of one not yet begun), so the file ends as
  // the latest image whichever way the disk goes.
  take_in();
  in_request = false;
  Ready r = ready_to_write();
  if (r == Ready::kGo) {
    std::memcpy(sent, img, kCardSize);
    sent_changes = changes;
    in_flight = true;
    pending = true;  // until the write's result is taken in
    writer().submit(path, sent, kCardSize, changes);
    return true;
  }
  if (r == Ready::kNoFile) {
    std::memcpy(committed, img, kCardSize);
    pending = false;
    return true;
  }
  pending = saving;
  quiet_frames = 0;
  return false;
}

// Before an operation of the game's changes the card: the first of a
// request keeps the card as it was, for a failure to go back to.
void begin() {
  if (in_request) return;
  std::memcpy(base, img, kCardSize);
  in_request = true;
}

// The operation has changed the card: the file is rewritten with the image
// it holds, so a failure is known now, and the change waits for the
// request's end. On a failure the card goes back to what the request found,
// the half-made request undone and the files it had open given up.
bool change() {
  if (!saving) return write_image(img);  // logged once; the card lives in memory
  if (!write_image(committed)) {
    std::memcpy(img, base, kCardSize);
    for (CardFile& f : fds) f = CardFile{};  // their files may be undone too
    in_request = false;
    return false;
  }
  pending = true;
  ++changes;
  quiet_frames = 0;
  return true;
}

CardFile* handle(int32_t fd) {
  if (fd < 0 || fd >= kHandles || !fds[fd].open) return nullptr;
  return &fds[fd];
}

// Whether the open file's blocks are still its file's: an erase, a format or
// a raw write since it was opened may have given them to another file.
bool still_stands(const CardFile& f) {
  int blocks[kMaxBlocks];
  int n = chain(img, find_file(img, f.name), blocks);
  if (n == f.count && std::memcmp(blocks, f.blocks, sizeof(int) * size_t(n)) == 0) return true;
  rt_log(0, "memory card: %s changed on the card while it was open; the call is refused", f.name.c_str());
  return false;
}

uint32_t byte_at(const CardFile& f) {
  return uint32_t(f.blocks[f.pos / kCardBlock]) * kCardBlock + f.pos % kCardBlock;
}

void note_ta(const std::string& name) {
  if (name == kTaSaveName) ta_synced = true;
}

bool matches(const std::string& pat, const std::string& name) {
  size_t i = 0;
  for (; i < pat.size(); ++i) {
    if (pat[i] == '*') return true;
    if (i >= name.size()) return false;
    if (pat[i] != '?' && pat[i] != name[i]) return false;
  }
  return i == name.size();
}

}  // namespace

void mc_init(const std::string& p) {
  drain();  // the last card's write ends before this one is read
  std::memset(img, 0, sizeof img);
  pending = in_request = false;
  for (CardFile& f : fds) f = CardFile{};
  dir_pattern.clear();
  dir_iter = kMaxBlocks + 1;
  ta_synced = false;
  saving = true;
  keep_aside = false;
  told_not_saving = false;
  path = p;
  present = true;
  if (!path.empty()) file_replace_clear_temps(path);  // a save killed part-way

  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  bool missing = st.type() == fs::file_type::not_found;
  FILE* f = rt_fopen(path, "rb");
  if (!f) {
    format_image(img);
    if (missing) {
      save();
    } else {
      // Something is there that we cannot open (locked, no access): leave it
      // alone and run on a card that lives in memory only.
      saving = false;
      told_not_saving = true;
      rt_log(0, "memory card: cannot open %s: %s; using a blank card that is not saved",
             path.c_str(), std::strerror(errno));
    }
  } else {
    // Straight into the image, and one byte more to tell a longer file.
    size_t n = std::fread(img, 1, kCardSize, f);
    if (n == kCardSize && std::fgetc(f) != EOF) ++n;
    int err = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (err) {
      format_image(img);
      saving = false;
      told_not_saving = true;
      rt_log(0, "memory card: cannot read %s: %s; using a blank card that is not saved",
             path.c_str(), std::strerror(err));
    } else if (n != kCardSize || img[0] != 'M' || img[1] != 'C') {
      format_image(img);
      keep_aside = true;
      rt_log(0, "memory card: %s is no card image (%u bytes); a blank card replaces it at the "
             "first save, the file is kept aside", path.c_str(), unsigned(n));
    }
  }
  std::memcpy(committed, img, kCardSize);
  pending = in_request = false;
  quiet_frames = 0;
  rt_log(0, "memory card: %s", path.c_str());
}

bool mc_present(uint32_t port) { return (port & 0x10) == 0 && present; }

int32_t mc_open(const std::string& full, uint32_t flags) {
  std::string name;
  if (!present || !card_name(full, name)) return -1;
  int fd = -1;
  for (int i = kFirstHandle; i < kHandles; ++i)
    if (!fds[i].open) {
      fd = i;
      break;
    }
  if (fd < 0) return -1;
  int first = find_file(img, name);
  if (flags & kCreate) {
    if (first) return -1;
    uint32_t count = flags >> 16;
    begin();
    first = create_chain(img, name, count ? count : 1);
    if (!first) return -1;
    // A disk that cannot take it fails the create, the card back as it was;
    // a card that is never saved keeps the file open in memory, and its
    // writes report it.
    if (!change() && saving) return -1;
  } else if (!first) {
    return -1;
  }
  CardFile& f = fds[fd];
  f = CardFile{};
  f.count = sound_chain(img, first, name, f.blocks);
  if (!f.count) return -1;
  f.open = true;
  f.size = uint32_t(f.count) * kCardBlock;
  f.name = name;
  return fd;
}

int32_t mc_read(int32_t fd, uint32_t buf, uint32_t count) {
  CardFile* f = handle(fd);
  if (!f) return -1;
  if (count == 0) return 0;
  if (!still_stands(*f)) return -1;
  uint32_t moved = 0;
  for (; moved < count && f->pos < f->size; ++moved, ++f->pos) sb(buf + moved, img[byte_at(*f)]);
  note_ta(f->name);
  return int32_t(moved);
}

int32_t mc_write(int32_t fd, uint32_t buf, uint32_t count) {
  CardFile* f = handle(fd);
  if (!f || !still_stands(*f)) return -1;
  begin();
  uint32_t moved = 0;
  for (; moved < count && f->pos < f->size; ++moved, ++f->pos)
    img[byte_at(*f)] = uint8_t(lbu(buf + moved));
  if (count) note_ta(f->name);
  // A change that did not reach the file is reported: the game then tells
  // the player, instead of believing the card holds the save.
  return change() ? int32_t(moved) : -1;
}

int32_t mc_lseek(int32_t fd, int32_t offset, int32_t whence) {
  CardFile* f = handle(fd);
  if (!f) return -1;
  int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(f->pos) : int64_t(f->size);
  int64_t at = base + offset;
  if (at < 0) at = 0;
  if (at > int64_t(f->size)) at = f->size;
  f->pos = uint32_t(at);
  return int32_t(at);
}

int32_t mc_close(int32_t fd) {
  if (fd < kFirstHandle || fd >= kHandles || !fds[fd].open) return -1;
  fds[fd] = CardFile{};
  return fd;
}

uint32_t mc_firstfile(const std::string& pattern, uint32_t entry) {
  std::string p;
  if (!present || !card_name(pattern, p)) return 0;
  dir_pattern = p.empty() ? "*" : p;
  dir_iter = 1;
  return mc_nextfile(entry);
}

uint32_t mc_nextfile(uint32_t entry) {
  for (int n = dir_iter; n <= kMaxBlocks; ++n) {
    const uint8_t* f = img + n * kCardFrame;
    if (get32(f) != kFirst) continue;
    std::string name = entry_name(f);
    if (!matches(dir_pattern, name)) continue;
    for (int i = 0; i < kNameMax; ++i) sb(entry + uint32_t(i), i < int(name.size()) ? uint8_t(name[i]) : 0);
    sw(entry + 20, 0x50);
    sw(entry + 24, get32(f + 4));
    sw(entry + 28, 0);
    sw(entry + 32, uint32_t(n));
    sw(entry + 36, 0);
    dir_iter = n + 1;
    return entry;
  }
  dir_iter = kMaxBlocks + 1;
  return 0;
}

bool mc_erase(const std::string& full) {
  std::string name;
  if (!present || !card_name(full, name)) return false;
  int first = find_file(img, name);
  if (!first) return false;
  int blocks[kMaxBlocks];
  int n = sound_chain(img, first, name, blocks);
  if (!n) return false;
  begin();
  erase_blocks(img, blocks, n);
  return change();
}

bool mc_format() {
  if (!present) return false;
  begin();
  format_image(img);
  return change();
}

void mc_raw_write(uint32_t n, uint32_t buf) {
  if (n >= kCardFrames) return;
  begin();
  uint8_t* f = frame(img, n);
  for (uint32_t i = 0; i < kCardFrame; ++i) f[i] = uint8_t(lbu(buf + i));
  change();
}

void mc_raw_read(uint32_t n, uint32_t buf) {
  if (n >= kCardFrames) return;
  const uint8_t* f = frame(img, n);
  for (uint32_t i = 0; i < kCardFrame; ++i) sb(buf + i, f[i]);
}

bool mc_host_busy() {
  for (int i = kFirstHandle; i < kHandles; ++i)
    if (fds[i].open) return true;
  return false;
}

bool mc_host_read(const std::string& name, std::vector<uint8_t>& out) {
  if (!present) return false;
  int first = find_file(img, name);
  if (!first) return false;
  int blocks[kMaxBlocks];
  int n = sound_chain(img, first, name, blocks);
  if (!n) return false;
  out.clear();
  for (int i = 0; i < n; ++i)
    out.insert(out.end(), img + blocks[i] * kCardBlock, img + (blocks[i] + 1) * kCardBlock);
  return true;
}

bool mc_host_write(const std::string& name, const uint8_t* data, size_t size, McRefusal* why) {
  McRefusal none;
  McRefusal& refusal = why ? *why : none;
  refusal = McRefusal::kNone;
  if (!present) {
    refusal = McRefusal::kNoCard;
    return false;
  }
  if (name.empty() || name.size() > size_t(kNameMax)) {
    refusal = McRefusal::kBadName;
    return false;
  }
  uint64_t need = size == 0 ? 1 : (uint64_t(size) + kCardBlock - 1) / kCardBlock;
  // The whole change is built on a copy: the card only changes once the new
  // file fits, so a save that does not fit leaves the old one as it was. The
  // copy's buffer is made once per thread, not per save.
  static thread_local std::vector<uint8_t> work(kCardSize);
  std::memcpy(work.data(), img, kCardSize);
  int first = find_file(work.data(), name);
  int blocks[kMaxBlocks];
  int count = first ? sound_chain(work.data(), first, name, blocks) : 0;
  if (first && !count) {
    refusal = McRefusal::kDamaged;
    return false;
  }
  if (!first || uint64_t(count) != need) {
    if (first) erase_blocks(work.data(), blocks, count);
    int room = free_blocks(work.data());
    if (need > uint64_t(room)) {
      rt_log(0, "memory card: no room for %s: %u blocks needed, %d free", name.c_str(),
             unsigned(need), room);
      refusal = McRefusal::kFull;
      return false;
    }
    first = create_chain(work.data(), name, uint32_t(need));
    if (!first) {
      refusal = McRefusal::kFull;
      return false;
    }
    count = chain(work.data(), first, blocks);
  }
  size_t done = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t* d = work.data() + blocks[i] * kCardBlock;
    std::memset(d, 0, kCardBlock);
    size_t n = size - done < kCardBlock ? size - done : kCardBlock;
    if (n) std::memcpy(d, data + done, n);
    done += n;
  }
  // Whole in itself, the card takes it at once and its file is handed to the
  // writer (this runs mid-race, and the disk's time would stall a frame),
  // unless a request of the game's is under way: then it goes with that
  // request's write, once the card has been left alone. Neither waits for
  // the disk. The result speaks of the card: a write the disk then refuses
  // is told at a later vertical blank and tried again after the quiet second.
  std::memcpy(img, work.data(), kCardSize);
  ++changes;
  note_ta(name);
  if (!saving) {  // the card lives in memory; said once
    ready_to_write();
    refusal = McRefusal::kNotSaved;
    return false;
  }
  if (in_request) {
    pending = true;
    quiet_frames = 0;
    return true;
  }
  if (!save_in_background()) {
    refusal = McRefusal::kNotSaved;
    return false;
  }
  return true;
}

void mc_vblank() {
  take_in();  // a failure is logged, and tried again a second later
  if (!pending || in_flight) return;
  if (mc_host_busy() || ++quiet_frames < kQuietFrames) return;
  save_in_background();
}

void mc_flush() {
  drain();
  if (pending && !mc_host_busy()) save();
}

void mc_replace_for_tests(CardWriter::Replace r) {
  replace_fn = r;
  writer().set_replace(r);
}

void mc_wait_writer_for_tests() { drain(); }

bool mc_pending() { return pending; }

bool mc_ta_file_synced() { return ta_synced; }

const uint8_t* mc_image() { return img; }
bool mc_saving() { return saving; }
