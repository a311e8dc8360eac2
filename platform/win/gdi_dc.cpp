// Device contexts: memory, window and recording DCs, their state (modes, colours, clip
// region, saved states) and SelectObject.
//
// A memory DC starts with the shared 1x1 stock bitmap, BLACK_PEN, WHITE_BRUSH, the
// SYSTEM_FONT, R2_COPYPEN, ALTERNATE, OPAQUE, white background and black text.
// DeleteDC releases what is selected (the objects stay alive for their owner to delete).
#include <algorithm>

#include "platform/win/gdi_core_p.h"
#include "platform/win/win_bridge_p.h"

namespace ym_win::detail {

namespace {
// Creates device contexts, keeps their current and saved states, and turns a state into a drawing
// target. A state holds a counted reference to its pen, brush, font and bitmap; hold_state takes
// the four and release_state gives them back, and the two must balance over SaveDC, RestoreDC and
// destruction. A bitmap that is not stock also points back to its one DC, and that link lasts
// until no current or saved state holds the bitmap. Drawing code calls target_of, which joins
// surface, clip and raster mode.
void release_state(DcState& s) {
  unhold(s.pen);
  unhold(s.brush);
  unhold(s.font);
  if (s.bitmap) {
    unhold(s.bitmap);
    if (s.bitmap->selected == 0) s.bitmap->dc = nullptr;
  }
  s = DcState{};
}
// Needed after copying a state: the copy duplicates the pointers but not the counts. The bitmap's
// dc link is left to the caller.
void hold_state(DcState& s) {
  hold(s.pen);
  hold(s.brush);
  hold(s.font);
  hold(s.bitmap);
}

DcObj* new_dc(DcKind kind) {
  auto dc = std::make_unique<DcObj>();
  dc->dc_kind = kind;
  dc->st.pen = stock_pen(BLACK_PEN);
  dc->st.brush = stock_brush(WHITE_BRUSH);
  dc->st.font = stock_font(SYSTEM_FONT);
  dc->st.bitmap = stock_bitmap();
  // The defaults are shared stock objects, held like any others so that release_state can treat
  // every state alike.
  hold_state(dc->st);
  return static_cast<DcObj*>(register_object(std::move(dc)));  // null: table full
}
}  // namespace

// Saved states are released too, so a DC deleted with SaveDC levels still open gives back every
// hold.
DcObj::~DcObj() {
  release_state(st);
  for (DcState& s : saved) release_state(s);
}

// A recording DC draws into its private backing bitmap, not the one in its state. The backing is
// null if the DC was made without a usable size, so callers must check.
BitmapObj* surface_of(DcObj* dc) {
  if (dc->dc_kind == DcKind::recording) return dc->backing.get();
  return dc->st.bitmap;
}

// A DC without pixels yields a default Target, whose valid() is false. The box starts as the whole
// surface and only shrinks, so it always stays inside the bitmap.
Target target_of(DcObj* dc, int rop) {
  Target t;
  BitmapObj* b = surface_of(dc);
  if (!b || !b->row0) return t;
  t.row0 = b->row0;
  t.stride = b->stride;
  t.width = b->width;
  t.height = b->height;
  t.box = RECT{0, 0, b->width, b->height};
  // Any negative value means the DC's own mode.
  t.rop = rop < 0 ? dc->st.rop : rop;
  if (dc->st.clip) {
    const RegionData& r = *dc->st.clip;
    RECT cb = r.box();
    t.box.left = std::max(t.box.left, cb.left);
    t.box.top = std::max(t.box.top, cb.top);
    t.box.right = std::min(t.box.right, cb.right);
    t.box.bottom = std::min(t.box.bottom, cb.bottom);
    if (r.empty()) t.box = RECT{0, 0, 0, 0};
    // Points into the DC's state rather than copying, so the Target must not outlive a change of
    // the clip. A single rectangle is already fully expressed by the box.
    if (!r.is_rect()) t.region = &r;
  }
  // Happens even if the clip left an empty box, so ask for a target when about to draw, not for
  // queries; GetClipBox goes to surface_of instead.
  if (dc->dc_kind == DcKind::window && dc->hwnd) note_window_drawn(dc->hwnd);
  return t;
}

HDC create_recording(int width, int height) {
  DcObj* dc = new_dc(DcKind::recording);
  if (!dc) return nullptr;
  // Each side is limited to 32767 and the area to 2^27 pixels, multiplied in 64 bits to avoid
  // overflow; 16384 by 8192 just fits. Otherwise the DC still records calls but has no pixels.
  if (width > 0 && height > 0 && (long long)width * height <= (1LL << 27) && width <= 32767 &&
      height <= 32767) {
    auto b = std::make_unique<BitmapObj>();
    b->width = width;
    b->height = height;
    b->store.assign(static_cast<std::size_t>(width) * height, 0xFFFFFFu);
    b->row0 = b->store.data();
    b->stride = width;
    // The backing bitmap belongs to the DC alone and is not put in the handle table, so it goes
    // when the DC does.
    dc->backing = std::move(b);
  }
  return handle_of<HDC>(dc);
}

HDC create_window_dc(HWND hwnd, HBITMAP pixels) {
  auto* b = lookup_as<BitmapObj>(pixels, Kind::bitmap);
  // A bitmap that already sits in a DC is refused, which keeps the rule of one DC per bitmap.
  if (!b || b->stock || b->dc) return nullptr;
  DcObj* dc = new_dc(DcKind::window);
  if (!dc) return nullptr;
  dc->hwnd = hwnd;
  // new_dc selected the stock bitmap, so its hold is given back before the slot is overwritten.
  unhold(dc->st.bitmap);
  dc->st.bitmap = b;
  hold(b);
  b->dc = dc;
  // From here on SelectObject refuses to change the bitmap.
  dc->bitmap_fixed = true;
  return handle_of<HDC>(dc);
}

HWND window_of_dc(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc && dc->dc_kind == DcKind::window ? dc->hwnd : nullptr;
}

void destroy_window_dc(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (dc && dc->dc_kind == DcKind::window) destroy_object(dc);
}

void own_window_bitmap(HBITMAP bitmap) {
  if (auto* b = lookup_as<BitmapObj>(bitmap, Kind::bitmap); b && !b->stock) b->window_owned = true;
}

void free_window_bitmap(HBITMAP bitmap) {
  auto* b = lookup_as<BitmapObj>(bitmap, Kind::bitmap);
  // Only a bitmap marked by own_window_bitmap passes.
  if (!b || !b->window_owned) return;
  // A bitmap is held by one DC at a time (SelectObject refuses a second one), in that
  // DC's current state or its saved ones.
  if (auto* dc = static_cast<DcObj*>(b->dc)) {
    // A held object cannot be deleted, so each state naming the bitmap is switched to the stock
    // one. The DC stays usable, drawing on that bitmap.
    auto release = [&](DcState& s) {
      if (s.bitmap != b) return;
      unhold(b);
      s.bitmap = stock_bitmap();
      hold(s.bitmap);
    };
    release(dc->st);
    for (DcState& s : dc->saved) release(s);
    b->dc = nullptr;
  }
  b->window_owned = false;
  destroy_object(b);
}

}  // namespace ym_win::detail

using namespace ym_win::detail;

HDC CreateCompatibleDC(HDC hdc) {
  // The argument is only checked: null is accepted, and the new DC is the same whichever DC is
  // given.
  if (hdc && !lookup_dc(hdc)) return nullptr;
  return handle_of<HDC>(new_dc(DcKind::memory));
}

BOOL DeleteDC(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || dc->dc_kind == DcKind::window) return FALSE;  // window DCs go through ReleaseDC
  return destroy_object(dc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return 0;
  YM_RECORD(dc, "SaveDC");
  dc->saved.push_back(dc->st);
  // The copy needs its own holds, or an object replaced in the current state could be deleted
  // while the saved state still names it. The returned number is the depth, starting at 1.
  hold_state(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "RestoreDC", {saved});
  int n = static_cast<int>(dc->saved.size());
  // Negative counts back from the newest, positive is a number from SaveDC. With 3 levels, -1
  // gives index 2, and 1 gives index 0 and discards the two above. Zero gives -1 and fails.
  int idx = saved < 0 ? n + saved : saved - 1;
  if (idx < 0 || idx >= n) return FALSE;
  // A fixed bitmap (window DC) stays whatever was saved.
  while (static_cast<int>(dc->saved.size()) > idx + 1) {
    // DcState has no destructor, so pop_back alone would leave the counts raised.
    release_state(dc->saved.back());
    dc->saved.pop_back();
  }
  DcState s = std::move(dc->saved.back());
  dc->saved.pop_back();
  BitmapObj* keep = dc->st.bitmap;
  release_state(dc->st);
  dc->st = std::move(s);  // holds transfer from the saved state
  // The stock bitmap is shared by many DCs, so it gets no owner.
  if (dc->st.bitmap) dc->st.bitmap->dc = dc->st.bitmap->stock ? nullptr : dc;
  (void)keep;
  return TRUE;
}

int SetROP2(HDC hdc, int mode) {
  DcObj* dc = lookup_dc(hdc);
  // Valid modes start at 1, which leaves 0 free to signal failure.
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  YM_RECORD(dc, "SetROP2", {mode});
  int old = dc->st.rop;
  dc->st.rop = mode;
  return old;
}
int GetROP2(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc ? dc->st.rop : 0;
}
int SetPolyFillMode(HDC hdc, int mode) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  YM_RECORD(dc, "SetPolyFillMode", {mode});
  int old = dc->st.fill_mode;
  dc->st.fill_mode = mode;
  return old;
}
int GetPolyFillMode(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc ? dc->st.fill_mode : 0;
}

int SelectClipRgn(HDC hdc, HRGN region) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return ERROR;
  // Null removes clipping altogether, whereas an empty region stays set and blocks all drawing.
  if (!region) {
    YM_RECORD(dc, "SelectClipRgn", {0});
    dc->st.clip.reset();
    return SIMPLEREGION;
  }
  auto* r = lookup_as<RegionObj>(region, Kind::region);
  if (!r) return ERROR;
  YM_RECORD(dc, "SelectClipRgn", {1});
  if (GdiRecordData* rec = last_record(dc); rec && dc->metafile) capture_region(*rec, r->data);
  dc->st.clip = r->data;  // a copy: the caller may delete or change its region
  if (r->data.empty()) return NULLREGION;
  return r->data.is_rect() ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipBox(HDC hdc, LPRECT rect) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !rect) return ERROR;
  BitmapObj* b = surface_of(dc);
  RECT box{0, 0, b ? b->width : 0, b ? b->height : 0};
  int kind = SIMPLEREGION;
  if (dc->st.clip) {
    // The kind is judged after cutting to the surface: a complex region may have just one
    // rectangle inside it, or nothing.
    RegionData inter = region_combine(
        *dc->st.clip, region_rect(box.left, box.top, box.right, box.bottom), RGN_AND);
    box = inter.box();
    kind = inter.empty() ? NULLREGION : inter.is_rect() ? SIMPLEREGION : COMPLEXREGION;
  }
  *rect = box;
  return kind;
}

// Defines a setter and getter for one colour field. The setter drops the top byte, so a stored
// colour cannot equal CLR_INVALID, and it records the call under its own name.
#define YM_DC_COLOR_PAIR(Set, Get, field, bad)       \
  COLORREF Set(HDC hdc, COLORREF color) {            \
    DcObj* dc = lookup_dc(hdc);                      \
    if (!dc) return bad;                             \
    YM_RECORD(dc, #Set, {static_cast<long>(color)}); \
    COLORREF old = dc->st.field;                     \
    dc->st.field = color & 0xFFFFFFu;                \
    return old;                                      \
  }                                                  \
  COLORREF Get(HDC hdc) {                            \
    DcObj* dc = lookup_dc(hdc);                      \
    return dc ? dc->st.field : bad;                  \
  }
YM_DC_COLOR_PAIR(SetTextColor, GetTextColor, text_color, CLR_INVALID)
YM_DC_COLOR_PAIR(SetBkColor, GetBkColor, bk_color, CLR_INVALID)
#undef YM_DC_COLOR_PAIR

int SetBkMode(HDC hdc, int mode) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  YM_RECORD(dc, "SetBkMode", {mode});
  int old = dc->st.bk_mode;
  dc->st.bk_mode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc ? dc->st.bk_mode : 0;
}
UINT SetTextAlign(HDC hdc, UINT align) {
  DcObj* dc = lookup_dc(hdc);
  // Zero is a valid alignment (left, top), so failure needs a different value.
  if (!dc) return GDI_ERROR;
  YM_RECORD(dc, "SetTextAlign", {static_cast<long>(align)});
  UINT old = dc->st.text_align;
  dc->st.text_align = align;
  return old;
}
UINT GetTextAlign(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc ? dc->st.text_align : GDI_ERROR;
}
int SetStretchBltMode(HDC hdc, int mode) {
  DcObj* dc = lookup_dc(hdc);
  // Modes start at 1, so 0 means failure. The mode is kept and handed back, but StretchBlt takes
  // the nearest pixel whatever it is.
  if (!dc || mode < 1 || mode > HALFTONE) return 0;
  int old = dc->st.stretch_mode;
  dc->st.stretch_mode = mode;
  return old;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DcObj* dc = lookup_dc(hdc);
  GdiObject* o = lookup(object);
  if (!dc || !o) return nullptr;
  // Reselecting the current object changes no counts. Otherwise the new one is held before the old
  // is let go, and the old handle is returned so the caller can put it back.
  auto swap_in = [&](auto*& slot, auto* obj) -> HGDIOBJ {
    auto* old = slot;
    if (old == obj) return handle_of(old);
    hold(obj);
    unhold(old);
    slot = obj;
    return handle_of(old);
  };
  switch (o->kind) {
    case Kind::pen:
      YM_RECORD(dc, "SelectObject", {OBJ_PEN});
      if (GdiRecordData* r = last_record(dc)) capture_pen(*r, static_cast<PenObj*>(o));
      return swap_in(dc->st.pen, static_cast<PenObj*>(o));
    case Kind::brush:
      YM_RECORD(dc, "SelectObject", {OBJ_BRUSH});
      if (GdiRecordData* r = last_record(dc)) capture_brush(*r, static_cast<BrushObj*>(o));
      return swap_in(dc->st.brush, static_cast<BrushObj*>(o));
    case Kind::font:
      YM_RECORD(dc, "SelectObject", {OBJ_FONT});
      if (GdiRecordData* r = last_record(dc)) capture_font(*r, static_cast<FontObj*>(o));
      return swap_in(dc->st.font, static_cast<FontObj*>(o));
    case Kind::bitmap: {
      auto* b = static_cast<BitmapObj*>(o);
      // Only memory DCs take bitmaps: a window DC is tied to its window's pixels and a recording
      // DC draws into its backing.
      if (dc->dc_kind != DcKind::memory || dc->bitmap_fixed) return nullptr;
      if (b == dc->st.bitmap) return handle_of(b);
      // A bitmap may be in one DC at a time, saved states included; the stock bitmap is exempt.
      if (!b->stock && b->dc && b->dc != dc) return nullptr;
      BitmapObj* old = dc->st.bitmap;
      hold(b);
      if (!b->stock) b->dc = dc;
      unhold(old);
      // If a saved state still holds the old bitmap, the link stays, so another DC cannot take a
      // bitmap that RestoreDC may bring back.
      if (old && !old->stock && old->selected == 0) old->dc = nullptr;
      dc->st.bitmap = b;
      return handle_of(old);
    }
    // Regions are copied, not held, so there is no previous object to return; the result is the
    // region kind cast to a handle. SelectClipRgn makes the record itself.
    case Kind::region: {
      int r = SelectClipRgn(hdc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
    }
    default:
      return nullptr;
  }
}

// Returns the handle without touching the counts. On a recording DC the bitmap is the one in its
// state, not the backing it draws into.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return handle_of(dc->st.pen);
    case OBJ_BRUSH:
      return handle_of(dc->st.brush);
    case OBJ_FONT:
      return handle_of(dc->st.font);
    case OBJ_BITMAP:
      return handle_of(dc->st.bitmap);
    default:
      return nullptr;
  }
}
