// Writes the seed corpus of every fuzz target: fuzz_seeds <out-dir> <target>...
// Each target gets <out-dir>/<target>/<seed> files. Image seeds are small pictures the
// engine encodes itself, plus hand-made files for what the encoders never write (RLE and
// palette BMPs); text targets get typical definitions; the byte-driven interpreters get
// fixed pseudo-random programs. A target without an entry here fails the build, so that
// every new target comes with seeds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/metafile.h"
#include "tests/fonts/support_shape_fonts.h"
#include "tests/support/metafile_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// ---- images ---------------------------------------------------------------------------
Bytes encoded(DWORD type, long w, long h) {
  CxImage img;
  img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, type);
  for (long y = 0; y < h; ++y) {
    for (long x = 0; x < w; ++x) {
      img.SetPixelColor(x, y, RGB(static_cast<BYTE>(x * 40), static_cast<BYTE>(y * 50), 128));
    }
  }
  BYTE* buf = nullptr;
  long size = 0;
  Bytes out;
  if (img.Encode(buf, size, type)) out.assign(buf, buf + size);
  std::free(buf);
  if (out.empty()) {
    std::fprintf(stderr, "fuzz_seeds: the engine could not encode format %u\n", type);
    std::exit(1);
  }
  return out;
}

void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A bottom-up BMP with a two-colour palette: 8-bit rows, RLE8 or RLE4 data.
Bytes palette_bmp(int bpp, std::uint32_t compression, const Bytes& pixels, int w, int h) {
  Bytes b;
  const std::uint32_t offset = 14 + 40 + 2 * 4;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(w));
  put32(b, static_cast<std::uint32_t>(h));
  put16(b, 1);
  put16(b, static_cast<unsigned>(bpp));
  put32(b, compression);
  put32(b, static_cast<std::uint32_t>(pixels.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 2);
  put32(b, 0);
  put32(b, 0x000000FF);  // palette: red, green
  put32(b, 0x0000FF00);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

Seeds image_seeds(DWORD type) {
  Seeds s;
  const char* ext = type == CXIMAGE_FORMAT_BMP   ? "bmp"
                    : type == CXIMAGE_FORMAT_PNG ? "png"
                    : type == CXIMAGE_FORMAT_JPG ? "jpg"
                    : type == CXIMAGE_FORMAT_GIF ? "gif"
                                                 : "tif";
  s.push_back({std::string("small.") + ext, encoded(type, 7, 5)});
  s.push_back({std::string("pixel.") + ext, encoded(type, 1, 1)});
  if (type == CXIMAGE_FORMAT_BMP) {
    // 4 x 2 pixels: 8-bit rows (4 bytes each), then the same picture as RLE8 and RLE4.
    s.push_back({"pal8.bmp", palette_bmp(8, 0, {0, 1, 0, 1, 1, 0, 1, 0}, 4, 2)});
    s.push_back({"rle8.bmp", palette_bmp(8, 1, {4, 1, 0, 0, 2, 0, 2, 1, 0, 1}, 4, 2)});
    s.push_back({"rle4.bmp", palette_bmp(4, 2, {4, 0x01, 0, 0, 0, 4, 0x10, 0x10, 0, 1}, 4, 2)});
  }
  return s;
}

Seeds all_images() {
  Seeds s;
  for (DWORD t : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF,
                  CXIMAGE_FORMAT_TIF}) {
    for (auto& seed : image_seeds(t)) s.push_back(std::move(seed));
  }
  return s;
}

// ---- texts ------------------------------------------------------------------------------
// First byte: the fill's scale (index into the target's table), then the definition text.
Seeds hatch_pattern_seeds() {
  const char* defs[] = {
      "45,0,0,0,3;135,0,0,0,3",
      ";;0,0,0,0,1;;",
      "SOLID",
      "_solid",
      "-45,0,0,0,6,3,-3;45,0,0,0,6",
      "0,0,0,0,0;90,1e300,1e300,0,1e-300",
      "1e300,0,0,1,1,0,-1,0",
      "nan,inf,,-inf,0x10,1e999",
      "0,0,0",
      "30,0.5,0.5,1,1.5,0.25,-0.25,0,-0.5",
  };
  Seeds s;
  int i = 0;
  for (const char* d : defs) {
    Bytes b{static_cast<std::uint8_t>(i)};
    const Bytes t = text(d);
    b.insert(b.end(), t.begin(), t.end());
    s.push_back({"hatch" + std::to_string(i++), b});
  }
  return s;
}

// First byte: the walk's factor (index into the target's table), then the definition.
Seeds line_type_seeds() {
  const char* defs[] = {
      "A,.5,-.25",
      "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25",
      "A,1.25,-.25,0,-.25",
      "A,0,-.1",
      "A,12.7,-5.08,[\"HW\",STANDARD,S=2.54,R=0.0,X=-2.54,Y=-1.27],-5.08",
      "-1",
      "A,2,[\"X\",s=.2",
      " 1 , , -1e3 ,nan, 0x10 ,-inf",
  };
  Seeds s;
  int i = 0;
  for (const char* d : defs) {
    Bytes b{static_cast<std::uint8_t>(i)};
    const Bytes t = text(d);
    b.insert(b.end(), t.begin(), t.end());
    s.push_back({"def" + std::to_string(i++), b});
  }
  return s;
}

// First byte: code page (low two bits) and strictness (bit 2), then the text.
Seeds string_seeds() {
  const std::pair<std::uint8_t, std::string> texts[] = {
      {0, "plain ASCII"},
      {0, "\xC4\xE3\xBA\xC3 GBK \xCA\xC0\xBD\xE7"},  // two two-byte words
      {5, "\xC4\xE3\x80\xFF"},                       // euro sign, a lone lead byte
      {2, "UTF-8 \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"},
      {6, "bad \xC3\x28 UTF-8"},
      {1, std::string("\x00\x41\x00\x42\xD8\x3D\xDE\x00", 8)},  // UTF-16BE with a pair
  };
  Seeds s;
  int i = 0;
  for (const auto& [head, t] : texts) {
    Bytes b{head};
    b.insert(b.end(), t.begin(), t.end());
    s.push_back({"text" + std::to_string(i++), b});
  }
  return s;
}

// ---- byte-driven programs ----------------------------------------------------------
Seeds programs(unsigned salt) {
  Seeds s;
  std::uint32_t x = 0x9E3779B9u ^ salt;
  for (int i = 0; i < 8; ++i) {
    Bytes b(static_cast<std::size_t>(32 << (i % 5)));
    for (auto& v : b) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      v = static_cast<std::uint8_t>(x);
    }
    s.push_back({"program" + std::to_string(i), b});
  }
  return s;
}

// ---- stroke fonts -------------------------------------------------------------------
// Compiled fonts of a kind without their signature (the target puts it back), each cut
// to its first glyphs too.
Seeds shx_seeds(shape_fonts::Kind kind) {
  const std::string full = shape_fonts::write_shx(shape_fonts::every_code_font(kind));
  const std::size_t sig = kind == shape_fonts::Kind::kShapes ? 24 : 25;
  Seeds s;
  s.push_back({"every_code", text(full.substr(sig))});
  s.push_back({"first_part", text(full.substr(sig, (full.size() - sig) / 3))});
  s.push_back({"many", text(shape_fonts::write_shx(shape_fonts::many_glyph_font(40)).substr(sig))});
  return s;
}

// Kind byte, then the shapes' bytes separated by 0xFF.
Seeds shape_byte_seeds() {
  Seeds s;
  for (int k = 0; k < 3; ++k) {
    const auto kind = k == 0   ? shape_fonts::Kind::kShapes
                      : k == 1 ? shape_fonts::Kind::kBig
                               : shape_fonts::Kind::kUnicode;
    const shape_fonts::Font f = shape_fonts::every_code_font(kind);
    for (std::size_t i = 0; i < f.shapes.size(); ++i) {
      Bytes b{static_cast<std::uint8_t>(k)};
      for (const shape_fonts::Value& v : f.shapes[i].values) {
        if (v.f == shape_fonts::Field::kSub && k > 0) b.push_back(0);
        if (v.f == shape_fonts::Field::kSub) {
          b.push_back(static_cast<std::uint8_t>(1 + (i + 1) % 3));  // another record
        } else if (v.f == shape_fonts::Field::kOct) {
          b.push_back(static_cast<std::uint8_t>(v.v < 0 ? (0x80 | (-v.v & 0x7F)) : v.v));
        } else {
          b.push_back(static_cast<std::uint8_t>(v.v));
        }
      }
      b.push_back(0xFF);
      b.insert(b.end(), {0x14, 0x10, 0, 0xFF, 0x1C, 7, 0, 1, 0});
      s.push_back({"shape" + std::to_string(k) + "_" + std::to_string(i), b});
    }
  }
  return s;
}

Seeds shp_seeds() {
  Seeds s;
  for (int k = 0; k < 3; ++k) {
    const auto kind = k == 0   ? shape_fonts::Kind::kShapes
                      : k == 1 ? shape_fonts::Kind::kBig
                               : shape_fonts::Kind::kUnicode;
    s.push_back({"every_code" + std::to_string(k),
                 text(shape_fonts::write_shp(shape_fonts::every_code_font(kind)))});
  }
  return s;
}

// ---- glyph outlines ----------------------------------------------------------------
// GGO_NATIVE buffers: hand-made ones with every run kind and a damaged byte count, then
// real glyphs of the installed faces (a TrueType face, a collection with a GBK code, a CFF
// face) when the font tables list them.
void put_run(Bytes& b, std::uint16_t type, std::vector<std::pair<int, int>> pts) {
  put32(b, type | static_cast<std::uint32_t>(pts.size()) << 16);
  for (auto [x, y] : pts) {
    put32(b, static_cast<std::uint32_t>(x) << 16);
    put32(b, static_cast<std::uint32_t>(y) << 16);
  }
}
Bytes polygon(std::uint16_t type, std::vector<std::pair<int, int>> pts, int cb = -1) {
  Bytes b;
  put32(b, 0);
  put32(b, 24);  // TT_POLYGON_TYPE
  put32(b, 0);
  put32(b, 0);
  put_run(b, type, std::move(pts));
  const auto n = static_cast<std::uint32_t>(cb < 0 ? b.size() : cb);
  std::memcpy(b.data(), &n, 4);
  return b;
}

Seeds outline_seeds() {
  Seeds s;
  s.push_back({"line", polygon(1, {{10, 0}, {10, 10}, {0, 0}})});
  s.push_back({"quad", polygon(2, {{0, 10}, {10, 10}, {10, 0}})});
  s.push_back({"cubic", polygon(3, {{0, 10}, {10, 10}, {10, 0}, {5, -5}})});
  s.push_back({"zero-cb", polygon(1, {{1, 1}}, 0)});
  Bytes two = polygon(2, {{3, 3}});
  const Bytes more = polygon(3, {{1, 2}, {3, 4}, {5, 6}});
  two.insert(two.end(), more.begin(), more.end());
  s.push_back({"two-polygons", two});
  struct Glyph {
    const char* face;
    BYTE charset;
    UINT code;
  } glyphs[] = {{"DejaVu Sans", ANSI_CHARSET, 'g'},
                {"WenQuanYi Micro Hei", GB2312_CHARSET, 0xD6D0},
                {"FreeSans", ANSI_CHARSET, 'S'}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Glyph& g : glyphs) {
    LOGFONTA lf{};
    lf.lfHeight = -64;
    lf.lfCharSet = g.charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", g.face);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    GLYPHMETRICS gm{};
    const DWORD n = GetGlyphOutlineA(dc, g.code, GGO_NATIVE, &gm, 0, nullptr, &m);
    if (n != GDI_ERROR && n > 0) {
      Bytes b(n);
      if (GetGlyphOutlineA(dc, g.code, GGO_NATIVE, &gm, n, b.data(), &m) == n)
        s.push_back({"glyph" + std::to_string(s.size()), b});
    }
    SelectObject(dc, old);
    DeleteObject(font);
  }
  DeleteDC(dc);
  return s;
}

// Enhanced metafiles: every played record kind, objects made, selected and deleted.
Seeds metafile_seeds() {
  using darvo_test::EmfWriter;
  enum : std::uint32_t {
    kPolygon = 3,
    kPolyline = 4,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kSaveDc = 33,
    kRestoreDc = 34,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kLineTo = 54,
    kPolygon16 = 86,
    kPolyline16 = 87,
  };
  Seeds s;
  EmfWriter shapes(64, 48, 4);
  shapes.rec(kCreatePen, {1, PS_DASH, 2, 0, 0xFF})
      .rec(kCreateBrush, {2, BS_SOLID, 0xFF0000, 0})
      .rec(kCreateBrush, {3, BS_HATCHED, 0x00FF00, HS_CROSS})
      .rec(EmfWriter::kSelectObject, {1})
      .rec(EmfWriter::kSelectObject, {2})
      .rec(EmfWriter::kRectangle, {2, 2, 30, 20})
      .rec(kSaveDc, {})
      .rec(EmfWriter::kSelectObject, {3})
      .rec(kSetBkMode, {OPAQUE})
      .rec(kSetBkColor, {0x00FFFF})
      .rec(kSetTextColor, {0})
      .rec(kSetRop2, {R2_XORPEN})
      .rec(kEllipse, {30, 2, 60, 30})
      .rec(kRestoreDc, {-1})
      .rec(kDeleteObject, {3})
      .rec(kMoveToEx, {1, 40})
      .rec(kLineTo, {60, 44})
      .rec(kSetPolyFillMode, {WINDING})
      .rec(kPolyline, {0, 0, 0, 0, 3, 5, 44, 20, 30, 40, 46})
      .rec(kPolygon, {0, 0, 0, 0, 3, 5, 5, 20, 30, 40, 6})
      .rec(kPolygon16, {0, 0, 0, 0, 3, (4 << 16) | 50, (20 << 16) | 62, (40 << 16) | 56})
      .rec(kPolyline16, {0, 0, 0, 0, 2, (1 << 16) | 1, (47 << 16) | 63})
      .rec(EmfWriter::kSelectObject, {EmfWriter::kStock | NULL_PEN})
      .rec(kDeleteObject, {1});
  s.emplace_back("shapes.emf", shapes.finish());
  EmfWriter stock(8, 8, 1);
  stock.rec(EmfWriter::kSelectObject, {EmfWriter::kStock | BLACK_BRUSH})
      .rec(EmfWriter::kRectangle, {0, 0, 9, 9});
  s.emplace_back("stock.emf", stock.finish());
  s.emplace_back("empty.emf", EmfWriter(1, 1, 0).finish());
  // Mapping, world transforms, clipping, Beziers, chords and pies, paths (hand-made).
  EmfWriter mapped(64, 48, 2);
  mapped
      .rec(17, {8})                                      // SetMapMode anisotropic
      .rec(10, {10, 10})                                 // window origin
      .rec(9, {128, 96})                                 // window extent
      .rec(11, {64, 48})                                 // viewport extent
      .rec(12, {0, 0})                                   // viewport origin
      .rec(35, {0x3F800000, 0, 0, 0x40000000, 0, 0})     // world: y doubled
      .rec(36, {0x3F800000, 0, 0, 0x3F800000, 0, 0, 2})  // modify: left multiply
      .rec(30, {0, 0, 40, 40})                           // intersect clip
      .rec(29, {5, 5, 10, 10})                           // exclude clip
      .rec(85, {0, 0, 0, 0, 4, (10 << 16) | 10, (0 << 16) | 30, (40 << 16) | 50,
                (10 << 16) | 60})                 // PolyBezier16
      .rec(46, {10, 10, 50, 40, 50, 25, 10, 25})  // chord
      .rec(47, {20, 5, 60, 45, 60, 25, 40, 5})    // pie
      .rec(44, {2, 2, 40, 30, 10, 8})             // round rectangle
      .rec(59, {})                                // path of a triangle
      .rec(27, {5, 40})
      .rec(54, {30, 40})
      .rec(54, {15, 20})
      .rec(61, {})
      .rec(60, {})
      .rec(63, {0, 0, -1, -1})
      .rec(15, {3, 3, 0xFF});  // SetPixelV
  s.emplace_back("mapped.emf", mapped.finish());
  // A recorded scene: fonts and text, bitmaps, clip regions and the rest, as the recorder
  // writes them.
  const RECT frame{0, 0, 1693, 1270};
  HDC mdc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(200, 0, 0));
  SelectObject(mdc, pen);
  Rectangle(mdc, 2, 2, 30, 20);
  Arc(mdc, 30, 2, 60, 30, 60, 16, 30, 16);
  const POINT tris[] = {{4, 26}, {20, 26}, {12, 40}, {22, 26}, {38, 26}, {30, 40}};
  const int counts[] = {3, 3};
  PolyPolygon(mdc, tris, counts, 2);
  HBRUSH green = CreateSolidBrush(RGB(0, 180, 0));
  const RECT fill{40, 30, 60, 40};
  FillRect(mdc, &fill, green);
  HRGN clip = CreateRectRgn(0, 0, 32, 24);
  SelectClipRgn(mdc, clip);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const std::uint8_t bits[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  StretchDIBits(mdc, 4, 4, 8, 8, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
  SelectClipRgn(mdc, nullptr);
  HFONT font =
      CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(mdc, font);
  TextOutA(mdc, 4, 30, "Emf", 3);
  if (HENHMETAFILE emf = CloseEnhMetaFile(mdc)) {
    Bytes b(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(b.size()), b.data());
    s.emplace_back("recorded.emf", b);
    DeleteEnhMetaFile(emf);
  }
  DeleteObject(pen);
  DeleteObject(green);
  DeleteObject(clip);
  DeleteObject(font);
  return s;
}

// Windows metafiles: objects, shapes and text behind a placeable header, and one without.
Seeds wmf_seeds() {
  using darvo_test::WmfWriter;
  Seeds s;
  WmfWriter w(64, 48, 96, 3);
  w.rec(WmfWriter::kSetWindowExt, {48, 64})
      .rec(WmfWriter::kCreateBrushIndirect, {0, 0x00FF, 0, 0})
      .rec(0x02FA, {0, 2, 0, 0x00FF, 0})                                        // a pen
      .rec(0x02FB, {-12, 0, 0, 0, 400, 0, 0, 0, 0, 0x6544, 0x616A, 0x7556, 0})  // "DejaVu"
      .rec(WmfWriter::kSelectObject, {0})
      .rec(WmfWriter::kSelectObject, {1})
      .rec(WmfWriter::kSelectObject, {2})
      .rec(WmfWriter::kRectangle, {20, 30, 2, 2})
      .rec(0x0418, {40, 60, 20, 30})                                      // ellipse
      .rec(0x0817, {20, 30, 20, 60, 40, 60, 2, 30})                       // arc
      .rec(0x0324, {3, 5, 5, 20, 30, 40, 6})                              // polygon
      .rec(0x0538, {2, 3, 3, 0, 0, 10, 0, 5, 9, 20, 20, 30, 20, 25, 29})  // poly-polygon
      .rec(0x0521, {3, 0x6241, 0x0063, 40, 4})                            // text "Abc"
      .rec(0x061D, {0x0021, 0x00F0, 4, 4, 40, 50})                        // pattern blit
      .rec(0x01F0, {0});                                                  // delete the brush
  // The first byte picks the picture information (see wmf.cpp).
  Bytes placeable{0};
  const Bytes file = w.finish();
  placeable.insert(placeable.end(), file.begin(), file.end());
  s.emplace_back("scene.wmf", placeable);
  Bytes standard{1};
  standard.insert(standard.end(), file.begin() + 22, file.end());  // the standard header only
  s.emplace_back("standard.wmf", standard);
  return s;
}

// Eight layout bytes (wrapping, attachment, spacing, direction, height), then the string.
Seeds mtext_seeds() {
  const char* strings[] = {
      "abc def",
      "a\\Pb\\P\\Pc",
      "{\\H5;big}small",
      "x\\H2x;y\\C1;red\\C300;z",
      "\\FROMANS;a\\fSimHei|b0|i0;b\\F../x;c",
      "\xB0\xA1\xB0\xA2\x81{\x81}\x81\\",
      "word word word word word word word word word word",
      "\\H0;\\Hnan;\\W-1;\\A1;\\T2;\\L\\U+0041\\",
  };
  Seeds s;
  int i = 0;
  for (const char* t : strings) {
    Bytes b;
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(i * 37 + k * 11));
    const Bytes x = text(t);
    b.insert(b.end(), x.begin(), x.end());
    s.emplace_back("mtext" + std::to_string(i++), b);
  }
  return s;
}

// First byte: the style flags of the target (bit 0 big font, bit 1 vertical, bits 2-3
// mirrors, bits 4-6 alignment, bit 7 values from the input); then the text.
Seeds text_escape_seeds() {
  const std::pair<const char*, const char*> texts[] = {
      {"plain",
       "\x01"
       "AB A"},
      {"codes",
       "\x01"
       "%%c%%d%%p%%%%%q"},
      {"backslash",
       "\x01"
       "\\M+1B0A1\\U+554A\\S+A\\Q+"},
      {"gbk",
       "\x21"
       "A\xB0\xA1\xD6\xD0\xB0"},
      {"vertical_mirrored",
       "\x2F"
       "AB\\"},
      {"cut",
       "\x41"
       "A\\M+1B"},
  };
  Seeds s;
  for (const auto& [name, bytes] : texts) s.push_back({name, text(bytes)});
  // Style values whose shear and turn carried a box corner out of range while every
  // point stayed finite.
  s.push_back({"corner_overflow",
               {0xb0, 0x2f, 0x01, 0x5c, 0x25, 0x4d, 0x41, 0x31, 0x30, 0x38, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xbc, 0xbc, 0xbc, 0xbc, 0x31, 0x5c, 0x55, 0x2b,
                0x31, 0x30, 0x38, 0xff, 0xff, 0xff, 0xff, 0xff, 0xdf, 0xff, 0xff, 0xbc, 0xbc,
                0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0x41, 0x5c, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0xbc, 0x5c, 0xbc}});
  return s;
}

// ---- tolerance frames and arc texts ------------------------------------------------------
// The numbers are read from the end of the input (FuzzedDataProvider): a frame's tail is
// angle 0, height 2.5 and the selector 0; an arc text's tail is bytes for its numbers and
// the selector 1.
Seeds text_frame_seeds() {
  const char* codes[] = {
      "A",       "{\\Fgdt;j}%%v0.05%%vA", "{\\Fgdt;r}%%v%%v0.1%%vA%%vB\n{\\Fgdt;p}%%v0.2",
      "A%%v",    "%%v%%vA\n\nB\n",        "\x81{\x81|\x81}\x81\\%%v{\\Fgd",
      "5%B%%%v",
  };
  Seeds s;
  int i = 0;
  for (const char* c : codes) {
    Bytes b = text(c);
    b.insert(b.end(), {0x80, 0x28, 0x80, 0x00});
    s.emplace_back("frame" + std::to_string(i++), b);
  }
  for (const char* t : {"ABC", "A B\xB0\xA1", "\xB0"}) {
    Bytes b = text(t);
    for (int k = 0; k < 40; ++k) b.push_back(static_cast<unsigned char>(k * 37 + 11));
    b.push_back(0x01);
    s.emplace_back("arc" + std::to_string(i++), b);
  }
  return s;
}

struct Entry {
  const char* target;
  Seeds (*make)();
};

const Entry kEntries[] = {
    {"fuzz_image_bmp", [] { return image_seeds(CXIMAGE_FORMAT_BMP); }},
    {"fuzz_image_png", [] { return image_seeds(CXIMAGE_FORMAT_PNG); }},
    {"fuzz_image_jpg", [] { return image_seeds(CXIMAGE_FORMAT_JPG); }},
    {"fuzz_image_gif", [] { return image_seeds(CXIMAGE_FORMAT_GIF); }},
    {"fuzz_image_tif", [] { return image_seeds(CXIMAGE_FORMAT_TIF); }},
    {"fuzz_image_detect",
     [] {
       Seeds s = all_images();  // and metafiles, which decode by playing
       for (auto& m : metafile_seeds()) s.push_back(m);
       return s;
     }},
    {"fuzz_picture",
     [] {
       Seeds s = all_images();  // and metafiles, which load as metafile pictures
       for (auto& m : metafile_seeds()) s.push_back(m);
       return s;
     }},
    {"fuzz_metafile", metafile_seeds},
    {"fuzz_wmf", wmf_seeds},
    {"fuzz_line_type", line_type_seeds},
    {"fuzz_strings", string_seeds},
    {"fuzz_delta_coding", [] { return programs(1); }},
    {"fuzz_geometry", [] { return programs(2); }},
    {"fuzz_gdi", [] { return programs(3); }},
    {"fuzz_undo", [] { return programs(4); }},
    {"fuzz_shx_shapes", [] { return shx_seeds(shape_fonts::Kind::kShapes); }},
    {"fuzz_shx_big", [] { return shx_seeds(shape_fonts::Kind::kBig); }},
    {"fuzz_shx_unicode", [] { return shx_seeds(shape_fonts::Kind::kUnicode); }},
    {"fuzz_shape_bytes", shape_byte_seeds},
    {"fuzz_shp", shp_seeds},
    {"fuzz_hatch_pattern", hatch_pattern_seeds},
    {"fuzz_ttf_outline", outline_seeds},
    {"fuzz_mtext", mtext_seeds},
    {"fuzz_text_escapes", text_escape_seeds},
    {"fuzz_text_frames", text_frame_seeds},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <out-dir> <target>...\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (int a = 2; a < argc; ++a) {
    const Entry* e = nullptr;
    for (const Entry& x : kEntries) {
      if (std::strcmp(x.target, argv[a]) == 0) e = &x;
    }
    if (!e) {
      std::fprintf(stderr, "fuzz_seeds: no seeds for %s (add an entry in fuzz/seeds.cpp)\n",
                   argv[a]);
      return 1;
    }
    const std::filesystem::path dir = root / argv[a];
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : e->make()) {
      std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
      if (!f) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (dir / name).c_str());
        return 1;
      }
    }
  }
  return 0;
}
