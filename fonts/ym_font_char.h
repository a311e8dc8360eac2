#pragma once
// YM_Font_Char: the glyph record of a shape-source font (object id 39, object type 1):
// the pen-down runs collected while the font is read, the packed stroke polylines and the
// pen position after the glyph, all in font units.
//
//   position_list: [run] -> [run] -> ...   each run a Gx_Void_List of owned Gx_Pt*
//   position_set:  the runs of two or more points packed into one Gx_Pt_Sets (filled by
//                  conver_list_to_set only)
//   end_pos:       where the pen stops (z 0)
//
// The reader fills the runs (new_pos_list, add_pos, set_end_pos); the host packs a glyph
// (conver_list_to_set) and places it (char_2_pts_sets, draw). The record owns its runs and
// points; copies are not offered, so no two records free the same runs.

#include "core/ym_object.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"

class Gx_Tran;

class YM_Font_Char : public YM_Attribute {
 public:
  // Code 0 (to be set), no runs, end position at the origin.
  YM_Font_Char() = default;
  explicit YM_Font_Char(unsigned short code) : code_(code) {}
  YM_Font_Char(const YM_Font_Char&) = delete;
  YM_Font_Char& operator=(const YM_Font_Char&) = delete;
  // Frees every point of every run and every run.
  ~YM_Font_Char() override;

  YM_ID object_id() const override { return kIdFontLibrary; }

  unsigned short index() const { return code_; }
  void index(unsigned short code) { code_ = code; }
  Gx_Pt_Sets& position_set() { return position_set_; }
  const Gx_Pt_Sets& position_set() const { return position_set_; }
  Gx_Void_List& position_list() { return position_list_; }
  const Gx_Void_List& position_list() const { return position_list_; }
  const Gx_Pt& end_pos() const { return end_pos_; }

  // Appends a new empty run.
  void new_pos_list();
  // Appends (x, y, 0) to the last run (a first run is started when there is none).
  void add_pos(double x, double y);
  // end_pos := (x, y, 0).
  void set_end_pos(double x, double y) { end_pos_ = Gx_Pt(x, y, 0.0); }

  // Drops the runs of fewer than two points (freeing them), then packs the remaining
  // runs in order into position_set; with no run left position_set keeps what it held.
  // The runs stay, so packing again gives the same set.
  void conver_list_to_set();
  // When position_set holds a polyline: appends a new Gx_Pt_Sets (the caller owns it) of
  // its points times t, moved by the pen's offset from the origin. In every case the pen
  // becomes end_pos times t plus the pen's offset.
  void char_2_pts_sets(Gx_Void_List& out, const Gx_Tran& t, Gx_Pt& pen) const;
  // Paints position_set through M = scale (scale, scale, 1), rotation by angle radians
  // about +Z, translation by the pen, then view, on dc with the DC's selected pen
  // (Gx_Pt_Sets::draw); the pen becomes end_pos times M.
  void draw(HDC dc, const Gx_Tran& view, double scale, double angle, Gx_Pt& pen) const;

 private:
  unsigned short code_ = 0;
  Gx_Pt_Sets position_set_;
  Gx_Pt end_pos_;
  Gx_Void_List position_list_;
};
