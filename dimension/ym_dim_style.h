#pragma once
// YM_Dim_Style (object id 21, object type 1): the colours, sizes and text settings with
// which a dimension builds its extension lines, dimension lines and arcs, arrowheads and
// measurement text. Every dimension owns one; the drawing's dimension-style list holds
// the styles the creation API makes for the host.
//
// Fields:
//   color()[0]    extension lines            (settings long 11, default 0x00FFFF)
//   color()[1]    measurement text           (settings long 9,  default 0xFFFF00)
//   color()[2]    dimension lines, arcs and arrowheads (settings long 8, 0xFF00FF)
//   int_val()[i]  13 values, settings long 30 + i cut to 16 bits; [4] (kDecimalPlaces)
//                 is the number of decimals of the measurement text, the others are the
//                 host's
//   real_val()[i] 16 values, settings double 10 + i; the engine reads [1] arrowhead
//                 length, [5] extension past the dimension line, [6] gap between the
//                 measured point and its extension line, [7] text distance from the
//                 dimension line, [15] text height (copied into the text style when the
//                 style is constructed only)
//   text_style()  the embedded text style the measurement text is stroked with: the
//                 text-style defaults (load_default), height real_val[15], ali_flag 2
//                 (centred). Owned by the style; its font libraries are shared through
//                 the font cache and never owned. Dimensions rewrite its angle for every
//                 text they stroke.
// Writes through the pointers record no undo and rebuild nothing.
//
// Without an active operation the settings defaults are used (as entity attributes are).
//
// YM_Arrow: a small value class for the host that paints one filled arrowhead triangle
// onto a device context (the engine's dimensions build arrowhead display nodes instead).
// Its kind, point and two doubles are the host's; draw takes everything as arguments.
#include "core/ym_object.h"
#include "core/ym_string.h"
#include "platform/gx/gx_pt.h"
#include "platform/win/win_types.h"
#include "text/ym_text_style.h"

class Gx_Tran;
class YM_Drawing;

class YM_Dim_Style : public YM_Attribute {
 public:
  static constexpr int kColorCount = 3;
  static constexpr int kIntCount = 13;
  static constexpr int kRealCount = 16;
  // Indexes the engine reads.
  static constexpr int kExtLineColor = 0;
  static constexpr int kTextColor = 1;
  static constexpr int kDimLineColor = 2;
  static constexpr int kDecimalPlaces = 4;
  static constexpr int kArrowLength = 1;
  static constexpr int kExtBeyondLine = 5;
  static constexpr int kExtGap = 6;
  static constexpr int kTextOffset = 7;
  static constexpr int kTextHeight = 15;

  // From the active operation's settings (see above); the name empty.
  YM_Dim_Style();
  // Every field, the embedded text style included (its libraries shared). The root part
  // (list links and header) is not copied: a copy belongs to no list.
  YM_Dim_Style(const YM_Dim_Style& other);
  YM_Dim_Style& operator=(const YM_Dim_Style& other);
  ~YM_Dim_Style() override;

  YM_ID object_id() const override { return kIdDimStyle; }
  // name, colours, int_val and real_val into target; the target's text style stays.
  void copy_to(YM_Dim_Style& target) const;
  // The engine's copy protocol: a null target receives a full copy (text style included),
  // an existing style the copy above; then the root fields. A target of another kind is
  // left alone. True.
  bool copy_to(YM_Object*& target) override;
  // Every value the dimension draws with: copy_to above and the text style's values
  // (fonts, sizes, flags; its name and buffers stay the target's).
  void copy_values_to(YM_Dim_Style& target) const;

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  void name(const char* n);
  // The name as 8-bit text ("" when empty or UTF-16).
  const char* char_name() const;

  long* color() { return color_; }
  const long* color() const { return color_; }
  unsigned short* int_val() { return int_val_; }
  const unsigned short* int_val() const { return int_val_; }
  double* real_val() { return real_val_; }
  const double* real_val() const { return real_val_; }
  YM_Text_Style& text_style() { return text_style_; }
  const YM_Text_Style& text_style() const { return text_style_; }

  // Does nothing.
  void build(YM_Drawing* drawing);

 private:
  void copy_fields_(const YM_Dim_Style& other);
  YM_String name_;
  long color_[kColorCount] = {0x00FFFF, 0xFFFF00, 0xFF00FF};
  unsigned short int_val_[kIntCount] = {};
  double real_val_[kRealCount] = {};
  YM_Text_Style text_style_;
};

class YM_Arrow {
 public:
  YM_Arrow() = default;
  YM_Arrow(const YM_Arrow&) = default;
  YM_Arrow& operator=(const YM_Arrow&) = default;
  virtual ~YM_Arrow();

  // The triangle of the tip and the two base corners tip + dir * length +- side * width
  // / 2 (side = the unit normal to the right of dir: dir points from the tip back to the
  // base), each times to_device, filled with api_ym_draw_triangle in the pen and brush
  // selected into hdc. `kind` is not used. Nothing for a null hdc.
  void draw(HDC hdc, Gx_Tran& to_device, unsigned char kind, Gx_Pt& tip, const Gx_Uvec& dir,
            const double& length, const double& width);

  unsigned char kind() const { return kind_; }
  void kind(unsigned char k) { kind_ = k; }
  const Gx_Pt& point() const { return point_; }
  void point(const Gx_Pt& p) { point_ = p; }
  double value1() const { return value1_; }
  void value1(double v) { value1_ = v; }
  double value2() const { return value2_; }
  void value2(double v) { value2_ = v; }

 private:
  unsigned char kind_ = 0;
  Gx_Pt point_;
  double value1_ = 0.0;
  double value2_ = 0.0;
};
