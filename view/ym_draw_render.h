#pragma once
// YM_Draw_Render: one view of one drawing in one window.
//
// It holds the zoom transform Z chosen by the user and derives from it the
// drawing-to-screen transform T (compute_transf), and paints the drawing in retained mode
// into an off-screen surface (Gx_Qdc) that it copies to the window. The surface is
// re-rendered only while the update flag is set; otherwise a paint only copies it. Around
// the entities a full re-render paints the background (colour or image), the axis icon
// and grids, the selection overlay, an array-copy preview, the active tool's feedback and
// the rulers. The view also keeps the display list: the entities it painted in its last
// full re-render and those painted or redrawn one by one since (snapping looks only at
// these).
//
// Owns: the surface, the view history (YM_View_Undo_Redo, created and bound by the
// constructor) and the background image (bk_image, which the host may set; deleted with
// the view). Does not own: the operation, the drawing, the layout, the entities of the
// display list.
//
// Who calls: YM_Operation (init through its view list, painting, invalidation, partial
// redraws, view commands), the host (resize on WM_SIZE, update_flag after its paint,
// export), snapping (display list, transforms), the view history.
//
// Units: T maps drawing units to client pixels of the window; its uniform scale is pixels
// per drawing unit. Device points are transformed by T and truncated toward zero.
//
// The drawing-to-screen transform, with s the uniform scale of Z and t its translation:
//   T = translate(t) * scale(s) * [reflect X when g_x_dir is false]
//       * [reflect Y when g_y_dir is true] * [rotate pi/2, reflect Y when g_x_y_jiaohuan]
//       * translate(20, 20)
// (A * B applies A first.) The 20 pixels leave room for the rulers. compute_transf keeps
// the previous T while the surface is 1 pixel or less in either direction; it works from
// the surface's current size, so a surface that was once 20 pixels wide or high (usable
// size 0) recovers as soon as it is larger. init and resize compute T once the surface
// has its size.
//
// Culling (the paint loop, partial repaints, the overlay and raster export): an entity
// box B meets a world box V when their x ranges [lt.x, rb.x] intersect, touching
// included, and so do their y ranges [rb.y, lt.y] while g_y_dir is set, or the spans
// between the smaller and the larger y of each box's corners while it is clear. The paint
// loops paint entities of the host kinds 70, 100 and 101 even when they fail the test.
//
// Visibility in the paint loops: an entity with a layer is visible when the layer is
// neither frozen nor invisible; one without a layer when its status is exactly 1 (draw,
// draw_all, redraw_rect) or not 0 (array-copy preview).
//
// Update-flag protocol: whatever changes the picture calls invalidate (directly or through
// YM_Operation::invalidate), which sets the flag and invalidates the whole client area;
// the host's WM_PAINT handler calls draw, which re-renders while the flag is set and
// always copies. The view never clears the flag; the host clears it with
// update_flag(false) when later paints should only copy. Partial repaints (redraw_rect,
// redraw_list, redraw_object, draw_object) bypass the flag and paint on the window at
// once; the surface keeps its old content until the next full re-render.
//
// Requirements: the paint routines need a drawing and an operation bound by init (they
// do nothing without them); they read the settings of the view's operation.
//
// Copying: a view owns its history, its surface handles and its background image, so it
// is not copyable.
//
// Zoom and pan (ym_zoom.cpp) change only Z and then run compute_transf; they record nothing
// in the view history (the host records with YM_Operation::record_trans). A command that
// would take the scale of Z outside its limits, or would leave Z or T with a coordinate
// that is not finite (NaN or infinite factors, points and vectors, pans that overflow),
// changes nothing and answers false.
//
// Tool feedback: a full re-render paints the active tool's collected (non-XOR) feedback
// between the array-copy preview and the rulers (YM_Rubber::draw_no_xor); a paint that
// copies onto the window puts the tools' XOR feedback back over it, and the partial
// repaints take it off the window before they paint and put it back afterwards, so that
// the feedback shown and the feedback the rubbers count as shown stay the same.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"
#include "view/ym_box_index.h"
#include "view/ym_coor_lines.h"

class CxImage;
class YM_Drawable;
class YM_Drawing;
class YM_Layout;
class YM_Object_List;
class YM_Operation;
class YM_View_Undo_Redo;

class YM_Draw_Render {
 public:
  // Pixels kept free at the left and top edges for the rulers.
  static constexpr int kRulerMargin = 20;
  // Pixels by which partial repaints grow the screen box of the changed entities.
  static constexpr int kRedrawGrow = 4;
  // Colour of locked entities in the full re-render and of the array-copy preview.
  static constexpr COLORREF kLockColor = 0xAAAA55;

  // Largest raster export, in pixels per side and in all (see export_image). Bigger
  // pictures are refused with false.
  static constexpr long kExportMaxSide = 16384;
  static constexpr long long kExportMaxPixels = 1LL << 26;  // 64 Mpixels, 256 MB of bitmap

  // Identity transforms, empty display list, usable size 290 x 210, no drawing, layout,
  // operation or links, update flag clear, a new view history bound to this view, no
  // background image, preview of 1 x 1, mouse and origin points (0, 0).
  YM_Draw_Render();
  YM_Draw_Render(const YM_Draw_Render&) = delete;
  YM_Draw_Render& operator=(const YM_Draw_Render&) = delete;
  // Deletes the view history and the background image.
  ~YM_Draw_Render();

  // Binds the view: operation, the operation's window (as the surface's window), the
  // operation's drawing, the layout (null: model space). With a window the surface is
  // sized to its client area (init_quick_dc) and T is computed. A null op unbinds.
  void init(YM_Operation* op, YM_Layout* layout);

  // Rebuilds T from Z and the orientation flags (see above).
  void compute_transf();
  // Sizes the surface to the window's client area, recomputes T and rebuilds the
  // visible world box (the device rectangle mapped through T^-1). Without a window the
  // surface keeps its device rectangle. The host calls it when the window size changes.
  void resize();
  // Sizes the surface to the window's client area (the HDC is not used).
  void init_quick_dc(HDC hdc);

  // The paint handler: re-renders the surface while the update flag is set, then always
  // copies it to hdc (a null hdc: nothing is copied).
  void draw(HDC hdc);
  // Plain re-render of the visible entities only (background colour, no image, grid,
  // overlay, preview, feedback or rulers; locked entities in their own colour), then
  // the copy to hdc. The display list and the update flag are untouched.
  void draw_all(HDC hdc);
  // The selection overlay: every selected entity that meets the surface's visible world
  // box, dashed in the selection colour (settings long entry 3), with its grips when its
  // show_key_points byte is set; each painted entity is appended to the display list.
  void draw_select_list(Gx_Tran& view, Gx_Qdc& surface);

  // Partial repaint straight onto the window: the rectangle r (client pixels) is
  // repainted from the drawing into a temporary surface and copied to the window. Only
  // the part of r inside the client area is painted. With a background image the whole
  // window is invalidated instead (as invalidate).
  void redraw_rect(RECT& r);
  // redraw_rect of the screen box of the list's entities (YM_Drawable*), grown by 4
  // pixels. The box is the smallest rectangle holding both mapped corners of the list's
  // bounding box, so mirrored or upward-pointing axes repaint the right area. Nothing for
  // an empty list.
  void redraw_list(Gx_Void_List& entities);
  // Appends e to the display list unless it is there, then redraw_list of e alone.
  void redraw_object(YM_Drawable* e);
  // Paints e onto the window with a one-pixel pen of e's colour and appends it to the
  // display list unless it is there. Nothing is painted into the surface.
  void draw_object(YM_Drawable* e);

  // Update flag := true; with a window, its whole client area is invalidated with erase.
  void invalidate();
  void redraw_all() { invalidate(); }
  void update_flag(bool on) { update_flag_ = on; }
  bool update_flag() const { return update_flag_; }

  // ---- zoom and pan (ym_zoom.cpp) ------------------------------------------------------
  // Limits of the scale of Z, both included: scale_view keeps it within the first pair,
  // set_zoom_transf (and so zoom_window and zoom_all) within the second.
  static constexpr double kScaleViewMin = 0.001;
  static constexpr double kScaleViewMax = 10000.0;
  static constexpr double kZoomMin = 1e-8;
  static constexpr double kZoomMax = 1e9;
  // Pixels that zoom_window leaves free across the client area (half on each side).
  static constexpr int kZoomWindowMargin = 40;

  // Zooms by f about the centre of the surface (its device rectangle's middle, each half
  // an integer division) / about the client point (x, y): the drawing point under that
  // pixel stays under it. Refused (false, nothing changes) when the new scale would lie
  // outside [kScaleViewMin, kScaleViewMax] (so f of 0 or below) or f is not finite.
  bool scale_view(double f);
  bool scale_view(double f, int x, int y);
  // Z := Z * translate(to - from) (drawing units before the scale of Z); the scale is
  // unchanged. False (nothing changes) for a vector that is not finite or a pan that
  // would make T not finite.
  bool pan_view(const Gx_Pt& from, const Gx_Pt& to);
  bool pan_view(Gx_Vec v);
  // Z := Z * translate(v) * scale(s). Refused (false) when the new scale would lie outside
  // [kZoomMin, kZoomMax], s is not finite, or Z or T would not be finite.
  bool set_zoom_transf(Gx_Vec& v, double s);
  // Fits the box spanned by p1 and p2 into the client area less kZoomWindowMargin pixels
  // (with the axes swapped, g_x_y_jiaohuan, the box's width is fitted to the height).
  // The scale step is refused outside the set_zoom_transf limits; the box is placed in any
  // case. shift_by_origin true: the drawing origin moves to where p1 was on screen.
  // False: the box's screen left edge goes to x = origin point x; vertically, under g_y_dir
  // its lower screen edge goes to (origin y + E) / 2, else its upper screen edge to
  // origin y + (H - E) / 2 (E: the box's new screen height, H: client height less the
  // margin). The origin point is the one of SetOriPt; while it is still (0, 0) (never
  // set) the corner these formulas expect is taken instead: (20, 20), under g_y_dir
  // (20, surface height), which centres the box vertically.
  // Nothing (false) for a box of no width or no height on screen, a coordinate that is
  // not finite, or a surface not wider and higher than the margin.
  bool zoom_window(const Gx_Pt& p1, const Gx_Pt& p2, bool shift_by_origin);
  // Fits the boxes of the visible entities of the active list (layer neither frozen nor
  // invisible; without a layer, status not 0), leaving out inserts (id 45) of an empty
  // block (box corners within resabs) and boxes with a coordinate that is not finite (an
  // infinite construction line would make T infinite): the rulers forget their mouse
  // marks, zoom_window(box, false), update flag and invalidate. False (nothing changes)
  // when no entity counts.
  bool zoom_all();

  // ---- accessors ---------------------------------------------------------------------
  // T itself (callers may read and, with care, write it).
  Gx_Tran& drawing_to_screen() { return transf_; }
  // T^-1.
  Gx_Tran screen_to_drawing() const { return transf_.inverse(); }
  Gx_Tran zoom_transf() const { return zoom_transf_; }
  // Replaces Z; the caller runs compute_transf.
  void zoom_transf(Gx_Tran z) { zoom_transf_ = z; }
  Gx_Tran zoom3d_transf() const { return zoom3d_transf_; }
  void zoom3d_transf(Gx_Tran& z) { zoom3d_transf_ = z; }
  bool zoom3d_flag() const { return zoom3d_flag_; }
  void zoom3d_flag(bool on) { zoom3d_flag_ = on; }
  bool printing() const { return printing_; }
  void printing(bool on) { printing_ = on; }
  // Usable size: the surface size less 20 pixels, as of the last compute_transf that
  // went on (290 x 210 before the first).
  double usable_width() const { return usable_width_; }
  double usable_height() const { return usable_height_; }
  // The painter of the axis icon, grids and rulers (embedded).
  YM_Coor_Lines& coor_lines() { return coor_lines_; }
  YM_Drawing* drawing() const { return drawing_; }
  void drawing(YM_Drawing* d) { drawing_ = d; }
  YM_Layout* layout() const { return layout_; }
  void layout(YM_Layout* l) { layout_ = l; }
  // The view history, owned by the view.
  YM_View_Undo_Redo* view_undo_redo() const { return view_undo_redo_; }
  // The origin point zoom_window places a fitted box by ((0, 0) until set; while it is
  // (0, 0) zoom_window uses the corner its placement expects instead).
  void SetOriPt(POINT p) { ori_pt_ = p; }
  POINT GetOriPt() const { return ori_pt_; }
  void set_mouse_pos(POINT p) { mouse_pos_ = p; }
  POINT get_mouse_pos() const { return mouse_pos_; }
  void get_dc_rect(RECT& r) const { r = qdc_.GetDrawRect(); }
  // The visible world box of the surface.
  Gx_Rect& drw_rect() { return qdc_.drw_rect(); }
  Gx_Qdc& quick_dc() { return qdc_; }
  HDC get_quick_dc() const { return qdc_.GetDC(); }
  YM_Draw_Render* next() const { return next_; }
  YM_Draw_Render* prev() const { return prev_; }
  void next(YM_Draw_Render* v) { next_ = v; }
  void prev(YM_Draw_Render* v) { prev_ = v; }
  YM_Operation* operation() const { return operation_; }
  // Entities painted by the last full re-render and by partial repaints since; not owned.
  // A partial repaint appends only entities not listed yet, so repeated partial repaints
  // under a selection do not grow it.
  Gx_Void_List& display_list() { return display_list_; }
  // The entries of the display list whose entities may meet the world box `box`, in
  // display-list order and as often as they are listed, for a search with a box test of its
  // own (snapping): every entry whose entity's box, taken between the smaller and the
  // larger of its corners' coordinates on each axis, meets `box` so taken (touching
  // included) is in `out`, and so is every entry whose box is not finite; others may be.
  // Entities of the active list are found through the spatial index; the few listed
  // entities outside it are always passed on. What is derived from the display list is
  // rebuilt after the view's own changes to it and whenever its count or its first or last
  // node changes; a caller that rewrites entries in place through display_list() must
  // change the count (remove_all first, as the operation does).
  void display_entities_near(const Gx_Rect& box, std::vector<YM_Drawable*>& out);
  // The drawables of `list` that may meet the world box `box`, in list order (see
  // YM_Box_Index::candidates), through the view's spatial index. Valid until the next
  // query of the index (any paint of this view): callers that may paint copy it.
  const std::vector<YM_Drawable*>& entities_near(const YM_Object_List& list, const Gx_Rect& box) {
    return box_index_.candidates(list, box);
  }
  // Drops every entry of the display list whose entity is in `gone` (entities that leave
  // the drawing).
  void forget_entities(const std::unordered_set<const void*>& gone);

  // Kept for the host; they do nothing.
  void draw_drawing(HDC, YM_Drawing&) {}
  void draw_slow(HDC, YM_Drawing&) {}
  void draw3d_drawing(HDC, YM_Drawing&) {}
  void draw_on_memdc(HDC) {}
  void draw_on_memdc(HDC, Gx_Rect&, YM_Drawing&) {}

  // ---- raster export --------------------------------------------------------------------
  // Paints the entities of the active list whose boxes meet `box` (whatever their layer
  // or status) into a bitmap `height` pixels high and as wide as the box's aspect asks
  // (drawing y up, the box fitted and centred), each with a one-pixel pen of its colour
  // (inverted when it equals `background`) on a `background` fill; then puts the bitmap
  // on the clipboard (empty or null file name; the clipboard then owns it) or saves it through
  // CxImage at `dpi` in the format of the file's extension (bmp, gif, tif/tiff, png,
  // wmf, anything else JPEG). The third and fifth arguments are ignored.
  // False: a box under 0.001 wide or high, a picture of 1 pixel or less in either
  // direction, a picture past kExportMaxSide or kExportMaxPixels or one the GDI cannot
  // make (both with the message box "The image is too large,Out of memery! ..."), no
  // bound operation or drawing, a clipboard that cannot be opened or refuses the bitmap
  // (the bitmap is then deleted), or a save that fails.
  bool export_image(const char* file, Gx_Rect& box, long, long height, short, long background,
                    long dpi);
  // The older form: a picture of width x height, only visible entities (see above) and
  // no box culling, no resolution; the same caps, the same answers. The fifth and
  // seventh arguments are ignored.
  bool export_image_old(const char* file, Gx_Rect& box, long width, long height, short,
                        long background, long);

  // ---- public host fields (no setters: the host writes them directly) -------------------
  // Background image, owned by the view once set (deleted by the destructor); null: the
  // background colour (settings long entry 0) is used.
  CxImage* bk_image = nullptr;
  // 0, 1, 2: the image stretched over the surface; other values: background colour, then
  // the image in its own size at (image_x, image_y).
  short image_mode = 0;
  long image_x = 0;
  long image_y = 0;
  // Array-copy preview: shown only while both counts are above 0 and one of them is
  // above 1. Gaps in drawing units; mirror 0 none, 1 columns run to negative x, 2 rows to
  // negative y, 3 both.
  long preview_rows = 1;
  long preview_cols = 1;
  double preview_row_gap = 0.0;
  double preview_col_gap = 0.0;
  long preview_mirror = 0;

 private:
  YM_Object_List* active_list_() const;
  long setting_long_(int index) const;
  void paint_background_();
  void paint_preview_();
  void paint_entities_plain_(Gx_Qdc& surface, const Gx_Rect& box);
  void note_painted_(YM_Drawable* e);
  void trim_display_list_();
  // Membership in display_list_ without a search, and an append of what is not listed.
  bool display_listed_(const void* e);
  void display_append_once_(YM_Drawable* e);
  // Enters e into display_index_ (growing it when half full); true when it was new.
  bool display_index_insert_(const void* e);
  bool try_zoom_transf_(const Gx_Tran& z);
  // True when hdc is the DC of the view's window (a paint that covers the window).
  bool copies_to_window_(HDC hdc) const;
  bool export_to_(const char* file, Gx_Rect& box, long width, long height, long background,
                  long dpi, bool old_form);

  YM_Operation* operation_ = nullptr;
  bool update_flag_ = false;
  Gx_Void_List display_list_;
  // During a full re-render: the node of display_list_ the next painted entity is written
  // into (the nodes of the previous render are reused, so a re-render allocates no node
  // per entity); null once the old nodes are used up.
  Gx_Void_Node* display_reuse_ = nullptr;
  // The entities of display_list_, for partial repaints: an open-addressing table of
  // pointers (null: free slot; a power-of-two size at least twice the entries), rebuilt
  // in place without allocating once it has grown, on first use after the list changed
  // behind it (its count differs from display_index_count_; -1: none, as after every
  // full re-render, which rewrites the list in place); then kept in step by the appends
  // of display_append_once_.
  std::vector<const void*> display_index_;
  long display_index_used_ = 0;
  long display_index_count_ = -1;
  int display_used_ = 0;
  // The spatial index of the active list's entity boxes, for the paint loops and export.
  YM_Box_Index box_index_;
  // What display_entities_near derives from the display list: its entries by position, a
  // table of positions by entity (open addressing, 0 free, else position + 1), for each
  // position the next one listing the same entity (or kNoPosition), and the positions
  // whose entities the index does not hold. Built for the key below.
  static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
  std::vector<YM_Drawable*> near_entries_;
  std::vector<std::uint32_t> near_table_;
  std::vector<std::uint32_t> near_next_;
  std::vector<std::uint32_t> near_outside_;
  std::vector<std::uint32_t> near_found_;
  std::vector<std::uint32_t> near_positions_;  // scratch of a query
  bool near_built_ = false;
  long near_version_ = -1;  // display_version_ when built
  long near_count_ = -1;
  const void* near_head_ = nullptr;
  const void* near_tail_ = nullptr;
  const YM_Object_List* near_list_ = nullptr;
  long near_rebuilds_ = -1;  // box_index_.rebuilds() when built
  // Advanced by every change the view makes to its display list.
  long display_version_ = 0;
  void build_near_(const YM_Object_List* list);
  bool rendering_ = false;
  bool printing_ = false;
  Gx_Tran transf_;
  Gx_Tran zoom_transf_;
  Gx_Tran zoom3d_transf_;
  bool zoom3d_flag_ = false;
  double usable_height_ = 290.0;
  double usable_width_ = 210.0;
  YM_Coor_Lines coor_lines_;
  YM_Drawing* drawing_ = nullptr;
  YM_Layout* layout_ = nullptr;
  Gx_Qdc qdc_;
  YM_Draw_Render* next_ = nullptr;
  YM_Draw_Render* prev_ = nullptr;
  POINT mouse_pos_{0, 0};
  POINT ori_pt_{0, 0};
  YM_View_Undo_Redo* view_undo_redo_ = nullptr;  // owned
};

// The culling test of the views and of raster export (see the file comment): true when the
// entity box `box` meets the world box `view_box`, touching included; reads g_y_dir.
bool ym_box_meets(const Gx_Rect& box, const Gx_Rect& view_box);
// Visibility of an entity in the paint loops (see the file comment); `preview` selects the
// rule of the array-copy preview for entities without a layer.
bool ym_view_entity_visible(const YM_Drawable& e, bool preview);
// A device coordinate truncated toward zero, clamped to +-2^30 first (NaN gives 0), so
// that far-away points convert safely.
int ym_device_coord(double v);
