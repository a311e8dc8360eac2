// Images created through the host header: a bitmap file at one unit per pixel, each
// further GIF frame an image of its own below the first, metafiles in millimetres, a
// file in memory, and files that do not read refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "tests/api/api_fixture.h"
#include "tests/image/support_image.h"
#include "tests/support/metafile_support.h"

namespace {

using api_test::Api_Fixture;
using api_test::as;
using api_test::objects_of;

// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Builds a 24-bit image by setting each pixel in turn, so a test can tell one picture from another
// by reading a single pixel.
CxImage solid(long w, long h, COLORREF c) {
  CxImage img;
  img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) img.SetPixelColor(x, y, c);
  return img;
}

// Saves through a copy, which leaves the caller's const image out of the call. A failed save is
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value; the path
// comes back even then.
std::string write_picture(const std::string& name, const CxImage& img, DWORD format) {
  const std::string path = image_test::temp_path(name);
  CxImage copy(img);
  EXPECT_TRUE(copy.Save(path.c_str(), format)) << path;
  return path;
}

// An animated GIF of `frames` solid frames of w x h pixels, built with gifsicle.
std::string animated_gif(const std::string& name, int frames, long w, long h) {
  // Colours repeat after three frames: frame 0 is red, 1 green, 2 blue, and a frame 3 would be red
  // again. The pixel checks on separate frames rely on this order.
  const COLORREF colours[] = {kRed, kGreen, kBlue};
  std::string cmd = "gifsicle --no-warnings --delay 10 --loopcount=forever";
  for (int i = 0; i < frames; ++i)
    cmd += " " + write_picture(name + "_f" + std::to_string(i) + ".gif",
                               solid(w, h, colours[i % 3]), CXIMAGE_FORMAT_GIF);
  const std::string out = image_test::temp_path(name + ".gif");
  cmd += " -o " + out;
  // The exit status is nonzero if gifsicle cannot be run or rejects an input, so a missing tool
  // shows up here, with the command printed, before the image tests fail on the absent file.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

using Create_Images_Test = Api_Fixture;

TEST_F(Create_Images_Test, BitmapFileAtOneUnitPerPixel) {
  const std::string path = write_picture("api_still.png", solid(30, 20, kRed), CXIMAGE_FORMAT_PNG);
  auto* image = as<YM_Image>(api_ym_create_image(path.c_str(), Gx_Pt(5, 5, 0)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), image);
  EXPECT_EQ(image->width(), 30.0);
  EXPECT_EQ(image->height(), 20.0);
  EXPECT_STREQ(image->get_filename(), path.c_str());
  // The insertion point is the centre of the picture: 5 - 30 / 2 = -10 for the left edge.
  EXPECT_EQ(image->rect().lt.x, -10.0) << "built";
}

TEST_F(Create_Images_Test, EachFurtherGifFrameLiesOneHeightLowerAndEntersFirst) {
  const std::string path = animated_gif("api_frames", 3, 10, 20);
  auto* first = as<YM_Image>(api_ym_create_image(path.c_str(), Gx_Pt(0, 0, 0)));
  ASSERT_NE(first, nullptr);
  const auto list = objects_of(drawing().open_obj_list());
  // Fatal on a mismatch, because the code below indexes three entries.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], first) << "the frames 2nd, 3rd, then the first";
  // Centres in list order, not frame order: with a height of 20, the second frame lies at 0 - 20,
  // the third at 0 - 40, and the first stays at the given point.
  const double centres[3] = {-20, -40, 0};
  for (int i = 0; i < 3; ++i) {
    const auto* img = static_cast<const YM_Image*>(list[static_cast<std::size_t>(i)]);
    EXPECT_EQ(img->center().y, centres[i]) << i;
    EXPECT_EQ(img->height(), 20.0) << i;
    ASSERT_NE(img->image(), nullptr) << i;
  }
  // Each frame image shows its own frame.
  const auto* second = static_cast<const YM_Image*>(list[0]);
  EXPECT_EQ(second->image()->GetPixelColor(1, 1).rgbGreen, 255);
  EXPECT_EQ(first->image()->GetPixelColor(1, 1).rgbRed, 255);
}

TEST_F(Create_Images_Test, MetafilesAreSizedInMillimetres) {
  // An enhanced metafile whose frame is 5000 x 3000 HIMETRIC units.
  darvo_test::EmfWriter emf(50, 30, 0);
  const std::string path = image_test::temp_path("api_frame.emf");
  ASSERT_TRUE(image_test::write_file(path, emf.finish()));
  auto* image = as<YM_Image>(api_ym_create_image(path.c_str(), Gx_Pt(1, 1, 0)));
  ASSERT_NE(image, nullptr);
  // A HIMETRIC unit is a hundredth of a millimetre, so 5000 x 3000 units give 50 x 30. The
  // comparison allows for rounding in the conversion.
  EXPECT_DOUBLE_EQ(image->width(), 50.0);
  EXPECT_DOUBLE_EQ(image->height(), 30.0);
  EXPECT_NE(image->picture(), nullptr);  // read as an OLE picture of the metafile
  EXPECT_EQ(drawing().open_obj_list().get_tail(), image);
}

TEST_F(Create_Images_Test, FilesThatDoNotReadMakeNothing) {
  const std::string garbage = image_test::temp_path("api_garbage.png");
  ASSERT_TRUE(image_test::write_file(garbage, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm'}));
  const std::string bad_emf = image_test::temp_path("api_garbage.emf");
  // 100 bytes are more than the 88 of a basic enhanced metafile header, so this file has to be
  // refused for its contents rather than its length.
  ASSERT_TRUE(image_test::write_file(bad_emf, std::vector<BYTE>(100, 7)));
  // A metafile cut inside its header, and one whose frame has no extent.
  std::vector<BYTE> whole = darvo_test::EmfWriter(10, 10, 0).finish();
  const std::string cut = image_test::temp_path("api_cut.emf");
  // One byte short of the 88-byte basic header, taken from a metafile that is otherwise well
  // formed.
  ASSERT_TRUE(image_test::write_file(cut, std::vector<BYTE>(whole.begin(), whole.begin() + 87)));
  std::vector<BYTE> flat = darvo_test::EmfWriter(0, 10, 0).finish();
  const std::string no_extent = image_test::temp_path("api_flat.emf");
  ASSERT_TRUE(image_test::write_file(no_extent, flat));
  // The command is open while the calls fail, so that any undo step they recorded would be counted
  // below, before the command ends.
  begin_command();
  for (const std::string& p : {garbage, bad_emf, cut, no_extent, std::string("/nonexistent/x.bmp")})
    EXPECT_EQ(api_ym_create_image(p.c_str(), Gx_Pt()), 0) << p;
  // The cast gives the null a const char* type, so the call is the one that takes a file name.
  EXPECT_EQ(api_ym_create_image(static_cast<const char*>(nullptr), Gx_Pt()), 0);
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

TEST_F(Create_Images_Test, FileInMemoryTakesTheGivenSize) {
  const std::string path = write_picture("api_memory.bmp", solid(4, 4, kBlue), CXIMAGE_FORMAT_BMP);
  std::vector<BYTE> bytes = image_test::read_file(path);
  auto* image = as<YM_Image>(api_ym_create_image(bytes.data(), static_cast<int>(bytes.size()),
                                                 CXIMAGE_FORMAT_BMP, Gx_Pt(2, 2, 0), 8, 6));
  ASSERT_NE(image, nullptr);
  // The height is passed before the width, 8 then 6. The bitmap itself is 4 x 4 pixels, so neither
  // value can have come from the file.
  EXPECT_EQ(image->height(), 8.0);
  EXPECT_EQ(image->width(), 6.0);
  EXPECT_EQ(image->image_format(), CXIMAGE_FORMAT_BMP);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), image);

  // Five bytes end inside the 14-byte bitmap file header. The next two calls give a null buffer
  // with a nonzero length, then a height of zero; each must return 0.
  EXPECT_EQ(api_ym_create_image(bytes.data(), 5, CXIMAGE_FORMAT_BMP, Gx_Pt(), 1, 1), 0);
  EXPECT_EQ(api_ym_create_image(nullptr, 10, CXIMAGE_FORMAT_BMP, Gx_Pt(), 1, 1), 0);
  EXPECT_EQ(api_ym_create_image(bytes.data(), static_cast<int>(bytes.size()), CXIMAGE_FORMAT_BMP,
                                Gx_Pt(), 0, 1),
            0);
  // The one image is from the successful call above; the refused calls added nothing.
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
}

TEST_F(Create_Images_Test, UndoTakesEveryFrameImageAwayAndRedoBringsThemBack) {
  const std::string gif = animated_gif("api_undo", 3, 6, 6);
  darvo_test::EmfWriter emf(10, 10, 0);
  const std::string meta = image_test::temp_path("api_undo.emf");
  ASSERT_TRUE(image_test::write_file(meta, emf.finish()));
  const std::string bmp = write_picture("api_undo.bmp", solid(4, 4, kRed), CXIMAGE_FORMAT_BMP);
  std::vector<BYTE> bytes = image_test::read_file(bmp);

  // All three ways of creating images share one command, so undo has to handle them together.
  begin_command("images");
  ASSERT_NE(api_ym_create_image(gif.c_str(), Gx_Pt()), 0);
  ASSERT_NE(api_ym_create_image(meta.c_str(), Gx_Pt()), 0);
  ASSERT_NE(api_ym_create_image(bytes.data(), static_cast<int>(bytes.size()), CXIMAGE_FORMAT_BMP,
                                Gx_Pt(), 4, 4),
            0);
  end_command();
  const auto after = objects_of(drawing().open_obj_list());
  // Three GIF frames, one metafile and one image from memory.
  ASSERT_EQ(after.size(), 5u);
  undo_all();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
  redo_all();
  // The lists hold pointers, so equality means redo restores the very same objects in the same
  // order, not fresh copies.
  EXPECT_EQ(objects_of(drawing().open_obj_list()), after);
  undo_all();
  // Starting and ending an empty command after the undo must not bring the undone images back into
  // the list.
  begin_command("discard");
  end_command();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

}  // namespace
