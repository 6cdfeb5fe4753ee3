// The modules that carry the falling-sprite renderer, each with its drip set-up (the filler)
// and its 32 records (the count byte right after them), and the projection the renderer's
// tests draw through.
#pragma once

#include <cstdint>
#include <ostream>

#include "guest/records.h"
#include "host/core/host.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"

namespace psxhost {

struct FallSpriteCarrier {
    const char* module;
    uint32_t code, filler, records;
};
inline const FallSpriteCarrier kFallSpriteCarriers[] = {
    {"area10", 0x8013D15C, 0x8013D000, 0x80141350},
    {"area11", 0x8013D15C, 0x8013D000, 0x801414F0},
    {"area18", 0x8013E33C, 0x8013E1E0, 0x8013F3B0},
};
inline void PrintTo(const FallSpriteCarrier& c, std::ostream* os) { *os << c.module; }

constexpr uint32_t kFallEffectBlock = 0x80190000;   // the effect block the tests fill
constexpr uint32_t kFallOt0 = 0x800EC3D0;           // frame buffer 0's ordering table
constexpr uint8_t kGteOfx = 24, kGteOfy = 25, kGteH = 26;

// The screen centre at (x, y) in the GTE's offset registers.
inline void set_fall_screen(Host& h, int32_t x, int32_t y) {
    gte_slots::write_ctrl(&h.cpu(), kGteOfx, static_cast<uint32_t>(x) << 16);
    gte_slots::write_ctrl(&h.cpu(), kGteOfy, static_cast<uint32_t>(y) << 16);
}
// The view the tests project through: gv_view_matrix the identity without translation,
// projection distance 1000, the screen centre at (160, 120); so a point at depth z lands in
// ordering-table entry z / 4, x and y scaled by 1000 / z.
inline void set_fall_projection(Host& h) {
    write_matrix(h, gv_view_matrix, MatrixValue{});
    gte_slots::write_ctrl(&h.cpu(), kGteH, 1000);
    set_fall_screen(h, 160, 120);
}

}  // namespace psxhost
