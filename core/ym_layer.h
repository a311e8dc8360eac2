#pragma once
// Layers: named table records of a drawing that group entities and give them shared
// switches (visible, locked, frozen, plot), a line type, a width and a colour that
// entities can take over. Entities point at their layer through their common
// attributes; the drawing's layer list owns the layers. YM_Layer_Name is a bare
// layer-name record.
//
// Flag byte:  bit 0 (1) visible   bit 1 (2) locked   bit 2 (4) frozen   bit 3 (8) plot
//
// Neither class overrides copy_to, so a null target gets no clone and undo snapshots
// of layers replay nothing.

#include "core/ym_object.h"
#include "core/ym_string.h"
#include "platform/win/win_types.h"

class Gx_Void_List;
class YM_Drawing;
class YM_Line_Type;

// Object id 48. Colour is a COLORREF (0x00BBGGRR); width is kept for callers in the
// entity width's units. The line type is not owned.
class YM_Layer : public YM_Attribute {
 public:
  // The default layer: "layer0", visible only, no line type, width 0, colour 0xFFFFFF.
  YM_Layer();
  // A named layer: every switch off (not even visible), no line type, width 0, colour
  // 0xFFFFFF.
  explicit YM_Layer(const YM_String& name);
  // The whole header (links included) and every field, the name deeply.
  YM_Layer(const YM_Layer& other) = default;
  YM_Layer& operator=(const YM_Layer& other) = default;
  ~YM_Layer() override;

  YM_ID object_id() const override { return kIdLayer; }

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  // Kept for the host: 0 at construction, copied, never read by the engine.
  unsigned short id() const { return id_; }
  void id(unsigned short v) { id_ = v; }
  unsigned short width() const { return width_; }
  void width(unsigned short w) { width_ = w; }
  COLORREF color() const { return color_; }
  void color(COLORREF c) { color_ = c; }
  YM_Line_Type* line_type() const { return line_type_; }
  void line_type(YM_Line_Type* lt) { line_type_ = lt; }
  // The raw flag byte.
  unsigned char flags() const { return flags_; }

  // Visible bit set and not frozen.
  bool visibility() const { return (flags_ & kVisible) && !(flags_ & kFrozen); }
  bool lock() const { return flags_ & kLocked; }
  bool freeze() const { return flags_ & kFrozen; }
  bool plot() const { return flags_ & kPlot; }
  // Each sets or clears its own bit only.
  void visibility(bool on) { set_bit_(kVisible, on); }
  void lock(bool on) { set_bit_(kLocked, on); }
  void freeze(bool on) { set_bit_(kFrozen, on); }
  void plot(bool on) { set_bit_(kPlot, on); }

  // Appends to out (not emptied first), in list order, every entity of the drawing's
  // entity list whose layer is this layer; entities without a layer and the members of
  // blocks are not looked at. The elements are YM_Drawable*, not owned. Nothing for a
  // null drawing. Defined with the drawing database (core/ym_drawing.cpp), which it walks.
  void get_ent_list(Gx_Void_List& out, YM_Drawing* drawing);

  // -310: the name's 8-bit text (null for a UTF-16 name); every other code: null.
  const char* get_string(int code) override;

  static constexpr unsigned char kVisible = 1;
  static constexpr unsigned char kLocked = 2;
  static constexpr unsigned char kFrozen = 4;
  static constexpr unsigned char kPlot = 8;

 private:
  void set_bit_(unsigned char bit, bool on) {
    flags_ = static_cast<unsigned char>(on ? (flags_ | bit) : (flags_ & ~bit));
  }

  YM_String name_;
  unsigned short id_ = 0;
  unsigned char flags_ = 0;
  YM_Line_Type* line_type_ = nullptr;
  unsigned short width_ = 0;
  COLORREF color_ = 0xFFFFFF;
};

// Object id 49: a layer name alone.
class YM_Layer_Name : public YM_Attribute {
 public:
  // Empty name.
  YM_Layer_Name() = default;
  // Header (links included) and name.
  YM_Layer_Name(const YM_Layer_Name& other) = default;
  YM_Layer_Name& operator=(const YM_Layer_Name& other) = default;
  ~YM_Layer_Name() override;

  YM_ID object_id() const override { return kIdLayerName; }

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }

 private:
  YM_String name_;
};
