#pragma once
// YM_Image: a picture placed in a drawing (object_id 47, object_type 8). A rectangle of a
// width and height (drawing units) about a centre, filled from one of three sources, first
// that exists: an OLE picture (LoadPictureFile), an enhanced metafile, a raster bitmap
// (CxImage). A GIF of two or more frames is animated: its frames are kept decoded and a
// window timer paints them in turn straight onto the window where a view last painted the
// image. Clip loops (polygons in bitmap pixels, y from the top) cut the picture; the
// image hands raster samples to the host (get_pts, GetLineArray). No point set, no
// display node: draw paints it.
//
// Corners: left = centre.x - width / 2, right = centre.x + width / 2, top = centre.y +
// height / 2, bottom = centre.y - height / 2 (lt, rb, lb, rt, z 0).
//
// Property codes (ym_image_code):
//   points -3 centre (read); -6 centre (write); -9 / -10 the box corners (read)
//   reals  -102 angle (read); write: turns the bitmap (quarter turns exactly, else
//          Rotate2 bilinear); width, height and angle unchanged; not finite: nothing
//          -109 / -110 width / height (read)
//   ints   -206 / -207 bitmap height / width in pixels (0 without one); -208 alpha field
//          (read), write: the bitmap's alpha plane set to the value as a byte, no snapshot;
//          -216 write: the snapshot first (the base writer), then the transparent colour
//          from pixel (0, 0); -220 write: frame interval in ms (values below 1 ignored;
//          the running timer restarts), no snapshot
//   string -300 write: replaces the picture source from the named file; a file that does
//          not load leaves the image as it was
// Other codes go to YM_Drawable.
//
// Device rectangle (draw and the timer): c = centre * view, s = the view's scale; left =
// trunc(c.x - s * width / 2), top = trunc(c.y - s * height / 2), right, bottom likewise;
// every value is clamped to +-kMaxDevice before it becomes an integer (NaN counts as 0).
//
// draw (hdc, surface, view) paints into ONE target: hdc when given, else the surface's
// memory DC. While rubber-banding: the XOR outline alone. Otherwise: the clip region of
// the loops (when clipped, with at least one loop of three or more vertices and a bitmap),
// the source (the current frame of an animated image), the clip cleared, then the frame:
// a dotted rectangle with corner marks in the selection colour when selected, else a
// solid rectangle in the frame colour (GetColor). Painting into a surface that belongs to
// a window also records that window and view as the place the timer paints, and starts
// the timer of an animated image when it is stopped.
//
// Frame timer: id = the image's address, on the window of the last surface paint,
// default 100 ms. Each tick shows the next frame (wrapping) where the view last painted
// the image, clipped and framed as draw does. lose, a successful -300 and the destructor
// stop it; a tick for an image that no longer exists, that is hidden (status or flag()
// 0), or that the window's latest full repaint did not paint (window_repainted) stops its
// timer (a later paint starts it again).
//
// Copies: copy_to into a null target gives a full clone: a deep copy of the bitmap, the
// frames, the picture, the file name, the clip loops and the clipped flag (explosions and
// copies of a list show their picture). Into an existing target (undo snapshots) it copies
// the placement fields, the alpha field and the bitmap's transparency settings (what -216
// writes), and leaves the target's own sources; frames and frame count always agree.
// copy_to_1 is the same. The copy constructor and assignment are deleted: a member-wise
// copy would share the sources.
//
// Orientation (orient): the bitmap can be shown turned by an angle and reflected. The
// first orient() keeps the bitmap as it is then (with the angle and reflection it showed)
// and from then on the shown bitmap is always made from that kept picture: reflected top
// to bottom when asked, then turned by the accumulated angle (quarter turns exactly, else
// bilinear into the box of the turned picture). So a dozen turns resample once each from
// the same picture and never grow it, and turning back gives the picture back. build_draw
// remakes the shown bitmap whenever angle or reflection differ from what it shows (after
// an undo snapshot restored them). The kept picture goes with clones. Only the bitmap
// turns; pictures, metafiles and animation frames are shown upright.
//
// Metafiles: emf(h) hands the image an enhanced metafile (SetEnhMetaFileBits); the image
// owns it from then on (deletes it when replaced or when the image goes) and plays it with
// its frame onto the image's rectangle. A fresh clone (copy_to into a null target) gets a
// copy of its own; snapshots into an existing target leave the target's. set_winmeta_filebits
// converts a Windows metafile (SetWinMetaFileBits) into the image's metafile; bytes that do not
// convert leave the image's metafile as it was.
//
// OLE pictures (LoadPictureFile) read BMP, JPEG, GIF, PNG and TIFF files through the
// codecs and EMF and WMF files through the metafile player; a metafile picture's size is
// its frame in HIMETRIC.
//
// Limits: get_pts answers null past kMaxSamples samples; GIF frames together above
// kMaxFrameBytes of pixel memory are refused (the load fails).
#include <vector>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/image/ximage.h"
#include "platform/win/win_types.h"

class Gx_Loop;
class IPicture;
struct METAFILEPICT;

// A raster sample handed to the host: drawing coordinates of a pixel and a value.
struct _tagspt {
  double x;
  double y;
  int value;
};

class YM_Image : public YM_Drawable {
 public:
  static constexpr long long kMaxSamples = 1LL << 22;
  static constexpr unsigned long long kMaxFrameBytes = 256ULL << 20;
  static constexpr double kMaxDevice = 1e8;
  static constexpr unsigned kDefaultIntervalMs = 100;

  // Width and height 100 at the origin, format 6, no source.
  YM_Image();
  // The same; the argument is not kept.
  explicit YM_Image(CxImage* ignored);
  YM_Image(const YM_Image&) = delete;
  YM_Image& operator=(const YM_Image&) = delete;
  ~YM_Image() override;

  // Stops the frame timer, then YM_Object::lose (which may delete the image).
  void lose(YM_Object_List& list) override;
  YM_ID object_id() const override { return kIdImage; }
  YM_Type object_type() const override { return kTypeImage; }
  bool copy_to(YM_Object*& target) override;
  bool copy_to_1(YM_Object*& target) { return copy_to(target); }
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long code, const Gx_Pt& value) override;
  void set_string(long code, const char* value) override;
  // Centre (type 83, sub 16), then the rb corner (83), then inside the box grown by the
  // tolerance (the cursor, 83); each test "within" includes the tolerance.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // rect := the corners, normalised, z 0.
  void build_draw() override;
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // The box through tran; centre, width and height follow it.
  void translate(const Gx_Tran& tran, short mode) override;

  // ---- loading ---------------------------------------------------------------------------
  // Loads the file (format from the name, FindImageType) as the bitmap; for a GIF of two
  // or more frames every frame too, in one pass. Width and height become the pixel size,
  // the centre `centre`; build_draw. False, with the image unchanged, when the file does
  // not load (missing, empty, truncated, mislabelled, no pixels, frames over the cap).
  bool init_image_array(const char* name, const Gx_Pt& centre);
  // Loads the file as the bitmap only (frames dropped); size and rect unchanged. False,
  // image unchanged, on failure.
  bool load_bitmap(const char* name);
  // The OLE picture of the file; width and height become its HIMETRIC size. False with
  // the image unchanged on any failure.
  bool LoadPictureFile(const char* name);
  bool draw_image(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc, long cxsrc,
                  long cysrc);
  // The Windows metafile `bits` becomes the image's metafile (see the file comment).
  void set_winmeta_filebits(unsigned size, const unsigned char* bits, HDC hdc,
                            const METAFILEPICT* mfp);

  // ---- raster samples ----------------------------------------------------------------------
  // One sample per pixel, row i from the bottom at y = bottom + i * dy; the answer is a
  // table of h row pointers, entry 0 the top row. Null without pixels or past kMaxSamples.
  // Valid until the next call or the image's end.
  _tagspt** get_pts();
  // Row `row` from the bottom: w + 1 samples at y = bottom + row * dy, value 1 where the
  // pixel of that row (the same row get_pts places there) is not black, the last sample
  // 1. Null for a row outside 0 .. h - 1 or without pixels.
  _tagspt* GetLineArray(int row);
  // draw_image_by_loops: uses only the view. When the active operation's first selected
  // entity is a circle (object_id 18) with two or more tessellation points, each point q =
  // point * view turns the bitmap pixel (trunc(q.x) - (lt * view).x, (lt * view).y -
  // trunc(q.y)) green (0x00FF00; columns from the left, rows as the bitmap counts them,
  // from the bottom); pixels outside the bitmap are left alone. Nothing else happens.
  void draw_image_by_loops(HDC hdc, Gx_Qdc& surface, Gx_Tran& view, Gx_Void_List& loops);
  // draw_image_by_loops_ex: false for a null bitmap, null points or n < 3, else true.
  bool draw_image_by_loops_ex(CxImage* bitmap, const Gx_Pt* points, int n);

  // ---- accessors --------------------------------------------------------------------------
  const Gx_Pt& center() const { return centre_; }
  void center(const Gx_Pt& c) { centre_ = c; }
  double height() const { return height_; }
  void height(double h) { height_ = h; }
  double width() const { return width_; }
  void width(double w) { width_ = w; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }
  CxImage* image() const { return image_; }
  // Takes ownership of img (the old bitmap is deleted unless it is img).
  void image(CxImage* img);
  CxImage* image_array() { return frames_.empty() ? nullptr : frames_.data(); }
  int array_size() const { return static_cast<int>(frames_.size()); }
  int frame_index() const { return frame_index_; }
  void alpha(unsigned short a) { alpha_ = a; }
  unsigned short alpha() const { return alpha_; }
  HENHMETAFILE emf() const { return emf_; }
  // Takes ownership of `h` (the metafile it replaces is deleted).
  void emf(HENHMETAFILE h);
  // Releases the raster sources: the bitmap and every animation frame (the frame timer
  // stops). The OLE picture and the metafile stay.
  void release_raster();
  // Releases the OLE picture (its size becomes 0) and the metafile. The bitmap and the
  // frames stay.
  void release_picture();
  IPicture* picture() const { return picture_; }
  long picture_width() const { return picture_width_; }
  long picture_height() const { return picture_height_; }
  unsigned short image_format() const { return format_; }
  void image_format(unsigned short f) { format_ = f; }
  const char* get_filename() const { return filename_; }
  void set_filename(const char* name);
  bool is_clipped() const { return clipped_; }
  void is_clipped(bool c) { clipped_ = c; }
  Gx_Void_List& loop_list() { return loops_; }
  // Appends a copy of each given loop (Gx_Loop*) to the clip loops.
  void loop_list(Gx_Void_List& loops);
  Gx_Pt lt() const;
  Gx_Pt rb() const;
  Gx_Pt lb() const;
  Gx_Pt rt() const;
  // The frame colour of the frame-colour code (spare_word1).
  COLORREF GetColor() const;
  long GetBmpWidth() const;
  long GetBmpHeight() const;
  long GetSize() const;
  void* GetBmpData() const;
  void SaveBmp(const char* name);
  void RotateBmp(double a);
  // See "Orientation" in the file comment: angle := angle (radians, counter-clockwise),
  // reflected := mirrored, and the shown bitmap follows; width and height follow the
  // size of the new bitmap at the same drawing units per pixel. Non-finite: nothing.
  void orient(double angle, bool mirrored);
  // Whether the picture is shown reflected top to bottom (before its turn).
  bool mirrored() const { return mirrored_; }
  double GetCenter_x() const { return centre_.x; }
  double GetCenter_y() const { return centre_.y; }
  double GetRowVal();
  double GetColVal();

  // ---- frame timer --------------------------------------------------------------------------
  // The window the timer runs on; null while stopped.
  HWND timer_window() const { return timer_window_; }
  unsigned interval() const { return interval_ms_; }
  // A view starts a full repaint of hwnd: an animated image whose timer paints there and
  // that this repaint does not paint (culled, hidden, gone from the list) stops its timer
  // at its next tick instead of painting over what the repaint put there.
  static void window_repainted(HWND hwnd);
  // The window-timer callback; id is the image's address.
  static void CALLBACK animate_gif_frame(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

 private:
  void start_timer(HWND hwnd);
  void stop_timer();
  void drop_frames();
  void free_samples();
  void delete_loops();
  // Device rectangle of the image under view.
  RECT device_rect(const Gx_Tran& view) const;
  // Clip, source, unclip, then the frame, onto target.
  void paint(HDC target, const Gx_Tran& view, bool frames_only_current);
  void paint_frame(HDC target, const Gx_Tran& view) const;
  // Remakes the shown bitmap from the kept picture when it shows another orientation;
  // answers whether it did.
  bool show_orientation();
  // The current raster: the shown frame of an animated image, else the bitmap.
  CxImage* current_raster() const;

  CxImage* image_ = nullptr;     // owned
  std::vector<CxImage> frames_;  // two or more, or none
  Gx_Pt centre_;
  double height_ = 100.0;
  double width_ = 100.0;
  double angle_ = 0.0;
  unsigned short alpha_ = 0;
  double row_value_ = 0.0;
  double column_value_ = 0.0;
  HENHMETAFILE emf_ = nullptr;
  IPicture* picture_ = nullptr;  // one reference
  long picture_width_ = 0;
  long picture_height_ = 0;
  std::vector<_tagspt> samples_;
  std::vector<_tagspt*> rows_;
  std::vector<_tagspt> line_;
  char* filename_ = nullptr;  // owned copy
  // Orientation (see the file comment).
  CxImage* kept_ = nullptr;  // owned; the bitmap before the first orient()
  double kept_angle_ = 0.0;  // the angle and reflection the kept picture shows
  bool kept_mirrored_ = false;
  bool mirrored_ = false;
  double shown_angle_ = 0.0;  // the angle and reflection the bitmap shows
  bool shown_mirrored_ = false;
  unsigned short format_ = 6;
  Gx_Void_List loops_;  // Gx_Loop*, owned
  bool clipped_ = false;
  int frame_index_ = 0;
  // Timer and the place the timer paints.
  HWND timer_window_ = nullptr;
  unsigned interval_ms_ = kDefaultIntervalMs;
  HWND paint_window_ = nullptr;
  Gx_Tran paint_view_;
  unsigned long paint_generation_ = 0;  // the window's repaint count at that paint
};

// Format code of a file name by its three-letter extension (see the image files); -1 for
// names under four bytes or without a dot at the fourth byte from the end, 0 for other
// extensions.
int FindImageType(const char* name);
