// Hatches over real glyph outlines with holes and curves (DejaVu Sans "B", "8", "@" and
// WenQuanYi Micro Hei "回", read through GetGlyphOutlineA and flattened here): every
// pattern of a real pattern file and the scan-line fill lay spans that are the even-odd
// inside of the loops, and the pictures agree with the GDI's own polygon fill of the same
// loops row by row within a pixel.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ym_setting_keys.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/win/gdi.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/gdi_support.h"
#include "tests/support/glyph_support.h"

namespace {

using entity_test::rgb;

struct Glyph_Case {
  const char* name;
  const char* path;  // the font file; the case is skipped without it
  const char* face;
  BYTE charset;
  UINT code;  // code page 936
};
void PrintTo(const Glyph_Case& c, std::ostream* os) {
  *os << c.name;
}

const Glyph_Case kGlyphs[] = {
    {"DejaVuB", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", ANSI_CHARSET,
     'B'},
    {"DejaVu8", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", ANSI_CHARSET,
     '8'},
    {"DejaVuAt", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", ANSI_CHARSET,
     '@'},
    {"WqyHui", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei",
     GB2312_CHARSET, 0xBBD8},
};

// The glyph's contours flattened into closed point rings (the closing point not
// repeated), in glyph units (pixels of a font of `height`), moved by (dx, dy); every
// curve piece in 8 chords.
std::vector<std::vector<Gx_Pt>> flattened_contours(const Glyph_Case& c, int height, double dx,
                                                   double dy) {
  std::vector<darvo_test::Outline_Contour> contours;
  darvo_test::read_outline(darvo_test::native_outline(c.face, c.charset, c.code, height), contours);
  std::vector<std::vector<Gx_Pt>> out;
  for (const darvo_test::Outline_Contour& contour : contours) {
    std::vector<Gx_Pt> ring = darvo_test::flatten_contour(contour, 8);
    const Gx_Pt first = ring.front();
    if (ring.size() > 1 && std::abs(ring.back().x - first.x) < 1e-9 &&
        std::abs(ring.back().y - first.y) < 1e-9)
      ring.pop_back();
    for (Gx_Pt& q : ring) q = Gx_Pt(q.x + dx, q.y + dy);
    if (ring.size() >= 3) out.push_back(std::move(ring));
  }
  return out;
}

// A pattern file's "*NAME,description" blocks as (name, definition text) pairs.
std::vector<std::pair<std::string, std::string>> read_pattern_file(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      out.emplace_back(line.substr(1, line.find(',') - 1), std::string());
    } else if (!out.empty()) {
      if (!out.back().second.empty()) out.back().second += ';';
      out.back().second += line;
    }
  }
  return out;
}

struct Loops {
  Gx_Void_List list;  // Gx_Loop*, owned
  explicit Loops(const std::vector<std::vector<Gx_Pt>>& rings) {
    for (const auto& r : rings) list.add(new Gx_Loop(r.data(), static_cast<int>(r.size())));
  }
  ~Loops() {
    for (void* p : list) delete static_cast<Gx_Loop*>(p);
  }
  // The even-odd inside: 1 inside, 0 outside, -1 on a boundary or within the fills'
  // fixed-point resolution (1/10000 unit, a little more) of one.
  int inside(const Gx_Pt& p) const {
    const int here = inside_exactly(p);
    constexpr double kNear = 3e-4;
    for (const Gx_Pt& d : {Gx_Pt(kNear, 0), Gx_Pt(-kNear, 0), Gx_Pt(0, kNear), Gx_Pt(0, -kNear)})
      if (inside_exactly(Gx_Pt(p.x + d.x, p.y + d.y)) != here) return -1;
    return here;
  }
  int inside_exactly(const Gx_Pt& p) const {
    int count = 0;
    for (void* q : list) {
      const int r = static_cast<Gx_Loop*>(q)->is_pt_in_loop(p);
      if (r == 0) return -1;
      count += r > 0;
    }
    return count % 2;
  }
};

// Checks that every span (crossings 0-1, 2-3 ...) of each line of `out` (Gx_Pt_Sets*)
// lies inside and every gap between spans outside, by the midpoints; answers how many
// lines crossed the loops at least four times (went through a hole or a second stroke).
int check_spans(const Loops& loops, const Gx_Void_List& out, const std::string& what) {
  int multi = 0;
  for (void* p : out) {
    const auto* s = static_cast<const Gx_Pt_Sets*>(p);
    const int n = s->get_pt_count(0);
    EXPECT_EQ(n % 2, 0) << what;
    if (n >= 4) ++multi;
    for (int j = 0; j + 1 < n; ++j) {
      const Gx_Pt a = s->get_pts(0)[j], b = s->get_pts(0)[j + 1];
      if (std::hypot(b.x - a.x, b.y - a.y) < 1e-3) continue;
      const int in = loops.inside(Gx_Pt((a.x + b.x) / 2, (a.y + b.y) / 2));
      if (in < 0) continue;
      EXPECT_EQ(in, j % 2 == 0 ? 1 : 0) << what << " span " << j << " of " << n << " (" << a.x
                                        << ", " << a.y << ") - (" << b.x << ", " << b.y << ")";
    }
  }
  return multi;
}

class Glyph_Hatch : public entity_test::Entity_Fixture,
                    public ::testing::WithParamInterface<Glyph_Case> {
 protected:
  static constexpr int kSize = 128;  // picture side, pixels
  // The glyph at height 100, moved into the picture.
  std::vector<std::vector<Gx_Pt>> rings() {
    const Glyph_Case& c = GetParam();
    if (!std::ifstream(c.path)) return {};
    return flattened_contours(c, 100, 14, 20);
  }
};

TEST_P(Glyph_Hatch, EveryPatternAndTheScanFillLaySpansInsideTheLoops) {
  const auto r = rings();
  if (r.empty()) GTEST_SKIP() << GetParam().path << " is not installed (tools/deps.sh)";
  ASSERT_GE(r.size(), 2u) << "a glyph with a hole";
  Loops loops(r);
  const auto patterns = read_pattern_file("tests/hatch/data/FCPAT.pat");
  ASSERT_EQ(patterns.size(), 8u);
  for (const auto& [name, text] : patterns) {
    YM_Hatch_Type type;
    type.set_definition_text(text.c_str());
    Gx_Void_List scratch, out;
    ASSERT_TRUE(type.render_loops_to_ptsets_list(loops.list, scratch, out)) << name;
    EXPECT_GT(out.get_count(), 5) << name;
    EXPECT_GT(check_spans(loops, out, name), 0) << name << ": some line crosses a hole";
    for (void* p : out) delete static_cast<Gx_Pt_Sets*>(p);
  }
  for (int degrees : {0, 45, -30}) {
    YM_Hatch_Type type;
    type.angle(degrees);
    Gx_Void_List unused, out;
    ASSERT_TRUE(type.render_loops_to_ptsets_list_My(loops.list, unused, out));
    EXPECT_GT(out.get_count(), 50) << degrees;
    EXPECT_GT(check_spans(loops, out, "scan " + std::to_string(degrees)), 0);
    for (void* p : out) delete static_cast<Gx_Pt_Sets*>(p);
  }
}

// The GDI's fill of the loops (alternate mode) through the same view, as pixels of
// `color` on white.
std::vector<std::uint32_t> gdi_fill(const std::vector<std::vector<Gx_Pt>>& rings,
                                    const Gx_Tran& view, int size, COLORREF color) {
  std::vector<POINT> pts;
  std::vector<int> counts;
  for (const auto& r : rings) {
    for (const Gx_Pt& p : r) {
      const Gx_Pt d = p * view;
      pts.push_back(POINT{static_cast<LONG>(d.x), static_cast<LONG>(d.y)});
    }
    counts.push_back(static_cast<int>(r.size()));
  }
  darvo_test::Canvas canvas(size, size);
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_NULL, 0, 0);
  HGDIOBJ old_brush = SelectObject(canvas.dc(), brush);
  HGDIOBJ old_pen = SelectObject(canvas.dc(), pen);
  SetPolyFillMode(canvas.dc(), ALTERNATE);
  PolyPolygon(canvas.dc(), pts.data(), counts.data(), static_cast<int>(counts.size()));
  SelectObject(canvas.dc(), old_brush);
  SelectObject(canvas.dc(), old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
  std::vector<std::uint32_t> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) out[static_cast<size_t>(y) * size + x] = canvas.pixel(x, y);
  return out;
}

// Pixels of `a` that differ from `b` with no pixel of the same value in b within one
// pixel (the 3 x 3 neighbourhood).
int far_differences(const ym_win::BitmapPixels& a, const std::vector<std::uint32_t>& b, int size,
                    bool only_painted_of_a) {
  int far = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint32_t v = a.at(x, y);
      if (only_painted_of_a && v == 0xFFFFFFu) continue;
      if (v == b[static_cast<size_t>(y) * size + x]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
          near = b[static_cast<size_t>(ny) * size + nx] == v;
        }
      far += !near;
    }
  return far;
}

TEST_P(Glyph_Hatch, PicturesAgreeWithTheGdiFillWithinAPixel) {
  const auto r = rings();
  if (r.empty()) GTEST_SKIP() << GetParam().path << " is not installed (tools/deps.sh)";
  const Gx_Tran view = entity_test::y_up_view(kSize);
  const auto gdi = gdi_fill(r, view, kSize, 0x0000FF);
  ASSERT_GT(std::count(gdi.begin(), gdi.end(), rgb(0x0000FF)), 1000);
  auto make = [&] {
    auto* h = new YM_Hatch();
    drawing().add_object(h);
    for (const auto& ring : r) h->loop_add(new Gx_Loop(ring.data(), static_cast<int>(ring.size())));
    h->get_hatchtype()->name() = "lines";
    h->general().color(0x0000FF);
    return h;
  };
  // Lines at 0 degrees, one per drawing unit = one per pixel row: the whole area, holes
  // open, as the GDI fills it.
  YM_Hatch* flat = make();
  flat->build_draw();
  const auto flat_px = paint_on_dc(*flat, view, kSize, kSize).pixels;
  EXPECT_GT(entity_test::count_painted(flat_px, 0xFFFFFF), 1000);
  EXPECT_EQ(far_differences(flat_px, gdi, kSize, false), 0);
  // At 45 degrees the lines leave gaps between them, but every painted pixel lies in the
  // GDI's area within a pixel.
  YM_Hatch* diagonal = make();
  diagonal->get_hatchtype()->angle(45);
  diagonal->build_draw();
  const auto diag_px = paint_on_dc(*diagonal, view, kSize, kSize).pixels;
  EXPECT_GT(entity_test::count_painted(diag_px, 0xFFFFFF), 1000);
  EXPECT_EQ(far_differences(diag_px, gdi, kSize, true), 0);
  // The solid fill and the selected hatch: inside the area too.
  YM_Hatch* solid = make();
  solid->set_solidfill(true);
  solid->build_draw();
  const auto solid_px = paint_on_dc(*solid, view, kSize, kSize, 0x0000FF).pixels;
  EXPECT_EQ(far_differences(solid_px, gdi, kSize, false), 0);
  flat->flag(2);
  const auto sel_px = paint_on_dc(*flat, view, kSize, kSize).pixels;
  const auto sel_color = rgb(settings().get_long_val(ym_long_key::kSelectionColor));
  EXPECT_GT(entity_test::count_pixels(sel_px, sel_color), 100);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (sel_px.at(x, y) != 0xFFFFFFu) {
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, kSize - 1), ny = std::clamp(y + dy, 0, kSize - 1);
            near = near || gdi[static_cast<size_t>(ny) * kSize + nx] != 0xFFFFFFu;
          }
        EXPECT_TRUE(near) << x << "," << y;
      }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, Glyph_Hatch, ::testing::ValuesIn(kGlyphs),
                         [](const ::testing::TestParamInfo<Glyph_Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
