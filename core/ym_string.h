#pragma once
// YM_String: the engine's string value (names of layers, blocks, styles and views, file
// names, free texts, text contents, hatch definition lines).
//
// A string is empty (kind 0), 8-bit text (kind 1: GBK bytes stored byte for byte) or
// UTF-16 text (kind 2: 16-bit units). There is no code-page conversion anywhere:
//  - UTF-16 input whose units are all below 0x80 is stored as 8-bit text, so plain ASCII
//    compares equal whichever way it arrived;
//  - widening (unicode()) zero-extends each byte, narrowing takes the low byte of each
//    unit. GBK text widened this way is not meaningful UTF-16.
//
// The string holds ONE buffer at a time:
//   kind 0: unicode_buf = null, ascii_buf = null, len = 0
//   kind 1: ascii_buf = len bytes + NUL        (after unicode(): unicode_buf = len units +
//                                               0 and ascii_buf = null, kind still 1)
//   kind 2: unicode_buf = len units + 0
// Comparing or copying a widened kind-1 string narrows it back. The buffers are mutable
// because widening and narrowing are representation changes, not value changes; they
// are made by const readers.
//
// Embedded NULs are kept: set(n, p) copies exactly n characters; length() is the count.
// Setting a string from its own buffer (s.set(s.length(), s.ascii())) is safe.
//
// Arrays returned by the static to_ascii and to_unicode belong to the caller (new[]).
// YM_String::kNull is the process-wide empty string (defined in core/globals.cpp).

class YM_String {
 public:
  // Fields in declared order.
  int reserved = 0;  // always 0
  int kind = 0;      // 0 empty, 1 8-bit text, 2 UTF-16 text
  int len = 0;       // characters: bytes (kind 1) or 16-bit units (kind 2)
  mutable unsigned short* unicode_buf = nullptr;  // owned, NUL-terminated, or null
  mutable unsigned char* ascii_buf = nullptr;     // owned, NUL-terminated, or null

  static const YM_String kNull;

  constexpr YM_String() = default;
  YM_String(const YM_String& other);
  // NUL-terminated input; null or "" gives the empty string.
  YM_String(const char* text);            // NOLINT: implicit on purpose, like the original
  YM_String(const unsigned char* text);   // NOLINT
  YM_String(const unsigned short* text);  // NOLINT
  YM_String(const char16_t* text);        // NOLINT
  // Exactly n characters (embedded NULs included); n <= 0 or null gives the empty string.
  YM_String(int n, const char* text);
  YM_String(int n, const unsigned char* text);
  YM_String(int n, const unsigned short* text);
  YM_String(int n, const char16_t* text);
  ~YM_String();

  YM_String& operator=(const YM_String& other);
  YM_String& operator=(const char* text);
  YM_String& operator=(const unsigned char* text);
  YM_String& operator=(const unsigned short* text);
  YM_String& operator=(const char16_t* text);

  // Deep copy; a string set from itself is unchanged.
  void set(const YM_String& other);
  // Exactly n bytes as kind 1.
  void set(int n, const char* text);
  void set(int n, const unsigned char* text);
  // Exactly n units: kind 1 when all are below 0x80, else kind 2.
  void set(int n, const unsigned short* text);
  void set(int n, const char16_t* text);

  int length() const { return len; }
  // 0xFF when the kind is 1 (also while widened), else 0.
  char is_ascii() const;
  // The byte buffer; null for kind 2, for the empty string and for a widened string.
  const char* ascii() const;
  // The UTF-16 form, widening a kind-1 string first; null for the empty string.
  const unsigned short* unicode() const;
  operator const unsigned short*() const { return unicode(); }  // NOLINT

  // Equal when kind and length are equal and every character is (0xFF), else 0.
  // A kind-2 string never equals a kind-1 string.
  char operator==(const YM_String& other) const;
  char operator==(const char* text) const;
  char operator!=(const YM_String& other) const;
  char operator!=(const char* text) const;

  // 0xFF when each of the n units (bytes) is below 0x80, else 0.
  static char is_ascii(int n, const unsigned short* units);
  static char is_ascii(int n, const char* bytes);
  // New NUL-terminated array (caller owns, delete[]); null when n <= 0 or source null.
  static unsigned char* to_ascii(int n, const unsigned short* units);
  static unsigned short* to_unicode(int n, const unsigned char* bytes);
  // Value of a hexadecimal digit; 0 for any other character.
  static int to_binary(unsigned char c);

 private:
  void clear_();
  // Widening (kind 1, bytes only -> units only) and narrowing (the reverse).
  void expand_() const;
  void restore_() const;
};
