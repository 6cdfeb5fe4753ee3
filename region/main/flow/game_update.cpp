// The per-frame game update (0x80114654 loads gv_play_active into v0 and runs on into the
// body at 0x80114658). While v0 is 0 (the pause menu is open) the body builds its frame and
// removes it again, nothing else. Otherwise, in this order:
// 1. gv_frame_count += 1, bit 0x0020 of gv_scene_flags cleared, gv_screen_counter += 1;
// 2. the four sticks through the stick response 0x80111004 (x - 128, y - 128 of the receive
//    buffer's bytes), each result gv_stick_out copied into gv_sticks: port 1's left stick
//    (bytes +6, +7), port 1's right (+4, +5), port 2's left, port 2's right;
// 3. the players' update 0x8010858C, the effect step 0x8011027C, the vibration 0x80112FD4;
// 4. gv_scene_flags read again (the players' update may have changed it): with bit 0x0010
//    (challenge) the hit meter's step 0x8010E390, else the timed sound events 0x8010D7D8.
// Frame of 24 bytes: s0 (port 1's receive buffer, port 2's at s0 + 34) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/hit_meter.h"
#include "guest/region/match.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t active = gp_rel(gv_play_active), frames = gp_rel(gv_frame_count),
                  flags = gp_rel(gv_scene_flags), counter = gp_rel(gv_screen_counter),
                  out_x = gp_rel(gv_stick_out), out_y = gp_rel(gv_stick_out + 2);
constexpr int16_t port2 = static_cast<int16_t>(region_pad_buf_size);
constexpr uint32_t update_exit = 0x80114768;
// gv_sticks word of an axis of a port.
constexpr int16_t stick(uint32_t axis, uint32_t port) { return gp_rel(gv_sticks + axis + 2 * port); }
}  // namespace

// The stick bytes loaded into a0 and a1, less the rest value, for the call of the stick
// response (the call's delay slot takes the second subtraction).
#define STICK_CALL()                                    \
    r.addiu(a0, a0, -stick_rest);                       \
    JAL(rg_stick_response, r.addiu(a1, a1, -stick_rest))

// After a stick response: its result into gv_sticks at (AXIS_X, AXIS_Y) of PORT while the
// bytes of the next stick (s0 + X, s0 + Y) load (seven instructions with the call).
#define STICK_COPY_NEXT(AXIS_X, AXIS_Y, PORT, X, Y)      \
    r.lhu(v0, out_x, gp);                               \
    r.lhu(v1, out_y, gp);                               \
    r.lbu(a0, X, s0);                                   \
    r.lbu(a1, Y, s0);                                   \
    r.sh(v0, stick(AXIS_X, PORT), gp);                  \
    r.sh(v1, stick(AXIS_Y, PORT), gp);                  \
    STICK_CALL()

PSX_DECLARE(80114658)

PSX_ROUTINE(80114654)
  BLOCK(0x80114654, 1)
    r.lh(v0, active, gp);
    FALLTHROUGH(80114658);
PSX_END

PSX_ROUTINE(80114658)
  BLOCK(0x80114658, 4)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    BEQ(v0, zero, update_exit, r.sw(ra, 20, sp));       // paused: nothing advances
  BLOCK(0x80114668, 16)
    r.lhu(v0, frames, gp);
    r.lhu(v1, flags, gp);
    r.lhu(a0, counter, gp);
    r.addiu(v0, v0, 1);
    r.andi(v1, v1, 0xFFFF & ~frame_flags::stepped);
    r.addiu(a0, a0, 1);
    r.sh(v0, frames, gp);
    r.sh(v1, flags, gp);
    r.sh(a0, counter, gp);
    r.lui(s0, hi(gv_region_pad_buf));
    r.addiu(s0, s0, lo(gv_region_pad_buf));
    r.lbu(a0, pad_buf::left_x, s0);                     // port 1, left stick
    r.lbu(a1, pad_buf::left_y, s0);
    STICK_CALL();
  BLOCK(0x801146A8, 9)                                  // port 1, right stick
    STICK_COPY_NEXT(sticks::left_x, sticks::left_y, 0, pad_buf::right_x, pad_buf::right_y);
  BLOCK(0x801146CC, 9)                                  // port 2, left stick
    STICK_COPY_NEXT(sticks::right_x, sticks::right_y, 0, port2 + pad_buf::left_x, port2 + pad_buf::left_y);
  BLOCK(0x801146F0, 9)                                  // port 2, right stick
    STICK_COPY_NEXT(sticks::left_x, sticks::left_y, 1, port2 + pad_buf::right_x, port2 + pad_buf::right_y);
  BLOCK(0x80114714, 6)
    r.lhu(v0, out_x, gp);
    r.lhu(v1, out_y, gp);
    r.sh(v0, stick(sticks::right_x, 1), gp);
    r.sh(v1, stick(sticks::right_y, 1), gp);
    JAL(rg_players_update, r.nop());
  BLOCK(0x8011472C, 2)
    JAL(rg_effect_step, r.nop());
  BLOCK(0x80114734, 2)
    JAL(rg_vib_update, r.nop());
  BLOCK(0x8011473C, 5)                                  // the flags as the players left them
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, frame_flags::challenge);
    BEQ(v0, zero, 0x80114760, r.nop());
  BLOCK(0x80114750, 2)
    JAL(rg_meter_update, r.nop());
  BLOCK(0x80114758, 2)
    J(update_exit, r.nop());
  BLOCK(0x80114760, 2)
    JAL(rg_timed_events, r.nop());
  BLOCK(update_exit, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
