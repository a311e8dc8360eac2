#pragma once
// YM_General: the common attribute record embedded in every entity: colour (COLORREF),
// display width (pixels), line scale, width and thickness (drawing units), layer and
// line type (table records of the drawing, not owned), the switch byte and byclock.
//
// Own virtual table: destructor, copy_to. The record is embedded in YM_Drawable; its
// copy_to writes the attributes into the YM_General of a target entity.
//
// Defaults come from the active operation when one exists: colour = settings long entry
// 1, display width = long entry 13, line scale / width / thickness = double entries
// 1 / 2 / 3, layer = its current layer. Without an operation: colour 0, display width 0,
// line scale 1.0, width 0.0, thickness 0.0, no layer.
//
// Storage: colour and display width are held in 32 bits each, which every COLORREF and
// pixel width fits. Both writers take any long, so a value outside 32 bits is kept whole
// in a side table keyed by the record (a bit of the record says so): every value reads
// back exactly as written, and copies and destruction carry or release it.

#include <cstdint>

class YM_Layer;
class YM_Line_Type;
class YM_Object;

class YM_General {
 public:
  // Switch bits of flag().
  static constexpr unsigned char kVisible = 0x01;
  static constexpr unsigned char kLocked = 0x02;
  static constexpr unsigned char kFrozen = 0x04;
  static constexpr unsigned char kPlot = 0x08;
  static constexpr unsigned char kDisabled = 0x10;

  YM_General();
  YM_General(const YM_General& other);  // every field, the flag byte and byclock too
  YM_General& operator=(const YM_General& other);
  virtual ~YM_General() {
    if (wide_) forget_wide_();
  }

  // Writes colour, line scale, width, thickness, layer, line type and display width into
  // the YM_General of `target`, which must be null or a YM_Drawable (an entity). The flag
  // byte and byclock are not copied. False for a null target (nothing made), else true.
  virtual bool copy_to(YM_Object*& target);

  long color() const { return (wide_ & kWideColor) ? wide_value_(kWideColor) : color_; }
  void color(long c) {
    if (!wide_ && c == static_cast<std::int32_t>(c))
      color_ = static_cast<std::int32_t>(c);
    else
      store_wide_(kWideColor, c);
  }
  long display_color() const { return color(); }
  void display_color(long c) { color(c); }
  long display_width() const {
    return (wide_ & kWideWidth) ? wide_value_(kWideWidth) : display_width_;
  }
  void display_width(long w) {
    if (!wide_ && w == static_cast<std::int32_t>(w))
      display_width_ = static_cast<std::int32_t>(w);
    else
      store_wide_(kWideWidth, w);
  }
  double line_scale() const { return line_scale_; }
  void line_scale(double s) { line_scale_ = s; }
  double width() const { return width_; }
  void width(double w) { width_ = w; }
  double thickness() const { return thickness_; }
  void thickness(double t) { thickness_ = t; }
  YM_Layer* layer() const { return layer_; }
  void layer(YM_Layer* l) { layer_ = l; }
  YM_Line_Type* line_type() const { return line_type_; }
  void line_type(YM_Line_Type* t) { line_type_ = t; }
  unsigned char flag() const { return flag_; }
  void flag(unsigned char f) { flag_ = f; }
  bool byclock() const { return byclock_; }
  void byclock(bool on) { byclock_ = on; }

  // false while frozen, else bit 0.
  bool visibility() const { return (flag_ & kFrozen) == 0 && (flag_ & kVisible) != 0; }
  bool lock() const { return (flag_ & kLocked) != 0; }
  bool freeze() const { return (flag_ & kFrozen) != 0; }
  bool plot() const { return (flag_ & kPlot) != 0; }
  bool is_disable() const { return (flag_ & kDisabled) != 0; }
  void visibility(bool on) { set_bit_(kVisible, on); }
  void lock(bool on) { set_bit_(kLocked, on); }
  void freeze(bool on) { set_bit_(kFrozen, on); }
  void plot(bool on) { set_bit_(kPlot, on); }
  bool disable(bool on) {
    set_bit_(kDisabled, on);
    return on;
  }

 private:
  void set_bit_(unsigned char bit, bool on) { flag_ = on ? (flag_ | bit) : (flag_ & ~bit); }

  // Bits of wide_: the field's value lives in the side table.
  static constexpr unsigned char kWideColor = 0x01;
  static constexpr unsigned char kWideWidth = 0x02;
  // The value of the field `bit` from the side table.
  long wide_value_(unsigned char bit) const;
  // Writes the field `bit`: in place when the value fits 32 bits (its side entry dropped),
  // else into the side table.
  void store_wide_(unsigned char bit, long value);
  // Drops the record's side entry.
  void forget_wide_();

  std::int32_t color_ = 0;
  std::int32_t display_width_ = 0;
  double line_scale_ = 1.0;
  double width_ = 0.0;
  double thickness_ = 0.0;
  YM_Layer* layer_ = nullptr;
  YM_Line_Type* line_type_ = nullptr;
  unsigned char flag_ = kVisible;
  bool byclock_ = false;
  unsigned char wide_ = 0;  // kWideColor, kWideWidth
};
