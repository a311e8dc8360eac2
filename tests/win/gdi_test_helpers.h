#pragma once
// Helpers of the software-GDI tests: a fixture that checks the live-object counters
// balance, and a tiny memory-DC canvas whose pixels can be read and dumped as PNG.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "tests/support/test_support.h"

namespace gdi_test {

// Every test derived from this fixture must leave as many live GDI objects as it found.
class Balanced : public ::testing::Test {
 protected:
  void SetUp() override { before_ = ym_win::gdi_counts(); }
  void TearDown() override {
    ym_win::GdiCounts after = ym_win::gdi_counts();
    EXPECT_EQ(before_, after) << "before: " << ym_win::to_string(before_)
                              << "\nafter:  " << ym_win::to_string(after);
  }

 private:
  ym_win::GdiCounts before_;
};

// A memory DC with a w x h 32-bit bitmap selected, filled with `background` (COLORREF).
class Canvas {
 public:
  Canvas(int w, int h, COLORREF background = RGB(255, 255, 255)) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateCompatibleBitmap(dc_, w, h);
    old_ = SelectObject(dc_, bmp_);
    clear(background);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }
  void clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  // Pixel as COLORREF, read from the bitmap (the clip region does not hide it).
  COLORREF at(int x, int y) const {
    std::uint32_t p = ym_win::bitmap_row(bmp_, y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::vector<std::uint32_t> pixels() const { return ym_win::bitmap_pixels(bmp_).pixels; }
  // Count of pixels equal to c inside [x0,x1) x [y0,y1) (whole canvas by default).
  int count(COLORREF c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = w_;
    if (y1 < 0) y1 = h_;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) == c;
    return n;
  }
  // Writes the picture as PNG and answers a text naming it, for failure messages.
  std::string dump(const std::string& name) const {
    std::vector<std::uint32_t> px = pixels();
    return "picture: " + darvo_test::dump_pixels(name, w_, h_, px.data());
  }
  // "x.." map of the pixels equal to `ink`, rows separated by '\n'.
  std::string map(COLORREF ink) const {
    std::string s;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) s += at(x, y) == ink ? 'x' : '.';
      s += '\n';
    }
    return s;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

// Selects a new pen (and deletes it when done).
class UsePen {
 public:
  UsePen(HDC dc, int style, int width, COLORREF c) : dc_(dc) {
    pen_ = CreatePen(style, width, c);
    old_ = SelectObject(dc, pen_);
  }
  ~UsePen() {
    SelectObject(dc_, old_);
    DeleteObject(pen_);
  }
  UsePen(const UsePen&) = delete;
  UsePen& operator=(const UsePen&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

class UseBrush {
 public:
  UseBrush(HDC dc, HBRUSH brush) : dc_(dc), brush_(brush) { old_ = SelectObject(dc, brush_); }
  ~UseBrush() {
    SelectObject(dc_, old_);
    DeleteObject(brush_);
  }
  UseBrush(const UseBrush&) = delete;
  UseBrush& operator=(const UseBrush&) = delete;

 private:
  HDC dc_;
  HBRUSH brush_;
  HGDIOBJ old_;
};

inline std::string test_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string n = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : n)
    if (c == '/') c = '_';
  return n;
}

}  // namespace gdi_test
