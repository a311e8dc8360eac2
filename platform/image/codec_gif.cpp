// GIF through giflib, reading from and writing to memory.
//
// Decoding walks the records itself (no DGifSlurp), so every frame's size is checked
// against the canvas and the limits before anything is allocated. Frames are composed
// on a canvas of the logical screen size with the graphics-control disposal methods;
// the wanted frame is the canvas after that frame is painted. Pixels never painted,
// or painted with the transparent index, get alpha 0 (the alpha plane is only kept
// when some pixel is not opaque). The frames after the wanted one are skipped
// without decoding, only to count them; a damaged frame after the wanted one ends the
// count there.
//
// Encoding writes one GIF89a frame: the exact colours when there are at most 255,
// else a 6x7x6 colour cube; alpha below 128 becomes a transparent index.
#include <gif_lib.h>
#include <algorithm>
#include <climits>

#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/image/image_codecs_p.h"

namespace ym_image {
namespace {

struct MemIn {
  const BYTE* d;
  size_t n;
  size_t pos;
};

extern "C" int gif_mem_read(GifFileType* gif, GifByteType* out, int len) {
  MemIn* in = static_cast<MemIn*>(gif->UserData);
  if (len <= 0) return 0;
  size_t k = static_cast<size_t>(len);
  if (k > in->n - in->pos) k = in->n - in->pos;
  std::memcpy(out, in->d + in->pos, k);
  in->pos += k;
  return static_cast<int>(k);
}

extern "C" int gif_mem_write(GifFileType* gif, const GifByteType* data, int len) {
  CxMemFile* f = static_cast<CxMemFile*>(gif->UserData);
  if (len <= 0) return 0;
  return f->Write(data, 1, static_cast<size_t>(len)) == static_cast<size_t>(len) ? len : 0;
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

// Skips the image data of the current frame.
bool skip_image(GifFileType* gif) {
  int code_size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR) return false;
  while (block) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

bool gif_sniff(const BYTE* d, size_t n) {
  return n >= 6 && std::memcmp(d, "GIF", 3) == 0 &&
         (std::memcmp(d + 3, "87a", 3) == 0 || std::memcmp(d + 3, "89a", 3) == 0);
}

bool gif_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  return gif_decode_frames(d, n, frame, out, nullptr);
}

bool gif_decode_frames(const BYTE* d, size_t n, long frame, Decoded& out, const FrameSink* each) {
  // With a sink every frame is wanted: composing continues to the end of the file.
  if (each) frame = LONG_MAX;
  if (!gif_sniff(d, n)) return out.fail("not a GIF file");
  MemIn in{d, n, 0};
  int err = 0;
  GifCloser g{DGifOpen(&in, gif_mem_read, &err)};
  GifFileType* gif = g.gif;
  if (!gif) return out.fail("corrupt GIF header");
  long cw = gif->SWidth, ch = gif->SHeight;
  // The picture being composed is `out` itself (colour rows and alpha plane).
  std::vector<BYTE> saved_dib, saved_alpha, line;
  bool have_canvas = false;
  long count = 0;
  bool have_wanted = false;
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  // Disposal pending from the previous frame.
  int prev_disposal = DISPOSAL_UNSPECIFIED;
  long pl = 0, pt = 0, pw = 0, ph = 0;
  for (;;) {
    GifRecordType rec;
    if (DGifGetRecordType(gif, &rec) == GIF_ERROR) {
      if (have_wanted) break;
      return out.fail("corrupt GIF data");
    }
    if (rec == TERMINATE_RECORD_TYPE) break;
    if (rec == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
        if (have_wanted) break;
        return out.fail("corrupt GIF extension");
      }
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        DGifExtensionToGCB(ext[0], ext + 1, &gcb);
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          if (have_wanted) goto done;
          return out.fail("corrupt GIF extension");
        }
      }
      continue;
    }
    if (rec != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      if (have_wanted) break;
      return out.fail("corrupt GIF image descriptor");
    }
    const GifImageDesc& desc = gif->Image;
    const long fl = desc.Left, ft = desc.Top, fw = desc.Width, fh = desc.Height;
    if (count > frame) {  // only counting now
      if (!skip_image(gif)) break;
      ++count;
      gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
      continue;
    }
    if (!size_ok(fw, fh)) return out.fail("GIF frame size over the limits");
    // The frame's pixels come from the LZW data that follows; the canvas is filled by
    // the frames, so neither is believed beyond what the rest of the file can produce.
    const double can_fill = lzw_max_symbols(n - in.pos);
    if (!data_can_fill(fw, fh, can_fill)) return out.fail("GIF data too short for its size");
    if (!have_canvas) {
      if (cw <= 0 || ch <= 0) cw = fl + fw, ch = ft + fh;
      if (!size_ok(cw, ch)) return out.fail("GIF size over the limits");
      if (!data_can_fill(cw, ch, can_fill)) return out.fail("GIF data too short for its size");
      if (!out.allocate(cw, ch, true)) return false;
      std::memset(out.alpha.data(), 0, out.alpha.size());
      have_canvas = true;
    }
    // Dispose of the previous frame.
    if (prev_disposal == DISPOSE_BACKGROUND) {
      for (long y = pt; y < pt + ph && y < ch; ++y)
        for (long x = pl; x < pl + pw && x < cw; ++x) {
          std::memset(out.row_top(y) + 3 * x, 0, 3);
          out.alpha_row_top(y)[x] = 0;
        }
    } else if (prev_disposal == DISPOSE_PREVIOUS && !saved_dib.empty()) {
      out.dib.swap(saved_dib);
      out.alpha.swap(saved_alpha);
    }
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      try {
        saved_dib = out.dib;
        saved_alpha = out.alpha;
      } catch (const std::bad_alloc&) {
        return out.fail("out of memory");
      }
    }
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    try {
      line.resize(static_cast<size_t>(fw));
    } catch (const std::bad_alloc&) {
      return out.fail("out of memory");
    }
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const long start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
      for (long y = start; y < fh; y += step) {
        if (DGifGetLine(gif, line.data(), static_cast<int>(fw)) == GIF_ERROR)
          return out.fail("corrupt or truncated GIF image data");
        const long cy = ft + y;
        if (cy < 0 || cy >= ch) continue;
        for (long x = 0; x < fw; ++x) {
          const long cx = fl + x;
          if (cx >= cw) break;
          const int idx = line[x];
          if (idx == gcb.TransparentColor) continue;
          BYTE* p = out.row_top(cy) + 3 * cx;
          if (map && idx < map->ColorCount) {
            p[0] = map->Colors[idx].Blue, p[1] = map->Colors[idx].Green,
            p[2] = map->Colors[idx].Red;
          } else {
            p[0] = p[1] = p[2] = 0;
          }
          out.alpha_row_top(cy)[cx] = 255;
        }
      }
    }
    if (each) {
      // Hand a copy of the composed canvas on; the canvas itself goes on composing.
      Decoded copy;
      try {
        copy.dib = out.dib;
        copy.alpha = out.alpha;
      } catch (const std::bad_alloc&) {
        return out.fail("out of memory");
      }
      copy.width = out.width;
      copy.height = out.height;
      copy.delay = static_cast<DWORD>(gcb.DelayTime < 0 ? 0 : gcb.DelayTime);
      if (std::none_of(copy.alpha.begin(), copy.alpha.end(), [](BYTE a) { return a != 255; })) {
        copy.alpha.clear();
        copy.alpha.shrink_to_fit();
      }
      if (!(*each)(copy)) return out.fail("GIF frames over the frame memory cap");
      have_wanted = true;
    } else if (count == frame) {
      bool any_clear = false;
      for (BYTE a : out.alpha)
        if (a != 255) {
          any_clear = true;
          break;
        }
      if (!any_clear) {
        out.alpha.clear();
        out.alpha.shrink_to_fit();
      }
      out.delay = static_cast<DWORD>(gcb.DelayTime < 0 ? 0 : gcb.DelayTime);
      have_wanted = true;
      saved_dib.clear();
      saved_alpha.clear();
    }
    prev_disposal = gcb.DisposalMode;
    pl = fl, pt = ft, pw = fw, ph = fh;
    ++count;
    gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
done:
  if (!have_wanted) {
    out.dib.clear();
    out.alpha.clear();
    return out.fail(count == 0 ? "GIF without images" : "no such frame");
  }
  out.num_frames = count;
  return true;
}

bool gif_encode(const Picture& in, CxMemFile& out) {
  if (in.width > 65535 || in.height > 65535) return false;
  // Palette: exact colours while there are at most 255 of them.
  std::unordered_map<std::uint32_t, int> exact;
  bool cube = false, any_clear = false;
  for (long y = 0; y < in.height && !cube; ++y) {
    const BYTE* s = in.row_top(y);
    const BYTE* a = in.alpha_row_top(y);
    for (long x = 0; x < in.width; ++x) {
      if (a && a[x] < 128) {
        any_clear = true;
        continue;
      }
      std::uint32_t key = s[3 * x] | (s[3 * x + 1] << 8) | (s[3 * x + 2] << 16);
      if (exact.find(key) == exact.end()) {
        if (exact.size() >= 255) {
          cube = true;
          break;
        }
        int idx = static_cast<int>(exact.size());
        exact.emplace(key, idx);
      }
    }
  }
  if (in.alpha && !any_clear) {
    for (long y = 0; y < in.height && !any_clear; ++y) {
      const BYTE* a = in.alpha_row_top(y);
      for (long x = 0; x < in.width; ++x)
        if (a[x] < 128) {
          any_clear = true;
          break;
        }
    }
  }
  GifColorType colors[256];
  std::memset(colors, 0, sizeof(colors));
  int trans = -1;
  if (cube) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b) {
          GifColorType& c = colors[r * 42 + g * 6 + b];
          c.Red = static_cast<GifByteType>(r * 255 / 5);
          c.Green = static_cast<GifByteType>(g * 255 / 6);
          c.Blue = static_cast<GifByteType>(b * 255 / 5);
        }
    if (any_clear) trans = 252;
  } else {
    for (const auto& [key, idx] : exact) {
      colors[idx].Blue = key & 255;
      colors[idx].Green = (key >> 8) & 255;
      colors[idx].Red = (key >> 16) & 255;
    }
    if (any_clear) trans = static_cast<int>(exact.size());
  }
  ColorMapObject* map = GifMakeMapObject(256, colors);
  if (!map) return false;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, gif_mem_write, &err);
  if (!gif) {
    GifFreeMapObject(map);
    return false;
  }
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, static_cast<int>(in.width), static_cast<int>(in.height), 8, 0,
                              map) != GIF_ERROR;
  GifFreeMapObject(map);
  if (ok && trans >= 0) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, trans};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
  }
  if (ok)
    ok = EGifPutImageDesc(gif, 0, 0, static_cast<int>(in.width), static_cast<int>(in.height), false,
                          nullptr) != GIF_ERROR;
  std::vector<GifPixelType> line;
  if (ok) {
    try {
      line.resize(static_cast<size_t>(in.width));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  for (long y = 0; ok && y < in.height; ++y) {
    const BYTE* s = in.row_top(y);
    const BYTE* a = in.alpha_row_top(y);
    for (long x = 0; x < in.width; ++x) {
      if (trans >= 0 && a && a[x] < 128) {
        line[x] = static_cast<GifPixelType>(trans);
      } else if (cube) {
        int r = (s[3 * x + 2] * 5 + 127) / 255, g = (s[3 * x + 1] * 6 + 127) / 255,
            b = (s[3 * x] * 5 + 127) / 255;
        line[x] = static_cast<GifPixelType>(r * 42 + g * 6 + b);
      } else {
        line[x] =
            static_cast<GifPixelType>(exact[s[3 * x] | (s[3 * x + 1] << 8) | (s[3 * x + 2] << 16)]);
      }
    }
    ok = EGifPutLine(gif, line.data(), static_cast<int>(in.width)) != GIF_ERROR;
  }
  if (EGifCloseFile(gif, &err) == GIF_ERROR) ok = false;
  return ok;
}

}  // namespace ym_image
