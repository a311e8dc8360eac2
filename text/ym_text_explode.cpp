/*
 * Turns the stroke polylines of already built texts into separate drawing entities, either
 * multi-segment lines or one hatch bounded by the strokes. Both routes take fresh point lists from
 * stroke_lists and release them through free_lists once their points have been used. The three
 * explosion calls differ in which texts they pass to explode_one and in whether the new lines are
 * reported back. The hatch route works on the active drawing and settings rather than on a drawing
 * passed in.
 */
#include "text/ym_text_explode.h"

#include <cstring>
#include <string>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_lines.h"
#include "entities/ym_make.h"
#include "fonts/ym_font_library.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "text/ym_compound_text_p.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_trace_text.h"

namespace {

// The stroke polylines of a text's display node, one new point list each (the caller
// deletes them); empty when the node is not a several-polyline node.
void stroke_lists(YM_Text& text, Gx_Void_List& lists) {
  const auto* node = dynamic_cast<const YM_Draw_Lines_Sets*>(text.draw_node());
  if (node) node->set_to_list(lists, Gx_Tran());
}

// The list holds untyped pointers, so the cast is what lets delete run the right destructor;
// remove_all then drops the dangling pointers.
void free_lists(Gx_Void_List& lists) {
  for (void* p : lists) delete static_cast<Gx_Pt_List*>(p);
  lists.remove_all();
}

// The common step: one multi-segment line per stroke, in the text's colour.
void explode_one(YM_Text& text, YM_Drawing& drawing, Gx_Void_List* out) {
  Gx_Void_List lists;
  stroke_lists(text, lists);
  for (void* p : lists) {
    auto* list = static_cast<Gx_Pt_List*>(p);
    if (list->get_count() == 0) continue;
    // Starts null so that a failed make shows as null below, and that stroke alone is skipped.
    YM_Lines* lines = nullptr;
    api_ym_make_lines(lines, *list);
    if (!lines) continue;
    lines->general().color(text.general().color());
    lines->build_draw();
    drawing.add_object(lines);
    if (out) out->add(lines);
  }
  free_lists(lists);
}

}  // namespace

bool api_explode_text(YM_Text* text, short, YM_Drawing* drawing, Gx_Void_List&) {
  // True means the inputs were usable, not that lines were made: a node without strokes also
  // answers true.
  if (!text || !text->draw_node() || !drawing) return false;
  explode_one(*text, *drawing, nullptr);
  return true;
}

bool api_explode_mtext(YM_Mtext* mtext, short, YM_Drawing* drawing, Gx_Void_List&) {
  if (!mtext || !drawing) return false;
  for (void* p : mtext->text_list()) {
    auto* piece = static_cast<YM_Text*>(p);
    // A piece without a display node is passed over and the others are still exploded.
    if (piece->draw_node()) explode_one(*piece, *drawing, nullptr);
  }
  return true;
}

bool api_explode_tracetext(YM_Trace_Text* text, short, YM_Drawing* drawing, Gx_Void_List& out) {
  if (!text || !drawing) return false;
  for (void* p : text->text_list()) {
    auto* character = static_cast<YM_Text*>(p);
    if (character->draw_node()) explode_one(*character, *drawing, &out);
  }
  return true;
}

long api_create_hatch_by_text(YM_Text* text, const char* pattern, double angle, double scale) {
  if (!text || !text->draw_node()) return 0;
  const YM_Font_Library* lib = text->text_style().font_lib();
  if (!lib || lib->font_type() != YM_Font_Library::kTtfFont) return 0;
  YM_Drawing* drawing = ym_active_drawing();
  const YM_System_Setting* settings = ym_active_settings();
  if (!drawing || !settings) return 0;

  Gx_Void_List lists;
  stroke_lists(*text, lists);
  Gx_Void_List loops;
  for (void* p : lists) {
    auto* list = static_cast<Gx_Pt_List*>(p);
    if (list->get_count() < 3) continue;
    auto* loop = new Gx_Loop();
    // The points are copied into the loop, so the stroke lists can be freed before the hatch is
    // built.
    for (const Gx_Pt_Node* n = list->get_head(); n; n = n->next) loop->add(n->pt);
    loops.add(loop);
  }
  free_lists(lists);
  if (loops.is_empty()) return 0;

  auto* hatch = new YM_Hatch();
  for (void* p : loops) hatch->loop_add(p);
  // Only the pointers are dropped here; the loops themselves have been handed to the hatch and
  // must not be deleted.
  loops.remove_all();
  hatch->general().color(settings->get_long_val(ym_long_key::kEntityColor));
  YM_Hatch_Type& type = *hatch->get_hatchtype();
  type.name() = "LINES";
  // The pattern text is read up to its first 255 bytes.
  const std::string text_part = pattern ? std::string(pattern, strnlen(pattern, 255)) : "";
  if (ym_compound_text::equal_nocase(text_part.c_str(), "SOLID") ||
      ym_compound_text::equal_nocase(text_part.c_str(), "_SOLID")) {
    type.name() = text_part.c_str();
  } else {
    std::size_t start = 0;
    // For "a;;b" (size 4) start goes 0, 2, 3, 5: "a" is added, the empty piece at 2 is skipped,
    // "b" is added, and 5 ends the loop. A null pattern gives one empty piece, so no definition
    // line is added.
    while (start <= text_part.size()) {
      std::size_t stop = text_part.find(';', start);
      if (stop == std::string::npos) stop = text_part.size();
      if (stop > start) type.add_define_string(text_part.substr(start, stop - start).c_str());
      start = stop + 1;
    }
    type.angle(angle);
    type.scale(scale);
  }
  hatch->build_draw();
  drawing->add_object(hatch);
  return 1;
}
