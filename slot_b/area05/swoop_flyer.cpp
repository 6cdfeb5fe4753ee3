// area05's swooping flyer (slot_b/area05/swoop_flyer.h), with its own looping-sound start and
// contact tail:
//
//   0x80140504  (a0 = actor) res_start_loop_sound (0x70B4, range 0x1000, &actor_rec.pos); the
//               handle's low byte kept in actor_rec.sound. Frame 24 bytes: s0 (the actor) at
//               sp+16, ra at +20.
//   0x801405AC  the release (slot_b/area05/swoop_flyer.h) with the sound stop 0x80140538.
#include "slot_b/area05/swoop_flyer.h"

#include "guest/area05/flyer_kinds.h"

namespace {
using namespace psx;
using area05::flyer_stop;

constexpr int16_t loop_sound = 0x70B4;
constexpr int16_t loop_range = 0x1000;

struct Area05Flyer {
    static constexpr uint32_t climb = area05::flyer_climb;
    static constexpr uint32_t dive_step = area05::flyer_dive_step;
    static constexpr uint32_t return_step = area05::flyer_return_step;
    static constexpr uint32_t setup = area05::flyer_setup;
    static constexpr uint32_t update = area05::flyer_update;
    static constexpr uint32_t sound_start = area05::flyer_sound_start;
    static constexpr uint32_t tail = area05::flyer_tail;
    static constexpr uint32_t removal = area05::flyer_removal;
};
using L = Area05Flyer;

struct Area05Release {
    static constexpr uint32_t release = area05::flyer_tail;
    static constexpr uint32_t stop = flyer_stop;
    static constexpr bool stop_on_a0 = false;
};
}  // namespace

PSX_ROUTINE(80140504, 80140524)
  BLOCK(0x80140504, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a0, loop_sound);
    r.li(a1, loop_range);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(0x80140524, 5)
    r.sb(v0, actor_rec::sound, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE_USING(801405AC, area05::swoop_release<Area05Release>, 801405D8, 801405E0, 801405E8)

PSX_ROUTINE_USING(801405F8, area05::swoop_climb<L>, 80140620, 80140654)
PSX_ROUTINE_USING(80140684, area05::swoop_dive_step<L>, 8014069C, 801406C0, 801406C8)
PSX_ROUTINE_USING(801406D8, area05::swoop_return_step<L>, 80140720, 8014072C, 80140748, 80140750)
PSX_ROUTINE_USING(80140760, area05::swoop_setup<L>, 801407C8, 801407D4)
PSX_ROUTINE_USING(801407F8, area05::swoop_update<L>, 8014082C, 80140880, 8014088C, 801408C4, 8014090C,
                  8014091C, 80140928, 8014093C, 80140970, 80140980, 80140998, 801409B8, 80140A14,
                  80140A5C)
