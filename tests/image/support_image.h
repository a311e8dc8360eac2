#pragma once
// Helpers for the image tests: fixture pictures, pixel comparison and failure dumps.
#include <string>
#include <vector>

#include "platform/image/ximage.h"

namespace image_test {

// A w x h picture whose colour at (x, y) (y from the bottom) is pattern(x, y).
RGBQUAD pattern(long x, long y);
CxImage make_pattern(long w, long h);

// Writes the picture (as it is displayed, top row first) under the test output folder
// and answers the path, for failure messages.
std::string dump(const std::string& name, const CxImage& img);

// Largest channel difference between two pictures of the same size; -1 when the sizes
// differ or either is empty.
int max_diff(const CxImage& a, const CxImage& b);

std::vector<BYTE> read_file(const std::string& path);
bool write_file(const std::string& path, const std::vector<BYTE>& bytes);
// A path in the test output folder, private to this process and test.
std::string temp_path(const std::string& name);

}  // namespace image_test
