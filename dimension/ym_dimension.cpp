/*
 * Builds the display nodes of a dimension from its defining points and paints, picks, moves and
 * copies it. build_draw is the centre: it discards the old tree, lets one builder chosen by kind()
 * compute the measurement and add lines, arrowheads and text to a new root, then derives the
 * rectangle. The node pointers kept beside the tree serve pick and draw_key_point, so they must be
 * refreshed or cleared whenever the tree changes. When insert_ is set, building, painting and
 * picking go to that block insert instead. Setters only store values; a new picture needs another
 * build_draw.
 */
#include "dimension/ym_dimension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_list.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_insert.h"
#include "entities/ym_rect_select_tests.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Degrees per radian: angles are computed in radians and multiplied by this only for measurement_
// and for the arc point count.
constexpr double kDeg = 180.0 / kPi;

// Codes whose reals read 0.0 and whose writes are ignored.
bool is_ignored_real(long code) {
  return code == -102 || code == -111 || code == -112 || code == -113 || code == -115;
}
constexpr int kMeasurementCode = -129;

bool finite_pt(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Angle of the direction v, counter-clockwise from +X, in [0, 2pi); 0 for a zero vector.
double angle_of(const Gx_Vec& v) {
  return angle_between(Gx_Vec(1, 0, 0), Gx_Vec(v.x, v.y, 0.0), Gx_Vec(0, 0, 1));
}

Gx_Vec unit_at(double a) {
  return Gx_Vec(std::cos(a), std::sin(a), 0.0);
}

// v turned by a quarter counter-clockwise (+1) or clockwise (-1) about +Z.
Gx_Vec quarter(const Gx_Vec& v, int sign) {
  return sign > 0 ? Gx_Vec(-v.y, v.x, 0.0) : Gx_Vec(v.y, -v.x, 0.0);
}

// Arc point count: one per 3 degrees of sweep, at least `minimum`.
int arc_points(double sweep, int minimum) {
  // A sweep of 100 degrees gives floor(33.3) = 33 points; one of 30 degrees gives 10, which a
  // minimum of 18 raises to 18. The cap of 1000 is applied before the cast, so that a huge sweep
  // cannot overflow int.
  const double n = std::floor(sweep * kDeg / 3.0);
  return std::max(minimum, std::isfinite(n) ? static_cast<int>(std::min(n, 1000.0)) : minimum);
}

// True when every point of every node of the tree is finite.
bool tree_is_finite(const YM_Draw_Node* node) {
  if (auto* sets = dynamic_cast<const YM_Draw_Lines_Sets*>(node)) {
    const Gx_Pt* p = sets->all_pts();
    for (int i = 0; i < sets->total(); ++i)
      if (!finite_pt(p[i])) return false;
    return true;
  }
  if (auto* solid = dynamic_cast<const YM_Draw_Solid*>(node)) {
    for (int i = 0; i < solid->count; ++i)
      if (!finite_pt(solid->points[i])) return false;
    return true;
  }
  if (auto* tree = dynamic_cast<const YM_Draw_Nodes*>(node)) {
    for (const YM_Draw_Node* c = tree->node_list().head(); c; c = c->next())
      if (!tree_is_finite(c)) return false;
  }
  // Node types not tested above, and a null node, count as finite.
  return true;
}

// Recording paused for the lifetime of the object.
class Pause_Recording {
 public:
  // The previous state is saved rather than assumed to be 1, so pauses can nest: an inner one
  // saves 0 and puts 0 back, and recording resumes only when the outermost one ends.
  Pause_Recording() : state_(api_rec_cmd_pause()) {}
  ~Pause_Recording() { api_rec_cmd_continue(state_); }
  Pause_Recording(const Pause_Recording&) = delete;
  Pause_Recording& operator=(const Pause_Recording&) = delete;

 private:
  short state_;
};

}  // namespace

// A selection rectangle is tested against the middle point of the text alone; the lines and
// arrowheads play no part. An entity of another class gives false.
bool ym_dimension_rect_select_test(YM_Drawable& entity, const Gx_Rect& box) {
  auto* dim = dynamic_cast<YM_Dimension*>(&entity);
  return dim && ym_rect_select_holds(box, dim->text_mid());
}

YM_Dimension::YM_Dimension() {
  // The base class constructor has already run here, so the pause covers only the embedded style.
  // That style belongs to the dimension and must not get a creation step of its own in the undo
  // history.
  Pause_Recording pause;
  dim_style_ = new YM_Dim_Style();
  ym_set_rect_select_test(kIdDimension, ym_dimension_rect_select_test);
}

YM_Dimension::~YM_Dimension() {
  delete insert_;
  delete dim_style_;
}

// ---- accessors -----------------------------------------------------------------------------

#define YM_DIMENSION_SETTER(name, type) \
  void YM_Dimension::name(type v) {     \
    bakup();                            \
    name##_ = v;                        \
  }
// Each setter calls bakup() before it stores, because the snapshot must hold the value from before
// the change. Nothing is rebuilt here, so several values can be set before one build_draw.
YM_DIMENSION_SETTER(definition_pt, const Gx_Pt&)
YM_DIMENSION_SETTER(text_mid, const Gx_Pt&)
YM_DIMENSION_SETTER(insert_pt, const Gx_Pt&)
YM_DIMENSION_SETTER(dim_pt2, const Gx_Pt&)
YM_DIMENSION_SETTER(dim_pt3, const Gx_Pt&)
YM_DIMENSION_SETTER(dim_pt4, const Gx_Pt&)
YM_DIMENSION_SETTER(arcdef_pt, const Gx_Pt&)
YM_DIMENSION_SETTER(leader_len, double)
YM_DIMENSION_SETTER(dim_angle, double)
YM_DIMENSION_SETTER(hor_dir, double)
YM_DIMENSION_SETTER(oblique_angle, double)
YM_DIMENSION_SETTER(text_angle, double)
YM_DIMENSION_SETTER(block_angle, double)
YM_DIMENSION_SETTER(measurement, double)
YM_DIMENSION_SETTER(flag, unsigned char)
#undef YM_DIMENSION_SETTER

void YM_Dimension::dim_text(const char* text) {
  bakup();
  dim_text_ = text;
}

void YM_Dimension::pseundo_blk(const char* name) {
  bakup();
  pseundo_blk_ = name;
}

void YM_Dimension::dim_style(YM_Drawing&, const char*) {}

// Takes ownership of insert and deletes the previous one. The equality test keeps a repeated call
// with the same pointer from deleting the insert that is to be kept; null just drops the present
// one.
void YM_Dimension::set_insert_(YM_Insert* insert) {
  if (insert == insert_) return;
  delete insert_;
  insert_ = insert;
}

void YM_Dimension::block_name(const char* name, YM_Drawing& drawing) {
  if (!name) return;
  // The snapshot has to be taken before recording is paused further down, otherwise the change
  // could not be undone. The name is stored even when the drawing has no such block; the present
  // insert then stays in place.
  bakup();
  pseundo_blk_ = name;
  YM_Block* block = drawing.find_block(name);
  if (!block) return;
  // The insert is a private part of the dimension, deleted through set_insert_, so its creation
  // must stay out of the history.
  Pause_Recording pause;
  auto* insert = new YM_Insert(Gx_Pt(), 0.0, 1.0, 1.0, 0.0);
  insert->block(block);
  set_insert_(insert);
}

// ---- copies and properties -------------------------------------------------------------------

bool YM_Dimension::copy_to(YM_Object*& target) {
  // A null target gets a new dimension; an existing one is overwritten in place, and an object of
  // another class is refused with false. The members are written directly, not through the
  // setters, so the copy takes no snapshots of the target.
  if (!target) target = new YM_Dimension();
  auto* t = dynamic_cast<YM_Dimension*>(target);
  if (!t) return false;
  if (t == this) return true;
  t->dim_text_ = dim_text_;
  t->pseundo_blk_ = pseundo_blk_;
  t->dimstyle_name_ = dimstyle_name_;
  t->definition_pt_ = definition_pt_;
  t->text_mid_ = text_mid_;
  t->insert_pt_ = insert_pt_;
  t->dim_pt2_ = dim_pt2_;
  t->dim_pt3_ = dim_pt3_;
  t->dim_pt4_ = dim_pt4_;
  t->arcdef_pt_ = arcdef_pt_;
  t->leader_len_ = leader_len_;
  t->dim_angle_ = dim_angle_;
  t->hor_dir_ = hor_dir_;
  t->oblique_angle_ = oblique_angle_;
  t->text_angle_ = text_angle_;
  t->block_angle_ = block_angle_;
  t->flag_ = flag_;
  t->measurement_ = measurement_;
  t->angular_center_ = angular_center_;
  // The values go into the style the target already owns. Copying the pointer instead would make
  // both destructors delete the same style.
  dim_style_->copy_values_to(*t->dim_style_);
  {
    Pause_Recording pause;
    YM_Object* copy = nullptr;
    if (insert_) insert_->copy_to(copy);
    // The target gets an insert of its own. When this dimension has none, copy is still null and
    // the call removes the target's old insert, so that it too is built from nodes again.
    t->set_insert_(static_cast<YM_Insert*>(copy));
  }
  return YM_Drawable::copy_to(target);
}

double YM_Dimension::get_real(int code) const {
  if (code == kMeasurementCode) return measurement_;
  if (is_ignored_real(code)) return 0.0;
  return YM_Drawable::get_real(code);
}

void YM_Dimension::set_real(long code, double value) {
  bakup();
  if (is_ignored_real(code)) return;
  YM_Drawable::set_real(code, value);
}

void YM_Dimension::set_int(long code, long value) {
  if (code == kDecimalsCode) {
    // The value is cut to 16 bits here; the upper limit kMaxDecimals is applied later, when
    // get_dim_dec_string formats the number.
    dim_style_->int_val()[YM_Dim_Style::kDecimalPlaces] = static_cast<unsigned short>(value);
    return;
  }
  YM_Drawable::set_int(code, value);
}

void YM_Dimension::set_point(long, const Gx_Pt&) {}

void YM_Dimension::set_string(long, const char*) {}

void YM_Dimension::rebuild(YM_Drawing*) {}

void YM_Dimension::draw_boundary_lines(HDC, Gx_Qdc&, Gx_Tran&) {}

void YM_Dimension::draw_dim_text(HDC, Gx_Qdc&, Gx_Tran&) {}

// ---- measurement text ------------------------------------------------------------------------

char* YM_Dimension::get_dim_dec_string(char* out) const {
  // out must have room for kTextBufferSize characters. With two decimals a measurement of 12.5 is
  // written as 12.50. An infinite or NaN value, or one whose digits do not fit, gives
  // kNonFiniteText, so callers get a terminated string in each case.
  if (!std::isfinite(measurement_)) {
    std::strcpy(out, kNonFiniteText);
    return out;
  }
  const int decimals =
      std::min<int>(dim_style_->int_val()[YM_Dim_Style::kDecimalPlaces], kMaxDecimals);
  // to_chars never reads the locale: the decimal separator is always a point.
  auto r = std::to_chars(out, out + kTextBufferSize - 1, measurement_, std::chars_format::fixed,
                         decimals);
  if (r.ec != std::errc()) {
    std::strcpy(out, kNonFiniteText);
    return out;
  }
  *r.ptr = '\0';
  return out;
}

// ---- node makers ---------------------------------------------------------------------------

YM_Draw_Lines_Sets* YM_Dimension::create_dim_bounder_line_drawnode(const Gx_Pt& from,
                                                                   const Gx_Pt& to,
                                                                   YM_Draw_Nodes& nodes) {
  // Coinciding points have no direction to extend along, so no node is made. Callers store the
  // null, and pick and draw_key_point test for it.
  if (same_point(from, to)) return nullptr;
  const Gx_Vec u = normalise(to - from);
  const double* rv = dim_style_->real_val();
  const double length = distance(from, to);
  const Gx_Pt pts[3] = {from, from + u * rv[YM_Dim_Style::kExtGap],
                        from + u * (length + rv[YM_Dim_Style::kExtBeyondLine])};
  // Two runs: the measured point alone, then the visible line. From (0,0) to (0,10) with gap 1 and
  // extension 2 they are (0,0) and (0,1)-(0,12). The lone first point is what draw_key_point uses
  // as a grip for kind 2.
  const int counts[2] = {1, 2};
  auto* node = new YM_Draw_Lines_Sets(dim_style_->color()[YM_Dim_Style::kExtLineColor], this);
  node->init(2, counts, pts);
  nodes.node_list().add(node);
  return node;
}

YM_Draw_Lines_Sets* YM_Dimension::create_dim_line_drawnode(const Gx_Pt& from, const Gx_Pt& to,
                                                           YM_Draw_Nodes& nodes) {
  if (same_point(from, to)) return nullptr;
  const Gx_Pt pts[2] = {from, to};
  auto* node = new YM_Draw_Lines_Sets(dim_style_->color()[YM_Dim_Style::kDimLineColor], this);
  node->init(pts, 2);
  nodes.node_list().add(node);
  return node;
}

YM_Draw_Lines_Sets* YM_Dimension::create_dim_arc_drawnode(double start_angle, double end_angle,
                                                          const Gx_Pt& centre, double radius,
                                                          int count, YM_Draw_Nodes& nodes) {
  auto* node = new YM_Draw_Lines_Sets(dim_style_->color()[YM_Dim_Style::kDimLineColor], this);
  const int n = std::max(2, count);
  std::vector<Gx_Pt> pts(static_cast<size_t>(n));
  // When the arc cannot be computed the node stays without points, but it still joins the tree, so
  // the result is never null.
  if (arc_to_ptset(centre, radius, start_angle, end_angle, n, pts.data()))
    node->init(pts.data(), n);
  nodes.node_list().add(node);
  return node;
}

YM_Draw_Solid* YM_Dimension::create_dim_arrow_drawnode(const Gx_Pt& tip, const Gx_Vec& dir,
                                                       YM_Draw_Nodes& nodes) {
  const double length = dim_style_->real_val()[YM_Dim_Style::kArrowLength];
  // dir runs from the tip back to the base and is expected to be a unit vector. The cross product
  // with +Z gives its right-hand side. Each base corner lies a third of the length off the axis:
  // length 3 gives a base 2 wide.
  const Gx_Vec side = normalise(dir * Gx_Vec(0, 0, 1));
  const Gx_Pt base = tip + dir * length;
  const Gx_Pt pts[3] = {tip, base + side * (length / 3.0), base - side * (length / 3.0)};
  auto* node = new YM_Draw_Solid(pts, 3, dim_style_->color()[YM_Dim_Style::kDimLineColor], this);
  nodes.node_list().add(node);
  return node;
}

YM_Draw_Lines_Sets* YM_Dimension::create_dim_text_drawnode(const char* text, const Gx_Pt& position,
                                                           const Gx_Vec& dir,
                                                           YM_Draw_Nodes& nodes) {
  Gx_Vec d = normalise(dir);
  double a = angle_of(d);
  Gx_Vec n = normalise(d * Gx_Vec(0, 0, -1));
  // Text pointing into the left half plane is turned by half a turn so that it does not stand
  // upside down. An angle of 180 degrees becomes 360 and then 0, and 270 becomes 90, while exactly
  // 90 stays. d is reversed and n recomputed with it, which keeps the text offset on the upper
  // side of the line.
  if (a > kPi / 2 && a <= 3 * kPi / 2) {
    a += kPi;
    d = -d;
    n = normalise(d * Gx_Vec(0, 0, -1));
  }
  if (a >= kTwoPi) a -= kTwoPi;
  YM_Text_Style& style = dim_style_->text_style();
  // The angle is written into the dimension's own style and left there; the next text overwrites
  // it, and text_width_ restores whatever it finds.
  style.angle(a);
  auto* node = new YM_Draw_Lines_Sets(dim_style_->color()[YM_Dim_Style::kTextColor], this);
  Gx_Rect box;
  double advance = 0.0;
  const Gx_Pt base = position + n * dim_style_->real_val()[YM_Dim_Style::kTextOffset];
  // Text that cannot be stroked leaves an empty node in the tree instead of a partly filled one.
  if (!shxtext_to_ptsets(text, base, style, node, box, nullptr, &advance)) node->clear();
  nodes.node_list().add(node);
  return node;
}

double YM_Dimension::text_width_(const char* text) {
  YM_Text_Style& style = dim_style_->text_style();
  const double kept = style.angle();
  // At angle 0 the width of the bounding box is the length of the text along its baseline; at
  // another angle the box would mix width and height. The strokes go into a scratch node that is
  // thrown away.
  style.angle(0.0);
  YM_Draw_Lines_Sets scratch;
  Gx_Rect box;
  double advance = 0.0;
  const bool ok = shxtext_to_ptsets(text, Gx_Pt(), style, &scratch, box, nullptr, &advance);
  style.angle(kept);
  if (!ok) return 0.0;
  const double w = box.rb.x - box.lt.x;
  return std::isfinite(w) ? std::fabs(w) : 0.0;
}

YM_Draw_Lines_Sets* YM_Dimension::deal_with_angular_dimension(const Gx_Pt& p, const Gx_Pt& a,
                                                              const Gx_Pt& b, const Gx_Pt& k,
                                                              YM_Draw_Nodes& nodes) {
  // p, a and b lie on one line, so a single coordinate is enough to compare distances along it: x,
  // or y when p and a share the same x.
  const bool along_x = p.x != a.x;
  auto c = [along_x](const Gx_Pt& q) { return along_x ? q.x : q.y; };
  Gx_Pt q = a;
  if (std::fabs(c(b) - c(p)) < std::fabs(c(a) - c(p))) q = b;
  const double dk = c(k) - c(p), dq = c(q) - c(p);
  // The extension starts at the segment end nearest to p, or at the crossing k if that lies
  // between them. With x values p = 10, a = 2, b = 5 and k = 0, b is nearer than a and k is
  // farther away, so the line runs from 5 to 10 and a little beyond.
  if (std::fabs(dk) < std::fabs(dq) && ((dk > 0 && dq > 0) || (dk < 0 && dq < 0))) q = k;
  return create_dim_bounder_line_drawnode(q, p, nodes);
}

// ---- build ---------------------------------------------------------------------------------

void YM_Dimension::forget_nodes_() {
  // These pointers only borrow nodes of the display tree. They must be cleared whenever those
  // nodes are deleted, or pick and draw_key_point would follow freed memory.
  text_node_ = ext_line_node1_ = ext_line_node2_ = dim_line_node1_ = dim_line_node2_ = nullptr;
  arrow_node1_ = arrow_node2_ = nullptr;
}

void YM_Dimension::build_linear_(YM_Draw_Nodes& root) {
  const Gx_Pt& d = definition_pt_;
  const Gx_Pt& p2 = dim_pt2_;
  const Gx_Pt& p3 = dim_pt3_;
  Gx_Pt a, b;
  Gx_Vec dir;
  // A definition point whose x differs from both measured points means a vertical dimension line;
  // otherwise it is horizontal. For p2 = (0,0) and p3 = (4,3), d = (6,3) measures 3 along x = 6,
  // while d = (4,5) shares its x with p3 and measures 4 along y = 5. The comparison is exact.
  if (d.x != p2.x && d.x != p3.x) {
    measurement_ = std::fabs(p2.y - p3.y);
    a = Gx_Pt(d.x, p2.y, 0);
    b = Gx_Pt(d.x, p3.y, 0);
    dir = Gx_Vec(0, 1, 0);
  } else {
    measurement_ = std::fabs(p2.x - p3.x);
    a = Gx_Pt(p2.x, d.y, 0);
    b = Gx_Pt(p3.x, d.y, 0);
    dir = Gx_Vec(1, 0, 0);
  }
  char text[kTextBufferSize];
  get_dim_dec_string(text);
  ext_line_node1_ = create_dim_bounder_line_drawnode(p2, a, root);
  ext_line_node2_ = create_dim_bounder_line_drawnode(p3, b, root);
  dim_line_node1_ = create_dim_line_drawnode(a, b, root);
  arrow_node1_ = create_dim_arrow_drawnode(b, normalise(a - b), root);
  arrow_node2_ = create_dim_arrow_drawnode(a, normalise(b - a), root);
  text_node_ = create_dim_text_drawnode(text, text_mid_, dir, root);
}

void YM_Dimension::build_aligned_(YM_Draw_Nodes& root) {
  const Gx_Pt& d = definition_pt_;
  // Zero stands for "not measured yet". A value that is already non-zero, set by the caller or by
  // an earlier build, is kept and printed as it is.
  if (measurement_ == 0.0) measurement_ = distance(dim_pt2_, dim_pt3_);
  // d is the foot of the extension line from dim_pt3_; shifting it by p2 - p3 gives the other
  // foot. For p2 = (0,0), p3 = (4,3) and d = (1,7), j is (-3,4), and the dimension line from j to
  // d has the measured length 5.
  const Gx_Pt j = d + (dim_pt2_ - dim_pt3_);
  char text[kTextBufferSize];
  get_dim_dec_string(text);
  ext_line_node1_ = create_dim_bounder_line_drawnode(dim_pt2_, j, root);
  ext_line_node2_ = create_dim_bounder_line_drawnode(dim_pt3_, d, root);
  dim_line_node1_ = create_dim_line_drawnode(j, d, root);
  arrow_node1_ = create_dim_arrow_drawnode(d, normalise(j - d), root);
  arrow_node2_ = create_dim_arrow_drawnode(j, normalise(d - j), root);
  text_node_ = create_dim_text_drawnode(text, text_mid_, normalise(d - j), root);
}

void YM_Dimension::build_two_lines_(YM_Draw_Nodes& root) {
  const Gx_Pt& p2 = dim_pt2_;
  const Gx_Pt& p3 = dim_pt3_;
  const Gx_Pt& d = definition_pt_;
  const Gx_Pt& p4 = dim_pt4_;
  const Gx_Vec k1 = normalise(p2 - p3), k2 = normalise(p4 - d);
  Gx_Pt k;
  // No crossing (parallel within resnor, or a line of zero length): nothing is built.
  if (!api_ym_lines_intersection(p4, k2, p2, k1, k)) return;
  angular_center_ = k;
  const double r = distance(arcdef_pt_, k);
  const double t = angle_of(arcdef_pt_ - k);
  const double g1 = angle_of(k1), h1 = angle_of(k2);
  double g2 = g1 + kPi, h2 = h1 + kPi;
  if (g2 >= kTwoPi) g2 -= kTwoPi;
  if (h2 >= kTwoPi) h2 -= kTwoPi;
  // The two lines leave k in four directions that bound four sectors; the arc is drawn in the one
  // that holds arcdef_pt_. For the X and Y axes the sorted angles are 0, 90, 180 and 270 degrees,
  // and a point at 45 degrees selects 0 to 90.
  double s[4] = {g1, g2, h1, h2};
  std::sort(s, s + 4);
  // The sector that holds t; on a direction itself the sector that starts there.
  double start = s[3], end = s[0];
  for (int i = 0; i < 3; ++i) {
    if (s[i] <= t && t < s[i + 1]) {
      start = s[i];
      end = s[i + 1];
      break;
    }
  }
  double sweep = end - start;
  if (sweep < 0) sweep += kTwoPi;
  if (end <= start) end += kTwoPi;
  dim_line_node1_ = create_dim_arc_drawnode(start, end, k, r, arc_points(sweep, 18), root);
  measurement_ = sweep * kDeg;
  const double m = start + sweep / 2;
  // The build itself places the text at the middle of the arc, overwriting any position set
  // before.
  text_mid_ = k + unit_at(m) * r;
  const Gx_Pt ps = k + unit_at(start) * r;
  const Gx_Pt pe = k + unit_at(end) * r;
  char text[kTextBufferSize];
  get_dim_dec_string(text);
  text_node_ = create_dim_text_drawnode(text, text_mid_, normalise(ps - pe), root);
  arrow_node1_ = create_dim_arrow_drawnode(ps, quarter(unit_at(start), +1), root);
  arrow_node2_ = create_dim_arrow_drawnode(pe, quarter(unit_at(end), -1), root);
  // Exact comparison is right here because start is a copy of one of these angles. Neighbouring
  // directions belong to different lines, so the other arc end lies on the second line.
  const bool start_on_line1 = start == g1 || start == g2;
  const Gx_Pt& end1 = start_on_line1 ? ps : pe;
  const Gx_Pt& end2 = start_on_line1 ? pe : ps;
  // The bounds take the same tolerance as the collinearity test: an arc end computed
  // through cos and sin lies a rounding error beside a vertical or horizontal segment.
  constexpr double kOnTol = 1e-5;
  auto on_segment = [](const Gx_Pt& p, const Gx_Pt& a, const Gx_Pt& b) {
    return std::min(a.x, b.x) - kOnTol <= p.x && p.x <= std::max(a.x, b.x) + kOnTol &&
           std::min(a.y, b.y) - kOnTol <= p.y && p.y <= std::max(a.y, b.y) + kOnTol &&
           std::fabs((b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y)) < kOnTol;
  };
  // An arc end that already lies on its measured segment needs no extension line; the node pointer
  // then stays null from forget_nodes_.
  if (!on_segment(end1, p2, p3))
    ext_line_node1_ = deal_with_angular_dimension(end1, p2, p3, k, root);
  if (!on_segment(end2, p4, d)) ext_line_node2_ = deal_with_angular_dimension(end2, p4, d, k, root);
}

void YM_Dimension::build_diameter_radius_(YM_Draw_Nodes& root) {
  const Gx_Pt& d = definition_pt_;
  const Gx_Pt& p4 = dim_pt4_;
  const Gx_Pt& m = text_mid_;
  const Gx_Vec t = m - d;
  const double size = distance(p4, d);
  measurement_ = size;
  const double tl = t.length();
  if (tl == size) return;
  // The text lies outside when it is farther from d than p4 is. With d = (0,0) and p4 = (5,0),
  // text at (8,0) is outside and text at (3,0) inside.
  const bool outside = tl > size;
  char number[kTextBufferSize];
  get_dim_dec_string(number);
  // The extra room is for the prefix, at most three characters, in front of a number that may fill
  // its own buffer.
  char text[kTextBufferSize + 4];
  std::strcpy(text, kind() == 3 ? "%%C" : "R");
  std::strcat(text, number);
  Gx_Pt at = m;
  const Gx_Vec tu = normalise(t);
  // Outside text to the right of d is pulled back towards d by its own width; inside text to the
  // left is pushed away by it. With d at the origin and width 2, outside text at (8,0) moves to
  // (6,0), and inside text at (-3,0) moves to (-5,0). A vertical t is decided by the sign of y.
  if (outside && (t.x > 0 || (t.x == 0 && t.y > 0)))
    at = m - tu * text_width_(text);
  else if (!outside && (t.x < 0 || (t.x == 0 && t.y < 0)))
    at = m + tu * text_width_(text);
  const Gx_Vec axis = normalise(p4 - d);
  text_node_ = create_dim_text_drawnode(text, at, axis, root);
  if (kind() == 3) {
    if (outside) {
      // For outside text the arrowheads sit beyond the measured length and point inwards, so their
      // bodies run along axis at p4 and against it at d. The short second line, two arrow lengths
      // long, carries the arrowhead at d.
      arrow_node1_ = create_dim_arrow_drawnode(p4, axis, root);
      arrow_node2_ = create_dim_arrow_drawnode(d, -axis, root);
      dim_line_node1_ = create_dim_line_drawnode(m, d, root);
      dim_line_node2_ = create_dim_line_drawnode(
          d, d + (-axis) * (2.0 * dim_style_->real_val()[YM_Dim_Style::kArrowLength]), root);
    } else {
      arrow_node1_ = create_dim_arrow_drawnode(p4, normalise(m - p4), root);
      dim_line_node1_ = create_dim_line_drawnode(m, p4, root);
    }
  } else if (outside) {
    dim_line_node1_ = create_dim_line_drawnode(d, m, root);
    arrow_node1_ = create_dim_arrow_drawnode(p4, axis, root);
  } else {
    dim_line_node1_ = create_dim_line_drawnode(m, p4, root);
    // With the text inside, the body runs from p4 back towards d, so the arrowhead points
    // outwards.
    arrow_node1_ = create_dim_arrow_drawnode(p4, normalise(d - p4), root);
  }
}

void YM_Dimension::build_three_points_(YM_Draw_Nodes& root) {
  const Gx_Pt& v = dim_pt4_;
  const Gx_Vec u1 = normalise(dim_pt2_ - v), u2 = normalise(dim_pt3_ - v);
  // A leg of zero length (or one that does not normalise) gives no angle.
  if (u1.length() == 0.0 || u2.length() == 0.0) return;
  const double r = distance(definition_pt_, v);
  double a1 = angle_of(u1), a2 = angle_of(u2);
  const double t = angle_of(definition_pt_ - v);
  double sweep = a2 - a1;
  if (sweep < 0) sweep += kTwoPi;
  const Gx_Pt p1 = v + u1 * r, p2 = v + u2 * r;
  char text[kTextBufferSize];
  // True when the definition point lies in the counter-clockwise sector from the first leg to the
  // second. The second half handles a sector that crosses angle 0: with a1 = 350, a2 = 20 and t =
  // 5 degrees the sweep is 30, a2 becomes 380, and the text goes to 365.
  if ((a1 <= t && t <= a2) || (a1 > a2 && (t <= a2 || t >= a1))) {
    if (a2 < a1) a2 += kTwoPi;
    measurement_ = sweep * kDeg;
    dim_line_node1_ = create_dim_arc_drawnode(a1, a2, v, r, arc_points(sweep, 2), root);
    text_mid_ = v + unit_at(a1 + sweep / 2) * r;
    get_dim_dec_string(text);
    text_node_ = create_dim_text_drawnode(text, text_mid_, normalise(p1 - p2), root);
    arrow_node1_ = create_dim_arrow_drawnode(p1, quarter(u1, +1), root);
    arrow_node2_ = create_dim_arrow_drawnode(p2, quarter(u2, -1), root);
  } else {
    // The definition point is on the other side, so the remaining angle is measured from the
    // second leg round to the first. Legs at 0 and 90 degrees with the point at 180 give a sweep
    // of 270, an arc from 90 to 360 and text at 225.
    sweep = kTwoPi - sweep;
    measurement_ = sweep * kDeg;
    if (a1 < a2) a1 += kTwoPi;
    dim_line_node1_ = create_dim_arc_drawnode(a2, a1, v, r, arc_points(sweep, 2), root);
    text_mid_ = v + unit_at(a2 + sweep / 2) * r;
    get_dim_dec_string(text);
    text_node_ = create_dim_text_drawnode(text, text_mid_, normalise(p2 - p1), root);
    // The legs change roles with the arc direction: it now starts at p2, so that arrowhead's body
    // turns counter-clockwise and the one at p1 clockwise, both along the arc.
    arrow_node1_ = create_dim_arrow_drawnode(p2, quarter(u2, +1), root);
    arrow_node2_ = create_dim_arrow_drawnode(p1, quarter(u1, -1), root);
  }
  ext_line_node1_ = create_dim_bounder_line_drawnode(dim_pt2_, p1, root);
  ext_line_node2_ = create_dim_bounder_line_drawnode(dim_pt3_, p2, root);
}

void YM_Dimension::build_draw() {
  delete_draw_node();
  forget_nodes_();
  if (insert_) {
    // The insert is given the dimension's position and colour on every build, because the setters
    // change only the dimension's own fields. No node tree is made in this case, and the rectangle
    // is the insert's.
    insert_->point(insert_pt_);
    insert_->general().color(general().color());
    insert_->build_draw();
    rect() = insert_->rect();
    return;
  }
  auto* root = new YM_Draw_Nodes(this);
  const Gx_Pt read[] = {definition_pt_, text_mid_, dim_pt2_, dim_pt3_, dim_pt4_, arcdef_pt_};
  // The points are checked before a builder runs, since NaN would upset its comparisons and angle
  // sorting. If one is not finite, the root stays empty but is still installed.
  const bool usable = std::all_of(std::begin(read), std::end(read), finite_pt);
  if (usable) {
    switch (kind()) {
      case 0:
        build_linear_(*root);
        break;
      case 1:
        build_aligned_(*root);
        break;
      case 2:
        build_two_lines_(*root);
        break;
      case 3:
      case 4:
        build_diameter_radius_(*root);
        break;
      case 5:
        build_three_points_(*root);
        break;
      default:
        break;
    }
  }
  if (!tree_is_finite(root)) {
    // Values beyond the double range somewhere on the way: show nothing rather than
    // nodes with points no device can take.
    root->node_list().kill_all();
    // Must follow kill_all, as the builder has already stored pointers to the nodes just deleted.
    forget_nodes_();
  }
  root->build_rect();
  rect() = root->rect() ? *root->rect() : Gx_Rect();
  set_draw_node(root);
}

// ---- painting and picking --------------------------------------------------------------------

void YM_Dimension::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  if (insert_) {
    insert_->draw(dc, qdc, view);
    return;
  }
  const YM_Draw_Node* root = draw_node();
  if (!root) return;
  // A null dc selects the overload that paints through qdc.
  if (dc)
    root->draw(dc, view);
  else
    root->draw(qdc, view);
}

char YM_Dimension::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                        int& snap_type, int& sub_type) {
  if (insert_) return insert_->pick(cursor, picked, tolerance, snapped, snap_type, sub_type);
  Gx_Pt hit;
  // Text is tried before the lines, so it wins where they overlap. It snaps to text_mid_ rather
  // than to the stroke that was hit. On a miss snapped and snap_type are left as they were.
  if (text_node_ && text_node_->pick(cursor, hit, tolerance)) {
    snapped = text_mid_;
    snap_type = kSnapText;
    return 1;
  }
  for (const YM_Draw_Lines_Sets* n : {ext_line_node1_, ext_line_node2_, dim_line_node1_}) {
    if (n && n->pick(cursor, hit, tolerance)) {
      snapped = hit;
      snap_type = kSnapLine;
      return 1;
    }
  }
  return 0;
}

void YM_Dimension::draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC target = dc ? dc : qdc.GetDC();
  if (!target) return;
  auto grip = [&](const Gx_Pt& p) { api_ym_draw_point(target, p * view, 0, 3, 0); };
  grip(text_mid_);
  if (kind() == 0 || kind() == 1) {
    grip(dim_pt3_);
    grip(dim_pt2_);
  } else if (kind() == 2) {
    // The first point of an extension node is the end from which the extension starts. Either node
    // may be null, when its arc end already lies on the segment or nothing was built.
    for (const YM_Draw_Lines_Sets* n : {ext_line_node1_, ext_line_node2_})
      if (n && n->total() > 0) grip(n->all_pts()[0]);
  }
}

void YM_Dimension::translate(const Gx_Tran& tran, short mode) {
  // Taken once before the first point changes, so that undo restores the points together.
  bakup();
  for (Gx_Pt* p :
       {&definition_pt_, &text_mid_, &insert_pt_, &dim_pt2_, &dim_pt3_, &dim_pt4_, &arcdef_pt_})
    *p *= tran;
  if (insert_) insert_->translate(tran, mode);
  if (mode == 1) angular_center_ *= tran;
  YM_Drawable::translate(tran, mode);
  // Has to come after the base class call, so that the rectangle finally matches the moved insert.
  if (mode == 1 && insert_) rect() = insert_->rect();
}
