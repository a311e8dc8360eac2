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

// A path for a scratch file `name` in `folder` (empty: the system's temporary folder),
// private to this process and test, since the suites run as many processes at once and
// several checkouts may test on one machine: "<folder>/darvo_<pid>_<suite>_<test>_<name>".
// The caller removes the file when it should not stay.
std::string scratch_path(const std::string& name, const std::string& folder = "");

// Writes 32-bit pixels (0x00RRGGBB, rows top-down, stride = width) as a PNG.
// Answers false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::uint32_t* pixels);

// Writes the pixels under output_dir()/<name>.png and answers the full path, for
// attaching to a failure message.
std::string dump_pixels(const std::string& name, int width, int height,
                        const std::uint32_t* pixels);

// Switches LC_NUMERIC to a locale that writes numbers with a decimal comma for as long as
// it lives: the system's de_DE.UTF-8 or fr_FR.UTF-8, else the de_DE.UTF-8 the test build
// compiles into its own folder. active() says whether one was found (tests skip when
// not); restore() (or the destructor) puts the previous LC_NUMERIC back.
class Decimal_Comma_Numbers {
 public:
  Decimal_Comma_Numbers();
  ~Decimal_Comma_Numbers() { restore(); }
  Decimal_Comma_Numbers(const Decimal_Comma_Numbers&) = delete;
  Decimal_Comma_Numbers& operator=(const Decimal_Comma_Numbers&) = delete;

  bool active() const { return active_; }
  void restore();

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace darvo_test
