// The view suites' fixture: see view_fixture.h.
#include "tests/view/view_fixture.h"

#include <algorithm>

#include "core/ym_globals.h"
#include "entities/ym_line.h"
#include "platform/gx/gx_env.h"
#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/test_support.h"

namespace view_test {

// Gives each view test a fresh operation, window and drawing, and records what the view asks
// entities to paint. Both probe kinds append to one static log, and calls() filters it by address,
// so the log also keeps the order across entities. SetUp() empties the log and binds the operation
// through rebind(), which a test may call again for another size. paint() then drives the view,
// and window_pixels() reads the result back.
Probe::Probe(const Gx_Rect& box, int id, long color) : id_(id) {
  rect() = box;
  general().color(color);
  general().layer(nullptr);
}

std::vector<Probe_Call>& Probe::log() {
  static std::vector<Probe_Call> calls;
  return calls;
}

void Probe::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  log().push_back(
      {this, dc != nullptr, qdc.GetColor(), qdc.IsLineStyleDashed(), Gx_Pt() * view, false});
}

void Probe::draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) {
  log().push_back(
      {this, dc != nullptr, qdc.GetColor(), qdc.IsLineStyleDashed(), Gx_Pt() * view, true});
}

std::vector<Probe_Call> Probe::calls() const {
  std::vector<Probe_Call> out;
  for (const Probe_Call& c : log())
    if (c.probe == this) out.push_back(c);
  return out;
}

Group_Probe::Group_Probe(const Gx_Rect& box, long color) {
  rect() = box;
  general().color(color);
  general().layer(nullptr);
}

void Group_Probe::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  Probe::log().push_back(
      {this, dc != nullptr, qdc.GetColor(), qdc.IsLineStyleDashed(), Gx_Pt() * view, false});
}

std::vector<Probe_Call> Group_Probe::calls() const {
  std::vector<Probe_Call> out;
  for (const Probe_Call& c : Probe::log())
    if (c.probe == this) out.push_back(c);
  return out;
}

void View_Fixture::SetUp() {
  Engine_Fixture::SetUp();
  Probe::log().clear();
  op_ = new YM_Operation();
  op_->current_layer(nullptr);
  rebind(width_, height_);
}

void View_Fixture::rebind(int width, int height) {
  // The first call, from SetUp(), finds no window and closes nothing. Later calls close the
  // drawing before its window goes, and drawing() is then a new, empty one, so entities must be
  // added after rebind().
  if (window_) {
    op_->close_drawing();
    ym_win::destroy_window(window_);
  }
  width_ = width;
  height_ = height;
  window_ = ym_win::create_window(width, height);
  op_->init(window_, new YM_Drawing());
}

void View_Fixture::TearDown() {
  delete op_;
  op_ = nullptr;
  window_ = nullptr;  // destroyed with the host state by the base
  // The log holds raw addresses of probes that are gone once the operation is deleted.
  Probe::log().clear();
  Engine_Fixture::TearDown();
}

YM_Drawable* View_Fixture::add_line(const Gx_Pt& a, const Gx_Pt& b, long color) {
  auto* line = new YM_Line(a, b);
  line->general().color(color);
  line->general().layer(nullptr);
  line->build_draw();
  return add(line);
}

void View_Fixture::select(YM_Drawable* e) {
  e->flag(2);
  op_->selection().add(e);
}

ym_win::BitmapPixels View_Fixture::window_pixels() const {
  return ym_win::bitmap_pixels(ym_win::window_bitmap(window_));
}

void View_Fixture::fill_window(COLORREF color) {
  HDC dc = GetDC(window_);
  RECT all{0, 0, width_, height_};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &all, brush);
  // The base counts GDI objects after each test, so the brush may not outlive this call.
  DeleteObject(brush);
  ReleaseDC(window_, dc);
}

void View_Fixture::paint() {
  HDC dc = GetDC(window_);
  op_->draw(dc);
  ReleaseDC(window_, dc);
}

bool box_of(const ym_win::BitmapPixels& px, std::uint32_t pixel, RECT& out) {
  bool any = false;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      if (px.at(x, y) != pixel) continue;
      // The first match seeds the box, so out stays untouched when nothing matches. Right and
      // bottom are exclusive: a lone match at (3, 5) gives {3, 5, 4, 6}.
      if (!any) out = RECT{x, y, x + 1, y + 1};
      out.left = std::min<LONG>(out.left, x);
      out.top = std::min<LONG>(out.top, y);
      out.right = std::max<LONG>(out.right, x + 1);
      out.bottom = std::max<LONG>(out.bottom, y + 1);
      any = true;
    }
  return any;
}

}  // namespace view_test
