/*
 * Implements a drawing entity that shows a bitmap, an animated frame sequence, an OLE picture or a
 * metafile in a rectangle given by a centre, a width and a height. Loaders fill one of these
 * sources, build_draw brings the bitmap to the wanted orientation and sets the box, and draw hands
 * over to paint, which takes the first source present and then adds the frame. An untouched copy
 * of the bitmap is kept from the first change of orientation on, so later turns start from it.
 * Animation runs on a window timer that draw starts; its callback reaches images through a shared
 * set of live objects and compares per-window repaint counts to find out whether an image is still
 * on show.
 */
#include "entities/ym_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/ym_context.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_circle.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_qdc.h"
#include "platform/image/ole_picture.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile.h"
#include "platform/win/user.h"

namespace {

constexpr int kSnapImage = 83;
constexpr int kSubCentre = 16;

// Every image alive: the timer callback touches only these.
std::unordered_set<const YM_Image*>& live_images() {
  // Built at first use, so an image constructed during static initialisation can already register
  // itself.
  static std::unordered_set<const YM_Image*> images;
  return images;
}

// A device coordinate from a double: NaN 0, clamped, truncated toward zero.
long device(double v) {
  // NaN has to go first: clamp would pass it through, and converting it to long is undefined. For
  // example, -3.7 becomes -3, and a value beyond the limit becomes kMaxDevice with its sign.
  if (std::isnan(v)) return 0;
  return static_cast<long>(std::trunc(std::clamp(v, -YM_Image::kMaxDevice, YM_Image::kMaxDevice)));
}

// The caller owns the copy and frees it with delete[]. Null gives null, and n + 1 bytes carry the
// terminator along.
char* copy_name(const char* name) {
  if (!name) return nullptr;
  const size_t n = std::strlen(name);
  char* copy = new char[n + 1];
  std::memcpy(copy, name, n + 1);
  return copy;
}

// COLORREF keeps red in the low byte, while RGBQUAD is stored blue first, so the bytes are placed
// one by one. Red 255, green 128, blue 0 gives 0x0080FF. The reserved byte, which may hold alpha,
// is dropped.
COLORREF to_colorref(const RGBQUAD& q) {
  return static_cast<COLORREF>(q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16));
}

// Full repaints per window (window_repainted).
std::unordered_map<HWND, unsigned long>& repaint_counts() {
  static std::unordered_map<HWND, unsigned long> counts;
  return counts;
}

// A window that was never counted answers 0, and the lookup adds no entry for it.
unsigned long repaint_count(HWND hwnd) {
  auto it = repaint_counts().find(hwnd);
  return it == repaint_counts().end() ? 0 : it->second;
}

// Black (0) when no settings are active.
long selection_color() {
  const YM_System_Setting* s = ym_active_settings();
  return s ? s->get_long_val(ym_long_key::kSelectionColor) : 0;
}

}  // namespace

// ---- life ----------------------------------------------------------------------------------

YM_Image::YM_Image() {
  live_images().insert(this);
}

YM_Image::YM_Image(CxImage*) : YM_Image() {}

// The timer stops and the image leaves the live set before its sources are freed. KillTimer does
// not take back a timer message already queued, so a late callback must find the address missing
// from the set.
YM_Image::~YM_Image() {
  stop_timer();
  live_images().erase(this);
  delete image_;
  delete kept_;
  if (picture_) picture_->Release();
  if (emf_) DeleteEnhMetaFile(emf_);
  delete[] filename_;
  delete_loops();
}

// The timer is stopped first because no member may be touched once the base call has returned.
void YM_Image::lose(YM_Object_List& list) {
  stop_timer();
  YM_Drawable::lose(list);  // may delete this
}

// The loops are copies made by loop_list and belong to the image; the list itself frees nodes, not
// the loops they point to.
void YM_Image::delete_loops() {
  for (Gx_Void_Node* n = loops_.get_head(); n; n = n->next) delete static_cast<Gx_Loop*>(n->data);
  loops_.remove_all();
}

// Takes ownership of img. Setting the pointer already held deletes nothing, and null just drops
// the bitmap.
void YM_Image::image(CxImage* img) {
  if (img != image_) delete image_;
  image_ = img;
}

// The copy is made before the old name is freed, so passing the image's own filename_ works.
void YM_Image::set_filename(const char* name) {
  char* copy = copy_name(name);
  delete[] filename_;
  filename_ = copy;
}

// Appends deep copies to the loops already held; the caller keeps its list, and null entries are
// skipped.
void YM_Image::loop_list(Gx_Void_List& loops) {
  for (Gx_Void_Node* n = loops.get_head(); n; n = n->next)
    if (n->data) loops_.add(new Gx_Loop(*static_cast<Gx_Loop*>(n->data)));
}

// The timer goes first, as it has nothing to step through without frames. With frames_ empty,
// current_raster falls back to image_.
void YM_Image::drop_frames() {
  stop_timer();
  frames_.clear();
  frames_.shrink_to_fit();
  frame_index_ = 0;
}

void YM_Image::release_raster() {
  drop_frames();
  image(nullptr);
}

// Drops the metafile as well, through emf(nullptr), so neither of the two sources that paint
// prefers to a bitmap remains.
void YM_Image::release_picture() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
  picture_width_ = picture_height_ = 0;
  emf(nullptr);
}

// Invalidates the pointers that get_pts handed out, both the row array and the samples it points
// into.
void YM_Image::free_samples() {
  samples_.clear();
  samples_.shrink_to_fit();
  rows_.clear();
  rows_.shrink_to_fit();
}

// ---- copies --------------------------------------------------------------------------------

bool YM_Image::copy_to(YM_Object*& target) {
  // A null target becomes a full clone, while an existing image takes the fields and keeps its own
  // sources. Since its shown_ values stay as they were, its next build_draw sees a restored angle
  // or mirror flag as a difference and remakes the bitmap from its own kept copy.
  const bool fresh = target == nullptr;
  if (fresh) target = new YM_Image();
  auto* t = dynamic_cast<YM_Image*>(target);
  if (!t) return false;
  t->format_ = format_;
  t->centre_ = centre_;
  t->height_ = height_;
  t->width_ = width_;
  t->angle_ = angle_;
  t->mirrored_ = mirrored_;
  t->alpha_ = alpha_;
  t->row_value_ = row_value_;
  t->column_value_ = column_value_;
  t->picture_width_ = picture_width_;
  t->picture_height_ = picture_height_;
  if (fresh) {
    // A clone shows the same picture: deep copies of every source it can copy.
    if (image_) t->image_ = new CxImage(*image_, true, true, true);
    // The kept bitmap and its angle and mirror flag must travel together, because show_orientation
    // computes the turn relative to them.
    if (kept_) t->kept_ = new CxImage(*kept_, true, true, true);
    t->kept_angle_ = kept_angle_;
    t->kept_mirrored_ = kept_mirrored_;
    t->shown_angle_ = shown_angle_;
    t->shown_mirrored_ = shown_mirrored_;
    t->frames_ = frames_;
    t->frame_index_ = frame_index_;
    t->interval_ms_ = interval_ms_;
    if (picture_) {
      picture_->AddRef();  // pictures are never changed after loading: sharing is safe
      t->picture_ = picture_;
    }
    // A metafile handle has one owner that deletes it, so the clone needs its own copy rather than
    // a shared handle.
    if (emf_) t->emf(CopyEnhMetaFileA(emf_, nullptr));
    t->set_filename(filename_);
    t->loop_list(loops_);
    t->clipped_ = clipped_;
  } else if (image_ && t->image_) {
    // What the transparency writer changes, so that a snapshot restores it.
    t->image_->SetTransIndex(image_->GetTransIndex());
    t->image_->SetTransColor(image_->GetTransColor());
  }
  return YM_Drawable::copy_to(target);
}

// ---- properties ----------------------------------------------------------------------------

Gx_Pt YM_Image::get_point(int code) const {
  if (code == ym_image_code::kCentre) return centre_;
  return YM_Drawable::get_point(code);
}

double YM_Image::get_real(int code) const {
  switch (code) {
    case ym_image_code::kAngle:
      return angle_;
    case ym_image_code::kWidth:
      return width_;
    case ym_image_code::kHeight:
      return height_;
    default:
      return YM_Drawable::get_real(code);
  }
}

long YM_Image::get_int(int code) const {
  switch (code) {
    case ym_image_code::kBmpHeight:
      return image_ ? static_cast<long>(image_->GetHeight()) : 0;
    case ym_image_code::kBmpWidth:
      return image_ ? static_cast<long>(image_->GetWidth()) : 0;
    case ym_image_code::kAlpha:
      return alpha_;
    default:
      return YM_Drawable::get_int(code);
  }
}

// The angle is in radians and turns the pixels of the current bitmap; angle_ is not written here.
// Quarter turns within resabs use the exact rotations, others are resampled. Without a bitmap, or
// for a value that is not finite, nothing happens.
void YM_Image::set_real(long code, double value) {
  if (code != ym_image_code::kAngle) {
    YM_Drawable::set_real(code, value);
    return;
  }
  if (!image_ || !std::isfinite(value)) return;
  if (std::fabs(value - M_PI / 2) < resabs)
    image_->RotateLeft();
  else if (std::fabs(value + M_PI / 2) < resabs)
    image_->RotateRight();
  else
    image_->Rotate2(static_cast<float>(std::fmod(value, 2 * M_PI) * 180.0 / M_PI), nullptr,
                    CxImage::IM_BILINEAR, CxImage::OM_BACKGROUND, nullptr, true, false);
}

void YM_Image::set_int(long code, long value) {
  switch (code) {
    case ym_image_code::kAlpha:
      if (image_) image_->AlphaSet(static_cast<BYTE>(value));
      return;
    case ym_image_code::kInterval:
      if (frames_.empty() || value < 1) return;
      interval_ms_ = static_cast<unsigned>(std::min<long>(value, 0x7FFFFFFF));
      // SetTimer with the same window and id replaces the running timer, so no stop is needed.
      // Without a timer the interval is just stored for start_timer.
      if (timer_window_)
        SetTimer(timer_window_, reinterpret_cast<UINT_PTR>(this), interval_ms_,
                 &YM_Image::animate_gif_frame);
      return;
    case ym_image_code::kTransparent:
      YM_Drawable::set_int(code, value);  // the snapshot before the change
      if (image_) {
        image_->SetTransIndex(image_->GetPixelIndex(0, 0));
        image_->SetTransColor(image_->GetPixelColor(0, 0, true));
      }
      return;
    default:
      YM_Drawable::set_int(code, value);
  }
}

// Moves centre_, and with it lt, rb, lb and rt, but rect() keeps the old box until build_draw
// runs. Other codes are ignored.
void YM_Image::set_point(long code, const Gx_Pt& value) {
  if (code == ym_image_code::kSetCentre) centre_ = value;
}

void YM_Image::set_string(long code, const char* value) {
  if (code != ym_image_code::kSource) {
    YM_Drawable::set_string(code, value);
    return;
  }
  if (!value) return;
  // A GIF also resets the size to its pixel dimensions and rebuilds the box around the present
  // centre. Any other file replaces the bitmap within the existing width and height.
  if (is_file_ext(value, "gif"))
    init_image_array(value, centre_);
  else
    load_bitmap(value);
}

// ---- loading -------------------------------------------------------------------------------

bool YM_Image::load_bitmap(const char* name) {
  if (!name) return false;
  auto* img =
      new (std::nothrow) CxImage(name, static_cast<DWORD>(std::max(0, FindImageType(name))));
  if (!img || !img->IsValid()) {
    delete img;
    return false;
  }
  // Reached only with a valid new bitmap, so a failed load leaves the old picture in place. The
  // frames must go, since current_raster prefers them and would hide the new bitmap.
  drop_frames();
  image(img);
  return true;
}

// Everything is loaded into locals first, so a failure changes nothing. The size becomes one
// drawing unit per pixel: a 320 by 200 picture centred on (100, 100) gets lt (-60, 200) and rb
// (260, 0).
bool YM_Image::init_image_array(const char* name, const Gx_Pt& centre) {
  if (!name) return false;
  const DWORD type = static_cast<DWORD>(std::max(0, FindImageType(name)));
  auto* img = new (std::nothrow) CxImage(name, type);
  if (!img || !img->IsValid()) {
    delete img;
    return false;
  }
  std::vector<CxImage> frames;
  // A file that reports several frames must yield at least two, or the load fails. A single-frame
  // file leaves frames_ empty and is painted from image_ without a timer.
  if (img->GetNumFrames() >= 2 &&
      (!CxImage::LoadFrames(name, frames, kMaxFrameBytes) || frames.size() < 2)) {
    delete img;
    return false;
  }
  drop_frames();
  image(img);
  frames_.swap(frames);
  width_ = image_->GetWidth();
  height_ = image_->GetHeight();
  centre_ = centre;
  build_draw();
  return true;
}

bool YM_Image::LoadPictureFile(const char* name) {
  if (!name) return false;
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  // Stays -1 when seeking fails, so the test below refuses that case along with empty and
  // oversized files.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size <= 0 || size > CxImage::kMaxFileBytes || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  // CreateStreamOnHGlobal needs a movable block, which has to be locked while the file is read
  // into it.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(size));
  void* data = memory ? GlobalLock(memory) : nullptr;
  if (!data) {
    if (memory) GlobalFree(memory);
    std::fclose(f);
    return false;
  }
  const bool read = std::fread(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
  GlobalUnlock(memory);
  std::fclose(f);
  if (!read) {
    GlobalFree(memory);
    return false;
  }
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last Release. From here on
  // GlobalFree must not be called on it, except when creating the stream failed.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return false;
  }
  void* out = nullptr;
  const HRESULT hr = OleLoadPicture(stream, size, FALSE, IID_IPicture, &out);
  stream->Release();
  if (FAILED(hr) || !out) return false;
  // The old picture is let go once the new one exists, so a failed load keeps it. The width and
  // height read next are in HIMETRIC units, and the same numbers become the size in drawing units.
  if (picture_) picture_->Release();
  picture_ = static_cast<IPicture*>(out);
  picture_->get_Width(&picture_width_);
  picture_->get_Height(&picture_height_);
  width_ = static_cast<double>(picture_width_);
  height_ = static_cast<double>(picture_height_);
  return true;
}

bool YM_Image::draw_image(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc,
                          long cxsrc, long cysrc) {
  if (!hdc || !picture_) return false;
  picture_->Render(hdc, x, y, cx, cy, xsrc, ysrc, cxsrc, cysrc, nullptr);
  return true;
}

// Takes ownership of h. The comparison keeps a handle that is set again from being deleted while
// still in use.
void YM_Image::emf(HENHMETAFILE h) {
  if (emf_ && emf_ != h) DeleteEnhMetaFile(emf_);
  emf_ = h;
}

void YM_Image::set_winmeta_filebits(unsigned size, const unsigned char* bits, HDC,
                                    const METAFILEPICT*) {
  // The reader keeps its own copy of what it converts; a file that does not convert leaves
  // the image's metafile as it was.
  if (HENHMETAFILE h = SetWinMetaFileBits(size, bits, nullptr, nullptr)) emf(h);
}

// ---- geometry ------------------------------------------------------------------------------

Gx_Pt YM_Image::lt() const {
  return {centre_.x - width_ / 2, centre_.y + height_ / 2, 0.0};
}
Gx_Pt YM_Image::rb() const {
  return {centre_.x + width_ / 2, centre_.y - height_ / 2, 0.0};
}
Gx_Pt YM_Image::lb() const {
  return {centre_.x - width_ / 2, centre_.y - height_ / 2, 0.0};
}
Gx_Pt YM_Image::rt() const {
  return {centre_.x + width_ / 2, centre_.y + height_ / 2, 0.0};
}

// Neither step changes width_ or height_; orient is what adapts the size to a turned bitmap.
void YM_Image::build_draw() {
  show_orientation();
  rect().set_rect(lt(), rb());
}

namespace {

// The picture reflected top to bottom, in place (pixels and alpha plane).
void flip_rows(CxImage& img) {
  // Row r changes places with row h - 1 - r, up to half the height. With 5 rows, 0 and 4 swap, 1
  // and 3 swap, and row 2 stays.
  const long h = static_cast<long>(img.GetHeight());
  const DWORD row_bytes = img.GetEffWidth();
  std::vector<BYTE> tmp(row_bytes);
  for (long r = 0; r < h / 2; ++r) {
    BYTE* a = img.GetBits(static_cast<DWORD>(r));
    BYTE* b = img.GetBits(static_cast<DWORD>(h - 1 - r));
    if (!a || !b) return;
    std::memcpy(tmp.data(), a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, tmp.data(), row_bytes);
  }
  if (BYTE* alpha = img.AlphaGetPointer()) {
    // The alpha plane holds one byte per pixel without row padding, so its rows are w bytes long,
    // unlike the padded pixel rows above.
    const std::size_t w = img.GetWidth();
    std::vector<BYTE> row(w);
    for (long r = 0; r < h / 2; ++r) {
      BYTE* a = alpha + static_cast<std::size_t>(r) * w;
      BYTE* b = alpha + static_cast<std::size_t>(h - 1 - r) * w;
      std::memcpy(row.data(), a, w);
      std::memcpy(a, b, w);
      std::memcpy(b, row.data(), w);
    }
  }
}

}  // namespace

bool YM_Image::show_orientation() {
  if (!kept_ || (shown_angle_ == angle_ && shown_mirrored_ == mirrored_)) return false;
  // Shown = R(angle) F^mirrored U, kept = R(kept angle) F^kept mirrored U for the upright
  // picture U; F is the reflection top to bottom (F R(t) = R(-t) F).
  const bool flip = mirrored_ != kept_mirrored_;
  // The flip is applied before the turn, which reverses the sign of the kept angle. Kept at 30
  // degrees and wanted at 90, the turn is 60 without a flip and 120 with one.
  const double turn = flip ? angle_ + kept_angle_ : angle_ - kept_angle_;
  auto* shown = new CxImage(*kept_, true, true, true);
  if (flip) flip_rows(*shown);
  double degrees = std::fmod(turn * 180.0 / M_PI, 360.0);
  if (degrees < 0) degrees += 360.0;
  // Turns that are multiples of 90 degrees avoid resampling. A turn of -90 becomes 270, quarter 3,
  // and so RotateRight. A value just under 360 rounds to quarter 4, which the modulo maps to no
  // turn.
  const double quarter = std::round(degrees / 90.0);
  bool ok = true;
  if (std::fabs(degrees - quarter * 90.0) < 1e-9) {
    switch (static_cast<int>(quarter) % 4) {
      case 1:
        ok = shown->RotateLeft();
        break;
      case 2:
        ok = shown->Rotate180();
        break;
      case 3:
        ok = shown->RotateRight();
        break;
      default:
        break;
    }
  } else {
    ok = shown->Rotate2(static_cast<float>(degrees), nullptr, CxImage::IM_BILINEAR,
                        CxImage::OM_BACKGROUND, nullptr, true, false);
  }
  // On failure the old bitmap and the shown_ values stay, so the next build_draw tries again.
  if (!ok) {
    delete shown;
    return false;
  }
  image(shown);
  shown_angle_ = angle_;
  shown_mirrored_ = mirrored_;
  return true;
}

void YM_Image::orient(double angle, bool mirrored) {
  if (!std::isfinite(angle)) return;
  // The first real change keeps the bitmap as it is now, together with the orientation it has.
  // Later calls reuse that copy, so resampling losses do not add up.
  if (!kept_ && image_ && (angle != angle_ || mirrored != mirrored_)) {
    kept_ = new CxImage(*image_, true, true, true);
    kept_angle_ = angle_;
    kept_mirrored_ = mirrored_;
    shown_angle_ = angle_;
    shown_mirrored_ = mirrored_;
  }
  // The old pixel size must be read before show_orientation replaces the bitmap. A 100 by 50
  // bitmap drawn 200 by 100 units becomes 50 by 100 after a quarter turn, so the drawn size
  // becomes 100 by 200.
  const double old_w = static_cast<double>(GetBmpWidth());
  const double old_h = static_cast<double>(GetBmpHeight());
  angle_ = angle;
  mirrored_ = mirrored;
  if (!show_orientation()) return;
  // The same drawing units per pixel for the new bitmap.
  if (old_w > 0) width_ *= static_cast<double>(GetBmpWidth()) / old_w;
  if (old_h > 0) height_ *= static_cast<double>(GetBmpHeight()) / old_h;
}

char YM_Image::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int& sub_type) {
  const Gx_Rect& r = rect();
  const Gx_Pt m = r.center();
  // The centre is tested before the box, which contains it and would otherwise answer the cursor
  // itself. This is the one case that writes sub_type; a miss leaves all outputs alone.
  if (distance(cursor, m) <= tolerance) {
    snapped = m;
    snap_type = kSnapImage;
    sub_type = kSubCentre;
    return 1;
  }
  if (distance(cursor, r.rb) <= tolerance) {
    snapped = r.rb;
    snap_type = kSnapImage;
    return 1;
  }
  double y0 = r.rb.y, y1 = r.lt.y;
  if (!g_y_dir && y0 > y1) std::swap(y0, y1);
  if (cursor.x >= r.lt.x - tolerance && cursor.x <= r.rb.x + tolerance &&
      cursor.y >= y0 - tolerance && cursor.y <= y1 + tolerance) {
    snapped = cursor;
    snap_type = kSnapImage;
    return 1;
  }
  return 0;
}

// The box is transformed first, then centre and size are derived from it, so a later build_draw
// gives the same box. The bitmap and angle_ are not touched.
void YM_Image::translate(const Gx_Tran& tran, short) {
  rect().translate(tran);
  const Gx_Rect& r = rect();
  centre_ = r.center();
  width_ = r.rb.x - r.lt.x;
  height_ = r.lt.y - r.rb.y;
}

// ---- bitmap accessors ------------------------------------------------------------------------

long YM_Image::GetBmpWidth() const {
  return image_ ? static_cast<long>(image_->GetWidth()) : 0;
}
long YM_Image::GetBmpHeight() const {
  return image_ ? static_cast<long>(image_->GetHeight()) : 0;
}
long YM_Image::GetSize() const {
  return image_ ? static_cast<long>(image_->GetSize()) : 0;
}
void* YM_Image::GetBmpData() const {
  return image_ ? image_->GetDIB() : nullptr;
}
void YM_Image::SaveBmp(const char* name) {
  if (image_ && name) image_->Save(name, CXIMAGE_FORMAT_BMP);
}
// Takes degrees, unlike orient and the angle property, which take radians.
void YM_Image::RotateBmp(double a) {
  if (image_ && std::isfinite(a)) image_->Rotate(static_cast<float>(std::fmod(a, 360.0)), nullptr);
}
// Drawing units per bitmap row, stored as well as returned: a height of 100 over 50 rows gives 2.
// Without a bitmap it is 0.
double YM_Image::GetRowVal() {
  const long h = GetBmpHeight();
  row_value_ = h > 0 ? std::fabs(lt().y - rb().y) / h : 0.0;
  return row_value_;
}
double YM_Image::GetColVal() {
  const long w = GetBmpWidth();
  column_value_ = w > 0 ? std::fabs(lt().x - rb().x) / w : 0.0;
  return column_value_;
}

COLORREF YM_Image::GetColor() const {
  static constexpr COLORREF kFrame[] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0x8000FF,
                                        0x00FFFF, 0x004C00, 0x00004C, 0x004C4C};
  // Values 0 to 8 pick a fixed frame colour, written as COLORREF, so entry 2 is red. Any other
  // value takes the entity's general colour.
  if (spare_word1 >= 0 && spare_word1 < 9) return kFrame[spare_word1];
  return static_cast<COLORREF>(general().color());
}

// ---- raster samples --------------------------------------------------------------------------

_tagspt** YM_Image::get_pts() {
  free_samples();
  if (!image_ || !image_->IsValid()) return nullptr;
  const long w = static_cast<long>(image_->GetWidth()), h = static_cast<long>(image_->GetHeight());
  // The product is formed in long long so that it cannot overflow before the comparison.
  if (static_cast<long long>(w) * h > kMaxSamples) return nullptr;
  try {
    samples_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    rows_.resize(static_cast<size_t>(h));
  } catch (const std::bad_alloc&) {
    free_samples();
    return nullptr;
  }
  const double dy = height_ / h, dx = width_ / w;
  const double x0 = lt().x, y0 = rb().y;
  for (long i = 0; i < h; ++i)
    for (long j = 0; j < w; ++j)
      samples_[static_cast<size_t>(i * w + j)] = {
          x0 + j * dx, y0 + i * dy,
          static_cast<int>(to_colorref(image_->GetPixelColor(j, i, true)))};
  // Samples are stored bottom row first, but the row pointers run from the top: with 3 rows, entry
  // 0 points to sample row 2. The pointers are taken after the resize, which would have moved the
  // samples.
  for (long k = 0; k < h; ++k)
    rows_[static_cast<size_t>(k)] = &samples_[static_cast<size_t>((h - 1 - k) * w)];
  return rows_.data();
}

// Each pixel becomes 0 for black and 1 for any other colour. The array is reused, so a call
// invalidates the previous result, and a row outside the bitmap gives null.
_tagspt* YM_Image::GetLineArray(int row) {
  line_.clear();
  if (!image_ || !image_->IsValid()) return nullptr;
  const long h = static_cast<long>(image_->GetHeight()), w = static_cast<long>(image_->GetWidth());
  if (row < 0 || row >= h) return nullptr;
  const double dy = height_ / h, dx = width_ / w;
  const double x0 = lt().x, y = rb().y + row * dy;
  try {
    line_.resize(static_cast<size_t>(w) + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (long j = 0; j < w; ++j) {
    // Row `row` counted from the bottom, as the DIB and get_pts count it.
    const RGBQUAD c = image_->GetPixelColor(j, row, false);
    line_[static_cast<size_t>(j)] = {x0 + j * dx, y, (c.rgbRed | c.rgbGreen | c.rgbBlue) ? 1 : 0};
  }
  // One entry past the last pixel, at the right edge and with value 1, so a scan for a non-black
  // value ends inside the array.
  line_[static_cast<size_t>(w)] = {x0 + w * dx, y, 1};
  return line_.data();
}

void YM_Image::draw_image_by_loops(HDC, Gx_Qdc&, Gx_Tran& view, Gx_Void_List&) {
  Gx_Void_List* selection = ym_active_selection();
  if (!image_ || !image_->IsValid() || !selection || !selection->get_head()) return;
  auto* first = static_cast<YM_Drawable*>(selection->get_head()->data);
  // The cast to YM_Circle below relies on this test; any other entity at the head of the selection
  // ends the call.
  if (!first || first->object_id() != kIdCircle) return;
  const Gx_Pt_Set& pts = static_cast<const YM_Circle*>(first)->edge();
  if (pts.get_count() < 2) return;
  const Gx_Pt corner = lt() * view;
  // Device values clamped (as the device rectangle's are) before any integer arithmetic.
  const long long cx = device(corner.x), cy = device(corner.y);
  const long long w = image_->GetWidth(), h = image_->GetHeight();
  for (int i = 0; i < pts.get_count(); ++i) {
    const Gx_Pt q = pts[i] * view;
    const long long x = device(q.x) - cx, y = cy - device(q.y);
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    image_->SetPixelColor(static_cast<long>(x), static_cast<long>(y), RGB(0, 255, 0));
  }
}

bool YM_Image::draw_image_by_loops_ex(CxImage* bitmap, const Gx_Pt* points, int n) {
  return bitmap && points && n >= 3;
}

// ---- painting --------------------------------------------------------------------------------

RECT YM_Image::device_rect(const Gx_Tran& view) const {
  const Gx_Pt c = centre_ * view;
  const double s = view.scale();
  RECT r;
  r.left = static_cast<LONG>(device(c.x - s * width_ / 2));
  r.top = static_cast<LONG>(device(c.y - s * height_ / 2));
  r.right = static_cast<LONG>(device(c.x + s * width_ / 2));
  r.bottom = static_cast<LONG>(device(c.y + s * height_ / 2));
  return r;
}

// Frames take precedence over image_, and the modulo keeps the index within the list. Null when
// there is neither.
CxImage* YM_Image::current_raster() const {
  if (!frames_.empty())
    return const_cast<CxImage*>(&frames_[static_cast<size_t>(frame_index_) % frames_.size()]);
  return image_;
}

void YM_Image::paint(HDC target, const Gx_Tran& view, bool) {
  if (!target) return;
  const RECT r = device_rect(view);
  const long W = std::labs(r.right - r.left), H = std::labs(r.bottom - r.top);
  const RECT box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
  CxImage* raster = current_raster();
  // Clip region of the loops, in device pixels of the rectangle.
  HRGN region = nullptr;
  if (clipped_ && raster && raster->IsValid()) {
    const double bw = raster->GetWidth(), bh = raster->GetHeight();
    std::vector<POINT> pts;
    std::vector<int> counts;
    for (Gx_Void_Node* n = loops_.get_head(); n; n = n->next) {
      const auto* loop = static_cast<const Gx_Loop*>(n->data);
      // A region polygon needs three points. If no loop qualifies, counts stays empty and the
      // picture is painted unclipped.
      if (!loop || loop->get_count() < 3) continue;
      int k = 0;
      const Gx_Loop_Node* v = loop->get_head();
      do {
        // Loop points are in bitmap pixels and the region in device pixels. In a bitmap 100 wide,
        // painted 50 wide from left 20, x 40 becomes 20 and then 40.
        pts.push_back({static_cast<LONG>(device(std::trunc(v->pt.x / bw * W + 0.5) + box.left)),
                       static_cast<LONG>(device(std::trunc(v->pt.y / bh * H + 0.5) + box.top))});
        ++k;
        v = v->next;
      } while (v && v != loop->get_head() && k < loop->get_count());
      counts.push_back(k);
    }
    if (!counts.empty()) {
      // ALTERNATE leaves a loop lying inside another as a hole.
      region = CreatePolyPolygonRgn(pts.data(), counts.data(), static_cast<int>(counts.size()),
                                    ALTERNATE);
      if (region) SelectClipRgn(target, region);
    }
  }
  if (picture_) {
    // The source of an OLE picture runs bottom up, so the target starts at the bottom edge with a
    // negative height to bring it out upright.
    draw_image(target, box.left, box.bottom, W, -H, 0, 0, picture_width_, picture_height_);
  } else if (emf_) {
    PlayEnhMetaFile(target, emf_, &box);
  } else if (raster && raster->IsValid()) {
    raster->Draw2(target, box);
  }
  // The clipping ends before the frame is drawn, which would otherwise be cut by the loops. The
  // device context holds its own copy of the region, so this one has to be deleted here.
  if (region) {
    SelectClipRgn(target, nullptr);
    DeleteObject(region);
  }
  paint_frame(target, view);
}

void YM_Image::paint_frame(HDC target, const Gx_Tran& view) const {
  const Gx_Pt a = lt() * view, b = rb() * view;
  if (is_selected()) {
    // The dotted style needs a pen width of 1; GDI draws wider pens of this kind solid.
    ym_win::ScopedPen pen(target, CreatePen(PS_DOT, 1, static_cast<COLORREF>(selection_color())));
    api_ym_draw_rect(target, a, b, 0.0, 0, 0xC0C0C0);
    for (const Gx_Pt& p : {lt(), lb(), rt(), rb()}) api_ym_draw_point(target, p * view, 0, 3, 1);
  } else {
    ym_win::ScopedPen pen(target, CreatePen(PS_SOLID, 1, GetColor()));
    api_ym_draw_rect(target, a, b, 0.0, 0, 0xC0C0C0);
  }
}

void YM_Image::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  HDC target = dc ? dc : qdc.GetDC();
  if (!target) return;
  if (g_is_rubbering) {
    // With this mode, drawing the same outline again restores what was beneath it, so dragging
    // needs no repaint. The picture itself is left out meanwhile.
    ym_win::SavedRop2 rop(target, R2_NOTXORPEN);
    ym_win::ScopedPen pen(target, CreatePen(PS_SOLID, 0, 0x00FF00));
    api_ym_draw_rect(target, lt() * view, rb() * view, 0.0, 0, 0xC0C0C0);
    return;
  }
  paint(target, view, true);
  // A given device context does not move the animation, so painting elsewhere leaves the recorded
  // window and view alone.
  if (!dc && qdc.hwnd()) {
    // The timer paints where this view painted the image last.
    paint_window_ = qdc.hwnd();
    paint_view_ = view;
    paint_generation_ = repaint_count(paint_window_);
    // A timer already running in this window is not restarted, since each restart would begin its
    // interval anew and frequent repaints could hold the animation still.
    if (!frames_.empty() && timer_window_ != paint_window_) start_timer(paint_window_);
  }
}

// ---- frame timer -----------------------------------------------------------------------------

void YM_Image::start_timer(HWND hwnd) {
  stop_timer();
  if (!hwnd || frames_.empty()) return;
  if (SetTimer(hwnd, reinterpret_cast<UINT_PTR>(this), interval_ms_, &YM_Image::animate_gif_frame))
    timer_window_ = hwnd;
}

void YM_Image::stop_timer() {
  if (!timer_window_) return;
  KillTimer(timer_window_, reinterpret_cast<UINT_PTR>(this));
  timer_window_ = nullptr;
}

// Has to be called before the images of that repaint are drawn. An image drawn at count 5 and not
// drawn again after the count reaches 6 no longer matches, and its next tick stops the timer.
void YM_Image::window_repainted(HWND hwnd) {
  if (hwnd) ++repaint_counts()[hwnd];
}

void CALLBACK YM_Image::animate_gif_frame(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  auto* image = reinterpret_cast<YM_Image*>(id);
  // The id is an address that may be stale, so it is looked up in the live set before anything is
  // read through it.
  if (!live_images().count(image)) {
    KillTimer(hwnd, id);  // an image that is gone: its timer must not outlive it
    return;
  }
  // Stopping clears timer_window_, so the next draw into a window starts the animation again.
  if (image->frames_.empty() || image->status() == 0 || image->flag() == 0 ||
      image->paint_window_ != hwnd || image->paint_generation_ != repaint_count(hwnd)) {
    image->stop_timer();
    return;
  }
  // Wraps to the first frame after the last; the test above rules out a division by zero.
  image->frame_index_ = (image->frame_index_ + 1) % static_cast<int>(image->frames_.size());
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  image->paint(dc, image->paint_view_, true);
  ReleaseDC(hwnd, dc);
}

// ---- file types ------------------------------------------------------------------------------

int FindImageType(const char* name) {
  if (!name) return -1;
  const size_t n = std::strlen(name);
  if (n < 4 || name[n - 4] != '.') return -1;
  char ext[4];
  for (int i = 0; i < 3; ++i) {
    const char c = name[n - 3 + i];
    // Lower-cases ASCII letters by hand, so the result does not depend on the locale.
    ext[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  ext[3] = '\0';
  static const struct {
    const char* ext;
    int code;
  } kTypes[] = {{"bmp", 1},  {"gif", 2},  {"jpg", 3},  {"png", 4},  {"ico", 5},  {"tif", 6},
                {"tga", 7},  {"pcx", 8},  {"wmf", 10}, {"emf", 10}, {"jp2", 11}, {"j2k", 11},
                {"jpc", 12}, {"j2c", 12}, {"pgx", 13}, {"pnm", 14}, {"pgm", 14}, {"ppm", 14},
                {"ras", 15}, {"mng", 17}, {"jng", 17}};
  for (const auto& t : kTypes)
    if (std::strcmp(ext, t.ext) == 0) return t.code;
  return 0;
}
