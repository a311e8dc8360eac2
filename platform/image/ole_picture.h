#pragma once
// The OLE picture services an image entity needs, over the raster codecs of CxImage.
//
// CreateStreamOnHGlobal wraps a block of global memory (kernel.h) as a read stream;
// OleLoadPicture decodes the stream's bytes (BMP, JPEG, GIF, and PNG and TIFF as well:
// every format CxImage decodes, chosen by the file's signature) into an IPicture. A GIF
// gives its first frame. Enhanced metafiles (a header record with the " EMF" signature)
// and Windows metafiles (a placeable header, or a standard header of type 1 or 2) become
// a metafile picture, played by Render (metafile.h); bytes that fail the metafile checks
// answer E_FAIL, as anything else it cannot read.
//
// Sizes are HIMETRIC (0.01 mm). A bitmap's are computed at 96 dots per inch whatever
// resolution the file records: a 96-pixel side is 2540 HIMETRIC units (pixels * 2540 / 96,
// rounded). A metafile's are its frame's (right - left, bottom - top).
//
// Render draws the part (xsrc, ysrc, cxsrc, cysrc) of the picture, HIMETRIC with y counted
// from the picture's bottom edge upward (as OLE counts it), stretched into (x, y, cx, cy)
// device pixels. A negative cy draws the rectangle from y upward (y is then its bottom
// edge) with the picture upright, which is how a picture is placed from its bottom-left
// corner; a negative cx likewise from x leftward. Only the whole picture, or a source part
// of positive size inside it, is drawn; anything else answers E_INVALIDARG. A metafile is
// drawn whole only (a part answers E_INVALIDARG), its frame onto the rectangle.
//
// References: each IPicture and IStream starts with one reference; Release deletes the
// object at 0. The stream made with delete_on_release frees its memory block then.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/ximage.h"
#include "platform/win/win_types.h"

typedef std::int32_t HRESULT;  // 32 bits: failure codes are negative
typedef long OLE_XSIZE_HIMETRIC;
typedef long OLE_YSIZE_HIMETRIC;
typedef long OLE_XPOS_HIMETRIC;
typedef long OLE_YPOS_HIMETRIC;

#ifndef S_OK
#define S_OK 0L
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#endif
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// Interface identifiers compare by address here: the only one offered is IID_IPicture.
struct YM_IID {
  const char* name;
};
typedef const YM_IID& REFIID;
extern const YM_IID IID_IPicture;

class IStream {
 public:
  unsigned long AddRef();
  unsigned long Release();
  // The stream's bytes (the memory block, locked for the stream's life).
  const BYTE* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  friend HRESULT CreateStreamOnHGlobal(HGLOBAL, BOOL, IStream**);
  IStream() = default;
  ~IStream();
  HGLOBAL memory_ = nullptr;
  bool delete_on_release_ = false;
  const BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  unsigned long refs_ = 1;
};

class IPicture {
 public:
  unsigned long AddRef();
  unsigned long Release();
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) const;
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) const;
  HRESULT Render(HDC hdc, long x, long y, long cx, long cy, OLE_XPOS_HIMETRIC xsrc,
                 OLE_YPOS_HIMETRIC ysrc, OLE_XSIZE_HIMETRIC cxsrc, OLE_YSIZE_HIMETRIC cysrc,
                 const RECT* bounds);
  // The decoded pixels (for tests and hosts that read them); invalid for a metafile.
  const CxImage& bitmap() const { return bitmap_; }
  // The metafile of a metafile picture (owned by the picture), else null.
  HENHMETAFILE metafile() const { return metafile_; }

 private:
  friend HRESULT OleLoadPicture(IStream*, long, BOOL, REFIID, void**);
  IPicture() = default;
  ~IPicture();
  HRESULT render_metafile(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc,
                          long cxsrc, long cysrc) const;
  CxImage bitmap_;
  HENHMETAFILE metafile_ = nullptr;
  RECT frame_{0, 0, 0, 0};  // 0.01 mm, of a metafile
  unsigned long refs_ = 1;
};

// A stream over `memory` (a GlobalAlloc block; its whole GlobalSize is the stream). Fails
// with E_INVALIDARG for a null or bad block, E_POINTER for a null out.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, IStream** out);
// Decodes the first `size` bytes of the stream (0 or more than the stream: all of it).
// keep_original_format is accepted and not used. E_NOINTERFACE for another riid, E_FAIL
// for bytes that are no picture; *out is null on failure.
HRESULT OleLoadPicture(IStream* stream, long size, BOOL keep_original_format, REFIID riid,
                       void** out);
