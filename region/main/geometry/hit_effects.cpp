// The hit effect spawners (guest 0x8010C430 and 0x8010C768): effects of a hit between the
// players, each spawned into gv_effect_table (8 effect_rec of 40 bytes).
//
// A spawn takes the lowest slot whose life is 0; with all 8 live the spawner returns at
// once (the rest of the call's effects are not tried, nothing is overwritten). The fill, for
// kind k, size value sv and the call's x, y, z (low 16 bits, sign-extended): pos_fx = 256 x
// (x, y, z), kind, pos = (x, y, z), vel = 0, frame 0, image = gv_image_table + 16 x
// gv_effect_sprite_index_table[k], scale = sv (low 8 bits), and last life =
// gv_effect_life_table[k]. The spawner then sets the velocity.
//
//   0x8010C430 weak hit (a0..a2 = x, y, z; a3 unread): r = func_80111C1C(); v = (3 sine[r &
//     1023], 3 sine[(r + 256) & 1023], 0) at sp+16; three sparks (kind 5, size 16) moving by
//     v, v turned by the first and by the second gv_effect_turn_matrices (func_8011C944 into
//     the record's vel). Frame 40 bytes: s0..s2, ra at sp+24..+36.
//   0x8010C768 hit (a0..a2 = x, y, z, a3 = strength 4..255, sp+16 = s16 direction d): a flash
//     (kind 0, size strength + 16, held at 255 so that a strong hit still throws the largest
//     flash rather than a wrapped small one), then with s = min(strength + 32, 128) (s16) and
//     v = ((d x s) >> 1) per component, particles (kind 4, size (s >> 4) + 12) moving by v,
//     from strength 32 on a second one by v turned by the first matrix and from 96 on a
//     third by v turned by the second. Frame 48 bytes: s0..s4, ra at sp+24..+44; s3 = the
//     strength (s16), s4 the particle size.
#include <algorithm>

#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/screen.h"

using namespace psx;
using namespace region;
namespace fx = effect_rec;

namespace {
constexpr int16_t scratch = 16;
constexpr int16_t weak_frame = 40, weak_saves = 24;
constexpr int16_t hit_frame = 48, hit_saves = 24, hit_direction = hit_frame + 16;
constexpr uint32_t first_life = gv_effect_table + fx::life;
constexpr uint32_t turn0 = gv_effect_turn_matrices, turn1 = gv_effect_turn_matrices + 32;
constexpr int16_t spark_size = 16, spark_speed_shift = 1;   // 3 x sine = (sine << 1) + sine
constexpr int16_t flash_grow = 16, speed_grow = 32, speed_limit = 128;
constexpr int16_t particle_size_base = 12;
constexpr int16_t second_from = 32, third_from = 96;
constexpr int32_t size_limit = 255;
}  // namespace

// The flash size (v0 = strength + 16) holds at 255.
PSX_INLINE void hold_flash_size(Cpu& r) {
    r.set(v0, static_cast<uint32_t>(std::min(static_cast<int32_t>(r.get(v0)), size_limit)));
}

// The lowest free slot from B (13 instructions in four blocks): v1 = its life byte, found at
// B + 52; with none free a jump to EXIT.
#define FREE_SLOT(B, EXIT)                                      \
  BLOCK(B, 3)                                                   \
    r.lui(v1, hi(first_life));                                  \
    r.addiu(v1, v1, lo(first_life));                            \
    r.move(a0, zero);                                           \
  BLOCK((B) + 12, 4)                                            \
    r.lbu(v0, 0, v1);                                           \
    r.nop();                                                    \
    BEQ(v0, zero, (B) + 52, r.nop());                           \
  BLOCK((B) + 28, 4)                                            \
    r.addiu(a0, a0, 1);                                         \
    r.slti(v0, a0, static_cast<int16_t>(effect_count));         \
    BNE(v0, zero, (B) + 12, r.addiu(v1, v1, static_cast<int16_t>(fx::stride))); \
  BLOCK((B) + 44, 2)                                            \
    J(EXIT, r.nop());

// One coordinate (the argument in REG) into pos and pos_fx (5 instructions).
#define FILL_COORD(REG, C)                   \
    r.sll(t0, REG, 16);                      \
    r.sra(t0, t0, 16);                       \
    r.sll(t1, t0, 8);                        \
    r.sw(t1, fx::pos_fx + 4 * (C), a0);      \
    r.sh(t0, fx::pos + 2 * (C), a0);

// The fill of the slot whose life byte v1 points at, kind K, the size value from the two
// instructions SIZE (leaving it in v0); a0 = the record (37 instructions).
#define FILL(K, SIZE)                                                       \
    r.addiu(a0, v1, -fx::life);                                             \
    FILL_COORD(s0, 0)                                                       \
    FILL_COORD(s1, 1)                                                       \
    FILL_COORD(s2, 2)                                                       \
    r.li(v0, K);                                                            \
    r.sb(v0, fx::kind, a0);                                                 \
    r.sh(zero, fx::vel + 0, a0);                                            \
    r.sh(zero, fx::vel + 2, a0);                                            \
    r.sh(zero, fx::vel + 4, a0);                                            \
    r.sb(zero, fx::scale, a0);                                              \
    r.lui(v0, hi(gv_effect_sprite_index_table + 2 * (K)));                  \
    r.lh(v0, lo(gv_effect_sprite_index_table + 2 * (K)), v0);               \
    r.nop();                                                                \
    r.sll(v0, v0, 4);                                                       \
    r.lui(at, hi(gv_image_table));                                          \
    r.addiu(at, at, lo(gv_image_table));                                    \
    r.addu(v0, v0, at);                                                     \
    r.sw(v0, fx::image, a0);                                                \
    SIZE;                                                                   \
    r.sb(v0, fx::size, a0);                                                \
    r.lui(at, hi(gv_effect_life_table + 2 * (K)));                          \
    r.addiu(at, at, lo(gv_effect_life_table + 2 * (K)));                    \
    r.lbu(v0, 0, at);                                                       \
    r.nop();                                                                \
    r.sb(v0, fx::life, a0);

// The new record's velocity := the scratch vector turned by matrix M (a2 = vel; 3
// instructions and the call).
#define TURNED_VELOCITY(M)                   \
    r.addiu(a2, a0, fx::vel);                \
    r.lui(a0, hi(M));                        \
    r.addiu(a0, a0, lo(M));                  \
    JAL(rg_rotate_v16, r.addiu(a1, sp, scratch));

// 3 x sine[SRC & 1023] into the scratch vector + OUT (9 instructions; R the work register).
#define SPARK_COMPONENT(SRC, R, OUT)                 \
    r.andi(R, SRC, 1023);                            \
    r.sll(R, R, 1);                                  \
    r.lui(at, hi(gv_sine_table));                    \
    r.addu(at, at, R);                               \
    r.lh(R, lo(gv_sine_table), at);                  \
    r.nop();                                         \
    r.sll(a0, R, spark_speed_shift);                 \
    r.addu(R, a0, R);                                \
    r.sh(R, scratch + (OUT), sp);

// ---- weak hit: three sparks ----
PSX_ROUTINE(8010C430)
  BLOCK(0x8010C430, 9)
    r.addiu(sp, sp, -weak_frame);
    r.save(weak_saves, s0, s1, s2, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    JAL(rg_rand_next, r.move(s2, a2));
  BLOCK(0x8010C454, 22)                                 // v: a random direction, 3 table units long
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    SPARK_COMPONENT(v0, v1, 0)
    r.addiu(v0, v0, 256);
    SPARK_COMPONENT(v0, v0, 2)
    r.sh(zero, scratch + 4, sp);
  FREE_SLOT(0x8010C4AC, 0x8010C750)
  BLOCK(0x8010C4E0, 44)                                 // spark 1 moves by v
    FILL(effect_spark, r.li(v0, spark_size))
    r.lhu(v0, scratch + 0, sp);
    r.lhu(v1, scratch + 2, sp);
    r.lhu(t0, scratch + 4, sp);
    r.nop();
    r.sh(v0, fx::vel + 0, a0);
    r.sh(v1, fx::vel + 2, a0);
    r.sh(t0, fx::vel + 4, a0);
  FREE_SLOT(0x8010C590, 0x8010C750)
  BLOCK(0x8010C5C4, 43)                                 // spark 2: v turned once
    FILL(effect_spark, r.li(v0, spark_size))
    r.addiu(a2, a0, fx::vel);
    r.lui(a0, hi(turn0));
    r.addiu(a0, a0, lo(turn0));
    r.addiu(a1, sp, scratch);
    JAL(rg_rotate_v16, r.nop());
  FREE_SLOT(0x8010C670, 0x8010C750)
  BLOCK(0x8010C6A4, 43)                                 // spark 3: v turned the other way
    FILL(effect_spark, r.li(v0, spark_size))
    r.addiu(a2, a0, fx::vel);
    r.lui(a0, hi(turn1));
    r.addiu(a0, a0, lo(turn1));
    r.addiu(a1, sp, scratch);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8010C750, 6)
    r.restore(weak_saves, s0, s1, s2, ra);
    JR(ra, r.addiu(sp, sp, weak_frame));
PSX_END

// One component of v: (d.C x s) >> 1 into the scratch vector (7 instructions; t2 = d,
// v1 = s).
#define SCALED_DIRECTION(C)                  \
    r.lh(v0, 2 * (C), t2);                   \
    r.nop();                                 \
    r.mult(v0, v1);                          \
    r.mflo(v0);                              \
    r.nop();                                 \
    r.sra(v0, v0, 1);                        \
    r.sh(v0, scratch + 2 * (C), sp);

// ---- hit: a flash and one to three particles ----
PSX_ROUTINE(8010C768)
  BLOCK(0x8010C768, 13)
    r.addiu(sp, sp, -hit_frame);
    r.save(hit_saves, s0, s1, s2, s3, s4, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    r.move(s3, a3);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);
  FREE_SLOT(0x8010C79C, 0x8010CB88)
  BLOCK(0x8010C7D0, 43)                                 // the flash, then s
    FILL(effect_flash, r.addiu(v0, s3, flash_grow); hold_flash_size(r))
    r.addiu(v1, s3, speed_grow);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.slti(v0, v1, speed_limit + 1);
    BNE(v0, zero, 0x8010C880, r.nop());
  BLOCK(0x8010C87C, 1)
    r.li(v1, speed_limit);
  BLOCK(0x8010C880, 24)                                 // v and the particle size
    r.lw(t2, hit_direction, sp);
    SCALED_DIRECTION(0)
    SCALED_DIRECTION(1)
    SCALED_DIRECTION(2)
    r.sra(v0, v1, 4);
    r.addiu(s4, v0, particle_size_base);
  FREE_SLOT(0x8010C8E0, 0x8010CB88)
  BLOCK(0x8010C914, 44)                                 // particle 1 moves by v
    FILL(effect_particle, r.andi(v0, s4, 0xFF))
    r.lw(v0, scratch + 0, sp);
    r.lw(v1, scratch + 4, sp);
    r.sw(v0, fx::vel + 0, a0);
    r.sw(v1, fx::vel + 4, a0);
    r.slti(v0, s3, second_from);
    BNE(v0, zero, 0x8010CB88, r.nop());
  FREE_SLOT(0x8010C9C4, 0x8010CB88)
  BLOCK(0x8010C9F8, 42)                                 // particle 2: v turned once
    FILL(effect_particle, r.andi(v0, s4, 0xFF))
    TURNED_VELOCITY(turn0)
  BLOCK(0x8010CAA0, 3)
    r.slti(v0, s3, third_from);
    BNE(v0, zero, 0x8010CB88, r.nop());
  FREE_SLOT(0x8010CAAC, 0x8010CB88)
  BLOCK(0x8010CAE0, 42)                                 // particle 3: v turned the other way
    FILL(effect_particle, r.andi(v0, s4, 0xFF))
    TURNED_VELOCITY(turn1)
  BLOCK(0x8010CB88, 8)
    r.restore(hit_saves, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, hit_frame));
PSX_END
