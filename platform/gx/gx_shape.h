#pragma once
// The shape-definition interpreter shared by compiled stroke fonts and their text
// sources.
//
// A shape definition is a stream of values: one command after the other, each command
// followed by the arguments it takes. Compiled fonts store the values as bytes; a shape
// source writes them as numbers separated by commas. Both are run by one interpreter
// (gx_run_shape) through a cursor that knows how its stream stores each kind of value,
// so a compiled font and the source it was compiled from give the same strokes.
//
// Commands (the published shape-definition format):
//   0 end of shape            1 pen down                2 pen up
//   3 n divide lengths by n   4 n multiply lengths by n
//   5 push the pen position   6 pop it (the pen moves there without drawing)
//   7 s subshape s: its every command runs here, with this pen, scale and stack
//   8 dx dy displacement      9 (dx dy)... (0 0) displacements
//   10 r oct octant arc       11 so eo rh rl oct fractional arc
//   12 dx dy b bulge arc      13 (dx dy b)... (0 0) bulge arcs
//   14 the next command is for vertical text only: it is always skipped whole (its
//      arguments included), since vertical text is laid out by the text builder
//   15 nothing
//   16..255 a vector: length = high nibble, direction = low nibble
// A shape starts with the pen down at the origin and scale 1. Lengths, displacements and
// radii are multiplied by the scale.
//
// Arcs are drawn as chords: an octant arc as two chords per octant (points at multiples
// of 22.5 degrees about its centre), a bulge arc as four equal chords, a fractional arc
// as equal chords of at most 22.5 degrees.
//
// Limits, so that no definition can run away: a subshape runs at most kGxShapeMaxDepth
// levels deep (deeper references, cycles included, are skipped); one shape with its
// subshapes runs at most kGxShapeMaxSteps commands and pen moves (so its strokes hold at
// most that many points); the position stack holds
// kGxShapeMaxStack positions (further pushes are ignored, a pop of an empty stack does
// nothing); a scale change that would leave [2^-32, 2^32] is ignored, as is a divisor
// or factor of 0; arcs of radius 0 and bulge arcs of zero chord draw nothing and leave
// the pen where it is. Reading past the end of the stream ends the shape, as does its end
// code.

#include <cmath>
#include <cstdint>

inline constexpr int kGxShapeMaxDepth = 8;
inline constexpr long kGxShapeMaxSteps = 1L << 18;
inline constexpr int kGxShapeMaxStack = 16;

// The direction of vector direction d (0..15): 0 east, 4 north, 8 west, 12 south, the
// diagonals (+-1, +-1) and the odd directions with a minor component of 0.5, as the
// published format draws them.
inline constexpr double kGxShapeDirX[16] = {1,  1,  1,  0.5,  0, -0.5, -1, -1,
                                            -1, -1, -1, -0.5, 0, 0.5,  1,  1};
inline constexpr double kGxShapeDirY[16] = {0, 0.5,  1,  1,  1,  1,  1,  0.5,
                                            0, -0.5, -1, -1, -1, -1, -1, -0.5};

// Unit-circle points at k x 22.5 degrees, k = 0..15.
inline constexpr double kGxUnitCircleX[16] = {
    1.0,  0.92387953251128674,  0.70710678118654757,  0.38268343236508978,
    0.0,  -0.38268343236508978, -0.70710678118654757, -0.92387953251128674,
    -1.0, -0.92387953251128674, -0.70710678118654757, -0.38268343236508978,
    0.0,  0.38268343236508978,  0.70710678118654757,  0.92387953251128674};
inline constexpr double kGxUnitCircleY[16] = {
    0.0,  0.38268343236508978,  0.70710678118654757,  0.92387953251128674,
    1.0,  0.92387953251128674,  0.70710678118654757,  0.38268343236508978,
    0.0,  -0.38268343236508978, -0.70710678118654757, -0.92387953251128674,
    -1.0, -0.92387953251128674, -0.70710678118654757, -0.38268343236508978};

// Where the strokes go: a run starts where the pen goes down and grows by every drawing
// move.
class Gx_Shape_Sink {
 public:
  virtual ~Gx_Shape_Sink() = default;
  virtual void start_run(double x, double y) = 0;
  virtual void line_to(double x, double y) = 0;
};

// The interpreter's state for one shape and its subshapes.
struct Gx_Shape_State {
  double x = 0.0;
  double y = 0.0;
  bool down = true;
  double scale = 1.0;
  double stack_x[kGxShapeMaxStack] = {};
  double stack_y[kGxShapeMaxStack] = {};
  int depth = 0;
  long steps = kGxShapeMaxSteps;
};

namespace gx_shape_detail {

inline double clean(double v) {
  return std::fabs(v) < 1e-6 ? 0.0 : v;
}

// Every move, of a command or of an arc's chord, costs a step.
inline void go(Gx_Shape_State& st, Gx_Shape_Sink& sink, double x, double y) {
  --st.steps;
  st.x = clean(x);
  st.y = clean(y);
  if (st.down) sink.line_to(st.x, st.y);
}

// Splits an octant value into direction, start octant index (0..15, in 22.5-degree
// steps) and octant count; a count of 0 is all eight.
inline void octants(long oct, bool& cw, int& start16, int& count) {
  cw = oct < 0;
  const long m = cw ? -oct : oct;
  start16 = static_cast<int>((2 * ((m >> 4) & 0xF)) % 16);
  count = static_cast<int>(m & 0xF);
  if (count == 0) count = 8;
}

void octant_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long radius, long oct);
void fractional_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long start_offset, long end_offset,
                    long radius, long oct);
void bulge_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long dx, long dy, long bulge);

}  // namespace gx_shape_detail

// Runs the definition behind cursor c with state st into sink. Cursor:
//   bool at_end() const          no value left
//   long command()               the next value read as a command
//   long s8(), u8()              the next value as a signed / unsigned byte argument
//   long octant()                the next value as an octant argument: negative for
//                                clockwise, its magnitude 0SC (start octant S, count C)
//   long subshape()              the next value(s) as a shape number
//   bool exhausted() const       a read went past the end
// Reads past the end answer 0. resolve(number, Cursor& out) answers false when no
// definition has that number, else points out at it. Answers true when the shape ended
// with its end code.
template <class Cursor, class Resolve>
bool gx_run_shape(Cursor c, Gx_Shape_State& st, Gx_Shape_Sink& sink, Resolve& resolve,
                  int level = 0) {
  using namespace gx_shape_detail;
  while (!c.at_end()) {
    if (--st.steps < 0) return false;
    long v = c.command();
    bool skip = false;
    if (v == 14) {
      if (c.at_end()) return false;
      v = c.command();
      if (v == 0) return true;  // the end code is never skipped
      skip = true;
    }
    switch (v) {
      case 0:
        return true;
      case 1:
        if (skip) break;
        st.down = true;
        sink.start_run(st.x, st.y);
        break;
      case 2:
        if (!skip) st.down = false;
        break;
      case 3:
      case 4: {
        const long n = c.u8();
        if (skip || n <= 0 || c.exhausted()) break;
        const double s = v == 3 ? st.scale / double(n) : st.scale * double(n);
        if (s >= 0x1p-32 && s <= 0x1p32) st.scale = s;
        break;
      }
      case 5:
        if (skip || st.depth >= kGxShapeMaxStack) break;
        st.stack_x[st.depth] = st.x;
        st.stack_y[st.depth] = st.y;
        ++st.depth;
        break;
      case 6:
        if (skip || st.depth == 0) break;
        --st.depth;
        st.x = st.stack_x[st.depth];
        st.y = st.stack_y[st.depth];
        if (st.down) sink.start_run(st.x, st.y);
        break;
      case 7: {
        const long number = c.subshape();
        if (c.exhausted()) return false;
        if (skip || level + 1 >= kGxShapeMaxDepth) break;
        Cursor sub = c;
        if (resolve(number, sub)) gx_run_shape(sub, st, sink, resolve, level + 1);
        if (st.steps < 0) return false;
        break;
      }
      case 8: {
        const long dx = c.s8(), dy = c.s8();
        if (c.exhausted()) return false;
        if (!skip) go(st, sink, st.x + dx * st.scale, st.y + dy * st.scale);
        break;
      }
      case 9:
        for (;;) {
          const long dx = c.s8(), dy = c.s8();
          if (c.exhausted()) return false;
          if (dx == 0 && dy == 0) break;
          if (!skip) go(st, sink, st.x + dx * st.scale, st.y + dy * st.scale);
          if (--st.steps < 0) return false;
        }
        break;
      case 10: {
        const long r = c.u8(), oct = c.octant();
        if (c.exhausted()) return false;
        if (!skip) octant_arc(st, sink, r, oct);
        break;
      }
      case 11: {
        const long so = c.u8(), eo = c.u8(), rh = c.u8(), rl = c.u8(), oct = c.octant();
        if (c.exhausted()) return false;
        if (!skip) fractional_arc(st, sink, so, eo, rh * 256 + rl, oct);
        break;
      }
      case 12: {
        const long dx = c.s8(), dy = c.s8(), b = c.s8();
        if (c.exhausted()) return false;
        if (!skip) bulge_arc(st, sink, dx, dy, b);
        break;
      }
      case 13:
        for (;;) {
          const long dx = c.s8(), dy = c.s8();
          if (c.exhausted()) return false;
          if (dx == 0 && dy == 0) break;
          const long b = c.s8();
          if (c.exhausted()) return false;
          if (!skip) bulge_arc(st, sink, dx, dy, b);
          if (--st.steps < 0) return false;
        }
        break;
      case 14:  // a second 14 while skipping: nothing more to skip
      case 15:
        break;
      default: {
        // Vectors: a byte 0xLD, or from a source the wide form 0xLLDD (directions above
        // 15 have no meaning and are ignored, as are negative values).
        long len = 0, dir = 0;
        if (v >= 16 && v <= 0xFF) {
          len = v >> 4;
          dir = v & 0xF;
        } else if (v > 0xFF && v <= 0xFFFF) {
          len = v >> 8;
          dir = v & 0xFF;
          if (dir > 15) break;
        } else {
          break;
        }
        if (!skip)
          go(st, sink, st.x + len * kGxShapeDirX[dir] * st.scale,
             st.y + len * kGxShapeDirY[dir] * st.scale);
        break;
      }
    }
  }
  return false;
}
