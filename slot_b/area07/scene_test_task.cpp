// The scene entry test task 0x80140BD0 (a0 = task_rec; v0 = 0). Every call marks the task's
// scene entry E (main_rec.scene_entries + 56 x task_rec.entry; bit 15 of its flags set) and
// reads task_rec.link as a side code: 0 or 1 gate the test on E's base vector x, 2 or 3 on its
// z (0x3F or less, signed: no test); any other code tests on every call. The test hands
// res_task_test_point(code, &record, 0x80) a record of six s16 built from E: pos x, pos y +
// 0x20, pos z, base x + 0x60, base y + 0x40, base z + 0x60 (16-bit sums), made at sp+32 and
// copied to sp+16. Frame 56: the records at sp+16 and sp+32, ra +48.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "slot_b/area07/task_steps.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t ret = 0x80140CC8;
constexpr int16_t base_x = scene_entry_rec::base_vec, base_y = base_x + 2, base_z = base_x + 4;
constexpr int16_t gate_below = 0x40;        // a gating component under this makes no test
constexpr int16_t test_range = 0x80;
}  // namespace

PSX_ROUTINE(80140BD0, 80140CC8)
  BLOCK(0x80140BD0, 19)
    r.addiu(sp, sp, -56);
    r.sw(ra, 48, sp);
    TASK_SCENE_ENTRY(a1, a0, task_rec::entry, v1, a2);
    SCENE_ENTRY_MARK(a1, v0, r.nop());
    r.lh(a0, task_rec::link, a0);                     // the side code
    r.nop();
    r.sltiu(v0, a0, 2);
    BNE(v0, zero, 0x80140C34, r.nop());               // 0, 1: x gates
  BLOCK(0x80140C1C, 4)
    r.addiu(v0, a0, -2);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x80140C48, r.nop());               // not 2, 3: no gate
  BLOCK(0x80140C2C, 2)
    J(0x80140C3C, r.lh(v0, base_z, a1));
  BLOCK(0x80140C34, 2)
    r.lh(v0, base_x, a1);
    r.nop();
  BLOCK(0x80140C3C, 3)
    r.slti(v0, v0, gate_below);
    BNE(v0, zero, ret, r.nop());
  BLOCK(0x80140C48, 32)                               // the test record at sp+32
    r.lhu(v0, scene_entry_rec::pos, a1);
    r.lhu(v1, scene_entry_rec::pos + 2, a1);
    r.lhu(a2, scene_entry_rec::pos + 4, a1);
    r.sh(v0, 32, sp);
    r.addiu(v1, v1, 0x20);
    r.sh(v1, 34, sp);
    r.sh(a2, 36, sp);
    r.lhu(v0, base_x, a1);
    r.lhu(v1, base_y, a1);
    r.lhu(a2, base_z, a1);
    r.addiu(v0, v0, 0x60);
    r.sh(v0, 38, sp);
    r.addiu(v1, v1, 0x40);
    r.sh(v1, 40, sp);
    r.addiu(a2, a2, 0x60);
    r.sh(a2, 42, sp);
    r.lwl(v0, 35, sp);                                // copied to sp+16
    r.lwr(v0, 32, sp);
    r.lwl(v1, 39, sp);
    r.lwr(v1, 36, sp);
    r.lwl(a2, 43, sp);
    r.lwr(a2, 40, sp);
    r.nop();
    r.swl(v0, 19, sp);
    r.swr(v0, 16, sp);
    r.swl(v1, 23, sp);
    r.swr(v1, 20, sp);
    r.swl(a2, 27, sp);
    r.swr(a2, 24, sp);
    r.addiu(a1, sp, 16);
    JAL(res_task_test_point, r.li(a2, test_range));
  BLOCK(0x80140CC8, 4)
    r.lw(ra, 48, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
