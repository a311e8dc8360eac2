#pragma once
// Software-GDI helpers shared by every suite (the platform part of the test support: it
// needs only platform/win, so the platform suites use it too):
//  - rgb(): COLORREF (0x00BBGGRR) to the pixel form 0x00RRGGBB of read-back bitmaps;
//  - Gdi_Balanced: a fixture whose tests must leave as many live GDI objects as they found;
//    Host_Fixture: the same with the host state reset around each test;
//  - Canvas: a memory DC (or a recording DC) on a small 32-bit bitmap whose pixels can be
//    read, counted and dumped as PNG;
//  - UsePen / UseBrush: select a new pen or brush for a scope and delete it afterwards;
//  - count_pixels / count_painted / dump of read-back pixels;
//  - test_name(): "<suite>_<test>" of the running test, for picture names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"

namespace darvo_test {

// COLORREF (0x00BBGGRR) to the pixel form 0x00RRGGBB.
constexpr std::uint32_t rgb(long colorref) {
  const auto c = static_cast<std::uint32_t>(colorref);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Every test derived from this fixture must leave as many live GDI objects as it found.
class Gdi_Balanced : public ::testing::Test {
 protected:
  void SetUp() override { before_ = ym_win::gdi_counts(); }
  void TearDown() override {
    ym_win::GdiCounts after = ym_win::gdi_counts();
    EXPECT_EQ(before_, after) << "GDI objects left behind.\nbefore: " << ym_win::to_string(before_)
                              << "\nafter:  " << ym_win::to_string(after);
  }

  ym_win::GdiCounts before_;  // the counts when the test began
};

// Gdi_Balanced with the host state (windows, timers, queues, clock, keys, message boxes,
// clipboard) reset before and after each test.
class Host_Fixture : public Gdi_Balanced {
 protected:
  void SetUp() override {
    ym_win::reset_host();
    Gdi_Balanced::SetUp();
  }
  void TearDown() override {
    ym_win::reset_host();
    Gdi_Balanced::TearDown();
  }
};

// A w x h 32-bit drawing target and its pixels.
//  - Canvas(w, h, background): a memory DC with a bitmap selected, filled with the
//    background (COLORREF);
//  - Canvas(Canvas::kRecording, w, h): a recording DC (its calls are logged) with a white
//    backing bitmap.
// Pixels are read from the bitmap itself, so a clip region does not hide them.
class Canvas {
 public:
  struct Recording {};
  static constexpr Recording kRecording{};

  Canvas(int w, int h, COLORREF background = RGB(255, 255, 255));
  Canvas(Recording, int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // The memory DC's bitmap (null for a recording canvas).
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }

  // Selects a new pen until the canvas goes (then the previous one comes back).
  void select_pen(int style, int width, COLORREF c);
  // From now on the code under test must leave the DC's pen and brush selected and the
  // live GDI object counts as they are; checked when the canvas goes, together with the
  // canvas's own objects balancing.
  void watch();

  // Fills the whole canvas with one colour (COLORREF).
  void clear(COLORREF c);
  // Pixel as COLORREF.
  COLORREF at(int x, int y) const;
  // Pixel as 0x00RRGGBB.
  std::uint32_t pixel(int x, int y) const;
  // All pixels, 0x00RRGGBB, rows top-down.
  std::vector<std::uint32_t> pixels() const;
  ym_win::BitmapPixels bitmap_pixels() const;
  // Count of pixels equal to c inside [x0,x1) x [y0,y1) (whole canvas by default).
  int count(COLORREF c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const;
  // Count of pixels that differ from the background the canvas was made with.
  int inked() const;
  // Writes the picture as PNG and answers a text naming it, for failure messages.
  std::string dump(const std::string& name) const;
  // "x.." map of the pixels equal to `ink`, rows separated by '\n'.
  std::string map(COLORREF ink) const;

  // Calls recorded on a recording canvas (empty otherwise), all or those of one name.
  std::vector<ym_win::GdiRecord> calls() const { return ym_win::recorded_calls(dc_); }
  std::vector<ym_win::GdiRecord> calls(const std::string& name) const;
  // Texts of the recorded TextOutA calls, in order.
  std::vector<std::string> texts() const;
  void clear_calls() { ym_win::clear_recorded_calls(dc_); }

 private:
  int w_, h_;
  COLORREF background_;
  ym_win::GdiCounts at_start_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_bmp_ = nullptr;
  HPEN pen_ = nullptr;
  HGDIOBJ old_pen_ = nullptr;
  bool watched_ = false;
  ym_win::DcSelection selection_;
  ym_win::GdiCounts watched_counts_;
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

// Selects a brush (taking it over: deleted when done).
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

// Read-back pixels (0x00RRGGBB): how many equal `pixel`, how many differ from
// `background`, and the picture written as <name>.png under the test output folder
// (answers the path, for failure messages).
int count_pixels(const ym_win::BitmapPixels& px, std::uint32_t pixel);
int count_painted(const ym_win::BitmapPixels& px, std::uint32_t background);
std::string dump(const std::string& name, const ym_win::BitmapPixels& px);

// "<suite>_<test>" of the running test ('/' of parameterised names as '_').
std::string test_name();

}  // namespace darvo_test
