// The entity operations that the drawing database and the undo history (core/) call
// through YM_Entity_Services, and the entity form of YM_Point_Cmd's constructor, which
// needs the entity class.

#include "core/ym_services_p.h"
#include "core/ym_undo_cmds.h"
#include "entities/ym_drawable.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"

namespace {

YM_Drawable* entity(YM_Object* obj) {
  return static_cast<YM_Drawable*>(obj);
}
const YM_Drawable* entity(const YM_Object* obj) {
  return static_cast<const YM_Drawable*>(obj);
}

constexpr YM_Entity_Services kEntityServices{
    [](YM_Object* obj) { return dynamic_cast<YM_Drawable*>(obj) != nullptr; },
    [](YM_Object* e) { entity(e)->build_draw(); },
    [](YM_Object* e) { entity(e)->build_color(); },
    [](YM_Object* e, const Gx_Tran& tran, short mode) { entity(e)->translate(tran, mode); },
    [](YM_Object* e, unsigned short status) { entity(e)->flag(status); },
    [](const YM_Object* e) { return entity(e)->status(); },
    [](YM_Object* e, bool visible) { entity(e)->general().visibility(visible); },
    [](const YM_Object* e) { return entity(e)->general().layer(); },
    [](const YM_Object* e) -> const Gx_Rect& { return entity(e)->rect(); },
    [](YM_Group* g) -> Gx_Void_List& { return g->object_list(); },
    [](YM_Group* g, YM_Object* e) { g->object_list().add(entity(e)); },
    [](YM_Object* obj) { return dynamic_cast<YM_Group*>(obj); },
    [](const YM_Group* g) { return g->pending_count(); },
    [](YM_Group* g, long count) { g->pending_count(count); },
    [](const YM_Object* insert) { return static_cast<const YM_Insert*>(insert)->block(); },
};

// Fills in the table while the library loads.
struct Registrar {
  Registrar() { ym_register_entity_services(kEntityServices); }
};
const Registrar registrar;

}  // namespace

YM_Point_Cmd::YM_Point_Cmd(YM_Drawable* object, Gx_Pt old_value, Gx_Pt new_value, int code)
    : YM_Point_Cmd(static_cast<YM_Object*>(object), old_value, new_value, code) {}
