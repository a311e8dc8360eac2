// A byte-driven interpreter of the software GDI and the headless windows: each step
// creates, selects, deletes, draws, blits, clips, paints paths, combines regions or drives
// windows, on handles picked from everything made so far (deleted ones and handles of the
// wrong kind included) with ordinary, edge and huge coordinates. At the end the host
// releases everything it still holds; the live-object counters must then be back where
// they started and no window may be left.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"

namespace {

// The font step picks one by index 0 to 4, so a new entry is reached only when that range is
// widened with it.
constexpr const char* kFaces[] = {"DejaVu Sans", "WenQuanYi Micro Hei", "no such face", "",
                                  "Arial"};
// Blits and StretchDIBits pick from these by index 0 to 4; both ranges must follow the length of
// the array.
constexpr DWORD kRops[] = {SRCCOPY, SRCINVERT, BLACKNESS, 0x00550009u /* DSTINVERT */, 0x12345678u};

// Each creating step puts its handle into objs_, dcs_ or wins_, and the operand helpers pick later
// arguments from those lists. A deleting step leaves its handle listed, which is how stale handles
// come back as operands. Only out_ shrinks, because it pairs each GetDC with the release still
// owed. All choices come from the one provider, which answers with the lowest value of a range
// once its bytes are gone.
class Session {
 public:
  explicit Session(FuzzedDataProvider& in) : in_(in) {}

  void run() {
    // The counters are compared with their values at this moment, not with zero, since libFuzzer
    // runs many inputs in one process.
    const ym_win::GdiCounts start = ym_win::gdi_counts();
    const int windows_at_start = ym_win::live_window_count();
    // The cap of 400 bounds the run time of a long input. Bytes are checked only between steps, so
    // the last step may run dry halfway and finish on range minimums: coord() then gives INT_MIN
    // and obj() gives null.
    for (int steps = 0; steps < 400 && in_.remaining_bytes() > 0; ++steps) step();
    release_all();
    // Read only after release_all, so whatever is still counted here was not given back by the
    // releases there.
    const ym_win::GdiCounts end = ym_win::gdi_counts();
    FUZZ_CHECK(end == start, "objects left: %s (at start %s)", ym_win::to_string(end).c_str(),
               ym_win::to_string(start).c_str());
    FUZZ_CHECK(ym_win::live_window_count() == windows_at_start, "%d windows left",
               ym_win::live_window_count());
  }

 private:
  // ---- operands ---------------------------------------------------------------------
  int coord() {
    // Three of the eight values lead to wide or edge numbers. The other five give -8 to 72, which
    // straddles the borders of bitmaps up to 64 pixels wide, so most drawing touches real pixels
    // or just misses them.
    switch (in_.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        return in_.ConsumeIntegral<int>();  // anything, INT_MIN and INT_MAX included
      case 1: {
        // The shift is done before the sign, so the third entry is -131073 and the fourth is
        // 131072.
        constexpr int kEdges[] = {INT_MIN, INT_MAX, -(1 << 17) - 1, 1 << 17, 32767, -32768, 0, -1};
        return kEdges[in_.ConsumeIntegralInRange<int>(0, 7)];
      }
      case 2:
        return in_.ConsumeIntegral<short>();
      default:
        return in_.ConsumeIntegralInRange<int>(-8, 72);
    }
  }
  // A size: small, or one the GDI must refuse without allocating.
  int extent() {
    // One draw in eight takes a size from kBad; make_bitmap relies on any size outside 1 to 64
    // being refused.
    if (in_.ConsumeIntegralInRange<int>(0, 7) == 0) {
      constexpr int kBad[] = {0, -1, 32768, INT_MAX, 1 << 20, INT_MIN};
      return kBad[in_.ConsumeIntegralInRange<int>(0, 5)];
    }
    return in_.ConsumeIntegralInRange<int>(1, 64);
  }
  // The mask keeps 25 bits: the three colour bytes and the lowest bit of the top byte. 0xFFFFFFFF
  // becomes 0x01FFFFFF, so the top byte is 0 or 1.
  COLORREF colour() { return in_.ConsumeIntegral<std::uint32_t>() & 0x01FFFFFFu; }
  // A braced list is evaluated from left to right, so x is drawn before y with any compiler. The
  // arguments of an ordinary call have no such fixed order.
  POINT point() { return POINT{coord(), coord()}; }
  // The length runs from 0 to max inclusive. Callers turn an empty vector into a null pointer with
  // a count of 0.
  std::vector<POINT> points(int max) {
    std::vector<POINT> p(static_cast<std::size_t>(in_.ConsumeIntegralInRange<int>(0, max)));
    for (POINT& q : p) q = point();
    return p;
  }
  // The four edges are unrelated, so the rectangle may be empty, inverted (right below left) or
  // too wide for its width to fit an int.
  RECT rect() { return RECT{coord(), coord(), coord(), coord()}; }

  // Seven draws in ten give a kept object, possibly one already deleted. The rest give null, a
  // stock object (indexes -1 and 20 lie outside the platform's numbering) or a DC posing as an
  // object. An empty list yields null, because pick must not see one.
  HGDIOBJ obj() {
    switch (in_.ConsumeIntegralInRange<int>(0, 9)) {
      case 0:
        return nullptr;
      case 1:
        return GetStockObject(in_.ConsumeIntegralInRange<int>(-1, 20));
      case 2:
        return dcs_.empty() ? nullptr : static_cast<HGDIOBJ>(pick(dcs_));  // wrong kind
      default:
        return objs_.empty() ? nullptr : pick(objs_);
    }
  }
  // The mirror of obj(): eight draws in ten give a kept DC, one gives null and one passes an
  // object's handle off as a DC.
  HDC dc() {
    switch (in_.ConsumeIntegralInRange<int>(0, 9)) {
      case 0:
        return nullptr;
      case 1:
        return objs_.empty() ? nullptr : static_cast<HDC>(pick(objs_));  // wrong kind
      default:
        return dcs_.empty() ? nullptr : pick(dcs_);
    }
  }
  HWND wnd() {
    // The emptiness test comes first, so no byte is spent on the choice while there are no
    // windows.
    if (wins_.empty() || in_.ConsumeIntegralInRange<int>(0, 7) == 0) return nullptr;
    return pick(wins_);
  }
  // The vector must not be empty: size() - 1 would wrap to the largest size_t and the index would
  // fall outside. Each caller tests for that first.
  template <typename T>
  T pick(const std::vector<T>& v) {
    return v[in_.ConsumeIntegralInRange<std::size_t>(0, v.size() - 1)];
  }
  // A refused creation returns null and is dropped here, so obj() gets null only by its own choice
  // or from an empty list. Repeated handles are not filtered out.
  void keep(HGDIOBJ o) {
    if (o) objs_.push_back(o);
  }
  // Window DCs from GetDC are listed here as well as in out_, so that drawing steps can pick them.
  void keep_dc(HDC d) {
    if (d) dcs_.push_back(d);
  }

  // ---- one step ------------------------------------------------------------------------
  void step() {
    // Values 0 to 30 have their own case, which leaves 31 alone for the default branch.
    const int op = in_.ConsumeIntegralInRange<int>(0, 31);
    // Printed before the step runs, so the last line of a trace names the step that crashed or
    // hung. clock() measures processor time, so time spent waiting does not show.
    if (trace_) {
      std::fprintf(stderr, "%8.3f s: step %d (%zu bytes left)\n",
                   static_cast<double>(std::clock()) / CLOCKS_PER_SEC, op, in_.remaining_bytes());
    }
    switch (op) {
      case 0: {
        // The two flags lie above the low three bits, so adding them leaves the drawn line style
        // as it was.
        const int style = in_.ConsumeIntegralInRange<int>(0, 7) |
                          (in_.ConsumeBool() ? PS_GEOMETRIC | PS_ENDCAP_FLAT : 0);
        const int width = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<int>(-1, 12) : coord();
        keep(CreatePen(style, width, colour()));
        break;
      }
      case 1:
        keep(in_.ConsumeBool()
                 ? CreateSolidBrush(colour())
                 : CreateHatchBrush(in_.ConsumeIntegralInRange<int>(-1, 7), colour()));
        break;
      case 2: {
        // Both signs are needed: the platform reads a positive height as the cell height, a
        // negative one as the character height and 0 as a default size.
        const int height = in_.ConsumeIntegralInRange<int>(-80, 80);
        const char* face = kFaces[in_.ConsumeIntegralInRange<int>(0, 4)];
        // The angle is in tenths of a degree, so the range spans one full turn either way.
        keep(CreateFontA(height, 0, in_.ConsumeIntegralInRange<int>(-3600, 3600), 0, 400,
                         in_.ConsumeBool(), 0, 0, in_.ConsumeIntegralInRange<int>(0, 255), 0, 0, 0,
                         0, face));
        break;
      }
      case 3: {
        const RECT r = rect();
        keep(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        break;
      }
      case 4: {
        const std::vector<POINT> p = points(24);
        // The fill modes the platform defines are 1 and 2; 0 and 3 probe the values on either
        // side.
        keep(CreatePolygonRgn(p.empty() ? nullptr : p.data(), static_cast<int>(p.size()),
                              in_.ConsumeIntegralInRange<int>(0, 3)));
        break;
      }
      case 5: {
        const std::vector<POINT> p = points(24);
        std::vector<int> counts;
        int left = static_cast<int>(p.size());
        // Each count is taken out of what is left, so the sum cannot exceed the points given and
        // the call is not told of points that do not exist. With 10 points, draws of 3, 0, 5 and 1
        // leave one point unused. Polygons of zero points are possible.
        while (left > 0 && counts.size() < 4) {
          const int c = in_.ConsumeIntegralInRange<int>(0, left);
          counts.push_back(c);
          left -= c;
        }
        keep(CreatePolyPolygonRgn(
            p.empty() ? nullptr : p.data(), counts.empty() ? nullptr : counts.data(),
            static_cast<int>(counts.size()), in_.ConsumeIntegralInRange<int>(0, 3)));
        break;
      }
      case 6: {
        // The three handles are drawn independently, so the target may also be one of the sources,
        // or all three may be the same region. The modes the platform defines are 1 to 5; 0 and 6
        // lie outside.
        HGDIOBJ a = obj();
        HGDIOBJ b = obj();
        HGDIOBJ c = obj();
        (void)CombineRgn(static_cast<HRGN>(a), static_cast<HRGN>(b), static_cast<HRGN>(c),
                         in_.ConsumeIntegralInRange<int>(0, 6));
        break;
      }
      case 7: {
        HRGN r = static_cast<HRGN>(obj());
        (void)PtInRegion(r, coord(), coord());
        RECT box;
        (void)GetRgnBox(r, in_.ConsumeBool() ? &box : nullptr);
        break;
      }
      case 8:
        make_bitmap();
        break;
      case 9: {
        // The previous selection is not kept or put back, so an object may still be selected when
        // a later step deletes it or selects it into a second DC.
        HDC d = dc();
        (void)SelectObject(d, obj());
        break;
      }
      // The handle stays in objs_, so later steps can use it after deletion and release_all will
      // try to delete it again.
      case 10:
        (void)DeleteObject(obj());
        break;
      case 11:
        if (in_.ConsumeBool()) {
          keep_dc(CreateCompatibleDC(dc()));
        } else {
          // The width is drawn in a statement of its own, which fixes its place before the height.
          const int w = in_.ConsumeIntegralInRange<int>(0, 48);
          keep_dc(ym_win::create_recording_dc(w, in_.ConsumeIntegralInRange<int>(0, 48)));
        }
        break;
      // This may hit a DC that came from GetDC; its entry in out_ stays, so a ReleaseDC on it
      // still follows.
      case 12:
        (void)DeleteDC(dc());
        break;
      case 13: {
        HDC d = dc();
        // Saves and restores need not balance. RestoreDC takes a negative number as relative to
        // the current state and a positive one as an absolute level, and 0 is neither; a DC may be
        // deleted with saved states outstanding.
        if (in_.ConsumeBool()) {
          (void)SaveDC(d);
        } else {
          (void)RestoreDC(d, in_.ConsumeIntegralInRange<int>(-3, 6));
        }
        break;
      }
      case 14:
        dc_state();
        break;
      case 15: {
        HDC d = dc();
        if (in_.ConsumeBool()) {
          (void)SelectClipRgn(d, static_cast<HRGN>(obj()));
        } else {
          RECT r;
          (void)GetClipBox(d, in_.ConsumeBool() ? &r : nullptr);
        }
        break;
      }
      case 16: {
        HDC d = dc();
        POINT prev;
        const POINT p = point();
        if (in_.ConsumeBool()) {
          (void)MoveToEx(d, p.x, p.y, in_.ConsumeBool() ? &prev : nullptr);
        } else {
          (void)LineTo(d, p.x, p.y);
        }
        (void)GetCurrentPositionEx(d, &prev);
        break;
      }
      case 17:
        polys();
        break;
      case 18:
        shapes();
        break;
      case 19: {
        HDC d = dc();
        const RECT r = rect();
        HBRUSH b = static_cast<HBRUSH>(obj());
        if (in_.ConsumeBool()) {
          (void)FillRect(d, &r, b);
        } else {
          (void)FrameRect(d, &r, b);
        }
        break;
      }
      case 20: {
        HDC d = dc();
        const POINT p = point();
        if (in_.ConsumeBool()) {
          (void)SetPixel(d, p.x, p.y, colour());
        } else {
          (void)GetPixel(d, p.x, p.y);
        }
        break;
      }
      case 21:
        path();
        break;
      case 22:
        blit();
        break;
      case 23:
        dib_bits();
        break;
      case 24:
        gradient();
        break;
      case 25:
        text();
        break;
      case 26:
        windows();
        break;
      case 27:
        window_dcs();
        break;
      case 28: {
        HWND w = wnd();
        if (in_.ConsumeBool()) {
          std::vector<std::uint32_t> px;
          (void)ym_win::read_window_pixels(w, px);
        } else {
          // Once listed, the bitmap can be selected into another DC or deleted while its window
          // still lives.
          keep(ym_win::window_bitmap(w));  // the window's own bitmap, handed to the host
        }
        break;
      }
      case 29: {
        HGDIOBJ o = obj();
        // The size matches the largest count requested below, so GetObjectA is not told of more
        // room than there is. Raise both together.
        alignas(16) unsigned char buf[128];
        (void)GetObjectA(o, in_.ConsumeIntegralInRange<int>(-1, 128),
                         in_.ConsumeBool() ? buf : nullptr);
        (void)GetObjectType(o);
        (void)GetCurrentObject(dc(), in_.ConsumeIntegralInRange<int>(0, 12));
        (void)ym_win::selected_objects(dc());
        (void)ym_win::bitmap_pixels(static_cast<HBITMAP>(obj()));
        break;
      }
      case 30: {
        HDC d = dc();
        (void)ym_win::dc_pixels(d);
        (void)ym_win::recorded_calls(d);
        break;
      }
      default: {
        HWND w = wnd();
        const RECT r = rect();
        (void)InvalidateRect(w, in_.ConsumeBool() ? &r : nullptr, in_.ConsumeBool());
        (void)UpdateWindow(w);
        (void)ym_win::take_paints();
        break;
      }
    }
  }

  void make_bitmap() {
    const int w = extent();
    const int h = extent();
    switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        keep(CreateCompatibleBitmap(dc(), w, h));
        break;
      case 1: {
        // Half of the draws give 32 bits, a quarter give 1, and the last quarter give anything
        // from 0 to 64.
        const UINT bpp = in_.ConsumeBool()
                             ? 32
                             : (in_.ConsumeBool() ? 1 : in_.ConsumeIntegralInRange<UINT>(0, 64));
        std::vector<unsigned char> bits;
        // A size up to 64 by 64 gets eight bytes a pixel plus 16, at most 32784. Any other size
        // gets only 16 bytes, so CreateBitmap has to refuse it before it reads the bits.
        const bool small = w > 0 && h > 0 && w <= 64 && h <= 64;
        // Enough for the declared size (rows of 16-bit words for 1 bit per pixel).
        if (small)
          bits.resize(static_cast<std::size_t>(w) * h * 8 + 16, 0x5A);
        else
          bits.resize(16, 0x5A);
        keep(CreateBitmap(w, h, in_.ConsumeIntegralInRange<UINT>(0, 2), bpp,
                          in_.ConsumeBool() ? bits.data() : nullptr));
        break;
      }
      default: {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // INT_MIN has no positive counterpart in an int, so negating it would overflow; it is
        // passed on as it is.
        info.bmiHeader.biHeight = in_.ConsumeBool() || h == INT_MIN ? h : -h;  // either row order
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount =
            in_.ConsumeBool() ? 32 : in_.ConsumeIntegralInRange<WORD>(0, 40);
        info.bmiHeader.biCompression = in_.ConsumeIntegralInRange<int>(0, 5) == 0 ? 3 : BI_RGB;
        void* bits = nullptr;
        HBITMAP b = CreateDIBSection(dc(), &info, in_.ConsumeIntegralInRange<UINT>(0, 1), &bits,
                                     nullptr, 0);
        // The fill counts four bytes a pixel, so it relies on a granted section being at least
        // that large: 10 by -20 writes 800 bytes. The height is widened to long long before its
        // sign is dropped, because the magnitude of INT_MIN does not fit an int.
        if (b && bits) {
          // The section's memory is the caller's to write.
          const long long rows = std::llabs(static_cast<long long>(info.bmiHeader.biHeight));
          std::memset(bits, 0x33, static_cast<std::size_t>(w) * static_cast<std::size_t>(rows) * 4);
        }
        keep(b);
        break;
      }
    }
  }

  // The mode ranges reach past the platform's values at both ends, for example -1 to 18 where
  // SetROP2 knows 1 to 16. An accepted setting stays on the DC and affects the drawing of later
  // steps.
  void dc_state() {
    HDC d = dc();
    switch (in_.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
        (void)SetROP2(d, in_.ConsumeIntegralInRange<int>(-1, 18));
        break;
      case 1:
        (void)SetPolyFillMode(d, in_.ConsumeIntegralInRange<int>(0, 3));
        break;
      case 2:
        (void)SetBkMode(d, in_.ConsumeIntegralInRange<int>(0, 3));
        break;
      case 3:
        (void)SetTextColor(d, colour());
        break;
      case 4:
        (void)SetBkColor(d, colour());
        break;
      case 5:
        (void)SetTextAlign(d, in_.ConsumeIntegral<std::uint8_t>());
        break;
      default:
        (void)SetStretchBltMode(d, in_.ConsumeIntegralInRange<int>(0, 5));
        break;
    }
  }

  void polys() {
    HDC d = dc();
    const std::vector<POINT> p = points(20);
    const POINT* pp = p.empty() ? nullptr : p.data();
    const int n = static_cast<int>(p.size());
    // Counts that split the points (their sum never exceeds the points given).
    std::vector<int> counts;
    int left = n;
    while (left > 0 && counts.size() < 4) {
      counts.push_back(in_.ConsumeIntegralInRange<int>(0, left));
      left -= counts.back();
    }
    // PolyPolyline takes its counts as DWORD and PolyPolygon as int, so the same split is kept in
    // both types.
    std::vector<DWORD> ucounts(counts.begin(), counts.end());
    switch (in_.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
        (void)Polyline(d, pp, n);
        break;
      case 1:
        (void)PolylineTo(d, pp, static_cast<DWORD>(n));
        break;
      case 2:
        (void)PolyPolyline(d, pp, ucounts.empty() ? nullptr : ucounts.data(),
                           static_cast<DWORD>(ucounts.size()));
        break;
      case 3:
        (void)Polygon(d, pp, n);
        break;
      default:
        (void)PolyPolygon(d, pp, counts.empty() ? nullptr : counts.data(),
                          static_cast<int>(counts.size()));
        break;
    }
  }

  void shapes() {
    HDC d = dc();
    const RECT r = rect();
    switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        (void)Rectangle(d, r.left, r.top, r.right, r.bottom);
        break;
      case 1:
        (void)Ellipse(d, r.left, r.top, r.right, r.bottom);
        break;
      default: {
        // Arc uses these two points only for the directions of its start and end from the centre,
        // so they need not lie on the curve and may coincide.
        const POINT a = point();
        const POINT b = point();
        (void)Arc(d, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
        break;
      }
    }
  }

  // One call per step and no enforced order: a path may be ended without being begun, stroked
  // while still open, or left open when its DC is deleted. Drawing steps in between may add to it.
  void path() {
    HDC d = dc();
    switch (in_.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
        (void)BeginPath(d);
        break;
      case 1:
        (void)EndPath(d);
        break;
      case 2:
        (void)AbortPath(d);
        break;
      case 3:
        (void)CloseFigure(d);
        break;
      case 4:
        (void)StrokeAndFillPath(d);
        break;
      case 5:
        (void)FillPath(d);
        break;
      default:
        (void)StrokePath(d);
        break;
    }
  }

  void blit() {
    // Both ends are drawn independently, so a DC may be copied onto itself with overlapping areas.
    // Sizes come from coord() and may be negative, which StretchBlt takes as mirroring.
    HDC dst = dc();
    HDC src = dc();
    const POINT p = point();
    const POINT s = point();
    const int w = coord();
    const int h = coord();
    const DWORD rop = kRops[in_.ConsumeIntegralInRange<int>(0, 4)];
    if (in_.ConsumeBool()) {
      (void)BitBlt(dst, p.x, p.y, w, h, src, s.x, s.y, rop);
    } else {
      (void)StretchBlt(dst, p.x, p.y, w, h, src, s.x, s.y, coord(), coord(), rop);
    }
  }

  void dib_bits() {
    HDC d = dc();
    const int w = in_.ConsumeIntegralInRange<int>(1, 32);
    const int h = in_.ConsumeIntegralInRange<int>(1, 32);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = in_.ConsumeBool() ? h : -h;
    info.bmiHeader.biPlanes = 1;
    // Four bytes a pixel cover both bit counts: a 24-bit row of 3 pixels takes 9 bytes, padded to
    // 12, which is again 3 * 4.
    info.bmiHeader.biBitCount = in_.ConsumeBool() ? 32 : 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Enough for the declared picture at either bit count (rows padded to 4 bytes).
    std::vector<unsigned char> bits(static_cast<std::size_t>(w) * h * 4, 0x77);
    if (in_.ConsumeBool()) {
      const POINT p = point();
      const POINT s = point();
      (void)StretchDIBits(d, p.x, p.y, coord(), coord(), s.x, s.y, coord(), coord(), bits.data(),
                          &info, DIB_RGB_COLORS, kRops[in_.ConsumeIntegralInRange<int>(0, 4)]);
    } else {
      // A header query: the bitmap's size comes back, no pixels are written.
      BITMAPINFO query{};
      // The bit count stays 0 from the initialiser, and that is what makes GetDIBits treat the
      // call as a query.
      query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      (void)GetDIBits(d, static_cast<HBITMAP>(obj()), 0, 0, nullptr, &query, DIB_RGB_COLORS);
    }
  }

  void gradient() {
    HDC d = dc();
    // Only the first nv entries are filled and the rest hold no value, so the count passed to
    // GradientFill has to be nv.
    TRIVERTEX v[4];
    const ULONG nv = in_.ConsumeIntegralInRange<ULONG>(0, 4);
    for (ULONG i = 0; i < nv; ++i) {
      v[i] = TRIVERTEX{coord(),
                       coord(),
                       in_.ConsumeIntegral<COLOR16>(),
                       in_.ConsumeIntegral<COLOR16>(),
                       in_.ConsumeIntegral<COLOR16>(),
                       in_.ConsumeIntegral<COLOR16>()};
    }
    GRADIENT_RECT mesh[3];
    const ULONG nm = in_.ConsumeIntegralInRange<ULONG>(0, 3);
    for (ULONG i = 0; i < nm; ++i) {
      // Indexes may name vertices that were not given.
      mesh[i] =
          GRADIENT_RECT{in_.ConsumeIntegralInRange<ULONG>(0, 5), in_.ConsumeIntegral<ULONG>() % 7};
    }
    (void)GradientFill(d, nv ? v : nullptr, nv, nm ? mesh : nullptr, nm,
                       in_.ConsumeIntegralInRange<ULONG>(0, 3));
  }

  void text() {
    HDC d = dc();
    const std::string s = in_.ConsumeRandomLengthString(12);
    // The count is at most the string's length, so the call is not told of more characters than
    // exist; -1 probes a negative count. The string may contain zero bytes, in which case n
    // reaches beyond the first of them.
    const int n = in_.ConsumeBool()
                      ? static_cast<int>(s.size())
                      : in_.ConsumeIntegralInRange<int>(-1, static_cast<int>(s.size()));
    switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: {
        const POINT p = point();
        (void)TextOutA(d, p.x, p.y, s.c_str(), n);
        break;
      }
      case 1: {
        SIZE sz;
        (void)GetTextExtentPoint32A(d, s.c_str(), n, &sz);
        break;
      }
      default: {
        TEXTMETRICA tm;
        (void)GetTextMetricsA(d, &tm);
        break;
      }
    }
  }

  void windows() {
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: {
        const int w = extent();
        // A drawn width of 1 << 20 is passed as 0, while the height goes through unchanged.
        HWND h = ym_win::create_window(w == 1 << 20 ? 0 : w, extent(), coord(), coord());
        if (h) wins_.push_back(h);
        break;
      }
      case 1:
        (void)ym_win::destroy_window(wnd());
        break;
      case 2:
        (void)ym_win::resize_window(wnd(), extent(), extent());
        break;
      default:
        (void)ym_win::move_window(wnd(), coord(), coord());
        break;
    }
  }

  void window_dcs() {
    // Drawn before the branch, so its bytes are spent even when an outstanding DC is released and
    // w is not used.
    HWND w = wnd();
    if (in_.ConsumeBool()) {
      HDC d = GetDC(w);
      if (d) {
        keep_dc(d);
        // The window is stored beside its DC because ReleaseDC needs both, and w cannot be
        // recovered from dcs_.
        out_.push_back({w, d});
      }
    } else if (!out_.empty()) {
      // Any outstanding pair may go first, so releases do not follow the order of the GetDC calls.
      const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, out_.size() - 1);
      (void)ReleaseDC(out_[i].first, out_[i].second);
      // Removing the pair keeps release_all from releasing it a second time; the DC's stale handle
      // remains in dcs_.
      out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      (void)ReleaseDC(w, dc());
    }
  }

  // The host gives back everything it made, in an order GDI accepts: window DCs, memory
  // and recording DCs (releasing their selections), windows, then the objects.
  void release_all() {
    // Results are ignored throughout, because the lists also hold handles that earlier steps have
    // already given back. DCs go before objects since the platform refuses to delete a pen, brush
    // or bitmap that is still selected into a DC.
    for (auto it = out_.rbegin(); it != out_.rend(); ++it) (void)ReleaseDC(it->first, it->second);
    for (HDC d : dcs_) (void)DeleteDC(d);
    for (HWND w : wins_) (void)ym_win::destroy_window(w);
    for (HGDIOBJ o : objs_) (void)DeleteObject(o);
    ym_win::reset_host();
  }

  // Held by reference, so the provider must outlive the session.
  FuzzedDataProvider& in_;
  const bool trace_ = std::getenv("FUZZ_TRACE") != nullptr;  // steps to stderr, for replays
  std::vector<HGDIOBJ> objs_;
  std::vector<HDC> dcs_;
  std::vector<HWND> wins_;
  std::vector<std::pair<HWND, HDC>> out_;  // GetDC calls not yet released
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // A fresh session for each input, so no handle list carries over from one run to the next.
  Session(in).run();
  return 0;
}
