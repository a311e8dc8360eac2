#include "entities/ym_group.h"

#include "core/ym_context.h"
#include "core/ym_drawing.h"

YM_Group::~YM_Group() {
  YM_Drawing* drawing = ym_active_drawing();
  if (drawing) {
    const YM_Object_List& entities = drawing->object_list();
    for (void* p : members_) {
      YM_Drawable* member = static_cast<YM_Drawable*>(p);
      if (member && entities.find(member) < 0) delete member;
    }
  }
  members_.remove_all();
}

void YM_Group::base_pt(const Gx_Pt& p) {
  bakup();
  base_pt_ = p;
}
