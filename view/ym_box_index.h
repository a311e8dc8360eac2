#pragma once
// YM_Box_Index: a spatial index of the entity boxes of one object list, answering the
// entities whose boxes meet a world box in display-list order.
//
// Layout: the list's entities (objects that are drawables) in list order, and a hierarchy
// of loose uniform grids over their boxes widened outward to floats, whose cell sides
// halve from one level to the next: every entity is filed once, with a copy of its float
// box (16 bytes, so that a query tests boxes in sequence without loading the entities), at
// the finest level whose span (four cells) is at least its size, in the cell holding its
// lower corner, and a query looks at the cells its box covers grown by one span on the
// lower sides, level by level. The boxes a query tests are therefore not many more than
// those it answers, whatever the spread of sizes. A level whose cells would far outnumber
// its entities gives them to the next coarser level instead, so the grids never take much
// more memory than the entities. Boxes with a coordinate that is not finite (as floats)
// are tested on every query. A query that would test most of the filed boxes tests them
// all in the order they are stored. The candidates are marked in a bitmap by list
// position and collected from it, so that answers come in list order.
//
// Answers: exactly what a walk of the list would give, in list order: the entities whose
// rect() meets the box by ym_box_meets (the float boxes only preselect; the exact test
// runs only on the candidates whose float boxes come within a float step of the query
// box's sides, or that are not normal: a normal box whose float box meets the query box
// with a float step to spare on every side meets it by that test in either reading of y),
// and, when asked, the kinds the paint loops paint whatever their boxes (70, 100, 101).
//
// Staying current: the index records the list, its count and the box epoch
// (core/ym_box_epoch.h) it was built at, and rebuilds itself on the next query after any
// of them changed: every edit, addition, removal, undo or redo advances the epoch. A frame
// without edits therefore touches only the entities it paints; the first query after an
// edit walks the list once. Rebuilds reuse their storage but for one scratch array of the
// boxes in list order, freed when the grids are filed; a steady sequence of frames
// allocates nothing.
//
// Not owned: the list and its entities. A query's answer is valid until the next query.

#include <cstddef>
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
  // kNormal: a finite box with lt.x <= rb.x and rb.y <= lt.y (the only boxes whose meeting
  // a query box the float boxes can settle). kAlways: not filed, tested on every query.
  // The bits from kLevelShift up hold the level an entity is filed at during a rebuild.
  enum : unsigned char { kUncullable = 1, kAlways = 2, kNormal = 4 };
  static constexpr int kLevelShift = 4;
  // A filed entity: a copy of its float box, so that scanning a cell or the unfiled
  // entities reads memory in sequence, and its position times two, plus one when its box
  // is normal.
  struct Filed {
    Box box;
    std::uint32_t tag;
  };
  // One grid: gx x gy cells of side `cell` from (x0_, y0_), whose cell (cx, cy) holds
  // items_[start_[k] .. start_[k + 1]) for k = first + cy * gx + cx; gx = 0 for a level that
  // holds nothing.
  struct Level {
    double cell = 1;
    long gx = 0, gy = 0;
    std::uint32_t first = 0;
  };
  // Levels, and the cells an entity spans at most on each axis at its level.
  static constexpr int kLevels = 10;
  static constexpr int kSpan = 4;
  // Positions are stored times two in a filed entry; a list of more entities is walked
  // with the exact test instead.
  static constexpr std::size_t kMaxFiled = std::size_t{1} << 31;

  // How a query treats the entities the float boxes preselect.
  enum class Mode { kMeets, kMeetsOrUncullable, kCandidates };

  void refresh_(const YM_Object_List& list);
  void rebuild_(const YM_Object_List& list);
  void file_();  // the grids over entities_, boxes_ and flags_
  void run_(const Gx_Rect& box, Mode mode);
  // Every entity by the exact test, for lists too long to file.
  void walk_(const Gx_Rect& box, Mode mode);
  bool meets_(std::uint32_t i, const Gx_Rect& box, Mode mode) const;
  // True when the normal entity box whose outward float box is b meets the query box by
  // ym_box_meets in either reading of y, as its float box alone tells.
  bool certain_(const Box& b) const {
    return b.lo_x < inner_.hi_x && inner_.lo_x < b.hi_x && b.lo_y < inner_.hi_y &&
           inner_.lo_y < b.hi_y;
  }

  // The query being run: its box rounded inward to floats (not a number when the query box
  // is not normal or not finite, so that certain_ holds for no box).
  Box inner_{};

  const YM_Object_List* list_ = nullptr;
  long count_ = -1;
  std::uint64_t epoch_ = 0;
  long rebuilds_ = 0;

  std::vector<YM_Drawable*> entities_;  // in list order
  std::vector<Box> boxes_;              // outward float boxes in list order, while filing
  std::vector<unsigned char> flags_;    // kUncullable, kAlways, kNormal, level
  std::vector<Filed> always_;           // tested on every query, ascending positions
  std::vector<std::uint32_t> uncullable_;

  // The grids, finest last, over the extent of the filed boxes from (x0_, y0_).
  double x0_ = 0, y0_ = 0;
  Level levels_[kLevels];
  std::vector<std::uint32_t> start_;
  std::vector<Filed> items_;

  // Scratch of queries: the candidates the float boxes preselect, and those of them that
  // need the exact test, as bits by position.
  std::vector<std::uint64_t> marks_;
  std::vector<std::uint64_t> exact_;
  std::vector<YM_Drawable*> answer_;
};
