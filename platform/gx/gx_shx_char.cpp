#include "platform/gx/gx_shx_char.h"

#include <cstring>

#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_shape.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Reads compiled shape bytes: signed and unsigned bytes, octants with the sign in the top
// bit, subshape numbers one byte wide in shapes files and two (high byte first) in big
// and unicode fonts.
struct Byte_Cursor {
  const unsigned char* p = nullptr;
  const unsigned char* end = nullptr;
  bool wide = false;
  bool over = false;

  bool at_end() const { return p >= end; }
  bool exhausted() const { return over; }
  long next() {
    if (p >= end) {
      over = true;
      return 0;
    }
    return *p++;
  }
  long command() { return next(); }
  long u8() { return next(); }
  long s8() { return static_cast<signed char>(static_cast<unsigned char>(next())); }
  long octant() {
    const long b = next();
    return (b & 0x80) ? -(b & 0x7F) : b;
  }
  long subshape() {
    if (!wide) return next();
    const long hi = next();
    return hi * 256 + next();
  }
};

// Points the cursor at the shape bytes of a record: after the name in shapes files (no
// NUL: nothing), the whole record otherwise.
bool shape_bytes(const Gx_Shx_Char* rec, Gx_Shx_Kind kind, Byte_Cursor& c) {
  const unsigned char* b = rec->bytes();
  const unsigned char* e = b + rec->length();
  if (kind == kGxShxShapes) {
    const void* nul = b ? std::memchr(b, 0, rec->length()) : nullptr;
    if (!nul) return false;
    b = static_cast<const unsigned char*>(nul) + 1;
  }
  c.p = b;
  c.end = e;
  c.wide = kind != kGxShxShapes;
  c.over = false;
  return true;
}

// Collects the runs as polylines; runs of fewer than two points draw nothing and are
// dropped.
class List_Sink : public Gx_Shape_Sink {
 public:
  explicit List_Sink(Gx_Void_List& out) : out_(out) {}
  ~List_Sink() override { finish(); }
  void start_run(double x, double y) override {
    finish();
    run_ = new Gx_Pt_List;
    run_->add(Gx_Pt(x, y, 0.0));
  }
  void line_to(double x, double y) override {
    if (!run_) run_ = new Gx_Pt_List;
    run_->add(Gx_Pt(x, y, 0.0));
  }
  void finish() {
    if (!run_) return;
    if (run_->count >= 2) {
      out_.add(run_);
      ++added_;
    } else {
      delete run_;
    }
    run_ = nullptr;
  }
  int added() const { return added_; }

 private:
  Gx_Void_List& out_;
  Gx_Pt_List* run_ = nullptr;
  int added_ = 0;
};

// The same runs appended to one point array, each run's count to counts; a run of fewer
// than two points is taken back out.
class Points_Sink : public Gx_Shape_Sink {
 public:
  Points_Sink(std::vector<Gx_Pt>& points, std::vector<int>& counts)
      : points_(points), counts_(counts) {}
  ~Points_Sink() override { finish(); }
  void start_run(double x, double y) override {
    finish();
    begin_ = points_.size();
    open_ = true;
    points_.push_back(Gx_Pt(x, y, 0.0));
  }
  void line_to(double x, double y) override {
    if (!open_) {
      begin_ = points_.size();
      open_ = true;
    }
    points_.push_back(Gx_Pt(x, y, 0.0));
  }
  void finish() {
    if (!open_) return;
    const std::size_t n = points_.size() - begin_;
    if (n >= 2) {
      counts_.push_back(static_cast<int>(n));
      ++added_;
    } else {
      points_.resize(begin_);
    }
    open_ = false;
  }
  int added() const { return added_; }

 private:
  std::vector<Gx_Pt>& points_;
  std::vector<int>& counts_;
  std::size_t begin_ = 0;
  bool open_ = false;
  int added_ = 0;
};

// Runs glyph's shape bytes into sink from a pen down at the origin; end is where the pen
// stops. False (end at the origin) when the glyph has no bytes of its kind.
template <class Sink>
bool run_glyph(const Gx_Shx_Char* glyph, Sink& sink, Gx_Pt& end, const Gx_Shx_Char_List* list) {
  end = Gx_Pt();
  if (!glyph) return false;
  const Gx_Shx_Kind kind = list ? list->kind() : kGxShxShapes;
  Byte_Cursor c;
  if (!shape_bytes(glyph, kind, c)) return false;
  Gx_Shape_State st;
  sink.start_run(0.0, 0.0);  // a shape starts with the pen down at the origin
  auto resolve = [list, kind](long number, Byte_Cursor& sub) {
    const Gx_Shx_Char* rec = list ? list->find(static_cast<unsigned long>(number)) : nullptr;
    return rec && shape_bytes(rec, kind, sub);
  };
  gx_run_shape(c, st, sink, resolve);
  sink.finish();
  end = Gx_Pt(st.x, st.y, 0.0);
  return true;
}

}  // namespace

Gx_Shx_Char::Gx_Shx_Char(unsigned long code, const unsigned char* bytes, unsigned short len)
    : code_(code), length_(bytes ? len : 0) {
  if (length_) {
    bytes_.reset(new unsigned char[length_]);
    std::memcpy(bytes_.get(), bytes, length_);
  }
}

int Gx_Shx_Char::add_shx_char_to_list(const Gx_Shx_Char* glyph, Gx_Void_List& out, Gx_Pt& end,
                                      const Gx_Shx_Char_List* list) {
  List_Sink sink(out);
  run_glyph(glyph, sink, end, list);
  return sink.added();
}

int Gx_Shx_Char::add_shx_char_to_points(const Gx_Shx_Char* glyph, std::vector<Gx_Pt>& points,
                                        std::vector<int>& counts, Gx_Pt& end,
                                        const Gx_Shx_Char_List* list) {
  Points_Sink sink(points, counts);
  run_glyph(glyph, sink, end, list);
  return sink.added();
}

void Gx_Shx_Char_List::append(Gx_Shx_Char* rec) {
  if (!rec) return;
  rec->next = nullptr;
  rec->prev = tail_;
  if (tail_)
    tail_->next = rec;
  else
    head_ = rec;
  tail_ = rec;
  ++count_;
  // The first record of a code is kept. The direct table grows only in step with the
  // records, so a few records of high codes take no large table.
  const unsigned long code = rec->code();
  if (find(code)) return;
  if (code < 0x10000 && code < 1024 + 64 * static_cast<unsigned long>(count_)) {
    if (code >= table_.size()) table_.resize(code + 1, nullptr);
    table_[code] = rec;
  } else {
    index_.emplace(code, rec);
  }
}

const Gx_Shx_Char* Gx_Shx_Char_List::find(unsigned long code) const {
  if (code < table_.size() && table_[code]) return table_[code];
  if (index_.empty()) return nullptr;
  const auto it = index_.find(code);
  return it == index_.end() ? nullptr : it->second;
}

void Gx_Shx_Char_List::kill_all() {
  for (Gx_Shx_Char* r = head_; r;) {
    Gx_Shx_Char* n = r->next;
    delete r;
    r = n;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
  table_.clear();
  table_.shrink_to_fit();
  index_.clear();
}
