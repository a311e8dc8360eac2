/*
 * Adds table records, blocks, block references, images and texts to a drawing, and gathers
 * entities into blocks by cloning or by moving them. Arguments are tested before the first object
 * is constructed; the object is then filled, built where it has a picture, and linked into its
 * list. Block definition is a session: the drawing's temp_block is set when it opens, references
 * by that name bind to it meanwhile, and ending it lists the block and rebuilds the references.
 * Recording is a shared switch, paused around steps that must not enter the history, so where a
 * constructor stands relative to a guard matters.
 */
#include "api/ym_create_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "api/ym_api_support_p.h"
#include "api/ym_image_files.h"
#include "api/ym_list_queries.h"
#include "core/ym_block.h"
#include "core/ym_color_map.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_named_view.h"
#include "core/ym_undo_redo.h"
#include "dimension/ym_dim_style.h"
#include "entities/ym_drawable.h"
#include "entities/ym_group.h"
#include "entities/ym_image.h"
#include "entities/ym_insert.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_tran.h"
#include "platform/image/ximage.h"
#include "platform/win/metafile.h"
#include "platform/win/text_codes.h"
#include "text/ym_arc_text.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_tolerance.h"
#include "text/ym_trace_text.h"

using namespace ym_api_detail;

namespace {

// A null pointer becomes 0, so a function can pass on a failed creation without a test of its own,
// as the second api_ym_create_insert does.
long handle(const void* p) {
  return static_cast<long>(reinterpret_cast<std::intptr_t>(p));
}

// Recording stays off for the lifetime of the guard.
class Pause_Recording {
 public:
  // The value the pause returns is handed back in the destructor, so leaving the scope by an early
  // return also ends the pause.
  Pause_Recording() : saved_(api_rec_cmd_pause()) {}
  ~Pause_Recording() { api_rec_cmd_continue(saved_); }
  // A copy would hand the same saved value back a second time when it is destroyed.
  Pause_Recording(const Pause_Recording&) = delete;
  Pause_Recording& operator=(const Pause_Recording&) = delete;

 private:
  short saved_;
};

// Both ids are handled as YM_Insert by the cast in rebuild_insert.
bool is_insert(const YM_Object* obj) {
  return obj->object_id() == YM_Object::kIdInsert || obj->object_id() == YM_Object::kIdMinsert;
}

// Rebuilds every reference to block among the objects of list (walking into groups).
void rebuild_inserts(YM_Object* first, const YM_Block* block);
// References are matched by block address, not by name. Groups are searched to any depth, but the
// walk does not go through an insert into its block; api_ym_end_block covers those by walking the
// block list itself.
void rebuild_insert(YM_Object* obj, const YM_Block* block) {
  if (is_insert(obj)) {
    auto* insert = static_cast<YM_Insert*>(obj);
    if (insert->block() == block) insert->build_draw();
  } else if (obj->object_id() == YM_Object::kIdGroup) {
    for (void* p : static_cast<YM_Group*>(obj)->object_list())
      if (p) rebuild_insert(static_cast<YM_Object*>(p), block);
  }
}
// A null first, as from an empty list, does nothing.
void rebuild_inserts(YM_Object* first, const YM_Block* block) {
  for (YM_Object* o = first; o; o = o->next()) rebuild_insert(o, block);
}

// Every object of the list is an entity.
bool all_entities(Gx_Void_List& entities) {
  // One null entry or one object that is no entity fails the whole list. An empty list passes, so
  // api_ym_create_block tests for that separately.
  for (void* p : entities)
    if (!p || !static_cast<YM_Object*>(p)->is_drawable()) return false;
  return true;
}

// ---- records of a drawing moved into another ---------------------------------------------

// Maps the layers and line types of source's tables to target's records of the same
// name, copying into target what it lacks.
class Record_Map {
 public:
  // Both drawings are held by reference and must outlive the map. One map should serve a whole
  // transfer, because it remembers the records already matched.
  Record_Map(YM_Drawing& source, YM_Drawing& target) : source_(source), target_(target) {}

  // The entity, and every member of a group it is, takes target's records.
  void redirect(YM_Object* obj) {
    // Null and non-entity objects are skipped here, which lets the recursion below pass group
    // members on without testing them.
    if (!obj || !obj->is_drawable()) return;
    YM_General& g = static_cast<YM_Drawable*>(obj)->general();
    g.layer(layer(g.layer()));
    g.line_type(line_type(g.line_type()));
    // Members carry a layer and line type of their own, so changing the group alone would leave
    // them pointing into source's tables.
    if (obj->object_id() == YM_Object::kIdGroup)
      for (void* p : static_cast<YM_Group*>(obj)->object_list())
        redirect(static_cast<YM_Object*>(p));
  }

 private:
  YM_Layer* layer(YM_Layer* l) {
    // Only records listed in source are translated. Null, or a record already belonging to target,
    // comes back as it is, so redirecting an entity twice does no harm.
    if (!l || !source_.layer_list().holds(l)) return l;
    auto it = layers_.find(l);
    if (it != layers_.end()) return it->second;
    // A layer target already has wins with its own settings: if layer A is red in source and blue
    // in target, moved entities on A refer to the blue one. Nothing of target's layer is
    // overwritten.
    YM_Layer* mine = target_.find_layer(l->name().ascii());
    if (!mine) {
      mine = new YM_Layer(l->name());
      mine->color(l->color());
      mine->width(l->width());
      mine->id(l->id());
      mine->visibility((l->flags() & YM_Layer::kVisible) != 0);
      mine->lock(l->lock());
      mine->freeze(l->freeze());
      mine->plot(l->plot());
      // The line type is translated too; copying the pointer would tie target's new layer to a
      // record in source's table.
      mine->line_type(line_type(l->line_type()));
      target_.layer_list().add_tail(mine);
    }
    // Matched and copied layers are both remembered, so later entities on the same layer skip the
    // name search.
    layers_.emplace(l, mine);
    return mine;
  }

  YM_Line_Type* line_type(YM_Line_Type* t) {
    if (!t || !source_.line_type_list().holds(t)) return t;
    auto it = types_.find(t);
    if (it != types_.end()) return it->second;
    YM_Line_Type* mine = target_.find_line_type(t->name(), nullptr);
    if (!mine) {
      mine = new YM_Line_Type(*t);
      // The links are cleared so that the copy enters target's list with no tie to its neighbours
      // in source's list.
      mine->next(nullptr);
      mine->prev(nullptr);
      target_.line_type_list().add_tail(mine);
    }
    types_.emplace(t, mine);
    return mine;
  }

  YM_Drawing& source_;
  YM_Drawing& target_;
  // Keys are source's records and values are target's; the maps own neither.
  std::unordered_map<YM_Layer*, YM_Layer*> layers_;
  std::unordered_map<YM_Line_Type*, YM_Line_Type*> types_;
};

// ---- inserts -------------------------------------------------------------------------

YM_Insert* new_insert(YM_Drawing& drawing, const Gx_Pt& point, double sx, double sy, double sz,
                      double angle, const char* name) {
  // The refusal comes before construction, so a null result leaves no object to free.
  if (!name || !*name || !good(point) || !good(sx) || !good(sy) || !good(sz) || !good(angle))
    return nullptr;
  auto* insert = new YM_Insert(point, angle, sx, sy, sz);
  // The block being defined is not listed yet: a reference by its name shows it (rather
  // than making a second, empty block of that name that would keep it from ending).
  YM_Block* defining = drawing.temp_block();
  if (defining && ym_win::gbk_iequal(defining->name().ascii(), name))
    insert->block(defining);
  else
    insert->block(YM_String(name), drawing);
  // The block must be set before these builds, and the transformation is built ahead of the
  // picture. The insert is returned outside any list; adding it is left to the caller.
  insert->build_transf();
  insert->build_draw();
  return insert;
}

// ---- images ----------------------------------------------------------------------------

constexpr double kHimetricToMm = 0.01;

// The bytes of a file of at most `cap` bytes; empty when it cannot be read or is larger.
std::vector<BYTE> read_bytes(const char* file, long long cap) {
  // An empty vector stands for every failure, including an empty file, so callers need only test
  // the size.
  std::vector<BYTE> bytes;
  std::FILE* f = std::fopen(file, "rb");
  if (!f) return bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    // The size is checked before the buffer grows, so an oversized file costs no memory. A failed
    // ftell gives -1 and is refused by the same test.
    if (size > 0 && size <= cap && std::fseek(f, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<std::size_t>(size));
      // A short read drops everything, so a caller does not see a partly filled buffer.
      if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
  }
  std::fclose(f);
  return bytes;
}

// Reads four bytes, lowest first, whatever the byte order of the machine: 20 45 4D 46 gives
// 0x464D4520, and FF FF FF FF gives -1. The caller must make sure that at + 3 lies inside the
// vector.
std::int32_t le32(const std::vector<BYTE>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

// An enhanced metafile read from the file: the metafile and its frame size in HIMETRIC
// units (from the header's frame rectangle). False, nothing made, for a file that is no
// enhanced metafile (too short, another record first, no " EMF" signature, a frame of
// no positive size) or that the metafile reader refuses.
bool load_enhanced_metafile(const char* file, HENHMETAFILE& out, double& width, double& height) {
  constexpr std::size_t kHeaderSize = 88;
  constexpr std::int32_t kHeaderRecord = 1;
  constexpr std::int32_t kSignature = 0x464D4520;  // " EMF"
  const std::vector<BYTE> bytes = read_bytes(file, CxImage::kMaxFileBytes);
  // The length test has to stand first, because le32 does not check its offset; the reads below
  // end at byte 43, inside the 88 required.
  if (bytes.size() < kHeaderSize || le32(bytes, 0) != kHeaderRecord ||
      le32(bytes, 40) != kSignature)
    return false;
  // The frame's left, top, right and bottom stand at offsets 24, 28, 32 and 36. Subtracting as
  // double avoids 32-bit overflow: 2000000000 minus -2000000000 gives 4000000000.
  const double w = static_cast<double>(le32(bytes, 32)) - le32(bytes, 24);
  const double h = static_cast<double>(le32(bytes, 36)) - le32(bytes, 28);
  if (!(w > 0.0) || !(h > 0.0)) return false;
  // The handle passes to the caller on success. The two sizes are written only after this call has
  // succeeded.
  out = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  if (!out) return false;
  width = w;
  height = h;
  return true;
}

// A metafile image: the OLE picture of the file when it reads one, else the file's
// enhanced metafile; sizes from HIMETRIC to millimetres. 0 when neither reads.
long metafile_image(YM_Drawing& drawing, const char* file, const Gx_Pt& centre) {
  // Made unrecorded, so that a file that does not read leaves no step; recorded once it
  // is kept.
  std::unique_ptr<YM_Image> image;
  {
    Pause_Recording pause;
    image = std::make_unique<YM_Image>();
  }
  image->set_filename(file);
  // A negative type is raised to 0 first; cast directly, -1 would be stored as 65535.
  image->image_format(static_cast<unsigned short>(std::max(0, FindImageType(file))));
  // The enhanced metafile is tried only after the picture loader fails. If that fails too, the
  // early return destroys the image through its unique_ptr.
  if (!image->LoadPictureFile(file)) {
    HENHMETAFILE emf = nullptr;
    double w = 0.0, h = 0.0;
    if (!load_enhanced_metafile(file, emf, w, h)) return 0;
    image->emf(emf);
    image->width(w);
    image->height(h);
  }
  // The guard has ended, so this test sees the caller's recording state again. No return without
  // adding the image follows, so the step belongs to an entity that is kept.
  if (api_if_record_command())
    if (YM_Undo_Redo* recorder = api_get_active_undo_redo()) recorder->rec_create(image.get());
  // Both loading paths meet here with HIMETRIC sizes: a frame 21000 wide becomes 21000 * 0.01 =
  // 210 mm.
  image->width(image->width() * kHimetricToMm);
  image->height(image->height() * kHimetricToMm);
  image->center(centre);
  image->build_draw();
  // Ownership leaves the unique_ptr here, as the list the image joins takes it over.
  YM_Image* placed = image.release();
  drawing.add_object(placed);
  return handle(placed);
}

}  // namespace

// ---- table records ---------------------------------------------------------------------

bool api_ym_create_layer(YM_Layer*& out, const char* name, long colour, unsigned short,
                         bool visible, bool locked, bool frozen) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !name || !*name) return false;
  // An existing name answers false but still sets out to the layer found, unchanged. Other
  // refusals leave out alone, so a caller that sets it to null beforehand can tell the two apart.
  if (YM_Layer* existing = drawing->find_layer(name)) {
    out = existing;
    return false;
  }
  auto* layer = new YM_Layer(YM_String(name));
  layer->color(static_cast<COLORREF>(colour));
  layer->visibility(visible);
  layer->lock(locked);
  layer->freeze(frozen);
  drawing->layer_list().add_tail(layer);
  out = layer;
  return true;
}

long api_ym_create_line_type(YM_Line_Type*& lt, const char* name, const char* description,
                             double pattern_length, int n, const double* values,
                             const double* scales, const double* rotations, const double* x_offsets,
                             const double* y_offsets, const short* shape_flags,
                             const short* codes) {
  YM_Drawing* drawing = active_drawing();
  // A count of 0 is allowed and gives a line type without new elements; the arrays are then not
  // read and may be null.
  if (!drawing || !name || !good(pattern_length) || !good_count(n, 0)) return 0;
  // A record that already sits in a list must not be linked again, since its next and prev can
  // serve one list only.
  if (lt && lt->is_linked()) return 0;
  if (n > 0) {
    if (!shape_flags || !codes || !good_values(values, n) || !good_values(scales, n) ||
        !good_values(rotations, n) || !good_values(x_offsets, n) || !good_values(y_offsets, n))
      return 0;
  }
  // An unlinked record passed in is filled and adopted by the drawing; a null one is replaced by a
  // new record, which the caller also receives through lt.
  if (!lt) lt = new YM_Line_Type();
  lt->name(name);
  lt->desc(description ? description : "");
  lt->pattern_length(pattern_length);
  for (int i = 0; i < n; ++i) {
    auto* node = new YM_Linetype_Node(values[i], scales[i], rotations[i], x_offsets[i],
                                      y_offsets[i], shape_flags[i], codes[i]);
    lt->linetype_loop().add(node);
  }
  drawing->line_type_list().add_tail(lt);
  return handle(lt);
}

bool api_ym_create_text_style(YM_Text_Style*& out, const char* name, const char* font,
                              const char* big_font, double height, double width_factor,
                              double oblique, double angle, long, long) {
  if (!active_drawing() || !name || !good(height) || !good(width_factor) || !good(oblique) ||
      !good(angle))
    return false;
  // The shared style is process-wide: its refills are no step of a drawing's history.
  Pause_Recording pause;
  // A temporary style carries the values into the process-wide one, and no record is added to the
  // drawing. The caller receives the shared style itself: it must not delete it, nor expect its
  // values to survive another refill.
  YM_Text_Style values(name, font, big_font, height, width_factor, oblique, angle, 0, 0, 1.0, 1.0);
  values.copy_to(*ym_renew_default_text_style());
  out = g_text_style;
  return true;
}

long api_ym_create_dim_style(YM_Dim_Style*& ds, const char* name) {
  YM_Drawing* drawing = active_drawing();
  // A null ds asks for a new style, an unlinked one is adopted, and a linked one is refused.
  // Unlike for layers, the name is not looked up first.
  if (!drawing || !name || (ds && ds->is_linked())) return 0;
  if (!ds) ds = new YM_Dim_Style();
  ds->name(name);
  drawing->dim_style_list().add_tail(ds);
  return handle(ds);
}

long api_ym_create_dim_style(const char*, const char*, const long*, const unsigned short*,
                             const double*) {
  return 0;
}

long api_ym_create_viewport(YM_Named_View*& view, const char* name) {
  YM_Drawing* drawing = active_drawing();
  // The same rule as for dimension styles: null makes a view, an unlinked view is adopted and then
  // belongs to the drawing's list.
  if (!drawing || !name || (view && view->is_linked())) return 0;
  if (!view) view = new YM_Named_View();
  view->name() = YM_String(name);
  drawing->named_view_list().add_tail(view);
  return handle(view);
}

// ---- blocks ----------------------------------------------------------------------------

bool api_ym_create_block(YM_Block*& out, const char* name, const double* base) {
  YM_Drawing* drawing = active_drawing();
  // Only one definition can be open in a drawing, so a second call is refused until
  // api_ym_end_block has cleared temp_block.
  if (!drawing || !name || !good3(base) || drawing->temp_block()) return false;
  const Gx_Pt at(base[0], base[1], base[2]);
  if (YM_Block* existing = drawing->find_block(name)) {
    out = existing;
    // A listed block that has members is not reopened: the answer is false, although out already
    // points to it. An empty one is reused, which keeps existing references to it valid.
    if (existing->object_list().count() > 0) return false;
    // The old state must be saved before the base point changes, or undo would have nothing
    // earlier to return to.
    existing->bakup();
    existing->base_pos(at);
    drawing->temp_block(existing);
    return true;
  }
  auto* block = new YM_Block(at, YM_String(name), YM_String(" "));
  // A new block is reachable only through temp_block until api_ym_end_block puts it in the block
  // list.
  drawing->temp_block(block);
  out = block;
  return true;
}

bool api_ym_end_block(YM_Block*& block) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !block || block != drawing->temp_block()) return false;
  YM_Object_List& blocks = drawing->block_list();
  const bool listed = blocks.holds(block);
  // A reopened block is listed already and needs no name check. For a new one, another block may
  // have taken the name since the start; the refusal then leaves the definition open.
  if (!listed) {
    YM_Block* same = drawing->find_block(block->name().ascii());
    if (same && same != block) return false;
  }
  drawing->temp_block(nullptr);
  if (!listed) blocks.add_tail(block);
  // The block is built before its references, because they show its contents.
  block->build_draw();
  rebuild_inserts(drawing->open_obj_list().get_head(), block);
  // References can also lie inside other blocks, so every listed block's members are searched as
  // well as the entity list.
  for (YM_Object* b = blocks.get_head(); b; b = b->next())
    rebuild_inserts(static_cast<YM_Block*>(b)->object_list().get_head(), block);
  return true;
}

long api_ym_create_block(const char* name, const char* description, const Gx_Pt& base,
                         Gx_Void_List& entities) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !name || entities.is_empty() || !good(base) || !all_entities(entities)) return 0;
  YM_Block* block = drawing->find_block(name);
  const bool fill = block != nullptr;
  if (fill) {
    // Only an empty block may be filled; this refusal comes before the backup, so it leaves no
    // trace in the history.
    if (block->object_list().count() > 0) return 0;
    block->bakup();
    block->base_pos(Gx_Pt());
  } else {
    block = new YM_Block(Gx_Pt(), YM_String(name), YM_String(description ? description : ""));
  }
  // The shift moves base to the origin, matching the block's base point of (0, 0, 0). With base
  // (10, 5, 0), an entity point (12, 9, 0) becomes (2, 4, 0) in the block.
  const Gx_Tran to_origin = translate_transf(Gx_Pt() - base);
  // The recorder is fetched before the guard below switches recording off.
  YM_Undo_Redo* recorder = api_if_record_command() ? api_get_active_undo_redo() : nullptr;
  {
    // The clones are the block's: a new block's creation step holds them all; the clones
    // that fill a listed block are recorded one by one below.
    Pause_Recording pause;
    for (void* p : entities) {
      YM_Object* clone = nullptr;
      // The originals stay where they are. An entity that cannot be cloned is left out and the
      // rest still go in, so the block may hold fewer members than the list.
      if (!static_cast<YM_Object*>(p)->copy_to(clone) || !clone) continue;
      auto* entity = static_cast<YM_Drawable*>(clone);
      entity->translate(to_origin, 0);
      entity->build_draw();
      block->object_list().add_tail(entity);
    }
  }
  if (fill && recorder)
    for (YM_Object* m = block->object_list().get_head(); m; m = m->next()) recorder->rec_create(m);
  block->build_draw();
  // A filled block is in the list already; only a new one is linked, once its members are
  // complete.
  if (!fill) drawing->block_list().add_tail(block);
  return handle(block);
}

YM_Insert* api_ym_create_block_by_drawing(YM_Drawing& source, YM_Drawing& target) {
  if (&source == &target || !active_drawing()) return nullptr;
  Record_Map records(source, target);
  YM_Object_List& source_blocks = source.block_list();
  // Blocks are moved rather than copied, so inserts pointing to them stay valid. Each is unlinked
  // before joining target because an object's links serve one list, and taking the head each time
  // avoids following a link that the move has changed.
  while (YM_Object* b = source_blocks.get_head()) {
    source_blocks.remove(b);
    auto* moved = static_cast<YM_Block*>(b);
    // Members are redirected too, since a block brings along entities that still use source's
    // layers and line types.
    for (YM_Object* m = moved->object_list().get_head(); m; m = m->next()) records.redirect(m);
    target.block_list().add_tail(moved);
  }
  auto* block = new YM_Block(Gx_Pt(), source.filename(), YM_String(""));
  YM_Object_List& source_entities = source.open_obj_list();
  // This empties source's entity list: ownership passes to the new block, and coordinates are not
  // changed.
  while (YM_Object* e = source_entities.get_head()) {
    source_entities.remove(e);
    records.redirect(e);
    block->object_list().add_tail(e);
  }
  // A group of source that was waiting for members now lies in the new block.
  if (source.open_group && block->object_list().holds(source.open_group))
    source.open_group = nullptr;
  block->build_draw();
  target.block_list().add_tail(block);
  // Origin, angle 0 and scales of 1 show the moved entities at the coordinates they had in source.
  auto* insert = new YM_Insert(Gx_Pt(), 0.0, 1.0, 1.0, 1.0);
  insert->block(block);
  insert->build_transf();
  insert->build_draw();
  // The insert goes straight into the entity list, not through add_object, so an open group or
  // block definition in target does not take it.
  target.open_obj_list().add_tail(insert);
  return insert;
}

// ---- block references -------------------------------------------------------------------

bool api_ym_create_insert(YM_Insert*& out, const double* point, double sx, double sy, double sz,
                          double angle, const char* name) {
  YM_Drawing* drawing = active_drawing();
  // The point is tested for null here because its three values are read before new_insert can
  // check anything.
  if (!drawing || !point) return false;
  YM_Insert* insert =
      new_insert(*drawing, Gx_Pt(point[0], point[1], point[2]), sx, sy, sz, angle, name);
  if (!insert) return false;
  drawing->add_object(insert);
  out = insert;
  return true;
}

long api_ym_create_insert(const char* name, const Gx_Pt& point, double sx, double sy, double sz,
                          double angle, bool add) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing) return 0;
  YM_Insert* insert = new_insert(*drawing, point, sx, sy, sz, angle, name);
  // With add false the insert stays outside the drawing and the caller owns it. A refused insert
  // is null and gives 0.
  if (insert && add) drawing->add_object(insert);
  return handle(insert);
}

// ---- images -------------------------------------------------------------------------------

long api_ym_create_image(const char* file, const Gx_Pt& centre) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !file || !good(centre)) return 0;
  if (is_file_ext(file, "emf") || is_file_ext(file, "wmf"))
    return metafile_image(*drawing, file, centre);
  const DWORD format = static_cast<DWORD>(std::max(0, FindImageType(file)));
  // The probe supplies the frame count and the height used as spacing, and an unreadable file is
  // refused before any image is added.
  CxImage probe(file, format);
  if (!probe.IsValid()) return 0;
  const double first_height = probe.GetHeight();
  // The loop starts at 1, leaving frame 0 to the call at the end.
  for (long f = 1; f < probe.GetNumFrames(); ++f) {
    auto frame = std::make_unique<CxImage>();
    // The frame must be chosen before loading, since Load decodes the one selected.
    frame->SetFrame(f);
    // A frame that does not load is skipped, and its place in the column stays empty.
    if (!frame->Load(file, format) || !frame->IsValid()) continue;
    auto* image = new YM_Image();
    image->set_filename(file);
    image->image_format(static_cast<unsigned short>(format));
    image->width(frame->GetWidth());
    image->height(frame->GetHeight());
    // Frames are stacked downwards by the first frame's height: with height 100 and centre y 500,
    // frame 1 lies at 400 and frame 2 at 300.
    image->center(Gx_Pt(centre.x, centre.y - f * first_height, centre.z));
    image->image(frame.release());
    image->build_draw();
    drawing->add_object(image);
  }
  // The result is the handle of this last image only; the further frames added above are not
  // reported.
  return handle(api_ym_create_image(*g_active_operation, file, centre));
}

long api_ym_create_image(const unsigned char* buffer, int size, int format, const Gx_Pt& centre,
                         double height, double width) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !buffer || size < 1 || format < 0 || !good(centre) || !good_radius(height) ||
      !good_radius(width))
    return 0;
  // The bitmap is decoded before the entity is made, so unreadable data leaves no creation step.
  // The buffer must really hold size bytes.
  auto bitmap = std::make_unique<CxImage>(const_cast<BYTE*>(buffer), static_cast<DWORD>(size),
                                          static_cast<DWORD>(format));
  if (!bitmap->IsValid()) return 0;
  auto* image = new YM_Image();
  image->image_format(static_cast<unsigned short>(format));
  image->image(bitmap.release());
  // The size in the drawing is the caller's, not the bitmap's pixel size. Height comes before
  // width in the parameter list.
  image->height(height);
  image->width(width);
  image->center(centre);
  image->build_draw();
  drawing->add_object(image);
  return handle(image);
}

// ---- texts --------------------------------------------------------------------------------

bool api_ym_create_text(YM_Text*& out, const char* text, const char* style_name,
                        const double* position, double height, double width_factor, double angle) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !text || !good3(position) || !good_radius(height) || !good_radius(width_factor) ||
      !good(angle))
    return false;
  // The text is constructed outside the guard, so its creation is recorded if recording is on.
  auto* entity = new YM_Text(Gx_Pt(position[0], position[1], position[2]), YM_String(text));
  {
    // Renewing the shared style may load fonts into the process-wide cache: no step of
    // the drawing's history.
    Pause_Recording pause;
    entity->init_text_style(*drawing, style_name);
  }
  // The given height, width factor and angle are written after the named style has been loaded, so
  // they take precedence over its values.
  YM_Text_Style& style = entity->text_style();
  style.height(height);
  style.width_scale(width_factor);
  style.angle(angle);
  entity->build_draw();
  drawing->add_object(entity);
  out = entity;
  return true;
}

long api_ym_create_mtext(const char* text, const char* style_name, Gx_Pt insertion, Gx_Pt direction,
                         double width, double height, int line_spacing_style,
                         double line_spacing_factor, char attachment, char drawing_direction) {
  YM_Drawing* drawing = active_drawing();
  // Width and line spacing may be 0, while the height must be positive.
  if (!drawing || !text || !good(insertion) || !good(direction) || !good_radius(height) ||
      !good(width) || width < 0.0 || !good(line_spacing_factor) || line_spacing_factor < 0.0)
    return 0;
  auto* mtext = new YM_Mtext(insertion, text);
  {
    // The entity already exists, so the pause covers only its setup and not its creation.
    Pause_Recording pause;
    mtext->init_text_style(*drawing, style_name);
    mtext->set_width(width);
    mtext->set_base_ht(height);
    mtext->set_boxht(height);
    mtext->set_linespacing_style(line_spacing_style);
    mtext->set_linespacing_factor(line_spacing_factor);
    mtext->set_attachpt(attachment);
    mtext->set_drawdir(drawing_direction);
    mtext->direction(Gx_Vec(direction.x, direction.y, direction.z));
  }
  mtext->build_draw();
  drawing->add_object(mtext);
  return handle(mtext);
}

long api_ym_create_arc_text(const char* text, const char* style_name, double cx, double cy,
                            double cz, double radius, double start, double end) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !text || !good(Gx_Pt(cx, cy, cz)) || !good_radius(radius) || !good(start) ||
      !good(end))
    return 0;
  // The constructor takes both angles before the radius, unlike this function's own parameters.
  auto* arc_text = new YM_Arc_Text(Gx_Pt(cx, cy, cz), start, end, radius, style_name, text);
  arc_text->build_draw();
  drawing->add_object(arc_text);
  return handle(arc_text);
}

long api_ym_create_trace_text(long path, const char* text, double space, double height,
                              double width_scale, double offset, long alignment, bool rotate180,
                              bool loop, bool backward, const char* style_name, short) {
  YM_Drawing* drawing = active_drawing();
  // The path values 0 and -10 to -3 are refused before the search; -1, -2 and positive values go
  // on to it.
  if (!drawing || !text || !good(space) || !good_radius(height) || !good_radius(width_scale) ||
      !good(offset) || path == 0 || (path >= -10 && path <= -3))
    return 0;
  Gx_Void_List found;
  api_ym_get_entity_list_by_obj_id(found, path, *g_active_operation);
  // If the search finds several entities, the first becomes the path. It must be of the geometry
  // type, and nothing is constructed until that is known.
  auto* first = static_cast<YM_Object*>(found.is_empty() ? nullptr : found.get(0));
  if (!first || first->object_type() != YM_Object::kTypeGeom) return 0;
  auto* trace = new YM_Trace_Text();
  {
    Pause_Recording pause;
    trace->str(text);
    trace->style_name(style_name);
    trace->space(space);
    trace->height(height);
    trace->width_scale(width_scale);
    trace->offset(offset);
    trace->att(static_cast<unsigned long>(alignment));
    trace->rotate180(rotate180);
    trace->is_loop(loop);
    trace->backword(backward);
    trace->path(static_cast<YM_Drawable*>(first));
  }
  // The build comes after all properties and the path are set, and after recording has resumed.
  trace->build_draw();
  drawing->add_object(trace);
  return handle(trace);
}

long api_ym_create_tolerance(const Gx_Pt& position, double angle, const char* code, double height) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !code || !good(position) || !good(angle) || !good_radius(height)) return 0;
  auto* frame = new YM_Tolerance(position, code);
  // Height and angle are set before the build, so the first picture already uses them.
  frame->set_height(height);
  frame->angle(angle);
  frame->build_draw();
  drawing->add_object(frame);
  return handle(frame);
}

// ---- colours --------------------------------------------------------------------------------

long api_ym_get_color_byindex(short index, short n) {
  // Table indices ignore n and need no drawing.
  if (index >= 0 && index <= 255) return static_cast<long>(kIndexColors[index]);
  // Both -1 and 256 ask for the colour of layer n; any other index outside the table, such as 300,
  // gives -1.
  if (index != -1 && index != 256) return -1;
  YM_Drawing* drawing = active_drawing();
  // A negative n is refused before the cast below, which would turn it into a huge layer number.
  if (!drawing || n < 0) return -1;
  const YM_Layer* layer = drawing->find_layer(static_cast<unsigned long>(n));
  return layer ? static_cast<long>(layer->color()) : -1;
}
