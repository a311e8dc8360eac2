#pragma once
// CxImage: the raster picture the engine loads, turns, draws and saves.
//
// One CxImage owns one picture held as a device-independent bitmap (DIB), plus an
// optional 8-bit alpha plane and, after loading an animated GIF, the frame count and
// delay of the file. Image entities, the view background and raster export call it.
// Sizes are pixels; resolutions are dots per inch (0 when the file gives none).
//
// Pixel memory (what GetDIB() answers; null means "no pixels"):
//
//   +--------------------------+------------------+------------------+-- ... --+
//   | BITMAPINFOHEADER (40 B)  | row 0 (bottom)   | row 1            |         |
//   | biBitCount 24, BI_RGB    | B G R B G R .. pad to 4 bytes      |  row h-1 |
//   | biHeight > 0 (bottom-up) | <---- GetEffWidth() bytes ---->    |  (top)   |
//   +--------------------------+------------------+------------------+-- ... --+
//
// There is no colour table: every picture is kept as 24-bit BGR whatever its file
// stored (palette and grey images are expanded on load), so GetBpp() is always 24
// for a valid image. The alpha plane, when present, is separate: width bytes per row,
// no padding, rows bottom-up like the pixels (AlphaGetPointer()). Alpha 255 = opaque.
//
// Coordinates: GetPixelColor/SetPixelColor/GetPixelIndex take (x, y) with y counted
// from the bottom row, as the DIB stores them. DrawLine alone takes y counted from the
// top row (row 0 at the top), as a picture drawn through a screen transform needs.
//
// Limits (checked before any pixel memory is allocated, for Create and every decoder):
// at most kMaxSide (65535) pixels per side and kMaxPixels (2^28) pixels in all; image
// files above kMaxFileBytes (1 GiB) are refused. A file too short to hold the pixels it
// declares is refused before allocating too: uncompressed rows must be there, and a
// compressed picture above 2^16 pixels is believed only as far as its data can fill it
// at the largest expansion its scheme allows (RLE bitmaps 255 pixels per 2 bytes, PNG
// and Deflate 1032:1, LZW in GIF and TIFF, PackBits, CCITT at least a bit per row, JPEG
// at least a bit or two per 8x8 block with Huffman coding; arithmetic coding has no such
// bound and is believed up to the limits). Skips and end codes in RLE bitmaps paint
// nothing, so a picture left mostly unpainted must be small to be believed. Malformed, truncated or
// oversized input leaves the image empty and the call answers false; a JPEG whose data ends before
// the picture is complete counts as truncated.
//
// Formats: BMP (own codec: 1/4/8/16/24/32-bit, RLE4, RLE8; writes 24-bit), GIF
// (giflib: every frame of an animation, composed as a viewer shows it; writes one
// 8-bit frame), JPG (libjpeg: RGB, grey, CMYK; writes baseline RGB), PNG (libpng: all
// colour types, 16-bit reduced to 8; writes 8-bit RGB or RGBA at deflate level 1 without
// row filters, chosen for speed: pictures of drawings are mostly flat runs), TIF (libtiff: every
// page is a frame; writes 8-bit RGB(A), LZW). The other format codes have no codec:
// Load and Save answer false and leave the image empty/unchanged.
//
// No call throws; allocation failure is reported like bad input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/xfile.h"
#include "platform/win/win_types.h"

enum ENUM_CXIMAGE_FORMATS {
  CXIMAGE_FORMAT_UNKNOWN = 0,
  CXIMAGE_FORMAT_BMP = 1,
  CXIMAGE_FORMAT_GIF = 2,
  CXIMAGE_FORMAT_JPG = 3,
  CXIMAGE_FORMAT_PNG = 4,
  CXIMAGE_FORMAT_ICO = 5,
  CXIMAGE_FORMAT_TIF = 6,
  CXIMAGE_FORMAT_TGA = 7,
  CXIMAGE_FORMAT_PCX = 8,
  CXIMAGE_FORMAT_WBMP = 9,
  CXIMAGE_FORMAT_WMF = 10,
  CXIMAGE_FORMAT_JP2 = 11,
  CXIMAGE_FORMAT_JPC = 12,
  CXIMAGE_FORMAT_PGX = 13,
  CXIMAGE_FORMAT_PNM = 14,
  CXIMAGE_FORMAT_RAS = 15,
  CXIMAGE_FORMAT_JBG = 16,
  CXIMAGE_FORMAT_MNG = 17,
};

class CxImage {
 public:
  // How Rotate2 samples the source.
  enum InterpolationMethod { IM_NEAREST_NEIGHBOUR = 1, IM_BILINEAR = 2 };
  // What Rotate2 puts where the turned picture does not cover its new box.
  // OM_COLOR: the replacement colour (black when none is given); OM_BACKGROUND: the
  // transparent colour (GetTransColor, black by default), with alpha 0 when the image
  // has an alpha plane; OM_TRANSPARENT: as OM_BACKGROUND and an alpha plane is created.
  enum OverflowMethod { OM_COLOR = 1, OM_BACKGROUND = 2, OM_TRANSPARENT = 3 };

  static constexpr long kMaxSide = 65535;
  static constexpr long long kMaxPixels = 1LL << 28;
  static constexpr long long kMaxFileBytes = 1LL << 30;

  // An empty image (no pixels) whose type is the given format code.
  explicit CxImage(DWORD imagetype = 0);
  // Loads the file (see Load). On failure the image is empty.
  CxImage(const char* filename, DWORD imagetype);
  // Decodes an image file held in memory (see Decode). The buffer is not kept.
  CxImage(BYTE* buffer, DWORD size, DWORD imagetype);
  // Copies src: its pixels when copypixels (else an image of the same size and type
  // whose pixels are black), its alpha plane when copyalpha. There is no selection in
  // this library, so copyselection has no effect. Frame count, delays, resolution and
  // transparency settings are always copied.
  CxImage(const CxImage& src, bool copypixels = true, bool copyselection = true,
          bool copyalpha = true);
  CxImage& operator=(const CxImage& src);
  ~CxImage();

  // ---- Creation and release ---------------------------------------------------
  // Makes a black picture of the given size (bpp is accepted for compatibility; the
  // pixels are always 24-bit). Answers the first pixel row, or null (image left empty)
  // for a zero or over-limit size.
  BYTE* Create(DWORD dwWidth, DWORD dwHeight, DWORD wBpp = 24, DWORD imagetype = 0);
  // Releases pixels and alpha; the type, resolution and frame setting stay.
  bool Destroy();
  // Forgets the frame count and delays of an animation. Answers true.
  bool DestroyFrames();
  // Copies a 32-bit GDI bitmap (0x00RRGGBB pixels) into a 24-bit picture of its size,
  // the bitmap's top row becoming the picture's top row (DIB row GetHeight() - 1); no
  // alpha plane; type and resolution unchanged. The palette is ignored. False (image
  // empty) for a null or invalid handle. Defined with the device-context layer, which
  // fills the picture through Create and GetBits.
  bool CreateFromHBITMAP(HBITMAP hbmp, void* hpal = nullptr);

  // ---- Loading ------------------------------------------------------------------
  // Reads the whole file and decodes it (see Decode). False for a missing, empty or
  // unreadable file.
  bool Load(const char* filename, DWORD imagetype = 0);
  // Decodes an image file held in memory. imagetype selects the codec; when the bytes
  // do not carry that format's signature, or imagetype is 0 (unknown) or not a format
  // code, the format is detected from the signature. Enhanced and Windows metafiles
  // (format WMF, both kinds) are played onto a white bitmap of their frame at 96 dots per
  // inch, at most 2048 pixels a side (larger frames scaled down to fit); they have no
  // encoder. A format code that has no codec (ICO, TGA, PCX, JP2, JPC, PGX, PNM, RAS,
  // MNG ...) answers false. The frame
  // chosen with SetFrame is decoded (frame 0 by default); GetNumFrames then answers
  // the file's frame count. On failure the image is empty and false is answered.
  bool Decode(const BYTE* buffer, DWORD size, DWORD imagetype);
  bool Decode(CxFile* file, DWORD imagetype);

  // Every frame of an animated GIF in one pass over the file, each composed as a viewer
  // shows it (what SetFrame(i) and Decode give for frame i, without decoding from the
  // first frame again): frames receives one image per frame, in order, each with the
  // file's frame count and its own delay. False (frames emptied) for anything that is no
  // readable GIF, and when the frames' pixel memory together would pass max_bytes.
  static bool DecodeFrames(const BYTE* buffer, DWORD size, std::vector<CxImage>& frames,
                           unsigned long long max_bytes);
  static bool LoadFrames(const char* filename, std::vector<CxImage>& frames,
                         unsigned long long max_bytes);

  // ---- Saving ---------------------------------------------------------------------
  // Writes the picture in the given format, with its resolution where the format has
  // one (BMP, JPG, PNG, TIF). JPEG quality is GetJpegQuality() (default 90). False for
  // an empty image, a format without an encoder or a file that cannot be written.
  bool Save(const char* filename, DWORD imagetype);
  bool Encode(CxFile* file, DWORD imagetype);
  // Encodes into a new malloc'ed buffer the caller frees with std::free. False (and
  // buffer null, size 0) on failure.
  bool Encode(BYTE*& buffer, long& size, DWORD imagetype);

  // ---- Size, type, resolution ------------------------------------------------------
  DWORD GetWidth() const;
  DWORD GetHeight() const;
  // Bits per pixel: 24 for a valid image, 0 for an empty one.
  WORD GetBpp() const;
  // Bytes per pixel row in the DIB (width * 3 rounded up to a multiple of 4).
  DWORD GetEffWidth() const;
  // Bytes of the DIB: header plus pixel rows (0 when empty).
  DWORD GetSize() const;
  // The DIB header followed by the pixel rows, owned by the image; null when empty.
  // Valid until the image is changed in size, destroyed or reloaded.
  void* GetDIB() const;
  // Pixel row `row` (0 = bottom) inside the DIB; null when empty or out of range.
  BYTE* GetBits(DWORD row = 0) const;
  bool IsValid() const { return GetDIB() != nullptr; }
  DWORD GetType() const { return type_; }
  long GetXDPI() const { return xdpi_; }
  long GetYDPI() const { return ydpi_; }
  // Negative values are taken as 0. Kept in the DIB header as pels per metre too.
  void SetXDPI(long dpi);
  void SetYDPI(long dpi);
  BYTE GetJpegQuality() const { return jpeg_quality_; }
  void SetJpegQuality(BYTE q) { jpeg_quality_ = q < 1 ? 1 : (q > 100 ? 100 : q); }

  // ---- Frames -----------------------------------------------------------------------
  // Frames in the last file decoded (1 for a still picture, 0 before any load).
  long GetNumFrames() const { return num_frames_; }
  // The frame the next Load/Decode reads (0-based; negative taken as 0).
  void SetFrame(long nFrame) { frame_ = nFrame < 0 ? 0 : nFrame; }
  long GetFrame() const { return frame_; }
  // Delay of the decoded GIF frame in hundredths of a second (0 when none).
  DWORD GetFrameDelay() const { return frame_delay_; }
  void SetFrameDelay(DWORD d) { frame_delay_ = d; }

  // ---- Pixels -------------------------------------------------------------------------
  // Colour at (x, y), y from the bottom row. rgbReserved is the alpha value when
  // bGetAlpha and the image has an alpha plane, else 0. Outside the picture (or when
  // empty): black {0, 0, 0, 0}.
  RGBQUAD GetPixelColor(long x, long y, bool bGetAlpha = true) const;
  // Palette index of the pixel: always 0, the pixels carry no palette.
  BYTE GetPixelIndex(long x, long y) const;
  // Sets the pixel at (x, y), y from the bottom row; outside the picture: nothing.
  // With bSetAlpha the alpha plane (created when absent) takes c.rgbReserved.
  void SetPixelColor(long x, long y, RGBQUAD c, bool bSetAlpha = false);
  void SetPixelColor(long x, long y, COLORREF cr);
  // Line of one pixel width from (StartX, StartY) to (EndX, EndY), both ends included,
  // y counted from the TOP row; note the argument order. Clipped to the picture.
  void DrawLine(int StartX, int EndX, int StartY, int EndY, COLORREF cr);
  // Fills the whole picture with one colour (alpha untouched).
  void Clear(BYTE bval = 0);

  // ---- Transparency ----------------------------------------------------------------
  bool AlphaIsValid() const { return !alpha_.empty(); }
  // Adds an opaque alpha plane (keeps an existing one). False when empty.
  bool AlphaCreate();
  void AlphaDelete() {
    alpha_.clear();
    alpha_.shrink_to_fit();
  }
  // Sets every alpha value to level (creating the plane when absent).
  void AlphaSet(BYTE level);
  // Alpha at (x, y), y from the bottom; 255 without a plane, 0 outside.
  BYTE AlphaGet(long x, long y) const;
  // First byte of the alpha plane (width bytes per row, bottom row first) or null.
  BYTE* AlphaGetPointer() { return alpha_.empty() ? nullptr : alpha_.data(); }
  const BYTE* AlphaGetPointer() const { return alpha_.empty() ? nullptr : alpha_.data(); }
  // Transparent palette index: -1 (default) means no transparent colour; any other
  // value switches the transparent colour (GetTransColor) on for drawing.
  void SetTransIndex(long idx) { trans_index_ = idx < 0 ? -1 : idx; }
  long GetTransIndex() const { return trans_index_; }
  bool IsTransparent() const { return trans_index_ >= 0; }
  // The colour drawn as transparent while IsTransparent(); also the background of
  // Rotate2's OM_BACKGROUND. rgbReserved is kept but not compared.
  void SetTransColor(RGBQUAD rgb) { trans_color_ = rgb; }
  RGBQUAD GetTransColor() const { return trans_color_; }

  // ---- Turning -------------------------------------------------------------------------
  // Quarter turns in place: RotateLeft counter-clockwise, RotateRight clockwise (as
  // the picture is seen). False when empty.
  bool RotateLeft(CxImage* iDst = nullptr);
  bool RotateRight(CxImage* iDst = nullptr);
  bool Rotate180(CxImage* iDst = nullptr);
  // Turns by angle degrees, positive counter-clockwise as seen (so 90 equals
  // RotateLeft). The result is the bounding box of the turned picture (or the source
  // size with bKeepOriginalSize). With optimizeRightAngles, multiples of 90 degrees
  // use the exact quarter turns. Into iDst when given, else in place. False when empty
  // or when the result would exceed the limits.
  bool Rotate2(float angle, CxImage* iDst = nullptr, InterpolationMethod inMethod = IM_BILINEAR,
               OverflowMethod ofMethod = OM_BACKGROUND, RGBQUAD* replColor = nullptr,
               bool const optimizeRightAngles = true, bool const bKeepOriginalSize = false);
  // Rotate2 with nearest-neighbour sampling and the background fill.
  bool Rotate(float angle, CxImage* iDst = nullptr);

  // ---- Drawing on a device context (defined with the device-context layer) ---------
  // These read the pixels through the public accessors only: GetBits(row) (row 0 =
  // bottom, so the picture's top row is GetBits(GetHeight() - 1)), GetEffWidth(),
  // AlphaGetPointer() and IsTransparent()/GetTransColor(). The picture's top-left pixel
  // lands at the rectangle's top-left corner.
  // Stretches the picture into pRect (or x, y, cx, cy; cx or cy -1 = own size) on hdc,
  // clipped to the device context and to pClipRect when given; smooth asks for
  // filtered stretching. Answers false when the image is empty or hdc is invalid.
  bool Draw(HDC hdc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* pClipRect = nullptr,
            bool bSmooth = false);
  bool Draw(HDC hdc, const RECT& rect, RECT* pClipRect = nullptr, bool bSmooth = false);
  // Draws the picture stretched into rect, transparency and alpha honoured.
  bool Draw2(HDC hdc, const RECT& rect);

  // Text of the last failure ("" after success); for diagnostics.
  const char* GetLastError() const { return last_error_; }

 private:
  bool alloc_(long w, long h);
  void copy_from_(const CxImage& src, bool copypixels, bool copyalpha);
  BITMAPINFOHEADER* head_() const;
  bool fail_(const char* why);
  bool rotate_quarter_(int quarters, CxImage* iDst);

  std::vector<BYTE> dib_;    // header + pixel rows; empty when there are no pixels
  std::vector<BYTE> alpha_;  // width * height bytes, or empty
  DWORD type_ = 0;
  long xdpi_ = 0;
  long ydpi_ = 0;
  long num_frames_ = 0;
  long frame_ = 0;
  DWORD frame_delay_ = 0;
  long trans_index_ = -1;
  RGBQUAD trans_color_{0, 0, 0, 0};
  BYTE jpeg_quality_ = 90;
  const char* last_error_ = "";
};
