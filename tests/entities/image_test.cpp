// Image entity and image files: loading and its failures, placement, picking, pixel
// readers, clipping, frames, the OLE picture, and animated GIFs on the window timer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "api/ym_image_files.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "entities/ym_circle.h"
#include "entities/ym_image.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/image/ole_picture.h"
#include "platform/image/ximage.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile.h"
#include "platform/win/user.h"
#include "tests/entities/entity_fixture.h"
#include "tests/image/support_image.h"
#include "tests/support/metafile_support.h"

namespace {

using entity_test::Entity_Fixture;
using entity_test::rgb;
using entity_test::y_up_view;

// COLORREF keeps red in its low byte (0x00BBGGRR), while the painted pixels read back in these
// tests keep red in bits 16 to 23. Colours therefore go through rgb() before they are compared
// with a window, DC or surface pixel.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A w x h picture of one colour, its top-left pixel `corner`.
CxImage solid(long w, long h, COLORREF c, COLORREF corner) {
  CxImage img;
  img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) img.SetPixelColor(x, y, c);
  // CxImage counts rows from the bottom, so row h - 1 is the top one.
  img.SetPixelColor(0, h - 1, corner);
  return img;
}

// Saves through a copy, so the caller's const picture stays as it is. A failed save is recorded
// without stopping the test, since ASSERT macros need a void function; the path is returned either
// way.
std::string write_picture(const std::string& name, const CxImage& img, DWORD format) {
  const std::string path = image_test::temp_path(name);
  CxImage copy(img);
  EXPECT_TRUE(copy.Save(path.c_str(), format)) << path;
  return path;
}

// An animated GIF of solid frames (red, green, blue), built with gifsicle.
std::string animated_gif(const std::string& name, int frames = 3, long side = 8) {
  const COLORREF colours[] = {kRed, kGreen, kBlue};
  // gifsicle counts delays in hundredths of a second, so 10 means 100 ms per frame. The timer
  // tests pump in steps of 100 for that reason; change both together.
  std::string cmd = "gifsicle --no-warnings --delay 10 --loopcount=forever";
  for (int i = 0; i < frames; ++i) {
    const COLORREF c = colours[i % 3];
    // The frame index is part of each file name, so the stills of one animation do not overwrite
    // each other before gifsicle joins them. Past three frames the colours repeat.
    cmd += " " + write_picture(name + "_f" + std::to_string(i) + ".gif", solid(side, side, c, c),
                               CXIMAGE_FORMAT_GIF);
  }
  const std::string out = image_test::temp_path(name + ".gif");
  cmd += " -o " + out;
  // Needs gifsicle on the command path. A non-zero exit status is reported with the whole command,
  // and the load that follows then has no good file to read.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

// Fixture for the image tests. It adds placing a file on the drawing and reading back one window
// pixel, and ends each test with a check that no frame timer is still running.
class Image_Test : public Entity_Fixture {
 protected:
  // The base teardown has to come first: images still on the drawing may hold a running timer, so
  // the count means something after that cleanup and not before it.
  void TearDown() override {
    Entity_Fixture::TearDown();
    EXPECT_EQ(ym_win::live_timer_count(), 0) << "an image left its frame timer running";
  }
  // A placed image of the file (one unit per pixel).
  YM_Image* place(const std::string& path, Gx_Pt at = Gx_Pt(0, 0, 0)) {
    // Gives null when the file cannot be loaded, so callers assert on the result before using it.
    return api_ym_create_image(op(), path.c_str(), at);
  }
  // Reads the whole window and picks one pixel, with y counted down from the top. The row stride
  // of 64 is the width of the fixture's window, so x and y must lie within 0 to 63.
  std::uint32_t window_pixel(int x, int y) {
    std::vector<std::uint32_t> px;
    ym_win::read_window_pixels(window(), px);
    return px[static_cast<size_t>(y) * 64 + x];
  }
};

// The two failure codes differ: a three-letter extension that is not known gives 0, while a null
// name, a name without a dot or the four-letter "jpeg" gives -1. Letter case does not matter, as
// "a.JPG" and "p.Gif" show.
TEST(ImageFileTypes, ExtensionsMapToFormatCodes) {
  const struct {
    const char* name;
    int code;
  } cases[] = {{"a.JPG", 3}, {"x.emf", 10}, {"a.jpeg", -1}, {"abc", -1},  {"f.txt", 0},
               {"p.Gif", 2}, {"t.tif", 6},  {nullptr, -1},  {"m.jng", 17}};
  for (const auto& c : cases)
    EXPECT_EQ(FindImageType(c.name), c.code) << (c.name ? c.name : "null");
}

// An image without a bitmap still has a size of 100 x 100 and format 6, and its pixel readers
// answer null instead of touching a missing picture.
TEST_F(Image_Test, NewImageDefaults) {
  YM_Image img;
  EXPECT_EQ(img.get_real(ym_image_code::kWidth), 100.0);
  EXPECT_EQ(img.get_real(ym_image_code::kHeight), 100.0);
  EXPECT_EQ(img.image_format(), 6);
  EXPECT_EQ(img.get_int(ym_image_code::kBmpWidth), 0);
  EXPECT_EQ(img.GetLineArray(0), nullptr);
  EXPECT_EQ(img.get_pts(), nullptr);
}

// Runs four bad files (missing, empty, cut short, plain text) through each way of loading, and
// compares the drawing's object count before and after, so a half-made image left on the list
// would show.
TEST_F(Image_Test, EveryLoadFailureAnswersNullAndAddsNothing) {
  const std::string empty = image_test::temp_path("empty.png");
  image_test::write_file(empty, {});
  std::vector<BYTE> png_bytes = image_test::read_file(
      write_picture("trunc_src.png", image_test::make_pattern(40, 40), CXIMAGE_FORMAT_PNG));
  const std::string truncated = image_test::temp_path("truncated.png");
  // The first third still begins with the PNG signature, so this file is recognised as a PNG and
  // has to fail later, during decoding.
  image_test::write_file(
      truncated, std::vector<BYTE>(png_bytes.begin(), png_bytes.begin() + png_bytes.size() / 3));
  const std::string text = image_test::temp_path("text.bmp");
  const char* words = "not a picture at all";
  // The 20 bytes are the text without its terminating zero. The .bmp name makes the extension
  // promise a format that the content does not have.
  image_test::write_file(text, std::vector<BYTE>(words, words + 20));
  for (const std::string& path : {std::string("/nonexistent/x.png"), empty, truncated, text}) {
    SCOPED_TRACE(path);
    const long before = drawing().get_active_object_list().count();
    EXPECT_EQ(place(path), nullptr);
    EXPECT_EQ(api_ym_create_image(drawing(), path.c_str(), Gx_Pt()), nullptr);
    EXPECT_EQ(api_ym_create_image(op(), path.c_str(), Gx_Pt(), 4, 4, 2), nullptr);
    EXPECT_EQ(api_ym_create_image(op(), path.c_str(), Gx_Pt(), 4, 4, 3), nullptr);
    Gx_Pt at;
    EXPECT_EQ(api_ym_create_gif(path.c_str(), at), nullptr);
    // This function returns a width and not an object, so its failure value is 0.0.
    EXPECT_EQ(GetImagePhotoshopWidth(op(), path.c_str(), at), 0.0);
    EXPECT_EQ(drawing().get_active_object_list().count(), before);
    YM_Image img;
    EXPECT_FALSE(img.LoadPictureFile(path.c_str()));
    EXPECT_FALSE(img.init_image_array(path.c_str(), at));
  }
  EXPECT_EQ(place(""), nullptr);
  EXPECT_EQ(api_ym_create_image(op(), nullptr, Gx_Pt()), nullptr);
}

// A new source is loaded before the old picture is given up: a bad path leaves the 6 pixel wide
// bitmap in place, and a good one swaps in the 9 pixel wide bitmap.
TEST_F(Image_Test, SourceReplacementKeepsTheOldPictureOnFailure) {
  YM_Image* img = place(write_picture("six.bmp", solid(6, 4, kRed, kRed), CXIMAGE_FORMAT_BMP));
  ASSERT_NE(img, nullptr);
  img->set_string(ym_image_code::kSource, "/nonexistent/other.png");
  ASSERT_NE(img->image(), nullptr);
  EXPECT_EQ(img->GetBmpWidth(), 6);
  img->set_string(ym_image_code::kSource,
                  write_picture("nine.png", solid(9, 3, kBlue, kBlue), CXIMAGE_FORMAT_PNG).c_str());
  EXPECT_EQ(img->GetBmpWidth(), 9);
  EXPECT_EQ(img->width(), 6.0);  // size and rect unchanged
}

// Size in millimetres is pixels / dots per inch * 25.4. The last argument of api_ym_create_image
// chooses the mode: 1 takes the size from the resolution, 2 uses the width and height passed in,
// and 3 does the same but keeps the image off the drawing.
TEST_F(Image_Test, MillimetreSizesFromTheResolution) {
  CxImage p = image_test::make_pattern(300, 150);
  p.SetXDPI(300);
  p.SetYDPI(300);
  const std::string at300 = write_picture("dpi300.png", p, CXIMAGE_FORMAT_PNG);
  const std::string at0 =
      write_picture("dpi0.bmp", image_test::make_pattern(300, 150), CXIMAGE_FORMAT_BMP);
  CxImage wide = image_test::make_pattern(600, 10);
  wide.SetXDPI(150);
  wide.SetYDPI(150);
  const std::string at150 = write_picture("dpi150.jpg", wide, CXIMAGE_FORMAT_JPG);
  YM_Image* a = api_ym_create_image(op(), at300.c_str(), Gx_Pt(1, 2, 0), 0, 0, 1);
  ASSERT_NE(a, nullptr);
  // 300 pixels at 300 dpi are one inch, 25.4 mm; the 150 rows give half of that, 12.7 mm.
  EXPECT_NEAR(a->width(), 25.4, 1e-9);
  EXPECT_NEAR(a->height(), 12.7, 1e-9);
  YM_Image* b = api_ym_create_image(op(), at0.c_str(), Gx_Pt(), 0, 0, 1);
  ASSERT_NE(b, nullptr);
  // With no resolution set on the picture the result works out at 72 dpi: 300 / 72 * 25.4 =
  // 105.833, and 150 / 72 * 25.4 = 52.917.
  EXPECT_NEAR(b->width(), 105.833, 1e-3);
  EXPECT_NEAR(b->height(), 52.917, 1e-3);
  // 600 pixels / 150 dpi = 4 inches, which is 101.6 mm.
  EXPECT_NEAR(GetImagePhotoshopWidth(op(), at150.c_str(), Gx_Pt()), 101.6, 1e-9);
  YM_Image* c = api_ym_create_image(op(), at0.c_str(), Gx_Pt(5, 5, 0), 40, 30, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width(), 40.0);
  EXPECT_EQ(c->height(), 30.0);
  YM_Image* loose = api_ym_create_image(op(), at0.c_str(), Gx_Pt(5, 5, 0), 40, 30, 3);
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(drawing().get_active_object_list().holds(loose));
  // Mode 3 leaves the image off the active list, so the caller owns it and has to delete it.
  delete loose;
  YM_Image* unbuilt = api_ym_create_image(drawing(), at0.c_str(), Gx_Pt(7, 7, 0));
  ASSERT_NE(unbuilt, nullptr);
  // The overload that takes a drawing instead of the operator returns an image whose rect is still
  // that of a fresh Gx_Rect, so it is not yet built for drawing or picking.
  EXPECT_EQ(unbuilt->rect().width(), Gx_Rect().width());
}

// A default image is 100 x 100 around the origin, so it spans -50 to 50 on both axes. With a
// tolerance of 5 the cursor at x = 60 is 10 units outside and misses. The centre reports sub-point
// 16; the corner and the inside points report none.
TEST_F(Image_Test, PickCentreCornerInsideAndOutside) {
  YM_Image img;
  img.build_draw();
  const struct {
    Gx_Pt cursor;
    char hit;
    Gx_Pt snapped;
    int sub;
  } cases[] = {{{0, 0, 0}, 1, {0, 0, 0}, 16},
               {{50, -50, 0}, 1, {50, -50, 0}, -1},
               {{49, 10, 0}, 1, {49, 10, 0}, -1},
               {{60, 0, 0}, 0, {}, -1}};
  for (const auto& c : cases) {
    Gx_Pt_List picked;
    Gx_Pt snapped;
    // sub starts at -1, the value that stands for no particular sub-point, so the table's -1 holds
    // whether pick writes it or leaves it alone.
    int type = 0, sub = -1;
    EXPECT_EQ(img.pick(c.cursor, picked, 5.0, snapped, type, sub), c.hit);
    // After a miss the snapped point, type and sub-point are not checked, so nothing here promises
    // what they hold then.
    if (!c.hit) continue;
    EXPECT_EQ(type, 83);
    EXPECT_EQ(sub, c.sub);
    EXPECT_DOUBLE_EQ(snapped.x, c.snapped.x);
    EXPECT_DOUBLE_EQ(snapped.y, c.snapped.y);
  }
}

TEST_F(Image_Test, PixelReadersShareOneRowOrientation) {
  // 3 x 2 picture: bottom row black, top row red except its middle pixel.
  CxImage p = solid(3, 2, 0x000000, kRed);
  // Row 1 is the top row of the two. Its left pixel is already red as the corner, so this leaves
  // red, black, red from left to right.
  p.SetPixelColor(2, 1, kRed);
  YM_Image* img = place(write_picture("rows.bmp", p, CXIMAGE_FORMAT_BMP), Gx_Pt(1.5, 1, 0));
  ASSERT_NE(img, nullptr);
  _tagspt** rows = img->get_pts();
  ASSERT_NE(rows, nullptr);
  // Centred at (1.5, 1), the 3 x 2 picture covers x from 0 to 3 and y from 0 to 2, one unit per
  // pixel. The top row therefore has its lower edge at y = 1.
  EXPECT_DOUBLE_EQ(rows[0][0].y, 1.0);  // entry 0: the top row
  EXPECT_EQ(rows[0][0].value, static_cast<int>(kRed));
  EXPECT_EQ(rows[1][0].value, 0);
  _tagspt* top = img->GetLineArray(1);
  ASSERT_NE(top, nullptr);
  EXPECT_DOUBLE_EQ(top[0].y, rows[0][0].y);
  EXPECT_EQ(top[0].value, 1);  // the same pixel get_pts places there
  EXPECT_EQ(top[1].value, 0);
  _tagspt* bottom = img->GetLineArray(0);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom[0].value, 0);
  // A line has one entry more than the row has pixels. For 3 pixels, entry 3 closes the line at
  // the right edge, x = 3.0, with value 1 even though the row is black.
  EXPECT_EQ(bottom[3].value, 1);
  EXPECT_DOUBLE_EQ(bottom[3].x, 3.0);
  EXPECT_EQ(img->GetLineArray(2), nullptr);
  EXPECT_EQ(img->GetLineArray(-1), nullptr);
  // The height of one row in drawing units: 2 units / 2 rows = 1.
  EXPECT_EQ(img->GetRowVal(), 1.0);
  // A null point array is refused even with a count of 3, and so is an array of two points.
  EXPECT_FALSE(img->draw_image_by_loops_ex(img->image(), nullptr, 3));
  Gx_Pt two[2];
  EXPECT_FALSE(img->draw_image_by_loops_ex(img->image(), two, 2));
}

TEST_F(Image_Test, QuarterTurnAndTransparencyUndo) {
  YM_Image* img = place(write_picture("turn.png", solid(6, 4, kBlue, kRed), CXIMAGE_FORMAT_PNG));
  ASSERT_NE(img, nullptr);
  // A quarter turn is worked into the bitmap itself: 6 x 4 pixels become 4 x 6, so the bitmap
  // width reads 4. The entity keeps its width of 6, and its angle reads 0 afterwards because
  // nothing is left to apply when drawing.
  img->set_real(ym_image_code::kAngle, M_PI / 2);
  EXPECT_EQ(img->GetBmpWidth(), 4);
  EXPECT_EQ(img->width(), 6.0);
  EXPECT_EQ(img->angle(), 0.0);
  // A NaN angle is ignored; the bitmap is not turned again.
  img->set_real(ym_image_code::kAngle, NAN);
  EXPECT_EQ(img->GetBmpWidth(), 4);
  // The transparency write is undone from the snapshot taken before it.
  recording(true);
  begin_command("transparent");
  // The 0 does not mean off: after this write the bitmap reports itself transparent.
  img->set_int(ym_image_code::kTransparent, 0);
  end_command();
  EXPECT_TRUE(img->image()->IsTransparent());
  Gx_Void_List touched;
  undo(touched);
  EXPECT_FALSE(img->image()->IsTransparent());
}

TEST_F(Image_Test, DrawPaintsOneTargetAndFramesAfterTheClip) {
  YM_Image* img = place(write_picture("clip.bmp", solid(10, 10, kBlue, kBlue), CXIMAGE_FORMAT_BMP),
                        Gx_Pt(5, 5, 0));
  ASSERT_NE(img, nullptr);
  img->spare_word1 = 3;                                // green frame
  Gx_Pt tri[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};  // upper-left half of the bitmap
  // The loop lives on the stack and the image's own list is deleted further down, so loop_list
  // must hand the image copies and not these pointers.
  Gx_Loop loop(tri, 3);
  Gx_Void_List loops;
  loops.add(&loop);
  img->loop_list(loops);
  img->is_clipped(true);
  // The shift of 2 puts the image's x range 0 to 10 on columns 2 to 12, so the green pixels tested
  // in columns 2 and 12 belong to the frame's left and right sides.
  const Gx_Tran view = y_up_view(16, 1.0, 2, -2);
  entity_test::Dc_Paint on_dc = paint_on_dc(*img, view, 16, 16);
  EXPECT_TRUE(on_dc.balanced());
  // The picture lands on the DC, clipped to the triangle; the frame is whole.
  const auto& px = on_dc.pixels;
  EXPECT_EQ(px.at(4, 7), rgb(kBlue)) << entity_test::dump("image_clip_dc", px);
  EXPECT_EQ(px.at(10, 11), 0xFFFFFFu);    // lower-right half cut away
  EXPECT_EQ(px.at(12, 12), rgb(kGreen));  // frame corner beyond the clip
  EXPECT_EQ(px.at(2, 12), rgb(kGreen));
  EXPECT_EQ(px.at(12, 3), rgb(kGreen));
  // Into the surface the same way.
  entity_test::Surface_Paint on_surface = paint_on_surface(*img, view, 16, 16);
  EXPECT_TRUE(on_surface.balanced());
  EXPECT_EQ(on_surface.pixels.at(4, 7), rgb(kBlue));
  EXPECT_EQ(on_surface.pixels.at(12, 12), rgb(kGreen));
  // A clip loop under three vertices clips nothing.
  for (Gx_Void_Node* n = img->loop_list().get_head(); n; n = n->next)
    delete static_cast<Gx_Loop*>(n->data);
  // The loops were deleted one by one just before, because emptying the list drops the nodes that
  // hold the last pointers to them.
  img->loop_list().remove_all();
  Gx_Loop line(tri, 2);
  Gx_Void_List two;
  two.add(&line);
  img->loop_list(two);
  // The same pixel that the triangle cut away is now blue, which shows the two-point loop was
  // ignored and did not clip everything out.
  EXPECT_EQ(paint_on_dc(*img, view, 16, 16).pixels.at(10, 11), rgb(kBlue));
}

TEST_F(Image_Test, HugeAndNotFiniteSizesDrawWithoutFault) {
  YM_Image* img = place(write_picture("huge.bmp", solid(4, 4, kRed, kRed), CXIMAGE_FORMAT_BMP));
  ASSERT_NE(img, nullptr);
  // Such sizes end up in pixel coordinates, and converting a double that is NaN or out of range to
  // an integer is undefined in C++. The test has no expectations on pixels; it passes by getting
  // through the drawing without a fault.
  for (double v : {1e300, -1e300, double(NAN), double(INFINITY)}) {
    img->width(v);
    img->height(v);
    img->build_draw();
    paint_on_dc(*img, y_up_view(16), 16, 16);
    // The same extreme value is then used as the view's scale, so the size and the transform are
    // both out of range at once.
    Gx_Tran view = y_up_view(16, v);
    paint_on_dc(*img, view, 16, 16);
  }
}

TEST_F(Image_Test, FrameColourCodes) {
  YM_Image img;
  const struct {
    int code;
    COLORREF colour;
  } cases[] = {{0, 0x000000}, {3, 0x00FF00}, {8, 0x004C4C}};
  // Codes 0 to 8 tried here come from a colour table; 0x004C4C is a dark yellow, with red and
  // green at 0x4C and blue at 0.
  for (const auto& c : cases) {
    img.spare_word1 = c.code;
    EXPECT_EQ(img.GetColor(), c.colour);
  }
  // Code 9 is past the table, so the frame falls back to the entity's own general colour.
  img.spare_word1 = 9;
  EXPECT_EQ(img.GetColor(), static_cast<COLORREF>(img.general().color()));
}

TEST_F(Image_Test, ClonesShowTheirPictureAndCopyTheirFrames) {
  YM_Image* img = place(write_picture("clone.png", solid(4, 4, kRed, kRed), CXIMAGE_FORMAT_PNG));
  ASSERT_NE(img, nullptr);
  // A null target asks copy_to to create the clone, which the caller then owns and deletes. A
  // target that already exists is filled in place.
  YM_Object* target = nullptr;
  ASSERT_TRUE(img->copy_to(target));
  auto* clone = static_cast<YM_Image*>(target);
  ASSERT_NE(clone->image(), nullptr);
  // The clone must hold a bitmap of its own, since each image frees its bitmap when it goes.
  EXPECT_NE(clone->image(), img->image());
  EXPECT_EQ(clone->GetBmpWidth(), 4);
  delete clone;
  YM_Image anim;
  ASSERT_TRUE(anim.init_image_array(animated_gif("clone_anim").c_str(), Gx_Pt()));
  target = nullptr;
  ASSERT_TRUE(anim.copy_to(target));
  auto* c2 = static_cast<YM_Image*>(target);
  EXPECT_EQ(c2->array_size(), 3);
  EXPECT_NE(c2->image_array(), nullptr);
  YM_Image plain;
  YM_Object* existing = &plain;
  // Here copy_to works on an image that lives on the stack, so nothing from this call is to be
  // deleted.
  ASSERT_TRUE(anim.copy_to(existing));
  EXPECT_EQ(plain.array_size(), 0);  // an existing target keeps its own (no) frames
  EXPECT_EQ(plain.image_array(), nullptr);
  delete c2;
}

// LoadFrames decodes all frames in one go. Its result has to equal, pixel for pixel, what a
// separate Load with SetFrame gives for each index.
TEST_F(Image_Test, GifFramesDecodeInOnePass) {
  const std::string path = animated_gif("frames", 3);
  std::vector<CxImage> frames;
  ASSERT_TRUE(CxImage::LoadFrames(path.c_str(), frames, 1 << 20));
  ASSERT_EQ(frames.size(), 3u);
  const COLORREF want[] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    CxImage one;
    one.SetFrame(i);
    ASSERT_TRUE(one.Load(path.c_str(), CXIMAGE_FORMAT_GIF));
    EXPECT_EQ(image_test::max_diff(one, frames[static_cast<size_t>(i)]), 0) << i;
    const RGBQUAD q = frames[static_cast<size_t>(i)].GetPixelColor(1, 1, false);
    // RGBQUAD is put back together in COLORREF order, red lowest, to match the constants.
    EXPECT_EQ(static_cast<COLORREF>(q.rgbRed | q.rgbGreen << 8 | q.rgbBlue << 16), want[i]);
    EXPECT_EQ(frames[static_cast<size_t>(i)].GetNumFrames(), 3);
  }
  // Past the frame memory cap: refused.
  EXPECT_FALSE(CxImage::LoadFrames(path.c_str(), frames, 8 * 8 * 3 * 2));
  EXPECT_TRUE(frames.empty());
  YM_Image one_frame;
  const std::string still = write_picture("still.gif", solid(5, 5, kRed, kRed), CXIMAGE_FORMAT_GIF);
  ASSERT_TRUE(one_frame.init_image_array(still.c_str(), Gx_Pt()));
  // A GIF with one frame loads successfully but sets up no frame array, so there is nothing to
  // animate.
  EXPECT_EQ(one_frame.array_size(), 0);
}

TEST_F(Image_Test, AnimatedGifPlaysInTheWindowSurvivesUndoAndLeavesNoTimer) {
  Gx_Pt at(8, 8, 0);
  recording(true);
  begin_command("gif");
  // Centred at (8, 8) with a side of 16, the picture covers 0 to 16 on both axes. In the 64-high
  // y-up view that is the bottom left of the window, where pixel (8, 55) lies well inside it.
  YM_Image* img = api_ym_create_gif(animated_gif("play", 3, 16).c_str(), at);
  end_command();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->array_size(), 3);
  EXPECT_EQ(ym_win::live_timer_count(), 0);  // nowhere painted yet
  const Gx_Tran view = y_up_view(64);
  // The view paints frame 0 and starts the timer on its window.
  entity_test::Surface_Paint first = paint_on_surface(*img, view, 64, 64);
  EXPECT_EQ(first.pixels.at(8, 55), rgb(kRed));
  EXPECT_EQ(ym_win::live_timer_count(), 1);
  const COLORREF order[] = {kGreen, kBlue, kRed};
  // Each 100 ms tick advances one frame and paints it straight into the window. The third tick
  // goes back to red, so the wrap from the last frame to the first is covered.
  for (COLORREF c : order) {
    ym_win::pump_timers(100);
    EXPECT_EQ(window_pixel(8, 55), rgb(c));
  }
  // Changing the interval acts on the timer that is already running: 400 ms pass without a tick,
  // and the next 100 bring the total to 500 and show green.
  img->set_int(ym_image_code::kInterval, 500);
  ym_win::pump_timers(400);
  EXPECT_EQ(window_pixel(8, 55), rgb(kRed));
  ym_win::pump_timers(100);
  EXPECT_EQ(window_pixel(8, 55), rgb(kGreen));
  // Deleted: the timer stops; undone: the next paint shows it and restarts it.
  begin_command("delete");
  img->lose(drawing().get_active_object_list());
  end_command();
  EXPECT_EQ(ym_win::live_timer_count(), 0);
  Gx_Void_List touched;
  undo(touched);
  // Undo brings back the same object, so img may be used again. Without this check the lines below
  // could work on an image that is not on the drawing.
  ASSERT_TRUE(drawing().get_active_object_list().holds(img));
  entity_test::Surface_Paint again = paint_on_surface(*img, view, 64, 64);
  // Still green: the frame index survives deletion and undo, so playing resumes where it stopped
  // instead of at frame 0.
  EXPECT_EQ(again.pixels.at(8, 55), rgb(kGreen));
  EXPECT_EQ(ym_win::live_timer_count(), 1);
  // Exports onto a DC show the current frame too.
  EXPECT_EQ(paint_on_dc(*img, view, 64, 64).pixels.at(8, 55), rgb(kGreen));
  // A hidden image stops its timer at the next tick.
  img->flag(0);
  // Hiding the image does not kill the timer by itself; the next tick, due after 500 ms, finds it
  // hidden and stops it. Showing and painting it again starts a new one.
  ym_win::pump_timers(500);
  EXPECT_EQ(ym_win::live_timer_count(), 0);
  img->flag(1);
  paint_on_surface(*img, view, 64, 64);
  EXPECT_EQ(ym_win::live_timer_count(), 1);
}

// The same life cycle as with direct painting, but drawn by the operator's own views, which also
// decide whether an image is in sight.
TEST_F(Image_Test, AnimatedGifPlaysThroughTheViewsPaintLoop) {
  op().init(window(), &drawing());  // views on the fixture's window
  Gx_Pt at(0, 0, 0);
  YM_Image* img = api_ym_create_gif(animated_gif("view", 3, 16).c_str(), at);
  ASSERT_NE(img, nullptr);
  const Gx_Pt p = at * op().drawing_to_screen();
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  // The view decides where the image centre lands, so the pixel is checked against the 64 x 64
  // window before window_pixel indexes with it.
  ASSERT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << "," << y;
  auto paint = [&] {
    HDC dc = GetDC(window());
    op().invalidate();
    op().draw(dc);
    ReleaseDC(window(), dc);
  };
  paint();
  EXPECT_EQ(window_pixel(x, y), rgb(kRed));
  for (COLORREF c : {kGreen, kBlue, kRed}) {
    ym_win::pump_timers(100);
    EXPECT_EQ(window_pixel(x, y), rgb(c));
  }
  recording(true);
  begin_command("delete");
  img->lose(drawing().get_active_object_list());
  end_command();
  EXPECT_EQ(ym_win::live_timer_count(), 0);
  Gx_Void_List touched;
  // Undone through the operator, not the fixture's helper. The timer comes back with the paint
  // that follows, because painting is what starts it.
  op().undo(touched);
  paint();
  EXPECT_EQ(ym_win::live_timer_count(), 1);
  ym_win::pump_timers(100);
  // The loop above ended on red, frame 0, and the delete kept that position, so one tick after the
  // undo gives green.
  EXPECT_EQ(window_pixel(x, y), rgb(kGreen));
  // Moved out of sight: the repaint culls it, and its timer stops instead of painting
  // the old place.
  img->translate(translate_transf(1e6, 1e6, 0), 1);
  paint();
  // Taken after the repaint without the image, this is the reference colour: a tick that still
  // painted the old place would change it.
  const std::uint32_t background = window_pixel(x, y);
  EXPECT_NE(background, rgb(kGreen));
  ym_win::pump_timers(100);
  EXPECT_EQ(window_pixel(x, y), background);
  EXPECT_EQ(ym_win::live_timer_count(), 0);
}

TEST_F(Image_Test, OlePictureSizesInHimetricAndRendersUpright) {
  for (DWORD format : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF}) {
    SCOPED_TRACE(format);
    CxImage p = solid(96, 48, kBlue, kBlue);
    // Rows count from the bottom, so 24 to 47 are the upper half.
    for (long y = 24; y < 48; ++y)
      for (long x = 0; x < 96; ++x) p.SetPixelColor(x, y, kRed);  // the top half red
    const std::string path = write_picture("ole_" + std::to_string(format) + ".pic", p, format);
    YM_Image img;
    ASSERT_TRUE(img.LoadPictureFile(path.c_str()));
    // HIMETRIC units are 0.01 mm. 96 pixels at 96 dpi are one inch, 2540 units, and 48 pixels are
    // 1270. LoadPictureFile also takes this as the entity's width.
    EXPECT_EQ(img.picture_width(), 2540);
    EXPECT_EQ(img.picture_height(), 1270);
    EXPECT_EQ(img.width(), 2540.0);
    // Drawn by draw: top-left pixel red (upright).
    img.width(16);
    img.height(8);
    img.center(Gx_Pt(8, 4, 0));
    img.build_draw();
    entity_test::Dc_Paint d = paint_on_dc(img, y_up_view(16), 16, 16);
    // The picture covers drawing y from 0 to 8, which is the lower eight rows of the 16-row view,
    // with the colours meeting halfway at row 12. Row 9 is in the red half and row 13 in the blue
    // one.
    const std::uint32_t upper = d.pixels.at(8, 9), lower = d.pixels.at(8, 13);
    // Limits instead of exact colours, because JPEG is lossy and the picture is scaled down from
    // 96 to 16 pixels.
    EXPECT_GT(upper >> 16 & 0xFF, 200u) << entity_test::dump("ole_render", d.pixels);
    EXPECT_LT(upper & 0xFF, 60u);
    EXPECT_GT(lower & 0xFF, 200u);
    ASSERT_TRUE(img.LoadPictureFile(path.c_str()));  // the old picture is released
    EXPECT_FALSE(img.LoadPictureFile("/nonexistent.bmp"));
    EXPECT_EQ(img.picture_width(), 2540);  // kept
  }
  // A stream of garbage is no picture.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 8);
  std::memcpy(GlobalLock(mem), "garbage!", 8);
  GlobalUnlock(mem);
  IStream* s = nullptr;
  // TRUE hands the memory block to the stream, so the Release at the end frees both and mem is not
  // freed here.
  ASSERT_EQ(CreateStreamOnHGlobal(mem, TRUE, &s), S_OK);
  // Starts as a non-null value, so the check below proves that a failing OleLoadPicture sets the
  // output to null itself.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_TRUE(FAILED(OleLoadPicture(s, 8, FALSE, IID_IPicture, &out)));
  EXPECT_EQ(out, nullptr);
  s->Release();
}

TEST_F(Image_Test, ReadersRefuseEmptyAndOversizedBitmaps) {
  YM_Image img;
  img.image(new CxImage());  // no pixels
  EXPECT_EQ(img.get_pts(), nullptr);
  EXPECT_EQ(img.GetLineArray(0), nullptr);
  EXPECT_EQ(img.GetRowVal(), 0.0);
  paint_on_dc(img, y_up_view(16), 16, 16);
  auto* big = new CxImage();
  // 2049 x 2048 is 4,196,352 pixels, more than get_pts will build a table for. GetLineArray
  // handles one row at a time, so it still answers for the top row, 2047.
  ASSERT_NE(big->Create(2049, 2048, 24), nullptr);
  img.image(big);                     // replaces (and frees) the empty one
  EXPECT_EQ(img.get_pts(), nullptr);  // past the sample cap
  ASSERT_NE(img.GetLineArray(2047), nullptr);
  auto* small = new CxImage();
  ASSERT_NE(small->Create(3, 3, 24), nullptr);
  img.image(small);
  ASSERT_NE(img.get_pts(), nullptr);
  // Asked for twice on purpose: the image owns the table it returns, so rows from the first call
  // must not be used after the second.
  ASSERT_NE(img.get_pts(), nullptr);  // the second table replaces the first
}

// The timer id is the image's address. A tick looks that id up among the live images before using
// it, so an id such as 12345 is dropped and not treated as a pointer.
TEST_F(Image_Test, TimerTicksTouchOnlyLiveImagesOnTheirWindow) {
  const std::string path = animated_gif("live", 3);
  // A tick naming no image does nothing.
  YM_Image::animate_gif_frame(window(), WM_TIMER, 12345, 0);
  auto* img = new YM_Image();
  ASSERT_TRUE(img->init_image_array(path.c_str(), Gx_Pt(4, 4, 0)));
  ASSERT_TRUE(img->init_image_array(path.c_str(), Gx_Pt(4, 4, 0)));  // frames replaced
  paint_on_surface(*img, y_up_view(64), 64, 64);
  EXPECT_EQ(img->timer_window(), window());
  // A tick from another window stops the timer without painting.
  HWND other = ym_win::create_window(8, 8);
  // The image was painted in the fixture's window, so a tick from another one does not match. The
  // timer stops and the frame index stays at 0; the next paint starts it again.
  YM_Image::animate_gif_frame(other, WM_TIMER, reinterpret_cast<UINT_PTR>(img), 0);
  EXPECT_EQ(img->timer_window(), nullptr);
  EXPECT_EQ(img->frame_index(), 0);
  paint_on_surface(*img, y_up_view(64), 64, 64);
  EXPECT_EQ(ym_win::live_timer_count(), 1);
  delete img;  // the destructor stops it
  EXPECT_EQ(ym_win::live_timer_count(), 0);
  // Time passes after the delete to show that no late tick reaches the freed image.
  ym_win::pump_timers(300);
  ym_win::destroy_window(other);
}

// A metafile source plays with its frame on the image's rectangle; the image owns it.
TEST_F(Image_Test, MetafileSourcePlaysOnTheImageRectangle) {
  using darvo_test::EmfWriter;
  // A 4 x 4 frame filled black (a null pen's rectangle leaves out the right and bottom
  // edges, so it runs one past the frame).
  auto black_frame = [] {
    EmfWriter w(4, 4, 1);
    w.rec(EmfWriter::kSelectObject, {EmfWriter::kStock | BLACK_BRUSH})
        .rec(EmfWriter::kSelectObject, {EmfWriter::kStock | NULL_PEN})
        .rec(EmfWriter::kRectangle, {0, 0, 5, 5});
    const std::vector<std::uint8_t> b = w.finish();
    return SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
  };
  // Metafile counts are compared with this starting value, so handles held elsewhere do not
  // disturb the test.
  const std::size_t live = ym_win::live_metafiles();
  auto* img = new YM_Image();
  img->center(Gx_Pt(8, 8, 0));
  img->width(8);
  img->height(8);
  img->spare_word1 = 3;  // green frame
  img->build_draw();
  HENHMETAFILE first = black_frame();
  ASSERT_NE(first, nullptr);
  img->emf(first);
  // The image takes over the handle it is given and deletes the one it held. That leaves one more
  // metafile than at the start, and deleting the first handle again fails.
  img->emf(black_frame());  // the first is deleted
  EXPECT_EQ(ym_win::live_metafiles(), live + 1);
  EXPECT_FALSE(DeleteEnhMetaFile(first));
  // The image is 8 x 8 around (8, 8), so the 4 x 4 metafile is stretched to twice its size to fill
  // 4 to 12 on both axes.
  entity_test::Dc_Paint on_dc = paint_on_dc(*img, y_up_view(16), 16, 16);
  EXPECT_TRUE(on_dc.balanced());
  const auto& px = on_dc.pixels;
  // Inside the rectangle (4..12 on both axes) black, outside white.
  EXPECT_EQ(px.at(8, 8), 0u) << entity_test::dump("image_emf", px);
  EXPECT_EQ(px.at(6, 10), 0u);
  EXPECT_EQ(px.at(1, 1), 0xFFFFFFu);
  EXPECT_EQ(px.at(14, 8), 0xFFFFFFu);
  delete img;
  EXPECT_EQ(ym_win::live_metafiles(), live);
}

// A 96 x 48 picture (1 x 0.5 inch) whose top half is red and bottom half blue, recorded on
// a metafile DC and written to `path`.
void write_emf(const std::string& path) {
  // The frame is given in 0.01 mm, so 2540 x 1270 is 1 x 0.5 inch, which matches the 96 x 48
  // pixels filled below at 96 dots per inch.
  const RECT frame{0, 0, 2540, 1270};
  HDC mdc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
  HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
  // FillRect leaves out the right and bottom edges, so the halves meet at row 24 without
  // overlapping.
  const RECT top{0, 0, 96, 24}, bottom{0, 24, 96, 48};
  FillRect(mdc, &top, red);
  FillRect(mdc, &bottom, blue);
  DeleteObject(red);
  DeleteObject(blue);
  HENHMETAFILE emf = CloseEnhMetaFile(mdc);
  ASSERT_NE(emf, nullptr);
  // Closes the handle only; the metafile was created with a path, so the file stays on disk for
  // the tests to load.
  DeleteEnhMetaFile(emf);
}

// The same picture as a Windows metafile of 96 x 48 units at 96 per inch.
std::vector<std::uint8_t> wmf_bytes() {
  using darvo_test::WmfWriter;
  WmfWriter w(96, 48, 96, 2);
  // WMF records store their parameters in reverse, so the extent is height then width and a
  // rectangle is bottom, right, top, left. Objects are numbered as created: 0 red brush, 1 blue
  // brush, 2 null pen. The rectangles run one unit past their halves because the null pen leaves
  // out the right and bottom edges.
  w.rec(WmfWriter::kSetWindowExt, {48, 96})
      .rec(WmfWriter::kCreateBrushIndirect, {0, static_cast<int>(kRed & 0xFFFF), 0, 0})
      .rec(WmfWriter::kCreateBrushIndirect, {0, static_cast<int>(kBlue & 0xFFFF), kBlue >> 16, 0})
      .rec(0x02FA, {5, 0, 0, 0, 0})  // a null pen
      .rec(WmfWriter::kSelectObject, {2})
      .rec(WmfWriter::kSelectObject, {0})
      .rec(WmfWriter::kRectangle, {25, 97, 0, 0})
      .rec(WmfWriter::kSelectObject, {1})
      .rec(WmfWriter::kRectangle, {49, 97, 24, 0});
  return w.finish();
}

// EMF and WMF files load as OLE pictures: HIMETRIC sizes of their frames, drawn upright
// by draw through the player.
TEST_F(Image_Test, MetafileFilesLoadAsOlePictures) {
  const std::string emf_path = image_test::temp_path("picture.emf");
  write_emf(emf_path);
  const std::string wmf_path = image_test::temp_path("picture.wmf");
  {
    const std::vector<std::uint8_t> b = wmf_bytes();
    std::FILE* f = std::fopen(wmf_path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  const std::size_t live = ym_win::live_metafiles();
  for (const std::string& path : {emf_path, wmf_path}) {
    SCOPED_TRACE(path);
    YM_Image img;
    ASSERT_TRUE(img.LoadPictureFile(path.c_str()));
    EXPECT_EQ(img.picture_width(), 2540);
    EXPECT_EQ(img.picture_height(), 1270);
    EXPECT_EQ(img.width(), 2540.0);
    EXPECT_EQ(ym_win::live_metafiles(), live + 1);  // the picture holds it
    img.width(32);
    img.height(16);
    img.center(Gx_Pt(16, 8, 0));
    img.build_draw();
    entity_test::Dc_Paint d = paint_on_dc(img, y_up_view(32), 32, 32);
    EXPECT_TRUE(d.balanced());
    // The rectangle covers rows 16 .. 31 of the y-up view: red above, blue below.
    EXPECT_EQ(d.pixels.at(16, 19), rgb(kRed)) << entity_test::dump("ole_metafile", d.pixels);
    // The 16 rows split at row 24, so row 19 samples the red half and row 28 the blue one.
    EXPECT_EQ(d.pixels.at(16, 28), rgb(kBlue));
    EXPECT_EQ(d.pixels.at(16, 8), 0xFFFFFFu);
  }
  EXPECT_EQ(ym_win::live_metafiles(), live);  // released with the pictures
  // A truncated metafile is no picture and leaves the image as it was.
  std::FILE* f = std::fopen(emf_path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  // Dropping the last 8 bytes cuts into the record that ends the metafile, while its header stays
  // whole. The file looks right at the start and has to be refused by its length or its ending.
  std::filesystem::resize_file(emf_path, static_cast<std::uintmax_t>(size - 8));
  YM_Image img;
  EXPECT_FALSE(img.LoadPictureFile(emf_path.c_str()));
  EXPECT_EQ(img.picture(), nullptr);
  // The width is still the default of 100, so a failed load does not touch the size either.
  EXPECT_EQ(img.width(), 100.0);
  EXPECT_EQ(ym_win::live_metafiles(), live);
}

// Windows metafile bits become the image's metafile; bits that do not convert keep it;
// a clone gets a copy of its own.
TEST_F(Image_Test, WindowsMetafileBitsAndClonesOfMetafileImages) {
  const std::size_t live = ym_win::live_metafiles();
  auto* img = new YM_Image();
  const std::vector<std::uint8_t> b = wmf_bytes();
  img->set_winmeta_filebits(static_cast<unsigned>(b.size()), b.data(), nullptr, nullptr);
  HENHMETAFILE h = img->emf();
  ASSERT_NE(h, nullptr);
  // The last 6 bytes are the record that ends a WMF, so the cut copy has all its drawing records
  // but no end.
  const std::vector<std::uint8_t> cut(b.begin(), b.end() - 6);
  img->set_winmeta_filebits(static_cast<unsigned>(cut.size()), cut.data(), nullptr, nullptr);
  EXPECT_EQ(img->emf(), h);
  img->set_winmeta_filebits(0, nullptr, nullptr, nullptr);
  EXPECT_EQ(img->emf(), h);
  img->center(Gx_Pt(16, 8, 0));
  img->width(32);
  img->height(16);
  img->build_draw();
  YM_Object* copy = nullptr;
  ASSERT_TRUE(img->copy_to(copy));
  auto* clone = static_cast<YM_Image*>(copy);
  ASSERT_NE(clone->emf(), nullptr);
  EXPECT_NE(clone->emf(), h);
  // One metafile for the original and one for the clone; the refused bits left none behind.
  EXPECT_EQ(ym_win::live_metafiles(), live + 2);
  // The original goes before the clone is painted. If the two shared a handle, the clone would now
  // draw from a deleted metafile.
  delete img;
  entity_test::Dc_Paint d = paint_on_dc(*clone, y_up_view(32), 32, 32);
  EXPECT_EQ(d.pixels.at(16, 28), rgb(kBlue)) << entity_test::dump("clone_metafile", d.pixels);
  delete clone;
  EXPECT_EQ(ym_win::live_metafiles(), live);
}

// draw_image_by_loops marks the first selected circle's tessellation on the bitmap and
// does nothing for any other selection.
TEST_F(Image_Test, DrawImageByLoopsMarksTheSelectedCircle) {
  YM_Image img;
  img.image(new CxImage(solid(32, 32, kRed, kRed)));
  img.center(Gx_Pt(16, 16, 0));
  img.width(32);
  img.height(32);
  img.build_draw();
  Gx_Tran view = entity_test::identity_view();
  Gx_Qdc qdc;
  Gx_Void_List loops;
  auto greens = [&] {
    int n = 0;
    for (long y = 0; y < 32; ++y)
      for (long x = 0; x < 32; ++x) {
        // Counts pixels of pure green, the colour of the marks. The bitmap starts all red, so each
        // one found was put there by draw_image_by_loops.
        const RGBQUAD c = img.image()->GetPixelColor(x, y, false);
        n += c.rgbGreen == 255 && c.rgbRed == 0 && c.rgbBlue == 0;
      }
    return n;
  };
  img.draw_image_by_loops(nullptr, qdc, view, loops);  // nothing selected
  EXPECT_EQ(greens(), 0);
  auto* circle = new YM_Circle(Gx_Pt(16, 16, 0), 8);
  circle->build_draw();
  // Selected first and alone, this circle shows that points outside the 32 x 32 bitmap are skipped
  // and not written.
  auto* far = new YM_Circle(Gx_Pt(500, 500, 0), 8);  // every point outside the bitmap
  far->build_draw();
  ASSERT_TRUE(op().add_entity_to_selection(far, false));
  img.draw_image_by_loops(nullptr, qdc, view, loops);
  EXPECT_EQ(greens(), 0);
  // The selection is emptied so that the circle on the bitmap becomes the first one selected; with
  // the far one still ahead of it nothing would be marked.
  op().clear_selectlist();
  ASSERT_TRUE(op().add_entity_to_selection(circle, false));
  img.draw_image_by_loops(nullptr, qdc, view, loops);
  // A circle of radius 8 is about 50 pixels around. The limit of 30 leaves room for neighbouring
  // points that fall on the same pixel.
  EXPECT_GT(greens(), 30);
  // Near the rightmost point (24, 16): column 23 or 24, row 32 - 16 = 16 or the one below
  // (truncation), and nothing far from the circle.
  int near = 0;
  for (long x : {23, 24})
    for (long y : {15, 16, 17}) near += img.image()->GetPixelColor(x, y, false).rgbGreen == 255;
  EXPECT_GT(near, 0);
  // The centre stays red: the outline is marked and the inside is not filled.
  EXPECT_EQ(img.image()->GetPixelColor(16, 16, false).rgbGreen, 0);
  EXPECT_EQ(img.image()->GetPixelColor(2, 2, false).rgbGreen, 0);
  // Cleared before the circles are deleted, so the selection does not keep pointers to freed
  // entities. They were never added to the drawing, so the test deletes them itself.
  op().clear_selectlist();
  delete circle;
  delete far;
}

// Metafile files placed as bitmaps (format code 10): played at 96 dots per inch.
TEST_F(Image_Test, MetafileFilesPlaceAsBitmaps) {
  const std::string path = image_test::temp_path("placed.emf");
  write_emf(path);
  YM_Image* img = place(path, Gx_Pt(50, 50, 0));
  ASSERT_NE(img, nullptr);
  // The frame is 1 x 0.5 inch, which gives 96 x 48 pixels, and placing uses one unit per pixel.
  EXPECT_EQ(img->width(), 96.0);
  EXPECT_EQ(img->height(), 48.0);
  EXPECT_EQ(img->image_format(), 10);
  ASSERT_NE(img->image(), nullptr);
  // Rows from the bottom: the top half red.
  const RGBQUAD top = img->image()->GetPixelColor(10, 40, false);
  // The halves meet at row 24 from the bottom, so row 40 is in the red half and row 5 in the blue
  // one.
  const RGBQUAD low = img->image()->GetPixelColor(10, 5, false);
  EXPECT_EQ(top.rgbRed, 255);
  EXPECT_EQ(top.rgbBlue, 0);
  EXPECT_EQ(low.rgbBlue, 255);
  EXPECT_EQ(low.rgbRed, 0);
}

}  // namespace
