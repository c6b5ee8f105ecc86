/*
 * Keeps a DIB section selected into a memory DC, so callers write pixels through a pointer and GDI
 * copies them from the same memory. A helper blackens what the frame's places leave uncovered.
 */
#include "win32/frame_bitmap.h"

void FrameBitmap::release() {
  // GDI does not delete a bitmap while a DC holds it, so the old one goes back first.
  if (old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  old_ = nullptr;
  bits_ = nullptr;
}

bool FrameBitmap::make(Size size) {
  release();
  if (!dc_) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return false;
  bits_ = static_cast<std::uint32_t*>(bits);
  old_ = SelectObject(dc_, bitmap_);
  return true;
}

std::uint32_t* FrameBitmap::frame(Size size) {
  if (!bits_ || !(size == size_)) {
    size_ = {};
    if (!make(size)) return nullptr;
    size_ = size;
  }
  return bits_;
}

void fill_around(HDC dc, Size client, const std::vector<Placement>& places) {
  RECT all{0, 0, client.width, client.height};
  int saved = SaveDC(dc);
  // With the places clipped out, the black never flashes over the picture.
  for (const Placement& p : places) ExcludeClipRect(dc, p.x, p.y, p.x + p.width, p.y + p.height);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RestoreDC(dc, saved);
}
