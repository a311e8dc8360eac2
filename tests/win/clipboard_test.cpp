// The in-process clipboard: open/close rules, ownership of the data it is given.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "tests/support/gdi_support.h"

namespace {

// Puts bitmaps and global memory on the in-process clipboard through the Win32 calls and checks
// after each step who owns the handle. Accepted data belongs to the clipboard until it is replaced
// or emptied, while refused data stays with the test, which frees it itself. Ownership is probed
// with GetObjectType and GlobalSize, which give 0 once an object is gone. The clipboard is state
// shared by the whole process, so each test closes what it opened, and data still on it is left to
// the fixture's reset.
class Clipboard : public darvo_test::Host_Fixture {};

TEST_F(Clipboard, BitmapIsOwnedAndReadBack) {
  HWND w = ym_win::create_window(4, 4);
  HBITMAP bmp = CreateCompatibleBitmap(nullptr, 3, 2);
  ASSERT_NE(bmp, nullptr);
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_TRUE(ym_win::clipboard_is_open());
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), bmp);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), bmp);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(ym_win::clipboard_is_open());
  // Asking for a format works on a closed clipboard, unlike GetClipboardData, which needs it open.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(ym_win::clipboard_bitmap(), bmp);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bmp, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  // TearDown's reset deletes it: the bitmap count balances.
}

TEST_F(Clipboard, EmptyAndReplaceDeleteTheOldBitmap) {
  // The baseline is taken before a and b exist: they raise the count by 2, replacing a brings it
  // to +1, and emptying brings it back to the baseline.
  const int bitmaps = ym_win::gdi_counts().bitmaps;
  HBITMAP a = CreateCompatibleBitmap(nullptr, 2, 2);
  HBITMAP b = CreateCompatibleBitmap(nullptr, 2, 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(CF_BITMAP, a);
  SetClipboardData(CF_BITMAP, b);  // a is deleted
  EXPECT_EQ(GetObjectType(a), 0u);
  EXPECT_EQ(ym_win::gdi_counts().bitmaps, bitmaps + 1);
  // A replacement that deleted the old bitmap without comparing handles would destroy the very
  // bitmap being set.
  SetClipboardData(CF_BITMAP, b);  // the same bitmap again: kept
  EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BITMAP));
  EmptyClipboard();
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_EQ(ym_win::gdi_counts().bitmaps, bitmaps);
  EXPECT_EQ(ym_win::clipboard_bitmap(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
}

TEST_F(Clipboard, CallsOnAClosedClipboardFail) {
  HBITMAP bmp = CreateCompatibleBitmap(nullptr, 2, 2);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), nullptr);
  // The error is read before the next failing call, which could set one of its own.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  EXPECT_FALSE(CloseClipboard());
  // Refused data stays the caller's.
  EXPECT_EQ(GetObjectType(bmp), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(bmp);
}

TEST_F(Clipboard, RefusedDataStaysTheCallers) {
  HBRUSH brush = CreateSolidBrush(0);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_TRUE(OpenClipboard(nullptr));
  struct Case {
    const char* name;
    UINT format;
    HANDLE data;
  };
  // The clipboard is open for all of these, so a refusal comes from the data or the format. The
  // block mem is offered twice and must survive both refusals.
  const Case cases[] = {
      {"null data (delayed rendering)", CF_BITMAP, nullptr},
      {"a brush as a bitmap", CF_BITMAP, brush},
      {"global memory as a bitmap", CF_BITMAP, mem},
      {"an unknown format", 0xC000, mem},
      {"a deleted bitmap", CF_BITMAP,
       reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7777))},
  };
  for (const Case& c : cases) EXPECT_EQ(SetClipboardData(c.format, c.data), nullptr) << c.name;
  CloseClipboard();
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GlobalSize(mem), 4u);
  DeleteObject(brush);
  // GlobalFree returns null on success, so this also shows that the block was still the test's to
  // free.
  EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST_F(Clipboard, TextIsGlobalMemoryOwnedByTheClipboard) {
  // Six bytes hold the five letters and the terminating zero, which the string comparison below
  // relies on.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(text), "hello", 6);
  GlobalUnlock(text);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  // The clipboard hands back the same handle, so unlocking text balances this lock before the
  // block is freed.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello");
  GlobalUnlock(text);
  EmptyClipboard();
  EXPECT_EQ(GlobalSize(text), 0u) << "freed by EmptyClipboard";
  CloseClipboard();
}

// Data the clipboard freed is dead for good: its handles name none of the bitmaps and
// blocks set on the clipboard afterwards.
TEST_F(Clipboard, FreedDataHandlesNeverNameLaterData) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  HBITMAP dead_bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  // The handle of a GMEM_FIXED block is its address in Win32, so an allocator that reuses freed
  // memory could bring the old handle back. The loop asks for the same size to provoke that.
  HGLOBAL dead_text = GlobalAlloc(GMEM_FIXED, 200);
  ASSERT_EQ(SetClipboardData(CF_BITMAP, dead_bitmap), dead_bitmap);
  ASSERT_EQ(SetClipboardData(CF_TEXT, dead_text), dead_text);
  EmptyClipboard();
  for (int i = 0; i < 100; ++i) {
    HBITMAP b = CreateCompatibleBitmap(nullptr, 2, 2);
    HGLOBAL t = GlobalAlloc(GMEM_FIXED, 200);
    EXPECT_NE(b, dead_bitmap);
    EXPECT_NE(t, dead_text);
    SetClipboardData(CF_BITMAP, b);  // frees the one set before
    SetClipboardData(CF_TEXT, t);
  }
  EXPECT_EQ(GetObjectType(dead_bitmap), 0u);
  EXPECT_EQ(GlobalSize(dead_text), 0u);
  // The dead handles are refused while the pair from the last round is still on the clipboard.
  EXPECT_EQ(SetClipboardData(CF_BITMAP, dead_bitmap), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, dead_text), nullptr);
  CloseClipboard();
}

TEST_F(Clipboard, OnlyTheOpenerMayOpenItAgain) {
  HWND a = ym_win::create_window(1, 1), b = ym_win::create_window(1, 1);
  ASSERT_TRUE(OpenClipboard(a));
  // Opening again from the same window is not counted: the single close below is enough to let b
  // in.
  EXPECT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_FALSE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_TRUE(OpenClipboard(b));
  CloseClipboard();
  // The clipboard is closed by now, so the refusal is due to the handle, which names no window.
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5550))));
}

}  // namespace
