// Controller actuator set-up of the two player slots: the set-up step (guest 0x8013626C)
// and the per-frame port service (0x801364CC) that every frame loop of the module runs
// right after the input decoding.
//
// Set-up step (a0 = operation, a1 = slot 0 or 1 - not bounds-tested, a2 = port):
//   reset (a0 = 0): hand the slot's two motor bytes to the controller library
//     (res_pad_bind_levels(port, &slot.motor, 2)), fill the six slot_rec.motor_align bytes
//     with 0xFF and clear slot_rec.pad_flags; v0 = 0.
//   configuration (a0 != 0), while bit 0 of pad_flags is clear - the mode step: when the
//     controller's current mode has identifier 7 it is switched again to its own table
//     index (value 3); otherwise the first entry of its mode table with identifier 7 is
//     switched to, and a table without one (or with a count of 0 or less) answers -1.
//     An accepted switch sets pad_flags to 1; v0 = 0 (-1 for the missing mode).
//   configuration once bit 0 is set - the actuator step: every actuator of function kind 1
//     writes its index into map byte 0 (sub-kind 2) or map byte 1 (sub-kind 1), a later one
//     replacing an earlier; then the map is sent and, when accepted, pad_flags |= 2; v0 = 0.
// Frame: 56 bytes, s0..s7 at sp+16..44, ra at sp+48. s4 = port and s5 = slot throughout
// (s5 = 1, the state stored, during the mode-table search); reset: s1 = 56 x slot, s0 = the
// motor bytes of slot 0; configuration: s0 = gv_pad_words + 56 x slot (the slot's fields
// 16 bytes further on); table search: s1 = entry count, s2 = entry, s3 = 7; actuator search:
// s1 = actuator count, s2 = actuator, s3 = gv_pad_words + 56 x slot, s6 = 2, s7 = 1, s0 =
// function kind of the actuator under test.
//
// Port service: for slot 0 / port 0x00, then slot 1 / port 0x10, st = res_pad_port_state:
// st 1 with bit 0 of pad_flags clear, or st 0: reset; st 6 with pad_flags not 3: the next
// configuration step; anything else: nothing. Frame: 40 bytes, s0..s4 at sp+16..32, ra at
// sp+36; s1 = slot, s0 = port, s2 = gv_pad_words + 56 x slot, s3 = 6, s4 = 1; v0 is 0 at the
// return (the last loop test).
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t setup_return0 = 0x8013649C;
constexpr uint32_t setup_epilogue = 0x801364A0;

// The slot fields as the code reaches them from gv_pad_words (16 bytes before slot 0).
constexpr int16_t from_words = static_cast<int16_t>(gv_slots - gv_pad_words);
constexpr int16_t W_map = from_words + slot_rec::motor_align;     // +20
constexpr int16_t W_flags = from_words + slot_rec::pad_flags;     // +28
constexpr uint32_t slot0_motor = gv_slots + slot_rec::motor;      // 0x8013FC12
constexpr uint32_t slot0_map = gv_slots + slot_rec::motor_align;  // 0x8013FC0C
constexpr uint32_t slot0_flags = gv_slots + slot_rec::pad_flags;  // 0x8013FC14
static_assert(W_map == 20 && W_flags == 28);

constexpr uint32_t mode_wanted = 7;          // mode identifier switched to
constexpr uint32_t actuator_kind = 1;        // function kind of the vibration motors
}  // namespace

// s_dst := s_src x 56 (the slot stride), through v0.
#define PAD_TIMES_SLOT(dst, src)   \
    r.sll(v0, src, 3);             \
    r.subu(v0, v0, src);           \
    r.sll(dst, v0, 3);

PSX_ROUTINE(8013626C, 801362C4, 80136344, 8013635C, 80136380, 80136394, 801363C8, 801363D8,
            801363F4, 8013641C, 80136434, 80136480)
  BLOCK(0x8013626C, 13)
    r.addiu(sp, sp, -56);
    r.sw(s5, 36, sp);
    r.move(s5, a1);
    r.sw(s4, 32, sp);
    r.move(s4, a2);
    r.sw(ra, 48, sp);
    r.sw(s7, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    BNE(a0, zero, 0x80136304, r.sw(s0, 16, sp));      // not 0: configuration
  // ---- reset ----
  BLOCK(0x801362A0, 9)
    PAD_TIMES_SLOT(s1, s5)
    r.lui(s0, hi(slot0_motor));
    r.addiu(s0, s0, lo(slot0_motor));
    r.move(a0, s4);
    r.addu(a1, s1, s0);
    JAL(res_pad_bind_levels, r.li(a2, 2));
  BLOCK(0x801362C4, 5)
    r.move(a0, zero);
    r.li(a1, 0xFF);
    r.lui(v1, hi(slot0_map));
    r.addiu(v1, v1, lo(slot0_map));
    r.addu(v1, s1, v1);
  BLOCK(0x801362D8, 6)                                // the six map bytes := 0xFF
    r.addu(v0, v1, a0);
    r.sb(a1, 0, v0);
    r.addiu(a0, a0, 1);
    r.slti(v0, a0, slot_rec::motor_align_size);
    BNE(v0, zero, 0x801362D8, r.nop());
  BLOCK(0x801362F0, 5)
    r.lui(at, hi(slot0_flags));
    r.addu(at, at, s1);
    r.sb(zero, lo(slot0_flags), at);
    J(setup_epilogue, r.move(v0, zero));
  // ---- configuration ----
  BLOCK(0x80136304, 11)
    r.lui(v1, hi(gv_pad_words));
    r.addiu(v1, v1, lo(gv_pad_words));
    PAD_TIMES_SLOT(v0, s5)
    r.addu(s0, v0, v1);
    r.lbu(v0, W_flags, s0);
    r.nop();
    r.andi(v0, v0, pad_flag_mode);
    BNE(v0, zero, 0x801363E8, r.move(a0, s4));        // mode switched: actuator step
  // ---- mode step ----
  BLOCK(0x80136330, 5)
    r.li(s3, mode_wanted);
    r.li(a1, 1);
    r.move(a2, zero);
    JAL(res_pad_query_mode, r.nop());                 // current mode's identifier
  BLOCK(0x80136344, 2)
    BEQ(v0, s3, 0x801363BC, r.move(a0, s4));
  BLOCK(0x8013634C, 4)
    r.li(a1, 4);
    r.li(a2, -1);
    JAL(res_pad_query_mode, r.nop());                 // entries of the mode table
  BLOCK(0x8013635C, 3)
    r.move(s1, v0);
    BLEZ(s1, 0x801363B4, r.move(s2, zero));
  BLOCK(0x80136368, 1)
    r.li(s5, 1);
  BLOCK(0x8013636C, 5)                                // table search
    r.move(a0, s4);
    r.li(a1, 4);
    r.move(a2, s2);
    JAL(res_pad_query_mode, r.nop());                 // identifier of entry s2
  BLOCK(0x80136380, 2)
    BNE(v0, s3, 0x801363A4, r.move(a0, s4));
  BLOCK(0x80136388, 3)
    r.move(a1, s2);
    JAL(res_pad_switch_mode, r.li(a2, 3));
  BLOCK(0x80136394, 2)                                // only the first match is tried
    BEQ(v0, zero, setup_return0, r.nop());
  BLOCK(0x8013639C, 2)
    J(setup_return0, r.sb(s5, W_flags, s0));
  BLOCK(0x801363A4, 4)
    r.addiu(s2, s2, 1);
    r.slt(v0, s2, s1);
    BNE(v0, zero, 0x8013636C, r.nop());
  BLOCK(0x801363B4, 2)                                // no mode 7 on this controller
    J(setup_epilogue, r.li(v0, -1));
  BLOCK(0x801363BC, 3)                                // already in mode 7: switch to it again
    r.li(a1, 3);
    JAL(res_pad_query_mode, r.move(a2, zero));        // its table index
  BLOCK(0x801363C8, 4)
    r.move(a0, s4);
    r.move(a1, v0);
    JAL(res_pad_switch_mode, r.li(a2, 3));
  BLOCK(0x801363D8, 2)
    BEQ(v0, zero, setup_return0, r.li(v0, pad_flag_mode));
  BLOCK(0x801363E0, 2)
    J(setup_return0, r.sb(v0, W_flags, s0));
  // ---- actuator step ----
  BLOCK(0x801363E8, 3)
    r.li(a1, -1);
    JAL(res_pad_query_actuator, r.move(a2, zero));    // number of actuators
  BLOCK(0x801363F4, 4)
    r.move(s1, v0);
    r.move(s3, s0);
    BLEZ(s1, 0x80136460, r.move(s2, zero));
  BLOCK(0x80136404, 2)
    r.li(s6, 2);
    r.li(s7, 1);
  BLOCK(0x8013640C, 4)                                // per actuator: its function kind
    r.move(a0, s4);
    r.move(a1, s2);
    JAL(res_pad_query_actuator, r.li(a2, 1));
  BLOCK(0x8013641C, 3)
    r.move(s0, v0);
    BNE(s0, s7, 0x80136450, r.move(a0, s4));
  BLOCK(0x80136428, 3)
    r.move(a1, s2);
    JAL(res_pad_query_actuator, r.li(a2, 2));         // its sub-kind
  BLOCK(0x80136434, 2)
    BNE(v0, s7, 0x80136444, r.nop());
  BLOCK(0x8013643C, 2)                                // sub-kind 1 drives motor byte 1
    J(0x80136450, r.sb(s2, W_map + 1, s3));
  BLOCK(0x80136444, 2)
    BNE(v0, s6, 0x80136450, r.nop());
  BLOCK(0x8013644C, 1)                                // sub-kind 2 drives motor byte 0
    r.sb(s2, W_map, s3);
  BLOCK(0x80136450, 4)
    r.addiu(s2, s2, 1);
    r.slt(v0, s2, s1);
    BNE(v0, zero, 0x8013640C, r.nop());
  BLOCK(0x80136460, 8)                                // send the map
    PAD_TIMES_SLOT(v0, s5)
    r.lui(a1, hi(slot0_map));
    r.addiu(a1, a1, lo(slot0_map));
    r.addu(a1, v0, a1);
    JAL(res_pad_send_actuator_map, r.move(a0, s4));
  BLOCK(0x80136480, 2)
    BEQ(v0, zero, setup_return0, r.nop());
  BLOCK(0x80136488, 5)                                // accepted: the byte read again, bit 1 set
    r.lbu(v0, W_flags, s3);
    r.nop();
    r.ori(v0, v0, pad_flag_map);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, W_flags, s3);
  BLOCK(setup_return0, 1)
    r.move(v0, zero);
  BLOCK(setup_epilogue, 11)
    r.lw(ra, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE(801364CC, 80136508, 80136574)
  BLOCK(0x801364CC, 13)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.li(s4, 1);
    r.sw(s3, 28, sp);
    r.li(s3, 6);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_pad_words));
    r.addiu(s2, s2, lo(gv_pad_words));
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(ra, 36, sp);
    r.sw(s0, 16, sp);
    r.move(s0, zero);
  BLOCK(0x80136500, 2)                                // per slot: the port's state
    JAL(res_pad_port_state, r.move(a0, s0));
  BLOCK(0x80136508, 2)
    BEQ(v0, s4, 0x8013652C, r.nop());
  BLOCK(0x80136510, 3)
    r.slti(v1, v0, 2);
    BEQ(v1, zero, 0x80136548, r.nop());
  BLOCK(0x8013651C, 2)                                // below 2: only 0 resets
    BNE(v0, zero, 0x80136574, r.nop());
  BLOCK(0x80136524, 2)
    J(0x80136564, r.move(a0, zero));
  BLOCK(0x8013652C, 5)                                // 1: reset unless the mode is switched
    r.lbu(v0, W_flags, s2);
    r.nop();
    r.andi(v0, v0, pad_flag_mode);
    BNE(v0, zero, 0x80136574, r.nop());
  BLOCK(0x80136540, 2)
    J(0x80136564, r.move(a0, zero));
  BLOCK(0x80136548, 2)                                // 6: configure until complete
    BNE(v0, s3, 0x80136574, r.nop());
  BLOCK(0x80136550, 4)
    r.lbu(v1, W_flags, s2);
    r.li(v0, pad_flags_done);
    BEQ(v1, v0, 0x80136574, r.nop());
  BLOCK(0x80136560, 1)
    r.move(a0, s4);
  BLOCK(0x80136564, 4)
    r.move(a1, s1);
    r.move(a2, s0);
    JAL(pad_setup, r.nop());
  BLOCK(0x80136574, 5)                                // next slot
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, slot_rec::size);
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80136500, r.sll(s0, s1, 4));
  BLOCK(0x80136588, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
