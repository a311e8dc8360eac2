#pragma once
// YM_Box_Index: a spatial index of the entity boxes of one object list, answering the
// entities whose boxes meet a world box in display-list order.
//
// Layout: the list's entities (objects that are drawables) in list order, each with its box
// widened outward to floats (16 bytes, so a query tests boxes without loading the
// entities), and a loose uniform grid over them: every entity no larger than a cell is
// filed once (with a copy of its float box), in the cell holding its lower corner, and a
// query looks at the cells its box covers grown by one cell on the lower sides. Larger entities,
// and boxes with a coordinate that is not finite, are tested on every query. A query whose box
// covers most of the grid walks the packed boxes in order instead.
//
// Answers: exactly what a walk of the list would give, in list order: the entities whose
// rect() meets the box by ym_box_meets (the float boxes only preselect; the exact test
// runs on every candidate except those whose boxes are normal and held by the query box
// with room to spare for the rounding, which meet it by that test in either reading of y),
// and, when asked, the kinds the paint loops paint whatever their boxes (70, 100, 101).
//
// Staying current: the index records the list, its count and the box epoch
// (core/ym_box_epoch.h) it was built at, and rebuilds itself on the next query after any
// of them changed: every edit, addition, removal, undo or redo advances the epoch. A frame
// without edits therefore touches only the entities it paints; the first query after an
// edit walks the list once. Rebuilds reuse their storage, so a steady sequence of frames
// allocates nothing.
//
// Not owned: the list and its entities. A query's answer is valid until the next query.

#include <cstdint>
#include <vector>

#include "platform/gx/gx_rect.h"

class YM_Drawable;
class YM_Object_List;

class YM_Box_Index {
 public:
  // The entities of `list` meeting `box` (ym_box_meets on their rect()), together with the
  // entities of the kinds 70, 100 and 101 when keep_uncullable is set, in list order.
  const std::vector<YM_Drawable*>& query(const YM_Object_List& list, const Gx_Rect& box,
                                         bool keep_uncullable);
  // The entities of `list` that may meet `box`, in list order, for callers with a box test
  // of their own: every entity whose box, taken between the smaller and the larger of its
  // corners' coordinates on each axis, meets `box` so taken (touching included) is in the
  // answer, together with every entity whose box has a coordinate that is not finite; others
  // may be (the float boxes preselect, nothing more). A box with a coordinate that is not
  // finite answers every entity.
  const std::vector<YM_Drawable*>& candidates(const YM_Object_List& list, const Gx_Rect& box);

  // Every entity of `list` (its drawables), in list order, as the index holds them.
  const std::vector<YM_Drawable*>& entities(const YM_Object_List& list) {
    refresh_(list);
    return entities_;
  }

  // Drops what was built (the next query rebuilds).
  void reset() { list_ = nullptr; }

  // Rebuilds so far (for tests of the rebuild rule).
  long rebuilds() const { return rebuilds_; }

 private:
  struct Box {
    float lo_x, lo_y, hi_x, hi_y;
  };
  // kNormal: a finite box with lt.x <= rb.x and rb.y <= lt.y, which meets every normal
  // query box that holds it, so a query whose inner float box holds its float box takes
  // it without reading the entity.
  enum : unsigned char { kUncullable = 1, kAlways = 2, kNormal = 4 };
  // A position with a copy of its box, so that scanning a cell or the wide entities reads
  // memory in sequence.
  struct Filed {
    Box box;
    std::uint32_t i;
  };

  // How a query treats the entities the float boxes preselect.
  enum class Mode { kMeets, kMeetsOrUncullable, kCandidates };

  void refresh_(const YM_Object_List& list);
  void rebuild_(const YM_Object_List& list);
  void run_(const Gx_Rect& box, Mode mode);
  void linear_(const Gx_Rect& box, const Box& q, Mode mode);
  bool meets_(std::uint32_t i, const Gx_Rect& box, Mode mode) const;

  // The query being run: its box rounded inward to floats (lo above hi when it holds
  // nothing or the query box is not normal).
  Box inner_{1, 1, 0, 0};

  const YM_Object_List* list_ = nullptr;
  long count_ = -1;
  std::uint64_t epoch_ = 0;
  long rebuilds_ = 0;

  std::vector<YM_Drawable*> entities_;  // in list order
  std::vector<Box> boxes_;              // outward float boxes, parallel to entities_
  std::vector<unsigned char> flags_;    // kUncullable, kAlways (not filed in the grid)
  std::vector<Filed> always_;           // tested on every query, ascending positions
  std::vector<std::uint32_t> uncullable_;

  // The grid: gx_ x gy_ cells of side cell_ from (x0_, y0_); cell c holds
  // items_[start_[c] .. start_[c + 1]).
  double x0_ = 0, y0_ = 0, cell_ = 1;
  long gx_ = 0, gy_ = 0;
  std::vector<std::uint32_t> start_;
  std::vector<Filed> items_;

  // Scratch of queries and rebuilds.
  std::vector<std::uint64_t> marks_;
  std::vector<float> sizes_;
  std::vector<std::uint32_t> fill_;  // fill positions of a rebuild
  std::vector<YM_Drawable*> answer_;
};
