#pragma once
// Services that the engine folders above core/ lend to it.
//
// The drawing database and the undo history hold entities, groups, inserts, text styles
// and font libraries, whose classes live in entities/, text/ and fonts/. core/ never
// includes those folders; what it must ask of such an object goes through the tables
// below. Each folder that owns the classes fills in its table once, while the library
// loads (a registrar object in that folder); every field is then non-null. The tables are
// constant-initialised, so a filled-in table is in place before any engine object exists.

class Gx_Tran;
class Gx_Void_List;
class YM_Block;
class YM_Font_Library;
class YM_Group;
class YM_Layer;
class YM_Object;
class YM_String;
class YM_Text_Style;
struct Gx_Rect;

// Entities (YM_Drawable and its classes), groups and inserts; filled in by entities/.
// The entity operations take an object for which is_drawable() holds.
struct YM_Entity_Services {
  // True when obj is an entity (a YM_Drawable by its dynamic type).
  bool (*is_entity)(YM_Object* obj) = nullptr;
  void (*build_draw)(YM_Object* entity) = nullptr;
  void (*build_color)(YM_Object* entity) = nullptr;
  void (*translate)(YM_Object* entity, const Gx_Tran& tran, short mode) = nullptr;
  // The entity's display status (YM_Drawable::flag / status).
  void (*set_status)(YM_Object* entity, unsigned short status) = nullptr;
  unsigned short (*status)(const YM_Object* entity) = nullptr;
  // The entity's own visibility switch (YM_General::visibility).
  void (*set_visible)(YM_Object* entity, bool visible) = nullptr;
  YM_Layer* (*layer)(const YM_Object* entity) = nullptr;
  const Gx_Rect& (*rect)(const YM_Object* entity) = nullptr;
  // The member list of a group (YM_Group::object_list); group is a YM_Group.
  Gx_Void_List& (*group_members)(YM_Group* group) = nullptr;
  // Appends entity to a group's member list.
  void (*add_group_member)(YM_Group* group, YM_Object* entity) = nullptr;
  // obj as a group when it is one by its dynamic type, else null.
  YM_Group* (*as_group)(YM_Object* obj) = nullptr;
  // A group's count of members still expected from the drawing (YM_Group::pending_count).
  long (*group_pending)(const YM_Group* group) = nullptr;
  void (*set_group_pending)(YM_Group* group, long count) = nullptr;
  // The block an insert (object id kIdInsert) shows.
  YM_Block* (*insert_block)(const YM_Object* insert) = nullptr;
};

// Text styles; filled in by text/.
struct YM_Text_Style_Services {
  // The object of a text-style list (object id kIdTextStyle) as a text style.
  YM_Text_Style* (*as_text_style)(YM_Object* obj) = nullptr;
  const YM_String& (*name)(const YM_Text_Style* style) = nullptr;
};

// Font libraries; filled in by fonts/.
struct YM_Font_Services {
  // A new library for the font file (or face name) file, or null when that file is no
  // usable font; see YM_System_Resource::load_font.
  YM_Font_Library* (*open)(const char* file) = nullptr;
  void (*destroy)(YM_Font_Library* lib) = nullptr;
  const char* (*file_name)(const YM_Font_Library* lib) = nullptr;
  const YM_String& (*name)(const YM_Font_Library* lib) = nullptr;
};

// The filled-in tables.
const YM_Entity_Services& ym_entity_services();
const YM_Text_Style_Services& ym_text_style_services();
const YM_Font_Services& ym_font_services();

// Called by the registrar of the owning folder.
void ym_register_entity_services(const YM_Entity_Services& s);
void ym_register_text_style_services(const YM_Text_Style_Services& s);
void ym_register_font_services(const YM_Font_Services& s);
