/*
 * Gives tests places to write to, a PNG writer for pixel buffers and a guard that switches the
 * numeric locale. dump_pixels() joins output_dir() and write_png() and returns a text fit for a
 * failure message whether or not the write worked. Path helpers throw nothing for a missing output
 * or data folder. Decimal_Comma_Numbers saves LC_NUMERIC, tries locales in turn and puts the old
 * one back; the setting belongs to the whole process, so it also affects code outside the guard's
 * scope.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace darvo_test {

std::string output_dir() {
  const char* env = std::getenv("DARVO_TEST_OUTPUT");
  std::string dir = (env && *env) ? env : "test-output";
  std::error_code ec;
  // The error_code overload does not throw, so a folder that cannot be made shows up later, when
  // write_png() fails to open its file.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string scratch_path(const std::string& name, const std::string& folder) {
  std::string stem = "darvo_" + std::to_string(getpid());
  if (const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info())
    stem += std::string("_") + t->test_suite_name() + "_" + t->name();
  for (char& c : stem)
    if (c == '/') c = '_';  // parameterised names hold a '/'
  const std::filesystem::path dir =
      folder.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(folder);
  return (dir / (stem + "_" + name)).string();
}

std::string testdata_dir() {
  for (const char* candidate : {"../shared/testdata", "../../shared/testdata"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return "";
}

bool write_png(const std::string& path, int width, int height, const std::uint32_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in a later png_ call also
  // ends here and releases both structs and the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // The top byte is dropped: 0x00123456 becomes the bytes 12 34 56.
      row[x * 3 + 0] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, so a write error may only appear here.
  return std::fclose(f) == 0;
}

std::string dump_pixels(const std::string& name, int width, int height,
                        const std::uint32_t* pixels) {
  std::string path = output_dir() + "/" + name + ".png";
  return write_png(path, width, height, pixels) ? path
                                                : std::string("(could not write ") + path + ")";
}

namespace {

bool has_decimal_comma() {
  const std::lconv* lc = std::localeconv();
  return lc && lc->decimal_point && std::string(lc->decimal_point) == ",";
}

bool try_numeric_locale(const char* name) {
  return std::setlocale(LC_NUMERIC, name) && has_decimal_comma();
}

}  // namespace

Decimal_Comma_Numbers::Decimal_Comma_Numbers() {
  // The returned string may be overwritten by the next setlocale call, so it is copied into saved_
  // before any locale is tried.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  saved_ = old ? old : "C";
  active_ = try_numeric_locale("de_DE.UTF-8") || try_numeric_locale("fr_FR.UTF-8");
#ifdef DARVO_TEST_LOCALES
  if (!active_) {
    // glibc reads LOCPATH at each setlocale call; once loaded the locale stays usable, so
    // the variable is put back right away and other tests see the usual search path.
    const char* env = std::getenv("LOCPATH");
    const std::string old_path = env ? env : "";
    ::setenv("LOCPATH", DARVO_TEST_LOCALES, 1);
    active_ = try_numeric_locale("de_DE.UTF-8");
    if (env)
      ::setenv("LOCPATH", old_path.c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }
#endif
  // A tried locale may have been set and then turned down for lacking the comma. restore() does
  // nothing while inactive, so the old locale goes back here.
  if (!active_) std::setlocale(LC_NUMERIC, saved_.c_str());
}

void Decimal_Comma_Numbers::restore() {
  if (!active_) return;
  std::setlocale(LC_NUMERIC, saved_.c_str());
  active_ = false;
}

}  // namespace darvo_test
