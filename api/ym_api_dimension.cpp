/*
 * Turns points handed in by a host into dimensions of the active operation's drawing and answers
 * the new object's address as a handle. Each entry point leaves with 0 before allocating when
 * there is no drawing, then fills a new dimension through its setters, builds it where it should
 * show at once and hands it to add_built. The three-point form can instead go through
 * convert_to_block, which replaces the dimension with a block and an insert. That path switches
 * undo recording off and on, so its pause and continue calls must stay paired.
 */
#include "api/ym_api_dimension.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "core/ym_undo_redo.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_list.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_insert.h"
#include "entities/ym_lines.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/kernel.h"

namespace {

// The counter of run-time block names; lives for the process.
int g_dimension_block_counter = 0;

long handle_of(const void* p) {
  return static_cast<long>(reinterpret_cast<std::intptr_t>(p));
}

Gx_Pt point_of(const double* xyz) {
  return xyz ? Gx_Pt(xyz[0], xyz[1], xyz[2]) : Gx_Pt();
}

// The next run-time block name the drawing does not hold yet.
std::string next_block_name(const YM_Drawing& drawing) {
  // The clock is read once and only the counter moves between tries, so the loop ends at the first
  // free number. The fields are printed without padding, so different times can give the same
  // digits: month 1, day 11 and month 11, day 1 both print "111". The lookup in the drawing is
  // therefore needed even with the time in the name.
  SYSTEMTIME t{};
  GetSystemTime(&t);
  for (;;) {
    char name[96];
    std::snprintf(name, sizeof name, "%d%d%d%d%d%d%d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, g_dimension_block_counter++);
    if (!drawing.find_block(name)) return name;
  }
}

// Temporary entities of the dimension's display nodes, in node order (the caller owns
// them).
void node_entities(const YM_Dimension& dim, std::vector<YM_Drawable*>& out) {
  // A dimension whose display root is missing or of another type leaves out empty, which
  // convert_to_block takes as nothing to convert. Nodes of kinds not tested below are passed over.
  auto* root = dynamic_cast<const YM_Draw_Nodes*>(dim.draw_node());
  if (!root) return;
  const long colour = dim.general().color();
  for (const YM_Draw_Node* n = root->node_list().head(); n; n = n->next()) {
    if (auto* solid = dynamic_cast<const YM_Draw_Solid*>(n)) {
      auto* s = new YM_Solid();
      s->corners().init(solid->count, solid->points);
      s->general().color(colour);
      out.push_back(s);
    } else if (auto* sets = dynamic_cast<const YM_Draw_Lines_Sets*>(n)) {
      Gx_Void_List lists;
      // set_to_list fills the list with point lists that this function must free. Each one is
      // deleted after its turn, the empty ones too, though those give no entity.
      sets->set_to_list(lists, Gx_Tran());
      for (Gx_Void_Node* v = lists.get_head(); v; v = v->next) {
        auto* list = static_cast<Gx_Pt_List*>(v->data);
        if (list->count > 0) {
          auto* l = new YM_Lines();
          l->init(*list);
          l->general().color(colour);
          out.push_back(l);
        }
        delete list;
      }
    } else if (auto* one = dynamic_cast<const YM_Draw_Lines_Set*>(n)) {
      if (one->get_count() > 0) {
        auto* l = new YM_Lines();
        l->init(one->get_count(), one->get_points());
        l->general().color(colour);
        out.push_back(l);
      }
    }
  }
}

// The block form of a built dimension (see the header); the answer is the insert.
long convert_to_block(YM_Dimension* dim, YM_Drawing& drawing, short recording) {
  std::vector<YM_Drawable*> temporaries;
  node_entities(*dim, temporaries);
  long answer = 0;
  // The caller paused recording before making the dimension, and the temporaries above were made
  // under that same pause. Recording resumes here so that the block, its copies and the insert
  // enter the history.
  api_rec_cmd_continue(recording);
  if (!temporaries.empty()) {
    const std::string name = next_block_name(drawing);
    auto* block = new YM_Block(Gx_Pt(), YM_String(name.c_str()), YM_String("DDD"));
    for (YM_Drawable* t : temporaries) {
      YM_Object* copy = nullptr;
      t->copy_to(copy);
      auto* c = static_cast<YM_Drawable*>(copy);
      c->build_draw();
      block->object_list().add_tail(c);
    }
    block->build_draw();
    // The block joins the drawing before the insert is given its name, because the insert is
    // handed just the name and the drawing to find it by.
    drawing.block_list().add_tail(block);
    auto* insert = new YM_Insert(Gx_Pt(), 0.0, 1.0, 1.0, 1.0);
    insert->block(YM_String(name.c_str()), drawing);
    insert->build_transf();
    insert->build_draw();
    drawing.add_object(insert);
    answer = handle_of(insert);
  }
  // The temporaries were created unrecorded, so they are deleted unrecorded as well; otherwise the
  // history would hold the removal of objects it never saw made.
  const short paused = api_rec_cmd_pause();
  for (YM_Drawable* t : temporaries) delete t;
  delete dim;
  api_rec_cmd_continue(paused);
  return answer;
}

// Adds the dimension as it stands; despite the name, some callers pass one that is not built.
long add_built(YM_Dimension* dim, YM_Drawing& drawing) {
  drawing.add_object(dim);
  return handle_of(dim);
}

}  // namespace

long api_ym_create_dimension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, short kind) {
  YM_Drawing* drawing = ym_active_drawing();
  const YM_System_Setting* settings = ym_active_settings();
  if (!drawing || !settings) return 0;
  const bool as_block = settings->get_bool_val(ym_switch_key::kDimensionAsBlock) != 0;
  // In the block form the dimension is a temporary: nothing may refer to it afterwards.
  const short recording = as_block ? api_rec_cmd_pause() : 0;
  auto* d = new YM_Dimension();
  d->dim_pt2(p1);
  d->dim_pt3(p2);
  d->flag(static_cast<unsigned char>(kind));
  Gx_Pt a, b;
  bool built = true;
  if (kind == 0) {
    // With p1 (0,0), p2 (10,5) and p3 (4,8), 4 lies within 0 to 10, so the line runs from (0,8) to
    // (10,8) with the text at (5,8). With p3 (12,3) it runs from (12,0) to (12,5) with the text at
    // (12,2.5). The line's z is 0 whatever the inputs hold.
    if (std::min(p1.x, p2.x) <= p3.x && p3.x <= std::max(p1.x, p2.x)) {
      a = Gx_Pt(p1.x, p3.y, 0);
      b = Gx_Pt(p2.x, p3.y, 0);
    } else {
      a = Gx_Pt(p3.x, p1.y, 0);
      b = Gx_Pt(p3.x, p2.y, 0);
    }
  } else if (kind == 1) {
    // Both ends are projected onto the line through p3: p1 (0,0), p2 (10,0) and p3 (4,3) give a
    // (0,3) and b (10,3).
    const Gx_Vec u = normalise(p1 - p2);
    a = proj_pt_to_line(p1, p3, u);
    b = proj_pt_to_line(p2, p3, u);
  } else {
    built = false;
  }
  if (built) {
    d->definition_pt(b);
    d->text_mid(a + (b - a) / 2.0);
    d->build_draw();
  }
  // Recording was paused for the block form alone, and convert_to_block resumes it. A return added
  // between the pause and this point would leave recording off.
  if (!as_block) return add_built(d, *drawing);
  return convert_to_block(d, *drawing, recording);
}

long api_ym_create_dimension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, const Gx_Pt& p4,
                             const Gx_Pt& p5, short kind) {
  YM_Drawing* drawing = ym_active_drawing();
  if (!drawing) return 0;
  auto* d = new YM_Dimension();
  d->dim_pt2(p1);
  d->dim_pt3(p2);
  d->dim_pt4(p3);
  d->definition_pt(p4);
  d->arcdef_pt(p5);
  d->flag(static_cast<unsigned char>(kind));
  d->build_draw();
  return add_built(d, *drawing);
}

long api_ym_create_dimension(const char* text, const char* block_name, const char*,
                             const double* p1, const double* p2, const double* p3, const double* p4,
                             const double* p5, const double* p6, const double* p7, double r1,
                             double r2, double r3, double r4, double r5, double r6, int kind) {
  YM_Drawing* drawing = ym_active_drawing();
  if (!drawing) return 0;
  auto* d = new YM_Dimension();
  d->dim_text(text);
  d->block_name(block_name, *drawing);
  d->definition_pt(point_of(p1));
  d->text_mid(point_of(p2));
  d->insert_pt(point_of(p3));
  d->dim_pt2(point_of(p4));
  d->dim_pt3(point_of(p5));
  d->dim_pt4(point_of(p6));
  d->arcdef_pt(point_of(p7));
  d->leader_len(r1);
  d->dim_angle(r2);
  d->hor_dir(r3);
  d->oblique_angle(r4);
  d->text_angle(r5);
  d->block_angle(r6);
  // Only the low byte is kept, so 0x104 is stored as 4.
  d->flag(static_cast<unsigned char>(kind & 0xFF));
  return add_built(d, *drawing);
}

long api_ym_create_radius_demension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, short kind) {
  YM_Drawing* drawing = ym_active_drawing();
  if (!drawing) return 0;
  auto* d = new YM_Dimension();
  d->dim_pt4(p1);
  d->definition_pt(p2);
  d->text_mid(p3);
  d->flag(static_cast<unsigned char>(kind));
  d->build_draw();
  return add_built(d, *drawing);
}

long api_ym_create_len_dimension(YM_Drawable* entity, const Gx_Pt& p1, const Gx_Pt& p2,
                                 const Gx_Pt& p3, const char*, const char*) {
  YM_Drawing* drawing = ym_active_drawing();
  if (!drawing) return 0;
  auto* d = new YM_Dimension();
  // The entity is tested for null and not read otherwise. The flag is not written on either
  // branch, so it keeps the value the constructor gave it.
  if (!entity) {
    d->definition_pt(p1);
    d->dim_pt2(p1);
    d->dim_pt3(p2);
    d->dim_pt4(p3);
    d->text_mid(p3);
    d->build_draw();
  }
  return add_built(d, *drawing);
}
