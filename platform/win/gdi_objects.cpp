// The table of live GDI objects, the stock objects, and the object calls: pens, brushes,
// fonts, bitmaps, SelectObject, DeleteObject, GetObjectA.
//
// Choices where GDI leaves room:
// - DeleteObject of an object still selected into a DC (or held by a SaveDC state)
//   fails with FALSE and leaves the object alive and usable; delete it after selecting
//   it out. DeleteObject of a stock object answers TRUE and does nothing.
// - A bitmap can be selected into one memory DC at a time; a second SelectObject fails.
// - Bitmaps are capped at kMaxBitmapSide pixels per side and kMaxBitmapPixels in all;
//   zero, negative or larger sizes answer null.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {

constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapPixels = 1LL << 27;

namespace {

// Handles name a slot of the table and the generation the slot had when the object was
// put there (see handle_p.h). Drawing code validates the same few handles over and over
// (a DC and its pen for every line); a lookup is a tag test, an index and a generation
// compare, no dearer than a compare against a cache of recent addresses, and a deleted
// object's handle never names a later one, wherever the later one's memory lies.
struct Slot {
  GdiObject* obj = nullptr;          // null: free
  std::unique_ptr<GdiObject> owned;  // null for stock objects
  std::uint32_t gen = 0;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free_slots;
  int counts[16] = {};
  PenObj pens[3];
  BrushObj brushes[6];
  FontObj fonts[2];
  BitmapObj bitmap;
  Table() {
    const COLORREF brush_colors[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                      RGB(64, 64, 64), RGB(0, 0, 0)};
    for (int i = 0; i < 6; ++i) {
      brushes[i].stock = true;
      if (i < 5)
        brushes[i].color = brush_colors[i];
      else
        brushes[i].style = YM_BS_NULL;
    }
    pens[0].color = RGB(255, 255, 255);
    pens[1].color = 0;
    pens[2].style = pens[2].raw_style = PS_NULL;
    for (PenObj& p : pens) p.stock = true;
    for (int i = 0; i < 2; ++i) {
      fonts[i].stock = true;
      fonts[i].lf.lfHeight = i == 0 ? -16 : -12;
      fonts[i].lf.lfWeight = i == 0 ? FW_BOLD : FW_NORMAL;
      fonts[i].lf.lfCharSet = DEFAULT_CHARSET;
    }
    bitmap.stock = true;
    bitmap.width = bitmap.height = 1;
    bitmap.bits_pixel = 1;
    bitmap.store.assign(1, 0);
    bitmap.row0 = bitmap.store.data();
    bitmap.stride = 1;
    for (PenObj& p : pens) place(&p, nullptr);
    for (BrushObj& b : brushes) place(&b, nullptr);
    for (FontObj& f : fonts) place(&f, nullptr);
    place(&bitmap, nullptr);
  }
  // Puts an object into a free slot (a slot whose generation is spent is never used
  // again) and gives it its handle.
  void place(GdiObject* o, std::unique_ptr<GdiObject> owner) {
    std::uint32_t index;
    if (!free_slots.empty()) {
      index = free_slots.back();
      free_slots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    Slot& s = slots[index];
    ++s.gen;
    s.obj = o;
    s.owned = std::move(owner);
    o->handle = handle_value(HandleTag::gdi, index, s.gen);
  }
};

// The table lives until the process ends and is never destroyed: other modules' globals
// (windows and their DCs and bitmaps) may release GDI objects from their own destructors,
// in any order relative to this one. Everything stays reachable, so leak checkers see
// no leak.
Table& table() {
  static Table* t = new Table;
  return *t;
}

}  // namespace

GdiObject* register_object(std::unique_ptr<GdiObject> obj) {
  Table& t = table();
  GdiObject* raw = obj.get();
  if (t.slots.size() >= kMaxHandleSlots && t.free_slots.empty()) return nullptr;
  t.counts[static_cast<int>(raw->kind)]++;
  t.place(raw, std::move(obj));
  return raw;
}

GdiObject* lookup(const void* h) {
  HandleParts p{};
  if (!split_handle(h, HandleTag::gdi, &p)) return nullptr;
  const Table& t = table();
  if (p.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[p.index];
  return s.gen == p.gen ? s.obj : nullptr;
}

DcObj* lookup_dc(HDC hdc) {
  return lookup_as<DcObj>(hdc, Kind::dc);
}

bool destroy_object(GdiObject* obj) {
  HandleParts p{};
  if (!obj || obj->stock || lookup(obj->handle) != obj) return false;
  split_handle(obj->handle, HandleTag::gdi, &p);
  Table& t = table();
  Slot& s = t.slots[p.index];
  t.counts[static_cast<int>(obj->kind)]--;
  std::unique_ptr<GdiObject> hold_until_done = std::move(s.owned);
  s.obj = nullptr;
  if (s.gen < kMaxHandleGen) t.free_slots.push_back(p.index);
  return true;
}

int live_count(Kind k) {
  return table().counts[static_cast<int>(k)];
}

PenObj* stock_pen(int which) {
  return &table().pens[which - WHITE_PEN];
}
BrushObj* stock_brush(int which) {
  return &table().brushes[which];
}
FontObj* stock_font(int which) {
  return &table().fonts[which == SYSTEM_FONT ? 0 : 1];
}
BitmapObj* stock_bitmap() {
  return &table().bitmap;
}

void hold(GdiObject* o) {
  if (o) o->selected++;
}
void unhold(GdiObject* o) {
  if (o && o->selected > 0) o->selected--;
}

}  // namespace ym_win::detail

using namespace ym_win::detail;

HPEN CreatePen(int style, int width, COLORREF color) {
  int s = style & PS_STYLE_MASK;
  if (s > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_unique<PenObj>();
  p->raw_style = style;
  p->style = s;
  p->width = width < 0 ? 0 : width;
  p->color = color & 0xFFFFFFu;
  return handle_of<HPEN>(register_object(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObj>();
  b->color = color & 0xFFFFFFu;
  return handle_of<HBRUSH>(register_object(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch_style, COLORREF color) {
  if (hatch_style < HS_HORIZONTAL || hatch_style > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<BrushObj>();
  b->style = YM_BS_HATCHED;
  b->hatch = hatch_style;
  b->color = color & 0xFFFFFFu;
  return handle_of<HBRUSH>(register_object(std::move(b)));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  auto f = std::make_unique<FontObj>();
  f->lf = *lf;
  f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  return handle_of<HFONT>(register_object(std::move(f)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face_name) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  if (face_name) {
    std::size_t n = strnlen(face_name, LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face_name, n);
  }
  return CreateFontIndirectA(&lf);
}

namespace {
bool size_ok(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide && w * h <= kMaxBitmapPixels;
}
BitmapObj* new_bitmap(int w, int h, int bpp) {
  auto b = std::make_unique<BitmapObj>();
  b->width = w;
  b->height = h;
  b->bits_pixel = bpp;
  b->store.assign(static_cast<std::size_t>(w) * h, 0);
  b->row0 = b->store.data();
  b->stride = w;
  return static_cast<BitmapObj*>(register_object(std::move(b)));  // null: table full
}
}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (hdc && !lookup_dc(hdc)) return nullptr;
  if (!size_ok(width, height)) return nullptr;
  return handle_of<HBITMAP>(new_bitmap(width, height, 32));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (!size_ok(width, height) || planes != 1) return nullptr;
  if (bits_per_pixel != 1 && bits_per_pixel != 32) return nullptr;
  BitmapObj* b = new_bitmap(width, height, static_cast<int>(bits_per_pixel));
  if (!b) return nullptr;
  if (bits) {
    const auto* src = static_cast<const unsigned char*>(bits);
    if (bits_per_pixel == 32) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          std::uint32_t v;
          std::memcpy(&v, src + (static_cast<std::size_t>(y) * width + x) * 4, 4);
          *b->at(x, y) = v & 0xFFFFFFu;
        }
    } else {
      std::size_t row_bytes = ((static_cast<std::size_t>(width) + 15) / 16) * 2;  // WORD rows
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          bool on = (src[y * row_bytes + x / 8] >> (7 - x % 8)) & 1;
          *b->at(x, y) = on ? 0xFFFFFFu : 0;
        }
    }
  }
  return handle_of<HBITMAP>(b);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  (void)offset;
  if (bits) *bits = nullptr;
  if (hdc && !lookup_dc(hdc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biPlanes != 1) return nullptr;
  long long w = h.biWidth, ht = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
  if (!size_ok(w, ht)) return nullptr;
  BitmapObj* b = new_bitmap(static_cast<int>(w), static_cast<int>(ht), 32);
  if (!b) return nullptr;
  b->dib_bits = b->store.data();
  if (h.biHeight > 0) {  // bottom-up: the first stored row is the bottom one
    b->row0 = b->store.data() + (ht - 1) * w;
    b->stride = -w;
  }
  if (bits) *bits = b->dib_bits;
  return handle_of<HBITMAP>(b);
}

HGDIOBJ GetStockObject(int which) {
  switch (which) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
      return handle_of(stock_brush(which));
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      return handle_of(stock_pen(which));
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      return handle_of(stock_font(which));
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = lookup(object);
  if (!o || o->kind == Kind::dc) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0 || o->window_owned) return FALSE;
  return destroy_object(o) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* o = lookup(object);
  if (!o) return 0;
  if (o->kind == Kind::dc) {
    auto* dc = static_cast<DcObj*>(o);
    if (dc->dc_kind == DcKind::memory) return OBJ_MEMDC;
    if (dc->dc_kind == DcKind::recording) return OBJ_ENHMETADC;
    return OBJ_DC;
  }
  return static_cast<DWORD>(o->kind);
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = lookup(object);
  if (!o) return 0;
  auto give = [&](const void* rec, int n) {
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, rec, n);
    return n;
  };
  switch (o->kind) {
    case Kind::pen: {
      auto* p = static_cast<PenObj*>(o);
      LOGPEN lp{static_cast<UINT>(p->raw_style), {p->width, 0}, p->color};
      return give(&lp, sizeof lp);
    }
    case Kind::brush: {
      auto* b = static_cast<BrushObj*>(o);
      LOGBRUSH lb{static_cast<UINT>(b->style == YM_BS_SOLID  ? BS_SOLID
                                    : b->style == YM_BS_NULL ? BS_NULL
                                                             : BS_HATCHED),
                  b->color, static_cast<std::uintptr_t>(b->hatch)};
      return give(&lb, sizeof lb);
    }
    case Kind::font:
      return give(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONTA));
    case Kind::bitmap: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm{0,          b->width,
                b->height,  b->bits_pixel == 1 ? ((b->width + 15) / 16) * 2 : b->width * 4,
                1,          static_cast<WORD>(b->bits_pixel),
                b->dib_bits};
      return give(&bm, sizeof bm);
    }
    default:
      return 0;
  }
}
