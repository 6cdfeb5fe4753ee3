// The sound chip's two audio inputs (CD audio and external audio), through gv_spu_regs.
//
//   0x801283EC  a0 = on (low 16 bits non-zero), a1 = CD input (non-zero) or external input:
//               sets or clears control bit 0 (CD) or 1 (external). 0x80128478 does the same
//               with the reverb bits 2 and 3. Each is four exports: its start and its three
//               branch targets, which the start leaves to as a jump does, with v0 = a1 << 16
//               (the off path) or v0 = 0x80170000, from which the continuation reaches
//               gv_spu_regs at -4020. Every change reads the control register, changes one
//               bit and writes it back in one block; v0 = the value written.
//   0x80128504  CD input volume, 0x80128560 external input volume: a0, a1 = left, right
//               signed byte levels; the registers get level << 8, or with the mono flag both
//               the larger of the two (0x80126C3C on the levels sign-extended and x 256).
//               Frame of 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t spu_regs_off = static_cast<int16_t>(gv_spu_regs - snd_words_hi);   // -4020
}  // namespace

// Control bit change through the register block address at v0 - 4020; SET ors MASK in,
// else ands it in (7 instructions, the last in the return's delay slot).
#define CONTROL_BIT(SET, MASK)                          \
    r.lw(v1, spu_regs_off, v0);                         \
    r.nop();                                            \
    r.lhu(v0, spu_reg::control, v1);                    \
    r.nop();                                            \
    if constexpr (SET) r.ori(v0, v0, MASK);             \
    else r.andi(v0, v0, MASK);                          \
    JR(ra, r.sh(v0, spu_reg::control, v1))

// A::code (the start), A::on_first (bit set for a1 non-zero), A::on_second, and the
// continuations A::set_second, A::clear_first, A::clear_second.
PSX_CODE(input_switch)
  BLOCK(A::code, 3)
    r.sll(a0, a0, 16);
    BEQ(a0, zero, A::clear_first, r.sll(v0, a1, 16));   // off
  BLOCK(A::code + 0x0C, 2)
    BEQ(v0, zero, A::set_second, r.lui(v0, hi(snd_words_hi)));
  BLOCK(A::code + 0x14, 7)
    CONTROL_BIT(true, A::on_first);
PSX_END

PSX_CODE(input_switch_second_on)
  BLOCK(A::code, 7)
    CONTROL_BIT(true, A::on_second);
PSX_END

PSX_CODE(input_switch_off)
  BLOCK(A::code, 2)
    BEQ(v0, zero, A::next, r.lui(v0, hi(snd_words_hi)));
  BLOCK(A::code + 8, 7)
    CONTROL_BIT(false, static_cast<uint16_t>(~A::off_first));
PSX_END

PSX_CODE(input_switch_second_off)
  BLOCK(A::code, 7)
    CONTROL_BIT(false, static_cast<uint16_t>(~A::off_second));
PSX_END

namespace {
struct InputOn {
    static constexpr uint32_t code = rg_snd_input_on, set_second = rg_snd_input_on_ext,
                              clear_first = rg_snd_input_off;
    static constexpr uint16_t on_first = spu_control_cd_on;
};
struct InputOnExt {
    static constexpr uint32_t code = rg_snd_input_on_ext;
    static constexpr uint16_t on_second = spu_control_ext_on;
};
struct InputOff {
    static constexpr uint32_t code = rg_snd_input_off, next = rg_snd_input_off_ext;
    static constexpr uint16_t off_first = spu_control_cd_on;
};
struct InputOffExt {
    static constexpr uint32_t code = rg_snd_input_off_ext;
    static constexpr uint16_t off_second = spu_control_ext_on;
};
struct ReverbOn {
    static constexpr uint32_t code = rg_snd_input_reverb, set_second = rg_snd_input_reverb_ext,
                              clear_first = rg_snd_input_reverb_off;
    static constexpr uint16_t on_first = spu_control_cd_reverb;
};
struct ReverbOnExt {
    static constexpr uint32_t code = rg_snd_input_reverb_ext;
    static constexpr uint16_t on_second = spu_control_ext_reverb;
};
struct ReverbOff {
    static constexpr uint32_t code = rg_snd_input_reverb_off, next = rg_snd_input_reverb_off_ext;
    static constexpr uint16_t off_first = spu_control_cd_reverb;
};
struct ReverbOffExt {
    static constexpr uint32_t code = rg_snd_input_reverb_off_ext;
    static constexpr uint16_t off_second = spu_control_ext_reverb;
};
}  // namespace

PSX_ROUTINE_USING(801283EC, input_switch<InputOn>)
PSX_ROUTINE_USING(8012841C, input_switch_second_on<InputOnExt>)
PSX_ROUTINE_USING(80128438, input_switch_off<InputOff>)
PSX_ROUTINE_USING(8012845C, input_switch_second_off<InputOffExt>)
PSX_ROUTINE_USING(80128478, input_switch<ReverbOn>)
PSX_ROUTINE_USING(801284A8, input_switch_second_on<ReverbOnExt>)
PSX_ROUTINE_USING(801284C4, input_switch_off<ReverbOff>)
PSX_ROUTINE_USING(801284E8, input_switch_second_off<ReverbOffExt>)

// A::code, A::left (register offset of the left volume; the right one follows).
PSX_CODE(input_volume)
  BLOCK(A::code, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(gv_snd_state + snd_state_rec::mono));
    r.lhu(v0, lo(gv_snd_state + snd_state_rec::mono), v0);
    r.sll(a2, a0, 8);
    BEQ(v0, zero, A::code + 0x38, r.sll(v1, a1, 8));    // stereo
  BLOCK(A::code + 0x1C, 5)
    r.sll(a0, a0, 24);                                  // levels sign-extended, x 256
    r.sra(a0, a0, 16);
    r.sll(a1, a1, 24);
    JAL(rg_snd_mono_level, r.sra(a1, a1, 16));
  BLOCK(A::code + 0x30, 2)
    r.move(v1, v0);                                     // both sides the larger
    r.move(a2, v0);
  BLOCK(A::code + 0x38, 9)
    r.lui(v0, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), v0);
    r.nop();
    r.sh(a2, A::left, v0);
    r.sh(v1, A::left + 2, v0);
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

namespace {
struct CdVolume {
    static constexpr uint32_t code = rg_snd_cd_volume;
    static constexpr int16_t left = spu_cd_vol_l;
};
struct ExtVolume {
    static constexpr uint32_t code = rg_snd_ext_volume;
    static constexpr int16_t left = spu_ext_vol_l;
};
}  // namespace

PSX_ROUTINE_USING(80128504, input_volume<CdVolume>)
PSX_ROUTINE_USING(80128560, input_volume<ExtVolume>)
