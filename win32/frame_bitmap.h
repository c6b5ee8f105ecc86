#pragma once
// A frame's own pixels in a DIB section, ready for GDI to copy onto a window. Only for the
// Windows back end.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "host/monitor.h"

// A memory DC and the DIB section selected into it, each given back when it goes.
class FrameBitmap {
 public:
  FrameBitmap() : dc_(CreateCompatibleDC(nullptr)) {}
  ~FrameBitmap() {
    release();
    if (dc_) DeleteDC(dc_);
  }
  FrameBitmap(const FrameBitmap&) = delete;
  FrameBitmap& operator=(const FrameBitmap&) = delete;
  HDC dc() const { return dc_; }
  std::uint32_t* bits() const { return bits_; }
  bool make(Size size);  // a top-down 32-bit DIB section of this size
  // The frame's pixels at `size`, made anew only when the size changes; nullptr when none.
  std::uint32_t* frame(Size size);
  Size size() const { return size_; }

 private:
  void release();
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  Size size_;
};

// Black over the client area outside the frame's places.
void fill_around(HDC dc, Size client, const std::vector<Placement>& places);
