// Video memory: 1024 x 512 halfword pixels behind the resident image routines.
//
// A rectangle is four s16 in guest memory: x, y, w, h. Coordinates wrap at the VRAM's edges
// (x modulo 1024, y modulo 512); a rectangle with w or h of 0 or less covers nothing. A
// transfer between VRAM and main memory moves whole 32-bit words, the pixels row by row: a
// rectangle of an odd pixel count takes (w x h + 1) / 2 words, the last halfword of its last
// word being 0 when it is stored and ignored when it is loaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct VramRect {
    int16_t x = 0, y = 0, w = 0, h = 0;
};

class Vram {
public:
    static constexpr uint32_t kWidth = 1024, kHeight = 512;

    Vram() : px_(size_t{kWidth} * kHeight, 0) {}
    uint16_t at(int x, int y) const { return px_[index(x, y)]; }
    void set(int x, int y, uint16_t v) { px_[index(x, y)] = v; }
    void fill(const VramRect& r, uint16_t v);
    std::vector<uint16_t> read(const VramRect& r) const;           // row by row
    void write(const VramRect& r, const std::vector<uint16_t>& px);  // row by row

    Record<VramRect> cleared{"VRAM clears"};  // rectangles of res_clear_vram_rect and res_clear_vram_rect_b

private:
    static size_t index(int x, int y) {
        return size_t{static_cast<uint32_t>(y) & (kHeight - 1)} * kWidth + (static_cast<uint32_t>(x) & (kWidth - 1));
    }
    std::vector<uint16_t> px_;
};

// The 15-bit pixel of an 8-bit colour (r, g, b each >> 3; bit 15 clear).
uint16_t vram_pixel(uint32_t r, uint32_t g, uint32_t b);

// Registers stand-ins on the VRAM:
//   res_store_image      a0 = rectangle, a1 = buffer: the rectangle's pixels into main memory
//   res_load_image, res_load_image_b  a0 = rectangle, a1 = pixels: from main memory into VRAM
//   res_move_image       a0 = rectangle, a1 = x, a2 = y: its pixels copied to (x, y) (as if
//                        read whole first, so overlapping areas copy correctly)
//   res_clear_vram_rect, res_clear_vram_rect_b  a0 = rectangle, a1, a2, a3 = r, g, b: filled
//                        with vram_pixel(r, g, b); the rectangle is kept in Vram::cleared
// Each returns v0 = 0. Installed after install_frame_services, its res_clear_vram_rect takes
// the place of the frame services' one (whose FrameService::cleared then stays empty).
std::shared_ptr<Vram> install_vram(Host& h);

}  // namespace psxhost
