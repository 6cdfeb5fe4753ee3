// The sound driver's reverb control: the reverb type (0 = off, 1..9 = a row of
// gv_snd_reverb_presets), the reverb output volume (depth) and, for types 7 and 8, the delay
// time and the feedback. The register block is reached by its constant base 0x1F801C00, not
// through gv_spu_regs; every access is a halfword. gv_snd_state.reverb_type keeps the type
// set last; the other entries consult it.
//
//   0x80127B24  a0 = type (low 16 bits). Stores it, then type 0 leaves by a jump to 0x80127BC8
//               with a1 = the register block; any other type clears the per-voice reverb
//               enables (D9A, D98), sets the reverb master enable (control bit 7), and loads
//               row type - 1: halfword 0 to the work-area start (DA2), halfwords 1..32 to the
//               configuration registers DC0..DFE in order. A type above 9 has no row: it
//               changes nothing (not even the stored type).
//   0x80127BC8  reverb off (a1 = register block): zeros to D8A, D88 (the key-on registers: a
//               zero starts no voice), D86, D84 (the reverb output), then control bit 7 cleared.
//   0x80127BE8  a0, a1 = left, right depth (signed 16-bit, below 128): with reverb on, writes
//               depth << 8 to D84 and D86; in mono both take 0x80126C3C's larger of the two.
//               Frame 24 bytes: s0 (register block) at sp+16, ra at sp+20.
//   0x80127C78  a0 = delay (signed 16-bit, below 128), types 7 and 8 only: x = d 8192 / 127,
//               y = d 4096 / 127 (the compiler's division by 127) to DD4 (x - 1), DD6 (y - 1),
//               DD8 and DE0 (y + 5), DF4 (y + 4), DF6 (y + 2).
//   0x80127D20  a0 = feedback (signed 16-bit, below 128), types 7 and 8 only: f 33024 / 127 to
//               vWALL (DCE).
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t state = gv_snd_state;
constexpr int16_t type_off = lo(gv_snd_state + snd_state_rec::reverb_type);
constexpr int16_t mono_off = lo(gv_snd_state + snd_state_rec::mono);
constexpr uint32_t regs_hi = spu_reg_base >> 16, regs_lo = spu_reg_base & 0xFFFF;
constexpr uint32_t reverb_enable = 0x80, reverb_enable_clear = 0xFF7F;
constexpr uint32_t div127_magic_hi = 0x8102, div127_magic_lo = 0x0409;   // 0x81020409
constexpr uint32_t level_limit = 128, delay_types = 2;   // types 7 and 8
constexpr uint32_t last_type = snd_reverb_preset_rows;
// Reverb registers (offsets from the register block).
constexpr int16_t work_start = 0x1A2, config = 0x1C0, v_wall = 0x1CE;
constexpr int16_t m_lsame = 0x1D4, m_rsame = 0x1D6, m_lcomb1 = 0x1D8, d_lsame = 0x1E0, m_lapf1 = 0x1F4,
                  m_rapf1 = 0x1F6;

// A type whose row the table does not hold.
PSX_INLINE bool no_preset_row(const Cpu& r) { return (r.get(a0) & 0xFFFF) > last_type; }
}  // namespace

// Quotient of the signed division of `n` (kept) by 127 into `q`, as the compiler forms it: the
// high word of n x 0x81020409 (held in `magic`) plus n, shifted right by 6, minus n's sign.
#define DIV127(q, n, magic)     \
    r.mult(n, magic);           \
    r.mfhi(q);                  \
    r.addu(q, q, n);            \
    r.sra(q, q, 6);             \
    r.sra(n, n, 31);            \
    r.subu(q, q, n);

// Types 7 and 8 only: to `exit` otherwise; v0 = the argument's low 16 bits << 16.
#define DELAY_TYPE_TEST(pc, exit)                         \
  BLOCK((pc), 7)                                          \
    r.lui(v0, hi(state));                                 \
    r.lhu(v0, type_off, v0);                              \
    r.nop();                                              \
    r.addiu(v0, v0, static_cast<int16_t>(-7));                   \
    r.sltiu(v0, v0, delay_types);                         \
    BEQ(v0, zero, (exit), r.sll(v0, a0, 16));             \
  BLOCK((pc) + 0x1C, 4)                                   \
    r.sra(a0, v0, 16);                                    \
    r.slti(v0, a0, level_limit);                          \
    BEQ(v0, zero, (exit), r.nop());

// ---- reverb type ----
PSX_ROUTINE(80127B24)
  BLOCK(0x80127B24, 5)
    if (no_preset_row(r)) GOTO_BLOCK(0x80127BC0);
    r.lui(v0, hi(state));
    r.sh(a0, type_off, v0);
    r.andi(v1, a0, 0xFFFF);
    BNE(v1, zero, 0x80127B44, r.addiu(v0, a0, -1));
  BLOCK(0x80127B38, 3)                                // type 0: reverb off
    r.lui(a1, regs_hi);
    J(0x80127BC8, r.ori(a1, a1, regs_lo));
  BLOCK(0x80127B44, 21)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // row = type - 1
    r.sll(v1, v0, 5);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);                                 // 66 bytes a row
    r.lui(a2, hi(gv_snd_reverb_presets));
    r.addiu(a2, a2, lo(gv_snd_reverb_presets));
    r.addu(a2, a2, v1);
    r.lui(a1, regs_hi);
    r.ori(a1, a1, regs_lo);
    r.lhu(v0, spu_reg::control, a1);
    r.nop();
    r.ori(v0, v0, reverb_enable);
    r.sh(zero, spu_reg::reverb_on_hi, a1);            // no voice has reverb until the next tick
    r.sh(zero, spu_reg::reverb_on_lo, a1);
    r.sh(v0, spu_reg::control, a1);
    r.lhu(v0, 0, a2);
    r.nop();
    r.sh(v0, work_start, a1);
    r.move(t0, zero);
    r.addiu(a3, a1, config);
  BLOCK(0x80127B98, 10)                               // the 32 configuration registers
    r.sll(v0, t0, 1);
    r.addu(v1, v0, a2);
    r.lhu(v1, 2, v1);
    r.nop();
    r.addu(v0, v0, a3);
    r.sh(v1, 0, v0);
    r.addiu(t0, t0, 1);
    r.slti(v0, t0, 32);
    BNE(v0, zero, 0x80127B98, r.nop());
  BLOCK(0x80127BC0, 2)
    JR(ra, r.nop());
PSX_END

// ---- reverb off (entered by the jump above, a1 = the register block) ----
PSX_ROUTINE(80127BC8)
  BLOCK(0x80127BC8, 8)
    r.lhu(v0, spu_reg::control, a1);
    r.sh(zero, spu_reg::key_on_hi, a1);
    r.sh(zero, spu_reg::key_on_lo, a1);
    r.sh(zero, spu_reg::reverb_vol_r, a1);
    r.sh(zero, spu_reg::reverb_vol_l, a1);
    r.andi(v0, v0, reverb_enable_clear);
    JR(ra, r.sh(v0, spu_reg::control, a1));
PSX_END

// ---- reverb depth ----
PSX_ROUTINE(80127BE8)
  BLOCK(0x80127BE8, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(v1, hi(state));
    r.lhu(v0, type_off, v1);
    r.sw(ra, 20, sp);
    r.lui(s0, regs_hi);
    BEQ(v0, zero, 0x80127C68, r.ori(s0, s0, regs_lo));   // reverb off: nothing
  BLOCK(0x80127C08, 5)
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, level_limit);
    BEQ(v0, zero, 0x80127C68, r.sll(v0, a1, 16));
  BLOCK(0x80127C1C, 4)
    r.sra(v0, v0, 16);
    r.slti(v0, v0, level_limit);
    BEQ(v0, zero, 0x80127C68, r.nop());
  BLOCK(0x80127C2C, 6)                                // both as (s8) << 8
    r.lhu(v0, mono_off, v1);
    r.sll(a0, a0, 24);
    r.sra(a0, a0, 16);
    r.sll(a1, a1, 24);
    BNE(v0, zero, 0x80127C50, r.sra(a1, a1, 16));
  BLOCK(0x80127C44, 3)                                // stereo: each side its own
    r.sh(a0, spu_reg::reverb_vol_l, s0);
    J(0x80127C68, r.sh(a1, spu_reg::reverb_vol_r, s0));
  BLOCK(0x80127C50, 2)                                // mono: the larger on both sides
    JAL(rg_snd_mono_level, r.nop());
  BLOCK(0x80127C58, 4)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, spu_reg::reverb_vol_l, s0);
    r.sh(v0, spu_reg::reverb_vol_r, s0);
  BLOCK(0x80127C68, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- reverb delay time (types 7 and 8) ----
PSX_ROUTINE(80127C78)
  DELAY_TYPE_TEST(0x80127C78, 0x80127D18)
  BLOCK(0x80127CA4, 29)
    r.sll(v0, a0, 13);
    r.lui(v1, div127_magic_hi);
    r.ori(v1, v1, div127_magic_lo);
    DIV127(t0, v0, v1)                                // x = d 8192 / 127
    r.sll(v0, a0, 12);
    DIV127(a1, v0, v1)                                // y = d 4096 / 127
    r.lui(a2, regs_hi);
    r.ori(a2, a2, regs_lo);
    r.addiu(v0, t0, -1);
    r.sh(v0, m_lsame, a2);
    r.addiu(v0, a1, -1);
    r.sh(v0, m_rsame, a2);
    r.addiu(v0, a1, 5);
    r.sh(v0, m_lcomb1, a2);
    r.sh(v0, d_lsame, a2);
    r.addiu(v0, a1, 4);
    r.sh(v0, m_lapf1, a2);
    r.addiu(v0, a1, 2);
    r.sh(v0, m_rapf1, a2);
  BLOCK(0x80127D18, 2)
    JR(ra, r.nop());
PSX_END

// ---- reverb feedback (types 7 and 8) ----
PSX_ROUTINE(80127D20)
  DELAY_TYPE_TEST(0x80127D20, 0x80127D80)
  BLOCK(0x80127D4C, 13)
    r.sll(v0, a0, 7);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 8);                                 // f 33024
    r.lui(v1, div127_magic_hi);
    r.ori(v1, v1, div127_magic_lo);
    DIV127(a1, v0, v1)
    r.lui(v0, regs_hi);
    r.sh(a1, static_cast<int16_t>(regs_lo + v_wall), v0);
  BLOCK(0x80127D80, 2)
    JR(ra, r.nop());
PSX_END
