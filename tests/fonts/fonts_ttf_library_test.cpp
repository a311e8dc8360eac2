// TrueType libraries and their glyph records: construction, the base answers, the list
// links, and copies that never leave two owners (the sanitizers catch a double free).
#include <gtest/gtest.h>

#include "fonts/ym_ttf_library.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/support/engine_fixture.h"

namespace {

class TtfLibrary : public darvo_test::Engine_Fixture {};

// Makes a record whose values can be told apart after a copy: contour i runs from (i, code) to (i
// + 1, code), and the end position's x is the code. The caller gets an unlinked record, to be
// handed to a list.
YM_TTF_Char* glyph(unsigned long code, int contours) {
  auto* c = new YM_TTF_Char(code);
  for (int i = 0; i < contours; ++i) {
    auto* l = new Gx_Pt_List();
    l->add(Gx_Pt(i, code));
    l->add(Gx_Pt(i + 1, code));
    // The record takes over the contour here, which is why the tests do not delete these lists
    // themselves.
    c->pts_list().add(l);
  }
  c->set_end_pos(code, 0, 0);
  return c;
}

TEST_F(TtfLibrary, MadeFromANameAnswersTheBaseKind) {
  YM_TTF_Library lib("simsun.ttc");
  EXPECT_STREQ(lib.file_name(), "simsun.ttc");
  EXPECT_EQ(lib.name().length(), 0);
  EXPECT_EQ(lib.font_type(), YM_Font_Library::kTtfFont);
  EXPECT_TRUE(lib.is_ttf_font());
  EXPECT_EQ(lib.object_id(), YM_Object::kIdFontLibrary);
  EXPECT_EQ(lib.font_char_set('A'), nullptr);
  EXPECT_EQ(lib.height(), 1.0);
  Gx_Void_List out;
  Gx_Pt pen(1, 2, 0);
  // A refused request must leave the caller's arguments alone: the output list stays empty and the
  // pen stays at its x of 1.
  EXPECT_FALSE(lib.char_2_ptlist('A', out, pen, 10, 1, false));
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(pen.x, 1);
  EXPECT_EQ(lib.GetCharList().head(), nullptr);
}

TEST_F(TtfLibrary, RecordsStartEmptyAndKeepOneCharacterNotes) {
  YM_TTF_Char c;
  EXPECT_EQ(c.index(), 0u);
  EXPECT_EQ(c.pts_list().count, 0);
  EXPECT_EQ(c.prev(), nullptr);
  EXPECT_EQ(c.end_pos().x, 0);
  YM_TTF_Char d(0xD6D0);
  EXPECT_EQ(d.index(), 0xD6D0u);
  d.note("AB");
  EXPECT_STREQ(d.note(), "A") << "room for one character and its NUL";
  // A null text is accepted and clears the note.
  d.note(nullptr);
  EXPECT_STREQ(d.note(), "");
}

TEST_F(TtfLibrary, ListLinksAppendAndRefusesLinkedRecords) {
  YM_TTF_Char_List list;
  YM_TTF_Char* a = glyph('a', 1);
  YM_TTF_Char* b = glyph('b', 2);
  // `add_ttf_char` returns whether the record was taken. A second link to the same record would
  // close the chain into a loop or release the record twice.
  EXPECT_TRUE(list.add_ttf_char(a));
  EXPECT_FALSE(list.add_ttf_char(a)) << "already the head";
  EXPECT_TRUE(list.add_ttf_char(b));
  // By now `a` is the head and has a successor, so this is a different case from the refusal
  // above, where it was alone in the list.
  EXPECT_FALSE(list.add_ttf_char(a)) << "already linked";
  EXPECT_FALSE(list.add_ttf_char(nullptr));
  EXPECT_EQ(list.head(), a);
  EXPECT_EQ(list.tail(), b);
  EXPECT_EQ(b->prev(), a);
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(b->next(), nullptr);
  list.kill_all();
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.tail(), nullptr);
}

TEST_F(TtfLibrary, CopiesOwnTheirContoursAndRecords) {
  YM_TTF_Char_List list;
  list.add_ttf_char(glyph('a', 1));
  list.add_ttf_char(glyph('b', 2));

  // Copy construction: own contours, no links into the source's list.
  YM_TTF_Char copy(*list.tail());
  EXPECT_EQ(copy.index(), static_cast<unsigned long>('b'));
  ASSERT_EQ(copy.pts_list().count, 2);
  // Different pointers prove a deep copy; shared contours would be deleted by both records.
  EXPECT_NE(copy.pts_list().get(0), list.tail()->pts_list().get(0));
  // Contour 1 runs from x = 1 to x = 2, so its second point shows that the coordinates were copied
  // too.
  EXPECT_EQ(static_cast<Gx_Pt_List*>(copy.pts_list().get(1))->get(1).x, 2);
  EXPECT_EQ(copy.prev(), nullptr);
  EXPECT_EQ(copy.end_pos().x, 'b');

  // Assignment: the target's old contours go, it keeps its own place in its list.
  YM_TTF_Char* head = list.head();
  *head = copy;
  EXPECT_EQ(head->index(), static_cast<unsigned long>('b'));
  EXPECT_EQ(head->pts_list().count, 2);
  EXPECT_NE(head->pts_list().get(0), copy.pts_list().get(0));
  // The links belong to the position and not to the contents. Had they come from `copy`, which has
  // none, the tail would have dropped out of the list.
  EXPECT_EQ(head->next(), list.tail());
  EXPECT_EQ(head->prev(), nullptr);
  *head = *head;
  // Self-assignment must not free the contours before reading them.
  EXPECT_EQ(head->pts_list().count, 2);

  // Lists and libraries copy their records.
  YM_TTF_Char_List other(list);
  ASSERT_NE(other.head(), nullptr);
  EXPECT_NE(other.head(), list.head());
  // The copied chain links to its own records; a prev() pointing into the source would dangle once
  // the source is gone.
  EXPECT_EQ(other.tail()->prev(), other.head());
  YM_TTF_Char_List assigned;
  // Gives the target a record of its own, so the assignment has to replace something.
  assigned.add_ttf_char(glyph('z', 1));
  assigned = list;
  // It is 'b' and not 'a' because the source's head was overwritten above.
  EXPECT_EQ(assigned.head()->index(), static_cast<unsigned long>('b'));
  assigned = assigned;
  EXPECT_NE(assigned.head(), nullptr);

  YM_TTF_Library lib("a.ttf");
  lib.GetCharList().add_ttf_char(glyph('q', 3));
  YM_TTF_Library lib2(lib);
  YM_TTF_Library lib3;
  // Assignment onto a library that already exists is a separate path from the copy construction
  // above, so both are checked for records of their own.
  lib3 = lib;
  EXPECT_STREQ(lib2.file_name(), "a.ttf");
  EXPECT_STREQ(lib3.file_name(), "a.ttf");
  EXPECT_NE(lib2.GetCharList().head(), lib.GetCharList().head());
  EXPECT_NE(lib3.GetCharList().head(), lib.GetCharList().head());
  EXPECT_EQ(lib3.GetCharList().head()->pts_list().count, 3);
}

}  // namespace
