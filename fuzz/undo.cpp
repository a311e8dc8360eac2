// A byte-driven undo session over real lines in a drawing: begin, create, change every
// kind of property (points, lengths and angles, colours and widths with their snapshots,
// strings, transforms), lose, end, undo, redo, pause, continue, and destroy the history
// in the middle. LeakSanitizer checks that the history frees exactly what it owns; the
// session also checks that undoing a command it just recorded in full gives back the
// geometry from before it, and redoing it the geometry after it.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_object_list.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_line.h"
#include "fuzz_support.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

namespace {

constexpr int kPointCodes[] = {-1, -2, 0, 1, 2, -4};
constexpr int kRealCodes[] = {-100, -102, -114, -122, -124, -7};
constexpr int kIntCodes[] = {-200, -212, -205, -3};
constexpr int kStringCodes[] = {-311, -304, -310};

// Each line of the drawing by identity: undo brings back the same objects.
using Geometry = std::map<const YM_Object*, std::array<double, 4>>;

class Session {
 public:
  explicit Session(FuzzedDataProvider& in) : in_(in) {
    drawing_ = new YM_Drawing();
    op_ = new YM_Operation();
    op_->drawing(drawing_);
    g_Undo_Redo_operation = op_;
  }
  ~Session() {
    op_->drawing(nullptr);  // deletes the recorder and its history
    g_Undo_Redo_operation = nullptr;
    delete op_;
    delete drawing_;
    g_temp_list.remove_all();
  }

  void run() {
    for (int steps = 0; steps < 300 && in_.remaining_bytes() > 0; ++steps) step();
  }

 private:
  YM_Undo_Redo& rec() { return *op_->undo_redo(); }
  YM_Object_List& list() { return drawing_->open_obj_list(); }

  double coord() { return static_cast<double>(in_.ConsumeIntegral<short>()) / 16.0; }
  Gx_Pt point() { return Gx_Pt(coord(), coord(), 0.0); }

  // A line of the drawing picked by position; null when there is none.
  YM_Line* line() {
    std::vector<YM_Object*> all;
    for (YM_Object* o = list().get_head(); o; o = o->next()) all.push_back(o);
    if (all.empty()) return nullptr;
    return static_cast<YM_Line*>(all[in_.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)]);
  }

  Geometry geometry() {
    Geometry g;
    for (YM_Object* o = list().get_head(); o; o = o->next()) {
      const auto* l = static_cast<YM_Line*>(o);
      g[o] = {l->start().x, l->start().y, l->end().x, l->end().y};
    }
    return g;
  }
  static bool close(const Geometry& a, const Geometry& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [line, p] : a) {
      const auto it = b.find(line);
      if (it == b.end()) return false;
      for (int k = 0; k < 4; ++k) {
        if (!(std::fabs(p[k] - it->second[k]) <= 1e-9 * (1.0 + std::fabs(it->second[k])))) {
          return false;
        }
      }
    }
    return true;
  }
  static std::string show(const Geometry& g) {
    std::string s;
    for (const auto& [line, l] : g) {
      s += "(" + std::to_string(l[0]) + "," + std::to_string(l[1]) + ")-(" + std::to_string(l[2]) +
           "," + std::to_string(l[3]) + ") ";
    }
    return s;
  }

  // A change to the drawing: recorded in full only while recording with a command open.
  void changed() {
    if (rec().state() == 0 || !rec().is_can_undo()) clean_ = false;
  }

  void step() {
    const int op = in_.ConsumeIntegralInRange<int>(0, 15);
    if (trace_) std::fprintf(stderr, "step %d, lines: %s\n", op, show(geometry()).c_str());
    const int last_phase = phase_;
    phase_ = 0;
    switch (op) {
      case 0:
        rec().rec_cmd_begin(in_.ConsumeBool() ? nullptr : "command");
        before_ = geometry();
        clean_ = true;
        break;
      case 1:
        rec().rec_cmd_end();
        if (clean_) {
          after_ = geometry();
          phase_ = 1;
        }
        clean_ = false;
        break;
      case 2: {
        changed();
        list().add_tail(new YM_Line(point(), point()));
        break;
      }
      case 3: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        const int code = kPointCodes[in_.ConsumeIntegralInRange<int>(0, 5)];
        const Gx_Pt p = point();
        if (trace_) std::fprintf(stderr, "  set_point(%d, (%.17g, %.17g))\n", code, p.x, p.y);
        l->set_point(code, p);
        break;
      }
      case 4: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        const int code = kRealCodes[in_.ConsumeIntegralInRange<int>(0, 5)];
        const double v = code == -102 ? in_.ConsumeIntegral<short>() / 1000.0 : coord();
        if (trace_) std::fprintf(stderr, "  set_real(%d, %.17g)\n", code, v);
        l->set_real(code, v);
        break;
      }
      case 5: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        l->set_int(kIntCodes[in_.ConsumeIntegralInRange<int>(0, 3)], in_.ConsumeIntegral<short>());
        break;
      }
      case 6: {
        YM_Line* l = line();
        if (!l) break;
        const std::string text = in_.ConsumeRandomLengthString(16);
        const int code = kStringCodes[in_.ConsumeIntegralInRange<int>(0, 2)];
        const char* old = l->get_string(code);
        const std::string old_text = old ? old : "";
        Gx_Void_List one;
        one.add(l);
        rec().rec_string(one, old_text.c_str(), text.c_str(), code);
        l->set_string(code, text.c_str());
        break;
      }
      case 7: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        const Gx_Tran t = in_.ConsumeBool() ? translate_transf(coord(), coord())
                                            : rotate_transf(in_.ConsumeIntegral<short>() / 1000.0);
        Gx_Void_List one;
        one.add(l);
        rec().rec_tran(one, t.inverse(), t, 0);
        l->translate(t, 0);
        break;
      }
      case 8: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        l->lose(list());  // the history takes it, or it is deleted
        break;
      }
      case 9: {
        Gx_Void_List touched;
        rec().undo(touched);
        rebuild(touched);
        clean_ = false;  // an open command is no longer the one recorded
        if (last_phase == 1 || last_phase == 3) {
          const Geometry now = geometry();
          FUZZ_CHECK(close(now, before_), "undo gave %s, before the command: %s", show(now).c_str(),
                     show(before_).c_str());
          phase_ = 2;
        }
        break;
      }
      case 10: {
        Gx_Void_List touched;
        rec().redo(touched);
        rebuild(touched);
        clean_ = false;
        if (last_phase == 2) {
          const Geometry now = geometry();
          FUZZ_CHECK(close(now, after_), "redo gave %s, after the command: %s", show(now).c_str(),
                     show(after_).c_str());
          phase_ = 3;
        }
        break;
      }
      case 11:
        if (in_.ConsumeBool()) {
          saved_.push_back(api_rec_cmd_pause());
        } else {
          rec().rec_cmd_pause();
        }
        clean_ = false;
        break;
      case 12:
        if (!saved_.empty() && in_.ConsumeBool()) {
          api_rec_cmd_continue(saved_.back());
          saved_.pop_back();
        } else {
          rec().rec_cmd_continue();
        }
        clean_ = false;
        break;
      case 13:
        // The history goes; a fresh, empty one replaces it.
        op_->drawing(nullptr);
        op_->drawing(drawing_);
        saved_.clear();
        clean_ = false;
        break;
      case 14:
        if (in_.ConsumeBool()) {
          rec().cmd_list().kill_redo_list();
        } else {
          rec().cmd_list().kill_all_command();
        }
        clean_ = false;
        break;
      default: {
        YM_Line* l = line();
        if (!l) break;
        changed();
        l->bakup();  // a full snapshot, then a plain write, as the engine's writers do
        l->end(point());
        break;
      }
    }
  }

  void rebuild(Gx_Void_List& touched) {
    for (Gx_Void_Node* n = touched.get_head(); n; n = n->next) {
      static_cast<YM_Drawable*>(n->data)->build_draw();
    }
  }

  FuzzedDataProvider& in_;
  const bool trace_ = std::getenv("FUZZ_TRACE") != nullptr;  // steps to stderr, for replays
  YM_Drawing* drawing_ = nullptr;
  YM_Operation* op_ = nullptr;
  std::vector<short> saved_;
  Geometry before_;
  Geometry after_;
  bool clean_ = false;
  // 1: a clean command was just ended; 2: it was just undone; 3: just redone.
  int phase_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Session(in).run();
  return 0;
}
