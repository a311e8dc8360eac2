#pragma once
// Helpers shared by the test suites.
#include <cstdint>
#include <string>

namespace darvo_test {

// Folder for pictures and logs written by failing tests (created on demand).
// Taken from DARVO_TEST_OUTPUT, else "./test-output".
std::string output_dir();

// The outside test-data folder (../shared/testdata seen from the project root), or ""
// when it is absent. Tests that need it call GTEST_SKIP() with a clear message.
std::string testdata_dir();

// Writes 32-bit pixels (0x00RRGGBB, rows top-down, stride = width) as a PNG.
// Answers false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::uint32_t* pixels);

// Writes the pixels under output_dir()/<name>.png and answers the full path, for
// attaching to a failure message.
std::string dump_pixels(const std::string& name, int width, int height,
                        const std::uint32_t* pixels);

}  // namespace darvo_test
