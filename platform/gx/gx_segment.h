#pragma once
// Gx_Segment: a straight segment between two points with a user pointer (not owned),
// in drawing units. Who calls: polygon offsetting, entity-to-segment breakdowns.

#include "platform/gx/gx_pt.h"

struct Gx_Segment {
  Gx_Pt start;
  Gx_Pt end;
  void* data = nullptr;  // the caller's, never deleted

  Gx_Segment() = default;
  Gx_Segment(const Gx_Pt& s, const Gx_Pt& e, void* user = nullptr) : start(s), end(e), data(user) {}

  double length() const { return (end - start).length(); }
  Gx_Uvec direction() const { return Gx_Uvec(end - start); }
  Gx_Pt mid() const { return (start + end) / 2.0; }
  void* get_data() const { return data; }
  void set_data(void* p) { data = p; }
};
