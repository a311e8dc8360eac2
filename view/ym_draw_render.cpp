// YM_Draw_Render: transforms, the paint loop, the selection overlay, the array-copy
// preview and partial repaints. Raster export is in ym_export.cpp.
#include "view/ym_draw_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "core/ym_drawing.h"
#include "core/ym_layer.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_drawable.h"
#include "entities/ym_geom.h"
#include "entities/ym_image.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"
#include "view/ym_edge_batch_p.h"
#include "view/ym_view_undo_redo.h"

bool ym_box_meets(const Gx_Rect& b, const Gx_Rect& v) {
  if (std::max(b.lt.x, v.lt.x) > std::min(b.rb.x, v.rb.x)) return false;
  if (g_y_dir) return std::max(b.rb.y, v.rb.y) <= std::min(b.lt.y, v.lt.y);
  const double b_lo = std::min(b.lt.y, b.rb.y), b_hi = std::max(b.lt.y, b.rb.y);
  const double v_lo = std::min(v.lt.y, v.rb.y), v_hi = std::max(v.lt.y, v.rb.y);
  return std::max(b_lo, v_lo) <= std::min(b_hi, v_hi);
}

bool ym_view_entity_visible(const YM_Drawable& e, bool preview) {
  if (const YM_Layer* layer = e.general().layer()) return !layer->freeze() && layer->visibility();
  return preview ? e.status() != 0 : e.status() == 1;
}

int ym_device_coord(double v) {
  // Client pixels far beyond any surface; keeps the conversion to int defined.
  constexpr double kLimit = 1 << 30;
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

namespace {

// The entity of a list element; null for an object that is no entity.
YM_Drawable* as_entity(YM_Object* o) {
  return o->is_drawable() ? static_cast<YM_Drawable*>(o) : nullptr;
}

// Gx_Qdc::SetColor, skipped when the surface already draws in the colour it would set: a
// run of entities of one colour then costs one pen change, not one per entity.
COLORREF effective_color(const Gx_Qdc& surface, COLORREF color, bool complement_background) {
  return complement_background && color == surface.bk_color() ? (~color & 0xFFFFFFu) : color;
}

// The run of plain edges of the paint loop (see ym_edge_batch_p.h): empty between
// frames, and empty whenever an entity paints on its own, so a nested paint cannot meet
// a pending run.
// Initial-exec: the library is linked, not opened late, so the run sits in the static
// thread-local block and every use is one load rather than a call into the loader.
__attribute__((tls_model("initial-exec"))) thread_local Ym_Edge_Batch edge_run;

void choose_color(Gx_Qdc& surface, COLORREF color, bool complement_background) {
  if (effective_color(surface, color, complement_background) != surface.GetColor())
    surface.SetColor(color, complement_background);
}

// The colour the paint loop gives a plain entity (locked ones the lock colour).
COLORREF paint_color(const Gx_Qdc& surface, const YM_Drawable& e) {
  if (e.general().lock()) return YM_Draw_Render::kLockColor;
  return effective_color(surface, static_cast<COLORREF>(e.general().color()), true);
}

}  // namespace

YM_Draw_Render::YM_Draw_Render() : view_undo_redo_(new YM_View_Undo_Redo) {
  view_undo_redo_->init(this);
}

YM_Draw_Render::~YM_Draw_Render() {
  delete view_undo_redo_;
  view_undo_redo_ = nullptr;
  delete bk_image;
  bk_image = nullptr;
}

YM_Object_List* YM_Draw_Render::active_list_() const {
  return drawing_ ? &drawing_->get_active_object_list() : nullptr;
}

long YM_Draw_Render::setting_long_(int index) const {
  return operation_ ? operation_->system_setting()->get_long_val(index) : 0;
}

void YM_Draw_Render::init(YM_Operation* op, YM_Layout* layout) {
  operation_ = op;
  drawing_ = op ? op->drawing() : nullptr;
  layout_ = layout;
  HWND window = op ? op->wnd() : nullptr;
  qdc_.set_hwnd(window);
  if (!window) return;
  // The surface is sized first, so that the transform is computed from a real size.
  HDC dc = GetDC(window);
  init_quick_dc(dc);
  ReleaseDC(window, dc);
  compute_transf();
  qdc_.drw_rect().build_by_RECT(qdc_.GetDrawRect(), transf_.inverse());
}

void YM_Draw_Render::compute_transf() {
  const RECT& r = qdc_.GetDrawRect();
  const double w = static_cast<double>(r.right) - r.left;
  const double h = static_cast<double>(r.bottom) - r.top;
  // The new size decides; a usable size of 0 stored by an earlier 20-pixel surface does
  // not block later updates.
  if (h <= 1 || w <= 1) return;
  usable_width_ = w - kRulerMargin;
  usable_height_ = h - kRulerMargin;

  Gx_Tran t = translate_transf(zoom_transf_.translation()) * scale_transf(zoom_transf_.scale());
  if (!g_x_dir) t *= reflect_transf(Gx_Vec(1, 0, 0));
  if (g_y_dir) t *= reflect_transf(Gx_Vec(0, 1, 0));
  if (g_x_y_jiaohuan) {
    t *= rotate_transf(std::numbers::pi / 2, Gx_Vec(0, 0, 1));
    t *= reflect_transf(Gx_Vec(0, 1, 0));
  }
  t *= translate_transf(kRulerMargin, kRulerMargin, 0);
  transf_ = t;
}

void YM_Draw_Render::init_quick_dc(HDC) {
  HWND window = qdc_.hwnd();
  if (!window) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  qdc_.SetDrawRect(client);
  qdc_.set_bk_color(static_cast<COLORREF>(setting_long_(ym_long_key::kBackgroundColor)));
  qdc_.resize();
}

void YM_Draw_Render::resize() {
  init_quick_dc(nullptr);
  compute_transf();
  qdc_.drw_rect().build_by_RECT(qdc_.GetDrawRect(), transf_.inverse());
}

void YM_Draw_Render::invalidate() {
  update_flag_ = true;
  HWND window = qdc_.hwnd();
  if (!window) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  InvalidateRect(window, &client, TRUE);
}

// ---- display list ------------------------------------------------------------------------

namespace {

// Slot of a pointer in a table of `mask + 1` slots: a multiplicative hash of the address.
std::size_t slot_of(const void* p, std::size_t mask) {
  const auto v = reinterpret_cast<std::uintptr_t>(p) >> 4;
  return static_cast<std::size_t>(v * 0x9E3779B97F4A7C15ull >> 17) & mask;
}

}  // namespace

bool YM_Draw_Render::display_index_insert_(const void* e) {
  if (display_index_.size() < 16 ||
      2 * (display_index_used_ + 1) > static_cast<long>(display_index_.size())) {
    // Grow: a new table twice the size, the entries entered again.
    std::vector<const void*> old(std::max<std::size_t>(16, display_index_.size() * 2), nullptr);
    old.swap(display_index_);
    display_index_used_ = 0;
    for (const void* p : old)
      if (p) display_index_insert_(p);
  }
  const std::size_t mask = display_index_.size() - 1;
  for (std::size_t i = slot_of(e, mask);; i = (i + 1) & mask) {
    if (display_index_[i] == e) return false;
    if (!display_index_[i]) {
      display_index_[i] = e;
      ++display_index_used_;
      return true;
    }
  }
}

bool YM_Draw_Render::display_listed_(const void* e) {
  if (display_index_count_ != display_list_.count) {
    std::fill(display_index_.begin(), display_index_.end(), nullptr);
    display_index_used_ = 0;
    for (void* p : display_list_)
      if (p) display_index_insert_(p);
    display_index_count_ = display_list_.count;
  }
  if (!e || display_index_.empty()) return false;
  const std::size_t mask = display_index_.size() - 1;
  for (std::size_t i = slot_of(e, mask); display_index_[i]; i = (i + 1) & mask)
    if (display_index_[i] == e) return true;
  return false;
}

void YM_Draw_Render::display_append_once_(YM_Drawable* e) {
  if (display_listed_(e)) return;
  ++display_version_;
  display_list_.add(e);
  display_index_insert_(e);
  display_index_count_ = display_list_.count;
}

void YM_Draw_Render::forget_entities(const std::unordered_set<const void*>& gone) {
  ++display_version_;
  for (Gx_Void_Node* n = display_list_.head; n;) {
    Gx_Void_Node* next = n->next;
    if (gone.count(n->data)) display_list_.remove_node(n);
    n = next;
  }
  display_index_count_ = -1;
}

void YM_Draw_Render::note_painted_(YM_Drawable* e) {
  if (!rendering_) {
    // A partial repaint: the selection overlay paints entities that are often listed
    // already; appending them again on every repaint would grow the list without end.
    display_append_once_(e);
    return;
  }
  ++display_used_;
  ++display_version_;
  if (display_reuse_) {
    display_reuse_->data = e;
    display_reuse_ = display_reuse_->next;
  } else {
    display_list_.add(e);
  }
}

void YM_Draw_Render::trim_display_list_() {
  ++display_version_;
  while (display_list_.count > display_used_) display_list_.remove_tail();
  rendering_ = false;
  display_reuse_ = nullptr;
  display_used_ = 0;
}

void YM_Draw_Render::build_near_(const YM_Object_List* list) {
  near_built_ = false;
  near_entries_.clear();
  for (void* p : display_list_) near_entries_.push_back(static_cast<YM_Drawable*>(p));
  const std::size_t n = near_entries_.size();
  if (n >= kNoPosition) return;  // too many to number: the caller walks the list
  std::size_t size = 16;
  while (size < 2 * n) size *= 2;
  near_table_.assign(size, 0);
  near_next_.assign(n, kNoPosition);
  const std::size_t mask = size - 1;
  // Later positions first, so that each chain runs in ascending order.
  for (std::size_t k = n; k-- > 0;) {
    const YM_Drawable* e = near_entries_[k];
    if (!e) continue;
    for (std::size_t i = slot_of(e, mask);; i = (i + 1) & mask) {
      const std::uint32_t slot = near_table_[i];
      if (slot == 0) {
        near_table_[i] = static_cast<std::uint32_t>(k + 1);
        break;
      }
      if (near_entries_[slot - 1] == e) {
        near_next_[k] = slot - 1;
        near_table_[i] = static_cast<std::uint32_t>(k + 1);
        break;
      }
    }
  }
  // Entries whose entity the index holds are found through it; the others are passed on
  // by every query.
  near_found_.assign(n, 0);
  if (list) {
    for (const YM_Drawable* e : box_index_.entities(*list)) {
      for (std::size_t i = slot_of(e, mask); near_table_[i]; i = (i + 1) & mask) {
        const std::uint32_t first = near_table_[i] - 1;
        if (near_entries_[first] != e) continue;
        for (std::uint32_t k = first; k != kNoPosition; k = near_next_[k]) near_found_[k] = 1;
        break;
      }
    }
  }
  near_outside_.clear();
  for (std::size_t k = 0; k < n; ++k)
    if (near_entries_[k] && !near_found_[k]) near_outside_.push_back(static_cast<std::uint32_t>(k));
  near_built_ = true;
  near_version_ = display_version_;
  near_count_ = display_list_.count;
  near_head_ = display_list_.head;
  near_tail_ = display_list_.tail;
  near_list_ = list;
  near_rebuilds_ = box_index_.rebuilds();
}

void YM_Draw_Render::display_entities_near(const Gx_Rect& box, std::vector<YM_Drawable*>& out) {
  out.clear();
  const YM_Object_List* list = active_list_();
  // The index first: a query may rebuild it, and what is derived here depends on it.
  const std::vector<YM_Drawable*>* found = list ? &box_index_.candidates(*list, box) : nullptr;
  if (!near_built_ || near_version_ != display_version_ || near_count_ != display_list_.count ||
      near_head_ != display_list_.head || near_tail_ != display_list_.tail || near_list_ != list ||
      near_rebuilds_ != box_index_.rebuilds())
    build_near_(list);
  if (!near_built_ || !found) {
    for (void* p : display_list_)
      if (p) out.push_back(static_cast<YM_Drawable*>(p));
    return;
  }
  std::vector<std::uint32_t>& positions = near_positions_;
  positions.clear();
  const std::size_t mask = near_table_.size() - 1;
  for (const YM_Drawable* e : *found) {
    for (std::size_t i = slot_of(e, mask); near_table_[i]; i = (i + 1) & mask) {
      const std::uint32_t first = near_table_[i] - 1;
      if (near_entries_[first] != e) continue;
      for (std::uint32_t k = first; k != kNoPosition; k = near_next_[k]) positions.push_back(k);
      break;
    }
  }
  positions.insert(positions.end(), near_outside_.begin(), near_outside_.end());
  std::sort(positions.begin(), positions.end());
  for (std::uint32_t k : positions) out.push_back(near_entries_[k]);
}

// ---- the paint loop ------------------------------------------------------------------------

void YM_Draw_Render::paint_background_() {
  const COLORREF background = static_cast<COLORREF>(setting_long_(ym_long_key::kBackgroundColor));
  HDC mem = qdc_.GetDC();
  if (bk_image && (image_mode == 0 || image_mode == 1 || image_mode == 2)) {
    bk_image->Draw(mem, qdc_.GetDrawRect());
    return;
  }
  qdc_.set_bk_color(background);
  qdc_.SetColor(background, false);
  qdc_.FillRect();
  if (bk_image) bk_image->Draw(mem, image_x, image_y, -1, -1);
}

void YM_Draw_Render::draw(HDC hdc) {
  if (update_flag_ && drawing_ && operation_ && qdc_.GetDC()) {
    HDC mem = qdc_.GetDC();
    coor_lines_.delet_mouse_res();
    rendering_ = true;
    // Animated images whose timer paints this window stop unless this frame paints them.
    YM_Image::window_repainted(qdc_.hwnd());
    display_reuse_ = display_list_.head;
    display_index_count_ = -1;
    display_used_ = 0;

    paint_background_();
    // The visible box first: the axis icon is placed by it, and T may have changed since
    // the last frame.
    qdc_.drw_rect().build_by_RECT(qdc_.GetDrawRect(), transf_.inverse());
    const Gx_Rect visible = qdc_.drw_rect();
    coor_lines_.draw(mem, transf_, *this);

    // The index answers the entities meeting the visible box (and the kinds painted
    // whatever their boxes) in list order, without reading the entities it leaves out.
    const std::vector<YM_Drawable*>& meeting = box_index_.query(*active_list_(), visible, true);
    Ym_Edge_Batch& run = edge_run;
    for (std::size_t i = 0; i < meeting.size(); ++i) {
      // The entities are scattered over the heap: fetch the ones a few places ahead (the
      // lines of the object the checks below read) while this one paints.
      if (i + 4 < meeting.size()) {
        const char* ahead = reinterpret_cast<const char*>(meeting[i + 4]);
        for (int line = 0; line < 448; line += 64) __builtin_prefetch(ahead + line);
      }
      YM_Drawable* e = meeting[i];
      if (!ym_view_entity_visible(*e, false)) continue;
      if (e->status() == 2) continue;  // selected: shown by the overlay only
      // Plain one-pixel edges join the current run; anything else, or another colour,
      // paints the run first.
      const Gx_Pt_Set* edge = ym_plain_edge(*e);
      if (!run.empty() && (!edge || paint_color(qdc_, *e) != run.color())) run.flush(qdc_);
      if (e->general().lock())
        choose_color(qdc_, kLockColor, false);
      else if (e->object_id() != YM_Object::kIdGroup)
        choose_color(qdc_, static_cast<COLORREF>(e->general().color()), true);
      if (edge)
        run.add(*edge, qdc_, transf_);
      else
        e->draw(nullptr, qdc_, transf_);
      note_painted_(e);
    }
    run.flush(qdc_);

    draw_select_list(transf_, qdc_);
    paint_preview_();
    // The active tool's collected (non-XOR) feedback, in its own colours.
    if (YM_Mouse_Tool* tool = operation_->get_active_tool()) tool->rubber().draw_no_xor(mem);
    coor_lines_.draw_rule(mem, transf_, *this);
    trim_display_list_();
  }
  qdc_.bitblt(hdc);
  // The copy covered the XOR feedback on the window: put it back, so that what the tools
  // count as shown is on the screen.
  if (hdc && operation_ && copies_to_window_(hdc)) operation_->feedback_overpainted();
}

bool YM_Draw_Render::copies_to_window_(HDC hdc) const {
  HWND window = qdc_.hwnd();
  if (!window) return false;
  HDC window_dc = GetDC(window);
  const bool same = window_dc == hdc;
  if (window_dc) ReleaseDC(window, window_dc);
  return same;
}

void YM_Draw_Render::paint_preview_() {
  if (preview_cols <= 0 || preview_rows <= 0 || (preview_cols <= 1 && preview_rows <= 1)) return;
  YM_Object_List* list = active_list_();
  Gx_Rect box;
  if (!list || !api_ym_get_entity_list_rect(*list, box)) return;
  double dx = (box.rb.x - box.lt.x) + preview_col_gap;
  double dy = (box.lt.y - box.rb.y) + preview_row_gap;
  if (preview_mirror == 1 || preview_mirror == 3) dx = -dx;
  if (preview_mirror == 2 || preview_mirror == 3) dy = -dy;
  for (YM_Object* o = list->get_head(); o; o = o->next()) {
    YM_Drawable* e = as_entity(o);
    if (!e || !ym_view_entity_visible(*e, true)) continue;
    qdc_.SetColor(kLockColor, false);
    for (long i = 0; i < preview_rows; ++i)
      for (long j = 0; j < preview_cols; ++j) {
        if (i == 0 && j == 0) continue;
        Gx_Tran shifted = translate_transf(j * dx, i * dy, 0) * transf_;
        e->draw(nullptr, qdc_, shifted);
      }
  }
}

void YM_Draw_Render::draw_select_list(Gx_Tran& view, Gx_Qdc& surface) {
  if (!operation_ || !surface.GetDC()) return;
  Gx_Void_List& selection = operation_->selection();
  if (selection.is_empty()) return;
  HDC mem = surface.GetDC();
  const COLORREF color = static_cast<COLORREF>(setting_long_(ym_long_key::kSelectionColor));
  surface.SetLineStyleDashed(true);
  {
    ym_win::ScopedPen pen(mem, CreatePen(PS_SOLID, 1, color));
    surface.SetColor(color, true);
    const Gx_Rect visible = surface.drw_rect();
    for (void* p : selection) {
      auto* e = static_cast<YM_Drawable*>(p);
      if (!e || !ym_box_meets(std::as_const(*e).rect(), visible)) continue;
      e->draw(nullptr, surface, view);
      if (e->show_key_points) e->draw_key_point(mem, surface, view);
      note_painted_(e);
    }
  }
  surface.SetLineStyleDashed(false);
}

void YM_Draw_Render::paint_entities_plain_(Gx_Qdc& surface, const Gx_Rect& box) {
  YM_Object_List* list = active_list_();
  if (!list) return;
  for (YM_Drawable* e : box_index_.query(*list, box, true)) {
    if (!ym_view_entity_visible(*e, false)) continue;
    choose_color(surface, static_cast<COLORREF>(e->general().color()), true);
    e->draw(nullptr, surface, transf_);
  }
}

void YM_Draw_Render::draw_all(HDC hdc) {
  if (!drawing_ || !operation_ || !qdc_.GetDC()) {
    qdc_.bitblt(hdc);
    return;
  }
  const COLORREF background = static_cast<COLORREF>(setting_long_(ym_long_key::kBackgroundColor));
  qdc_.set_bk_color(background);
  qdc_.SetColor(background, false);
  qdc_.FillRect();
  qdc_.drw_rect().build_by_RECT(qdc_.GetDrawRect(), transf_.inverse());
  const Gx_Rect visible = qdc_.drw_rect();
  paint_entities_plain_(qdc_, visible);
  qdc_.bitblt(hdc);
  if (hdc && copies_to_window_(hdc)) operation_->feedback_overpainted();
}

// ---- partial repaints ------------------------------------------------------------------------

void YM_Draw_Render::redraw_rect(RECT& r) {
  if (bk_image) {
    invalidate();
    return;
  }
  HWND window = qdc_.hwnd();
  if (!window || !drawing_ || !operation_) return;
  // Only the part inside the client area is ever shown; keeping to it also keeps the
  // temporary surface no larger than the window, however large the entities' box.
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  RECT part{std::max(std::min(r.left, r.right), client.left),
            std::max(std::min(r.top, r.bottom), client.top),
            std::min(std::max(r.left, r.right), client.right),
            std::min(std::max(r.top, r.bottom), client.bottom)};
  if (part.left >= part.right || part.top >= part.bottom) return;

  const Gx_Tran inverse = transf_.inverse();
  // The world box of the rectangle, in normal form whatever the orientation of T.
  const Gx_Rect box(Gx_Pt(part.left, part.top, 0) * inverse,
                    Gx_Pt(part.right, part.bottom, 0) * inverse);

  Gx_Qdc temp;
  temp.SetDrawRect(part.left, part.top, part.right, part.bottom);
  temp.set_hwnd(window);
  const COLORREF background = static_cast<COLORREF>(setting_long_(ym_long_key::kBackgroundColor));
  temp.set_bk_color(background);
  if (!temp.resize()) return;
  // The overlay culls against the temporary surface's box: that of the rectangle.
  temp.set_drw_rect(box);
  temp.SetColor(background, false);
  temp.FillRect();

  coor_lines_.draw(temp.GetDC(), transf_, *this);
  paint_entities_plain_(temp, box);
  draw_select_list(transf_, temp);

  // The feedback comes off the window before the copy paints under it, and back after.
  operation_->hide_feedback();
  HDC window_dc = GetDC(window);
  BitBlt(window_dc, part.left, part.top, part.right - part.left, part.bottom - part.top,
         temp.GetDC(), part.left, part.top, SRCCOPY);
  ReleaseDC(window, window_dc);
  operation_->show_feedback();
}

void YM_Draw_Render::redraw_list(Gx_Void_List& entities) {
  if (entities.is_empty()) return;
  Gx_Rect box;
  if (!api_ym_get_entity_list_rect(entities, box)) return;
  const Gx_Pt a = box.lt * transf_, b = box.rb * transf_;
  const int ax = ym_device_coord(a.x), ay = ym_device_coord(a.y);
  const int bx = ym_device_coord(b.x), by = ym_device_coord(b.y);
  // The mapped corners are ordered first: under a mirrored x or an upward y the mapped
  // lt is not the top-left pixel.
  RECT r{std::min(ax, bx) - kRedrawGrow, std::min(ay, by) - kRedrawGrow,
         std::max(ax, bx) + kRedrawGrow, std::max(ay, by) + kRedrawGrow};
  redraw_rect(r);
}

void YM_Draw_Render::redraw_object(YM_Drawable* e) {
  if (!e) return;
  display_append_once_(e);
  Gx_Void_List one;
  one.add(e);
  redraw_list(one);
}

void YM_Draw_Render::draw_object(YM_Drawable* e) {
  HWND window = qdc_.hwnd();
  if (!e || !window) return;
  if (operation_) operation_->hide_feedback();
  HDC window_dc = GetDC(window);
  {
    ym_win::ScopedPen pen(window_dc,
                          CreatePen(PS_SOLID, 0, static_cast<COLORREF>(e->general().color())));
    e->draw(window_dc, qdc_, transf_);
    display_append_once_(e);
  }
  ReleaseDC(window, window_dc);
  if (operation_) operation_->show_feedback();
}
