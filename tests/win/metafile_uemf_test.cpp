// Metafiles written by another program (libuemf) play like the same calls drawn directly.

#include <gtest/gtest.h>
#include <uemf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win/metafile.h"
#include "tests/support/gdi_support.h"

namespace {

using darvo_test::Canvas;

// Appends what libuemf made (it takes the record).
void add(char* rec, EMFTRACK* et) {
  ASSERT_EQ(emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1), 0);
}

U_RECTL box(int l, int t, int r, int b) {
  return rectl_set(point32_set(l, t), point32_set(r, b));
}

// A 64 x 48 pixel picture: a red-framed blue rectangle, a hatched ellipse, a line and a
// 16-bit polygon, with objects made, selected and deleted.
std::vector<std::uint8_t> uemf_scene() {
  const std::string path = (std::filesystem::path(testing::TempDir()) / "uemf_scene.emf").string();
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  EXPECT_EQ(emf_start(path.c_str(), 4096, 4096, &et), 0);
  EXPECT_EQ(htable_create(16, 16, &eht), 0);
  if (!et || !eht) return {};
  // 64 x 48 reference pixels of 0.1 mm: the frame in 0.01 mm is ten times that.
  add(U_EMRHEADER_set(box(0, 0, 63, 47), box(0, 0, 640, 480), nullptr, 0, nullptr,
                      sizel_set(640, 480), sizel_set(64, 48), 0),
      et);
  std::uint32_t pen = 0, brush = 0, hatch = 0;
  add(createpen_set(&pen, eht, logpen_set(U_PS_SOLID, U_POINT{3, 0}, U_RGB(200, 0, 0))), et);
  add(createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 200), 0)), et);
  add(createbrushindirect_set(&hatch, eht,
                              logbrush_set(U_BS_HATCHED, U_RGB(0, 120, 0), U_HS_DIAGCROSS)),
      et);
  add(selectobject_set(pen, eht), et);
  add(selectobject_set(brush, eht), et);
  add(U_EMRRECTANGLE_set(box(4, 4, 30, 20)), et);
  add(selectobject_set(hatch, eht), et);
  add(U_EMRSETBKMODE_set(U_OPAQUE), et);
  add(U_EMRELLIPSE_set(box(34, 4, 60, 24)), et);
  add(U_EMRMOVETOEX_set(point32_set(2, 40)), et);
  add(U_EMRLINETO_set(point32_set(60, 30)), et);
  add(selectobject_set(U_BLACK_PEN, eht), et);
  add(deleteobject_set(&pen, eht), et);
  const U_POINT16 tri[] = {point16_set(50, 4), point16_set(62, 20), point16_set(56, 40)};
  add(U_EMRPOLYGON16_set(box(50, 4, 62, 40), 3, tri), et);
  add(U_EMREOF_set(0, nullptr, et), et);
  EXPECT_EQ(emf_finish(et, eht), 0);
  emf_free(&et);
  htable_free(&eht);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

void scene_direct(HDC dc) {
  const int saved = SaveDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 200));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, solid);
  Rectangle(dc, 4, 4, 30, 20);
  SelectObject(dc, hatch);
  SetBkMode(dc, OPAQUE);
  Ellipse(dc, 34, 4, 60, 24);
  MoveToEx(dc, 2, 40, nullptr);
  LineTo(dc, 60, 30);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const POINT tri[] = {{50, 4}, {62, 20}, {56, 40}};
  Polygon(dc, tri, 3);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(solid);
  DeleteObject(hatch);
}

class MetafileUemf : public darvo_test::Gdi_Balanced {};

TEST_F(MetafileUemf, PlaysLikeTheSameCallsDrawnDirectly) {
  const std::vector<std::uint8_t> bytes = uemf_scene();
  ASSERT_GT(bytes.size(), 88u);
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas direct(64, 48), played(64, 48);
  scene_direct(direct.dc());
  played.watch();
  const RECT r{0, 0, 64, 48};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
  EXPECT_GT(direct.inked(), 500);
  EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

}  // namespace
