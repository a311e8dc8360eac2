#pragma once
// Scoped GDI state: small owners that put a device context back the way they found it.
//
// Drawing code selects a pen, a brush or a font, changes a mode and must undo all of it
// on every way out; these classes do that at the end of the scope, in reverse order of
// declaration:
//
//   ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, color));  // made, selected
//   ym_win::SavedRop2 rop(hdc, R2_NOTXORPEN);                  // mode set
//   Polyline(hdc, pts, n);
//   // end of scope: ROP2 back, old pen selected back, pen deleted
//
// A failed Create... (null) is harmless: nothing is selected and nothing deleted. A mode
// call that fails (a bad DC) is not undone. None of them copies; owners move.

#include "platform/win/gdi.h"

namespace ym_win {

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it at the end of the
// scope. It must no longer be selected into a DC by then: declare the owner before any
// SelectedObject that selects it, or use ScopedObject.
template <class H>
class GdiOwned {
 public:
  explicit GdiOwned(H object = nullptr) : object_(object) {}
  ~GdiOwned() { reset(); }
  GdiOwned(GdiOwned&& other) noexcept : object_(other.release()) {}
  GdiOwned& operator=(GdiOwned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  GdiOwned(const GdiOwned&) = delete;
  GdiOwned& operator=(const GdiOwned&) = delete;

  H get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Gives the object up without deleting it.
  H release() {
    H h = object_;
    object_ = nullptr;
    return h;
  }
  // Deletes the object held (if any) and holds `object` instead.
  void reset(H object = nullptr) {
    if (object_) DeleteObject(object_);
    object_ = object;
  }

 private:
  H object_;
};

// Selects an object into a DC for the scope; the object it replaced is selected back at
// the end (or at restore()). A null object, or one the DC refuses, selects nothing and
// restores nothing.
class SelectedObject {
 public:
  SelectedObject(HDC hdc, HGDIOBJ object)
      : hdc_(hdc), old_(object ? SelectObject(hdc, object) : nullptr) {}
  ~SelectedObject() { restore(); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // The object selected before, or null when nothing was selected.
  HGDIOBJ previous() const { return old_; }
  // Selects the previous object back now; the end of the scope then does nothing.
  void restore() {
    if (old_) SelectObject(hdc_, old_);
    old_ = nullptr;
  }

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

// An object made by the caller, selected into a DC for the scope, then selected out and
// deleted: the usual life of a drawing pen, brush or font.
template <class H>
class ScopedObject {
 public:
  ScopedObject(HDC hdc, H object) : owned_(object), selected_(hdc, object) {}
  ScopedObject(const ScopedObject&) = delete;
  ScopedObject& operator=(const ScopedObject&) = delete;

  H get() const { return owned_.get(); }
  explicit operator bool() const { return static_cast<bool>(owned_); }
  // Selects the previous object back and deletes this one now.
  void reset() {
    selected_.restore();
    owned_.reset();
  }

 private:
  GdiOwned<H> owned_;        // destroyed last
  SelectedObject selected_;  // so the object is selected out before it is deleted
};

using ScopedPen = ScopedObject<HPEN>;
using ScopedBrush = ScopedObject<HBRUSH>;
using ScopedFont = ScopedObject<HFONT>;

// A DC setting changed for the scope and put back at the end (or at restore()). `Set`
// answers the old value, `failed` is the value a failing call answers.
template <class T, T (*Set)(HDC, T), T failed>
class SavedSetting {
 public:
  SavedSetting(HDC hdc, T value) : hdc_(hdc), old_(Set(hdc, value)) {}
  ~SavedSetting() { restore(); }
  SavedSetting(const SavedSetting&) = delete;
  SavedSetting& operator=(const SavedSetting&) = delete;

  // The value before, or `failed` when the call failed.
  T previous() const { return old_; }
  void restore() {
    if (old_ != failed) Set(hdc_, old_);
    old_ = failed;
  }

 private:
  HDC hdc_;
  T old_;
};

using SavedRop2 = SavedSetting<int, SetROP2, 0>;
using SavedBkMode = SavedSetting<int, SetBkMode, 0>;
using SavedTextColor = SavedSetting<COLORREF, SetTextColor, CLR_INVALID>;
using SavedTextAlign = SavedSetting<UINT, SetTextAlign, GDI_ERROR>;
using SavedBkColor = SavedSetting<COLORREF, SetBkColor, CLR_INVALID>;
using SavedPolyFillMode = SavedSetting<int, SetPolyFillMode, 0>;

}  // namespace ym_win
