// Stand-ins for the resident routines that prepare GPU work without drawing it: the
// primitive builders of the scene handlers (a VRAM-to-VRAM copy and a drawing-state
// primitive, built at a packet cursor for the caller to link) and the set-up of the drawing
// and display environments of a frame buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// A copy primitive res_init_vram_copy_prim was asked for: where it was built, the source
// rectangle as it was at the call and the destination.
struct VramCopyPrim {
    uint32_t at = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;
    int32_t dx = 0, dy = 0;
    bool operator==(const VramCopyPrim& o) const {
        return at == o.at && x == o.x && y == o.y && w == o.w && h == o.h && dx == o.dx && dy == o.dy;
    }
};
std::ostream& operator<<(std::ostream& os, const VramCopyPrim& c);

// An environment area handed to res_set_draw_env or res_set_disp_env.
struct EnvArea {
    uint32_t rec = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const EnvArea& o) const { return rec == o.rec && x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const EnvArea& e);

struct GpuSetupService {
    Record<VramCopyPrim> copies{"VRAM copy primitives"};  // res_init_vram_copy_prim calls, in order
    Record<uint32_t> flag_prims{"flag primitives"};       // res_init_flag_prim: where each was built
    Record<EnvArea> draw_envs{"drawing environments"};    // res_set_draw_env calls, in order
    Record<EnvArea> disp_envs{"display environments"};    // res_set_disp_env calls, in order
};

// Registers stand-ins for
//   res_init_vram_copy_prim  a0 = packet cursor, a1 = source rectangle (s16 x, y, w, h),
//                            a2 = destination x, a3 = destination y: a 24-byte VRAM-to-VRAM
//                            copy at a0, its tag's count byte 5 (the link bits are left), then
//                            0x01000000, 0x80000000, the source's y << 16 | x, the
//                            destination's, h << 16 | w; v0 = 0
//   res_init_flag_prim       a0 = packet cursor, a1 = value: a 12-byte drawing-state
//                            primitive at a0, count byte 2, then 0x01000000 and
//                            0xE6000000 | the low 24 bits of a1; v0 = 0
//   res_set_draw_env         a0 = draw_env_rec, a1 = x, a2 = y, a3 = w, sp+16 = h: the
//                            drawing area (s16 x, y, w, h at +0), the drawing offset (x, y at
//                            +8), no texture window (+0x0C..+0x13 zero), texture page 0
//                            (+0x14), dither 1 (+0x16), draw-on-display 1 (+0x17), no
//                            clearing (+0x18) and a black clear colour (+0x19..+0x1B); v0 = a0
//   res_set_disp_env         a0 = disp_env_rec, a1 = x, a2 = y, a3 = w, sp+16 = h: the display
//                            area (s16 x, y, w, h at +0), the screen area and the flag bytes
//                            (+0x08..+0x13) zero; v0 = a0
// The builders and environment routines write through the guest's memory functions.
std::shared_ptr<GpuSetupService> install_gpu_setup(Host& h);

// The display switches of a full-screen program.
struct DisplayService {
    Record<uint32_t> enabled{"display switches"};  // a0 of every res_set_display_enabled call
    struct Offset {
        int32_t x = 0, y = 0;
        bool operator==(const Offset& o) const { return x == o.x && y == o.y; }
    };
    Record<Offset> offsets{"screen offsets"};         // res_set_screen_offset calls
    Record<uint32_t> init_steps{"GPU set-up steps"};  // a0 of every res_gpu_init_step call
    bool display_on = false;                          // what the last res_set_display_enabled asked for
};

// Registers stand-ins for
//   res_set_display_enabled  a0 = 1 (on) or 0 (off): recorded; v0 = 0
//   res_set_screen_offset    a0 = x, a1 = y: recorded; v0 = 0
//   res_gpu_init_step        a0: recorded; v0 = 0
std::shared_ptr<DisplayService> install_display_services(Host& h);

}  // namespace psxhost
