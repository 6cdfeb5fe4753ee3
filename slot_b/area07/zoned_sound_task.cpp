// The zoned ambient sound task 0x801417DC (a0 = task_rec T; v0 = 0): two continuing sounds
// kept by the player's height y and depth z (whole s32 words of gv_player's position, read
// fresh at each test; y grows downward), each handle an s16 of T, negative = not running:
//   0xB0 (T +0x16), the upper zone: starts while y < H (T +0x0A) and z <= 0xDFF; stops when
//        y > H, or else z > 0xE00; otherwise adjusted;
//   0x7C (T +0x14), the lower zone: starts while y >= -0xAFF and z <= 0xDFF; stops when
//        z >= 0xE00, or else y < -0xB00; otherwise adjusted.
// A start is res_start_sound(1, id) (the handle's low 16 bits kept), a stop
// res_stop_sound(id, handle) and handle -1, an adjustment res_adjust_sound(id, handle, depth,
// 0x800) with depth 0x800 while z <= 0x5FF, else 0xE00 - z. Frame 24: s0 +16 (T), ra +20.
#include "psx_routine.h"
#include "slot_b/area07/task_steps.h"
#include "guest/resident.h"

using namespace psx;
using area07::gv_player_y;
using area07::gv_player_z;

namespace {
constexpr int16_t upper_handle = task_rec::work_16, lower_handle = task_rec::work_14, upper_height = task_rec::arg_0a;
constexpr int16_t upper_sound = 0xB0, lower_sound = 0x7C;
constexpr int16_t zone_end = 0xE00;               // both zones end at this depth
constexpr int16_t lower_top = -0xB00;             // the lower zone lies below this height
constexpr int16_t full_depth = 0x600;             // nearer than this the depth value is full
constexpr int16_t full = 0x800;
constexpr uint32_t lower = 0x801418A0, done = 0x8014194C;
static_assert(hi(gv_player_y) == hi(gv_player_z));
}  // namespace

// 7 instructions from a block start, z in v1, the sound's id in a0 and its handle in a1:
// res_adjust_sound(id, handle, depth value, 0x800), the call in the block at CALL.
#define ZONE_ADJUST(CALL)                                     \
    r.slti(v0, v1, full_depth);                               \
    BNE(v0, zero, CALL, r.li(a2, full));                      \
  BLOCK(CALL - 8, 2)                                          \
    r.li(v0, zone_end);                                       \
    r.subu(a2, v0, v1);                                       \
  BLOCK(CALL, 2)                                              \
    JAL(res_adjust_sound, r.li(a3, full))

// 8 instructions in two blocks (the call's at CALL), v0 = the position's upper half: on to
// SKIP unless z <= 0xDFF, else res_start_sound(1, ID).
#define ZONE_START(CALL, SKIP, ID)                            \
    r.lw(v0, lo(gv_player_z), v0);                            \
    r.nop();                                                  \
    r.slti(v0, v0, zone_end);                                 \
    BEQ(v0, zero, SKIP, r.li(a0, 1));                         \
  BLOCK(CALL, 3)                                              \
    r.li(a1, ID);                                             \
    JAL(res_start_sound, r.nop())

// 3 instructions: the handle at OFF is -1 after its stop; on to NEXT.
#define ZONE_STOPPED(OFF, NEXT)                               \
    r.li(v0, -1);                                             \
    J(NEXT, r.sh(v0, OFF, s0))

PSX_ROUTINE(801417DC, 80141834, 8014185C, 8014189C, 801418E4, 8014190C, 80141948)
  BLOCK(0x801417DC, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a1, upper_handle, s0);
    r.nop();
    BLTZ(a1, 0x80141864, r.lui(v0, hi(gv_player_y)));   // 0xB0 not running
  BLOCK(0x801417FC, 6)                                // 0xB0 runs
    r.lw(v1, lo(gv_player_y), v0);
    r.lh(v0, upper_height, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8014182C, r.li(a0, upper_sound)); // below H: out of the zone
  BLOCK(0x80141814, 6)
    r.lui(v0, hi(gv_player_z));
    r.lw(v1, lo(gv_player_z), v0);
    r.nop();
    r.slti(v0, v1, zone_end + 1);
    BNE(v0, zero, 0x80141840, r.li(a0, upper_sound));
  BLOCK(0x8014182C, 2)
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80141834, 3)
    ZONE_STOPPED(upper_handle, lower);
  BLOCK(0x80141840, 3)
    ZONE_ADJUST(0x80141854);
  BLOCK(0x8014185C, 2)
    J(lower, r.nop());
  BLOCK(0x80141864, 6)                                // v0 = the position's upper half
    r.lw(v1, lo(gv_player_y), v0);
    r.lh(v0, upper_height, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, lower, r.lui(v0, hi(gv_player_z)));
  BLOCK(0x8014187C, 5)
    ZONE_START(0x80141890, lower, upper_sound);
  BLOCK(0x8014189C, 1)
    r.sh(v0, upper_handle, s0);
  BLOCK(lower, 4)
    r.lh(a1, lower_handle, s0);
    r.nop();
    BLTZ(a1, 0x80141914, r.lui(v0, hi(gv_player_z)));   // 0x7C not running
  BLOCK(0x801418B0, 5)                                // 0x7C runs
    r.lw(v1, lo(gv_player_z), v0);
    r.nop();
    r.slti(v0, v1, zone_end);
    BEQ(v0, zero, 0x801418DC, r.li(a0, lower_sound)); // past the zone's depth
  BLOCK(0x801418C4, 6)
    r.lui(v0, hi(gv_player_y));
    r.lw(v0, lo(gv_player_y), v0);
    r.nop();
    r.slti(v0, v0, lower_top);
    BEQ(v0, zero, 0x801418F0, r.nop());
  BLOCK(0x801418DC, 2)
    JAL(res_stop_sound, r.nop());
  BLOCK(0x801418E4, 3)
    ZONE_STOPPED(lower_handle, done);
  BLOCK(0x801418F0, 3)
    ZONE_ADJUST(0x80141904);
  BLOCK(0x8014190C, 2)
    J(done, r.nop());
  BLOCK(0x80141914, 5)                                // v0 = the position's upper half
    r.lw(v1, lo(gv_player_y), v0);
    r.nop();
    r.slti(v1, v1, lower_top + 1);
    BNE(v1, zero, done, r.nop());
  BLOCK(0x80141928, 5)
    ZONE_START(0x8014193C, done, lower_sound);
  BLOCK(0x80141948, 1)
    r.sh(v0, lower_handle, s0);
  BLOCK(done, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
