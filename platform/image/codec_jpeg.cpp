// JPEG through libjpeg, reading from and writing to memory.
//
// libjpeg reports fatal errors through error_exit, which longjmps back to the setjmp
// in decode_body/encode_body. Those functions hold no object with a destructor; the
// buffers belong to the caller, and the caller destroys the libjpeg object after the
// body returns either way. A file whose compressed data ends before the picture is
// complete (libjpeg's "premature end" warnings, after which it would pad the rest with
// grey) is taken as corrupt; other warnings are ignored.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/image_codecs_p.h"

namespace ym_image {
namespace {

struct ErrMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
  bool truncated;
};

extern "C" void jpeg_quiet_exit(j_common_ptr cinfo) {
  ErrMgr* e = reinterpret_cast<ErrMgr*>(cinfo->err);
  std::longjmp(e->jump, 1);
}

extern "C" void jpeg_quiet_message(j_common_ptr cinfo, int level) {
  ErrMgr* e = reinterpret_cast<ErrMgr*>(cinfo->err);
  if (level < 0 && (e->pub.msg_code == JWRN_JPEG_EOF || e->pub.msg_code == JWRN_HIT_MARKER))
    e->truncated = true;
}

extern "C" void jpeg_quiet_output(j_common_ptr) {}

// Destination manager appending to a CxMemFile through a fixed staging buffer.
struct MemDest {
  jpeg_destination_mgr pub;
  CxMemFile* file;
  JOCTET buf[16384];
};

extern "C" void jpeg_dest_init(j_compress_ptr cinfo) {
  MemDest* m = reinterpret_cast<MemDest*>(cinfo->dest);
  m->pub.next_output_byte = m->buf;
  m->pub.free_in_buffer = sizeof(m->buf);
}

extern "C" boolean jpeg_dest_empty(j_compress_ptr cinfo) {
  MemDest* m = reinterpret_cast<MemDest*>(cinfo->dest);
  if (m->file->Write(m->buf, 1, sizeof(m->buf)) != sizeof(m->buf)) ERREXIT(cinfo, JERR_FILE_WRITE);
  m->pub.next_output_byte = m->buf;
  m->pub.free_in_buffer = sizeof(m->buf);
  return TRUE;
}

extern "C" void jpeg_dest_term(j_compress_ptr cinfo) {
  MemDest* m = reinterpret_cast<MemDest*>(cinfo->dest);
  size_t used = sizeof(m->buf) - m->pub.free_in_buffer;
  if (used && m->file->Write(m->buf, 1, used) != used) ERREXIT(cinfo, JERR_FILE_WRITE);
}

void init_err(ErrMgr* e) {
  jpeg_std_error(&e->pub);
  e->pub.error_exit = jpeg_quiet_exit;
  e->pub.emit_message = jpeg_quiet_message;
  e->pub.output_message = jpeg_quiet_output;
  e->truncated = false;
}

// 0 success, 1 libjpeg error, 2 size refused, 3 out of memory, 4 truncated, 5 too
// short for the declared size.
int decode_body(jpeg_decompress_struct* cinfo, ErrMgr* err, const BYTE* d, size_t n, Decoded* out,
                std::vector<BYTE>* line) {
  if (setjmp(err->jump)) return 1;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, d, static_cast<unsigned long>(n));
  jpeg_read_header(cinfo, TRUE);
  if (!size_ok(cinfo->image_width, cinfo->image_height)) return 2;
  // A sequential Huffman file spends at least two bits (a DC code and an end-of-block
  // code) on every 8x8 block of its full-size component, so one too short for its
  // declared size is refused before any pixel memory is taken.
  // A progressive Huffman file codes the DC of every such block in its first scans, one
  // bit at least each: the same test at a bit a block, before libjpeg takes the memory
  // for all the coefficients. Arithmetic coding has no such bound: its decoder goes on
  // with zero data after the last byte (encoders drop the trailing zeros), so a few bytes
  // legally make a whole picture; such files are believed up to the limits.
  const double blocks = std::ceil(cinfo->image_width / 8.0) * std::ceil(cinfo->image_height / 8.0);
  if (!cinfo->arith_code) {
    const double bits_per_block = cinfo->progressive_mode ? 1.0 : 2.0;
    if (blocks * bits_per_block / 8.0 > static_cast<double>(n)) return 5;
  }
  // Bound libjpeg's own working memory. Progressive files keep every coefficient (two
  // bytes per sample, at most 3 samples per pixel within the pixel limit), so 2 GiB
  // never refuses a picture within the limits; above it libjpeg fails cleanly.
  cinfo->mem->max_memory_to_use = 2048L << 20;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(cinfo);
  const int comps = cinfo->output_components;
  if ((cmyk && comps != 4) || (!cmyk && comps != 3)) return 1;
  if (cinfo->density_unit == 1) {
    out->xdpi = cinfo->X_density;
    out->ydpi = cinfo->Y_density;
  } else if (cinfo->density_unit == 2) {
    out->xdpi = static_cast<long>(cinfo->X_density * 2.54 + 0.5);
    out->ydpi = static_cast<long>(cinfo->Y_density * 2.54 + 0.5);
  }
  if (!out->allocate(static_cast<long>(cinfo->output_width),
                     static_cast<long>(cinfo->output_height), false))
    return 3;
  try {
    line->resize(static_cast<size_t>(comps) * cinfo->output_width);
  } catch (const std::bad_alloc&) {
    return 3;
  }
  // Adobe writes CMYK inverted; the saw_Adobe_marker flag tells.
  const bool inverted = cinfo->saw_Adobe_marker;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rp = line->data();
    const long y = static_cast<long>(cinfo->output_scanline);
    if (jpeg_read_scanlines(cinfo, &rp, 1) != 1) return 1;
    BYTE* o = out->row_top(y);
    const BYTE* s = line->data();
    for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
      if (cmyk) {
        unsigned c = s[4 * x], m = s[4 * x + 1], yy = s[4 * x + 2], k = s[4 * x + 3];
        if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        o[3 * x + 2] = static_cast<BYTE>(c * k / 255);
        o[3 * x + 1] = static_cast<BYTE>(m * k / 255);
        o[3 * x] = static_cast<BYTE>(yy * k / 255);
      } else {
        o[3 * x] = s[3 * x + 2], o[3 * x + 1] = s[3 * x + 1], o[3 * x + 2] = s[3 * x];
      }
    }
    if (err->truncated) return 4;
  }
  jpeg_finish_decompress(cinfo);
  return err->truncated ? 4 : 0;
}

int encode_body(jpeg_compress_struct* cinfo, ErrMgr* err, const Picture* in, MemDest* dest,
                std::vector<BYTE>* line) {
  if (setjmp(err->jump)) return 1;
  jpeg_create_compress(cinfo);
  dest->pub.init_destination = jpeg_dest_init;
  dest->pub.empty_output_buffer = jpeg_dest_empty;
  dest->pub.term_destination = jpeg_dest_term;
  cinfo->dest = &dest->pub;
  cinfo->image_width = static_cast<JDIMENSION>(in->width);
  cinfo->image_height = static_cast<JDIMENSION>(in->height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, in->quality, TRUE);
  cinfo->write_JFIF_header = TRUE;
  if (in->xdpi > 0 && in->ydpi > 0 && in->xdpi <= 65535 && in->ydpi <= 65535) {
    cinfo->density_unit = 1;
    cinfo->X_density = static_cast<UINT16>(in->xdpi);
    cinfo->Y_density = static_cast<UINT16>(in->ydpi);
  } else {
    cinfo->density_unit = 0;
    cinfo->X_density = 1;
    cinfo->Y_density = 1;
  }
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    const BYTE* s = in->row_top(static_cast<long>(cinfo->next_scanline));
    BYTE* o = line->data();
    for (long x = 0; x < in->width; ++x)
      o[3 * x] = s[3 * x + 2], o[3 * x + 1] = s[3 * x + 1], o[3 * x + 2] = s[3 * x];
    JSAMPROW rp = o;
    jpeg_write_scanlines(cinfo, &rp, 1);
  }
  jpeg_finish_compress(cinfo);
  return 0;
}

}  // namespace

bool jpeg_sniff(const BYTE* d, size_t n) {
  return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

bool jpeg_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  if (frame > 0) return out.fail("no such frame");
  if (!jpeg_sniff(d, n)) return out.fail("not a JPEG file");
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof(cinfo));
  ErrMgr err;
  init_err(&err);
  cinfo.err = &err.pub;
  std::vector<BYTE> line;
  int rc = decode_body(&cinfo, &err, d, n, &out, &line);
  jpeg_destroy_decompress(&cinfo);
  if (rc != 0) {
    out.dib.clear();
    return out.fail(rc == 2   ? "JPEG size over the limits"
                    : rc == 3 ? "out of memory"
                    : rc == 4 ? "truncated JPEG data"
                    : rc == 5 ? "JPEG data too short for its size"
                              : "corrupt JPEG data");
  }
  return true;
}

bool jpeg_encode(const Picture& in, CxMemFile& out) {
  if (in.width > 65500 || in.height > 65500) return false;  // JPEG's own limit
  std::vector<BYTE> line;
  try {
    line.resize(3 * static_cast<size_t>(in.width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof(cinfo));
  ErrMgr err;
  init_err(&err);
  cinfo.err = &err.pub;
  std::unique_ptr<MemDest> dest(new (std::nothrow) MemDest);
  if (!dest) return false;
  dest->file = &out;
  int rc = encode_body(&cinfo, &err, &in, dest.get(), &line);
  cinfo.dest = nullptr;
  jpeg_destroy_compress(&cinfo);
  return rc == 0;
}

}  // namespace ym_image
