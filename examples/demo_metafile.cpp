// Demo section: metafiles.
//
// Left: an enhanced metafile recorded on a metafile DC (a house under a sun, a hatched
// roof, a curve of Bezier pieces, a bitmap and a caption) shown by an image entity on its
// rectangle. Right: the same metafile written to an .emf file and loaded back as an OLE
// picture (LoadPictureFile), drawn smaller and stretched.

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

// 144 x 96 reference pixels at 96 per inch: the frame in 0.01 mm.
constexpr RECT kFrame{0, 0, 3810, 2540};

HENHMETAFILE record_house() {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &kFrame, nullptr);
  if (!dc) return nullptr;
  HBRUSH sky = CreateSolidBrush(RGB(200, 230, 255));
  const RECT all{0, 0, 144, 96};
  FillRect(dc, &all, sky);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(90, 40, 20));
  HBRUSH wall = CreateSolidBrush(RGB(240, 200, 120));
  HBRUSH roof = CreateHatchBrush(HS_DIAGCROSS, RGB(170, 30, 30));
  HBRUSH sun = CreateSolidBrush(RGB(255, 210, 0));
  SelectObject(dc, pen);
  SelectObject(dc, sun);
  Ellipse(dc, 104, 8, 132, 36);
  SelectObject(dc, wall);
  Rectangle(dc, 24, 44, 84, 86);
  SelectObject(dc, roof);
  const POINT top[] = {{18, 46}, {54, 16}, {90, 46}};
  Polygon(dc, top, 3);
  // A window: a 2 x 2 DIB stretched.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const BYTE bits[] = {255, 200, 120, 255, 255, 255, 0, 0, 255, 255, 255, 255, 200, 120, 0, 0};
  StretchDIBits(dc, 34, 54, 16, 16, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
  // A path along the ground.
  HPEN ground = CreatePen(PS_SOLID, 3, RGB(30, 140, 40));
  SelectObject(dc, ground);
  MoveToEx(dc, 0, 88, nullptr);
  const POINT hills[] = {{30, 84}, {60, 92}, {90, 86}, {120, 90}, {144, 86}};
  PolylineTo(dc, hills, 5);
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(20, 20, 120));
  TextOutA(dc, 94, 60, "EMF", 3);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(sky), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(wall),
        static_cast<HGDIOBJ>(roof), static_cast<HGDIOBJ>(sun), static_cast<HGDIOBJ>(ground),
        static_cast<HGDIOBJ>(font)})
    DeleteObject(o);
  return CloseEnhMetaFile(dc);
}

void place(YM_Drawing& drawing, YM_Image* img, const Gx_Pt& centre, double w, double h) {
  img->center(centre);
  img->width(w);
  img->height(h);
  img->build_draw();
  drawing.add_object(img);
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double left = cell.lt.x, bottom = cell.rb.y;
  HENHMETAFILE emf = record_house();
  if (!emf) return;
  std::error_code ec;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path(ec) / ("darvo_demo_emf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  const std::string file = (dir / "house.emf").string();
  HENHMETAFILE written = CopyEnhMetaFileA(emf, file.c_str());
  if (written) DeleteEnhMetaFile(written);

  auto* shown = new YM_Image();
  shown->emf(emf);  // the image owns it
  place(drawing, shown, Gx_Pt(left + 90, bottom + 100), 162, 108);

  auto* picture = new YM_Image();
  if (written && picture->LoadPictureFile(file.c_str()))
    place(drawing, picture, Gx_Pt(left + 235, bottom + 100), 100, 90);
  else
    delete picture;
  std::filesystem::remove_all(dir, ec);  // the picture holds the metafile
}

const bool registered =
    demo_register({"metafiles: recorded EMF and an EMF file as an OLE picture", 61, &build});

}  // namespace
