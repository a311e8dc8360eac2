/*
 * Checks the library's global defaults, folder lookup, path and extension helpers, last error
 * text, message output and GBK conversion. Folder results depend on process-wide environment
 * variables, so those tests set them through a scoped guard that puts the old values back. Message
 * output goes through a replaceable sink, which is captured for one test and then restored. Much
 * of the rest concerns limits: text that does not fit is either cut or refused, depending on the
 * function.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gx/gxlib.h"

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvVar {
 public:
  // The old value is copied into a string because the pointer from getenv may become invalid once
  // setenv or unsetenv runs. had_ keeps a variable that was set to empty apart from one that was
  // not set.
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Held as a pointer, not copied, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(GxEnv, DefaultsOfGlobals) {
  EXPECT_DOUBLE_EQ(resabs, 1e-6);
  EXPECT_DOUBLE_EQ(resnor, 1e-10);
  EXPECT_DOUBLE_EQ(resmch, 1e-11);
  EXPECT_TRUE(g_x_dir);
  EXPECT_TRUE(g_y_dir);
  EXPECT_FALSE(g_x_y_jiaohuan);
  EXPECT_FALSE(g_is_rubbering);
}

TEST(GxEnv, FolderQueries) {
  // A null column clears that variable. Fonts and support fall back to subfolders of the system
  // folder, so setting the system folder alone moves all three; a missing final slash is added,
  // and an existing one is not doubled.
  struct Case {
    const char* name;
    const char* system;
    const char* fonts;
    const char* support;
    const char* expect_system;
    const char* expect_fonts;
    const char* expect_support;
  } cases[] = {
      {"defaults", nullptr, nullptr, nullptr, "./", "./fonts/", "./support/"},
      {"system only", "/opt/cad", nullptr, nullptr, "/opt/cad/", "/opt/cad/fonts/",
       "/opt/cad/support/"},
      {"each set", "/s/", "/f", "/p/", "/s/", "/f/", "/p/"},
      {"empty counts as unset", "", "", "", "./", "./fonts/", "./support/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop body, so the variables are restored before the next row sets its
    // own.
    EnvVar s("DARVO_SYSTEM_DIR", c.system), f("DARVO_FONTS_DIR", c.fonts),
        p("DARVO_SUPPORT_DIR", c.support);
    char buf[256];
    ASSERT_TRUE(get_system_dir(buf));
    EXPECT_STREQ(buf, c.expect_system);
    ASSERT_TRUE(get_fonts_dir(buf));
    EXPECT_STREQ(buf, c.expect_fonts);
    ASSERT_TRUE(get_support_dir(buf));
    EXPECT_STREQ(buf, c.expect_support);
  }
}

TEST(GxEnv, FolderBoundedTo255Characters) {
  // With the slash that makes 255 characters, and the terminating zero fills the 256-byte buffer
  // exactly; one character more must be refused.
  const std::string fits(254, 'a');  // plus '/' = 255
  const std::string too_long(255, 'a');
  char buf[256];
  {
    EnvVar f("DARVO_FONTS_DIR", fits.c_str());
    ASSERT_TRUE(get_fonts_dir(buf));
    EXPECT_EQ(std::strlen(buf), 255u);
  }
  {
    EnvVar f("DARVO_FONTS_DIR", too_long.c_str());
    EXPECT_FALSE(get_fonts_dir(buf));
    EXPECT_STREQ(buf, "");
  }
  // A caller's buffer smaller than the path: refused, left empty, never overrun.
  EnvVar s("DARVO_SYSTEM_DIR", "/abcdef");
  // Filled with x and no terminator, so the empty string seen afterwards must have been written by
  // the refused call.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_FALSE(get_system_dir(small, sizeof small));
  EXPECT_STREQ(small, "");
  EXPECT_FALSE(get_system_dir(nullptr));
}

TEST(GxEnv, FileNames) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/usr/share/fonts/txt.shx", "txt.shx"},
      {"C:\\fonts\\gbcbig.shx", "gbcbig.shx"},
      {"mixed/dir\\sub/file.ttf", "file.ttf"},
      {"plain.shp", "plain.shp"},
      {"dir/", ""},
  };
  for (const auto& c : cases) {
    // The one-argument form returns the name and the two-argument form copies it out. Both slash
    // kinds separate, even mixed in one path, and a path ending in a slash has an empty name.
    EXPECT_STREQ(get_fname_by_pathstr(c.path), c.name);
    char out[256];
    ASSERT_TRUE(get_fname_by_pathstr(c.path, out));
    EXPECT_STREQ(out, c.name);
  }
  EXPECT_EQ(get_fname_by_pathstr(nullptr), nullptr);
  const std::string long_name(400, 'x');
  char out[256];
  // A name that is too long is cut to 255 characters and still reported as success, unlike the
  // folder queries, which refuse.
  ASSERT_TRUE(get_fname_by_pathstr(long_name.c_str(), out));
  EXPECT_EQ(std::strlen(out), 255u);
}

// Case is ignored and the wanted extension may carry its own dot. It must equal everything after
// the last dot, so tar does not match a.tar.gz, and the dot in dir.d/file belongs to the folder.
TEST(GxEnv, FileExtension) {
  struct Case {
    const char* file;
    const char* ext;
    bool expect;
  } cases[] = {
      {"a.png", "png", true},   {"A.PNG", "png", true},     {"a.png", ".PNG", true},
      {"a.tar.gz", "gz", true}, {"a.tar.gz", "tar", false}, {"a.pngx", "png", false},
      {"apng", "png", false},   {"dir.d/file", "d", false}, {"a.", "png", false},
      {"a.png", "", false},     {nullptr, "png", false},    {"a.png", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_file_ext(c.file, c.ext), c.expect)
        << (c.file ? c.file : "null") << " " << (c.ext ? c.ext : "null");
}

TEST(GxEnv, LastErrorText) {
  set_last_error_msg("\xb4\xb4\xbd\xa8YM_Line");  // GBK bytes kept as they are
  EXPECT_STREQ(get_last_error_msg(), "\xb4\xb4\xbd\xa8YM_Line");
  set_last_error_msg(nullptr);
  EXPECT_STREQ(get_last_error_msg(), "");
  const std::string long_text(1000, 'e');
  set_last_error_msg(long_text.c_str());
  EXPECT_EQ(std::strlen(get_last_error_msg()), 255u);
}

struct Captured {
  std::vector<std::string> lines;
  std::vector<bool> errors;
};

// Copies the text into a string, so the capture does not rely on the line staying valid after the
// call. The two vectors grow together, one entry per message.
void capture(const char* line, bool error, void* user) {
  auto* c = static_cast<Captured*>(user);
  c->lines.push_back(line);
  c->errors.push_back(error);
}

TEST(GxEnv, MessageOutGoesToTheSink) {
  Captured got;
  Gx_Message_Sink old = set_message_sink(capture, &got);
  message_out("Error open the shp file:", "/f/a.shp", " ", true);
  message_out("plain");
  message_out("no sep", "x");
  // Restored before the first ASSERT, which would leave the test early and leave the sink pointing
  // at a dead local.
  set_message_sink(old);
  ASSERT_EQ(got.lines.size(), 3u);
  EXPECT_EQ(got.lines[0], "Error open the shp file: /f/a.shp");
  EXPECT_TRUE(got.errors[0]);
  EXPECT_EQ(got.lines[1], "plain");
  EXPECT_FALSE(got.errors[1]);
  EXPECT_EQ(got.lines[2], "no sepx");
}

TEST(GxEnv, Char2UnicodeConvertsGbk) {
  char16_t out[16];
  // "中文A": GBK D6 D0 CE C4 41 -> U+4E2D U+6587 U+0041.
  ASSERT_EQ(char2unicode("\xd6\xd0\xce\xc4"
                         "A",
                         -1, out, 16),
            3);
  EXPECT_EQ(out[0], u'\u4e2d');
  EXPECT_EQ(out[1], u'\u6587');
  EXPECT_EQ(out[2], u'A');
  // The returned length 3 does not count the terminating zero, which is written all the same.
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(char2unicode(0xD6D0u), 0x4E2Du);
  EXPECT_EQ(char2unicode(0x41u), 0x41u);
  // A lone lead byte, too small an output, null input.
  EXPECT_EQ(char2unicode("\xd6", 1, out, 16), -1);
  // Four characters cannot fit in three units; the call fails and leaves an empty string, not a
  // partial one.
  EXPECT_EQ(char2unicode("ABCD", 4, out, 3), -1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(char2unicode(nullptr, 1, out, 16), -1);
  EXPECT_EQ(char2unicode("", 0, out, 16), 0);
  EXPECT_EQ(char2unicode(0xFF01u), 0u);  // not a GBK pair
}

}  // namespace
