/*
 * Gives tests a drawing target they can inspect, plus helpers for pixels read back elsewhere. A
 * Canvas owns its DC and, unless it records, a bitmap; reads go to the bitmap when there is one
 * and to the DC otherwise. The counting, mapping and dumping methods work on a copy of the picture
 * taken through pixels(). watch() stores a snapshot that the destructor compares before it
 * releases the canvas's own objects.
 */
#include "tests/support/gdi_support.h"

#include "tests/support/test_support.h"

namespace darvo_test {

// The object counts are read in the initialiser list, before anything is created, so the
// destructor's last comparison covers the DC, bitmap and pen too.
Canvas::Canvas(int w, int h, COLORREF background)
    : w_(w), h_(h), background_(background), at_start_(ym_win::gdi_counts()) {
  dc_ = CreateCompatibleDC(nullptr);
  bmp_ = CreateCompatibleBitmap(dc_, w, h);
  old_bmp_ = SelectObject(dc_, bmp_);
  clear(background);
}

// bmp_ stays null here, which is how the destructor and the pixel readers tell a recording canvas
// from a memory one.
Canvas::Canvas(Recording, int w, int h)
    : w_(w), h_(h), background_(RGB(255, 255, 255)), at_start_(ym_win::gdi_counts()) {
  dc_ = ym_win::create_recording_dc(w, h);
}

// The watched state is compared first, while the canvas's own pen and bitmap are still selected.
// Each object is then deselected before it is deleted, and the DC goes last.
Canvas::~Canvas() {
  if (watched_) {
    const ym_win::DcSelection now = ym_win::selected_objects(dc_);
    EXPECT_EQ(now.pen, selection_.pen) << "pen not restored";
    EXPECT_EQ(now.brush, selection_.brush) << "brush not restored";
    EXPECT_EQ(ym_win::gdi_counts(), watched_counts_)
        << "GDI objects left behind: " << ym_win::to_string(ym_win::gdi_counts());
  }
  if (pen_) {
    SelectObject(dc_, old_pen_);
    DeleteObject(pen_);
  }
  if (bmp_) {
    SelectObject(dc_, old_bmp_);
    DeleteObject(bmp_);
  }
  DeleteDC(dc_);
  if (watched_) EXPECT_EQ(ym_win::gdi_counts(), at_start_) << "the canvas's own objects";
}

void Canvas::select_pen(int style, int width, COLORREF c) {
  HPEN pen = CreatePen(style, width, c);
  // Selecting the new pen first frees the earlier one from the DC, so that it can be deleted.
  HGDIOBJ old = SelectObject(dc_, pen);
  if (pen_) {
    DeleteObject(pen_);  // the earlier pen of the canvas; keep the first saved selection
  } else {
    old_pen_ = old;
  }
  pen_ = pen;
}

// Call select_pen() before this, since a pen selected later would be reported as not restored.
void Canvas::watch() {
  watched_ = true;
  selection_ = ym_win::selected_objects(dc_);
  watched_counts_ = ym_win::gdi_counts();
}

void Canvas::clear(COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT r{0, 0, w_, h_};
  FillRect(dc_, &r, b);
  DeleteObject(b);
}

std::uint32_t Canvas::pixel(int x, int y) const {
  if (bmp_) return ym_win::bitmap_row(bmp_, y)[x];
  return ym_win::dc_pixels(dc_).at(x, y);
}

COLORREF Canvas::at(int x, int y) const {
  const std::uint32_t p = pixel(x, y);
  // 0x00FF8000 becomes RGB(255, 128, 0), which is the COLORREF 0x000080FF.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

ym_win::BitmapPixels Canvas::bitmap_pixels() const {
  return bmp_ ? ym_win::bitmap_pixels(bmp_) : ym_win::dc_pixels(dc_);
}

std::vector<std::uint32_t> Canvas::pixels() const {
  return bitmap_pixels().pixels;
}

// Negative ends stand for the full width or height. Other bounds are not clamped, so they must lie
// inside the canvas: rows follow each other without padding, and on a canvas 10 wide (3, 2) is
// element 23.
int Canvas::count(COLORREF c, int x0, int y0, int x1, int y1) const {
  if (x1 < 0) x1 = w_;
  if (y1 < 0) y1 = h_;
  const std::vector<std::uint32_t> px = pixels();
  const std::uint32_t want = rgb(c);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += px[static_cast<size_t>(y) * w_ + x] == want;
  return n;
}

// Compares with the constructor's background even after clear() used another colour; a white 10 x
// 10 canvas cleared to black answers 100.
int Canvas::inked() const {
  const std::uint32_t bg = rgb(background_);
  int n = 0;
  for (std::uint32_t p : pixels()) n += p != bg;
  return n;
}

std::string Canvas::dump(const std::string& name) const {
  const std::vector<std::uint32_t> px = pixels();
  return "picture: " + dump_pixels(name, w_, h_, px.data());
}

std::string Canvas::map(COLORREF ink) const {
  const std::vector<std::uint32_t> px = pixels();
  const std::uint32_t want = rgb(ink);
  std::string s;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) s += px[static_cast<size_t>(y) * w_ + x] == want ? 'x' : '.';
    s += '\n';
  }
  return s;
}

std::vector<ym_win::GdiRecord> Canvas::calls(const std::string& name) const {
  std::vector<ym_win::GdiRecord> out;
  for (auto& r : calls())
    if (r.name == name) out.push_back(r);
  return out;
}

std::vector<std::string> Canvas::texts() const {
  std::vector<std::string> out;
  for (auto& r : calls("TextOutA")) out.push_back(r.text);
  return out;
}

int count_pixels(const ym_win::BitmapPixels& px, std::uint32_t pixel) {
  int n = 0;
  for (std::uint32_t p : px.pixels) n += (p == pixel);
  return n;
}

int count_painted(const ym_win::BitmapPixels& px, std::uint32_t background) {
  int n = 0;
  for (std::uint32_t p : px.pixels) n += (p != background);
  return n;
}

std::string dump(const std::string& name, const ym_win::BitmapPixels& px) {
  if (px.width <= 0 || px.pixels.empty()) return "(no pixels)";
  return dump_pixels(name, px.width, px.height, px.pixels.data());
}

// Call only while a test runs, as there is no current test info otherwise. Suite A/B with test C/0
// gives A_B_C_0, which has no folder separators.
std::string test_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string n = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : n)
    if (c == '/') c = '_';
  return n;
}

}  // namespace darvo_test
