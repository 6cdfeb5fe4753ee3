// The controller library's identification and information reading, run by the mode machine
// on configuration-mode replies (id 0xF3) in port_rec.rx_work (a0 = record):
//
//   0x8012A4A0  the identification's reply handler; v0 = 0 (stay) or 1 (next step).
//            Step 2 (0x45, byte 7 must be 0): counts taken into mode_count, mode_index,
//            act_count, list_count (mode_id, list_bytes cleared); next once two replies
//            agree. Step 3 (0x4C, bytes 2, 3 must be 0): the current mode id, next once two
//            replies agree (then check 0xFFFF, step_index 0). Step 4 (0x47, bytes 2, 3 must
//            be 0): list_bytes += 8 + size rounded up to 4; after the last list, the room of
//            0x8012A710: over 128 -> reset, step 0xFE, state 2; equal scans -> step 0xFF,
//            0x8012A748 with the information area, step 2; else a new scan. Frame 24: s0 =
//            the record at sp+16, ra at sp+20.
//   0x8012A710  v0 = bytes the tables need: mode ids, descriptors, 4, list_bytes. Leaf.
//   0x8012A748  a1 = storage: unless no storage, tables already laid out, or the mode
//            machine busy (gv_port_hook_cmd_blocked), state 4, step 1, reader routines, and
//            the three tables laid out from the storage rounded up to 4; v0 = 1 (else 0).
//            Frame 24 (s0, ra; the storage kept at sp+28).
//   0x8012A81C  the reader's builder: step 2 -> 0x4C, step 3 -> 0x46, step 4 -> 0x47 (a new
//            list) or 0x4B (its next part), with port_rec.step_index. Frame 24 (s0, ra).
//   0x8012A8C4  the reader's reply handler; v0 = 0 or 1. Step 2 takes mode ids, step 3
//            descriptors, step 4 lists, each when a reading agrees with the one before; the
//            last list sets state 6 and step 0xFE. A table whose count is 0 is taken as
//            empty at once, and a list part whose cursor (gv_port_list_cursor, one word for
//            both ports) lies outside the record's information area - the other port moved
//            it while both read their lists - goes on at its own place in the list (the
//            list's bytes + count - bytes left) instead of writing into the other record.
//            A byte whose own place lies outside the area (a list longer than the one the
//            identification measured) starts the lists again from list 0. Leaf.
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t cursor = gv_port_list_cursor;
constexpr int16_t desc_size = 5;
constexpr uint32_t room_max = 128;
}  // namespace

// ---- identification: replies ----
PSX_ROUTINE(8012A4A0)
  BLOCK(0x8012A4A0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, port_rec::mode_step, a0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x8012A598, r.nop());
  BLOCK(0x8012A4C0, 3)
    r.slti(v0, v1, 4);
    BEQ(v0, zero, 0x8012A604, r.li(v0, 2));
  BLOCK(0x8012A4CC, 2)
    BNE(v1, v0, 0x8012A5FC, r.nop());
  BLOCK(0x8012A4D4, 6)                                    // 0x45: the counts
    r.lw(a1, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v0, 7, a1);
    r.nop();
    BNE(v0, zero, 0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A4EC, 6)
    r.ori(a2, zero, port_check_none);                 // a2 = the new check
    r.lbu(v1, 3, a1);
    r.lbu(v0, port_rec::mode_count, s0);
    r.nop();
    BNE(v1, v0, 0x8012A544, r.nop());
  BLOCK(0x8012A504, 5)
    r.lbu(v1, 4, a1);
    r.lbu(v0, port_rec::mode_index, s0);
    r.nop();
    BNE(v1, v0, 0x8012A544, r.nop());
  BLOCK(0x8012A518, 5)
    r.lbu(v1, 5, a1);
    r.lbu(v0, port_rec::act_count, s0);
    r.nop();
    BNE(v1, v0, 0x8012A544, r.nop());
  BLOCK(0x8012A52C, 5)
    r.lbu(v1, 6, a1);
    r.lbu(v0, port_rec::list_count, s0);
    r.nop();
    BNE(v1, v0, 0x8012A544, r.nop());
  BLOCK(0x8012A540, 1)
    r.move(a2, zero);
  BLOCK(0x8012A544, 19)
    r.sh(a2, port_rec::check, s0);
    r.lbu(v0, 3, a1);
    r.nop();
    r.sb(v0, port_rec::mode_count, s0);
    r.lbu(v0, 4, a1);
    r.nop();
    r.sb(v0, port_rec::mode_index, s0);
    r.lw(a1, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v0, 5, a1);
    r.nop();
    r.sb(v0, port_rec::act_count, s0);
    r.lbu(v0, 6, a1);
    r.nop();
    r.sb(v0, port_rec::list_count, s0);
    r.sh(zero, port_rec::mode_id, s0);
    r.sh(zero, port_rec::list_bytes, s0);
    BNE(a2, zero, 0x8012A6FC, r.move(v0, zero));         // 0x45 again
  BLOCK(0x8012A590, 2)
    J(0x8012A6FC, r.li(v0, 1));
  BLOCK(0x8012A598, 8)                                    // 0x4C: the current mode's id
    r.lw(a1, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v0, 2, a1);
    r.lbu(v1, 3, a1);
    r.nop();
    r.or_(v0, v0, v1);
    BNE(v0, zero, 0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A5B8, 10)
    r.lbu(v0, 4, a1);
    r.lbu(v1, 5, a1);
    r.sll(v0, v0, 8);
    r.addu(v0, v0, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, port_rec::mode_id, s0);
    r.lhu(v1, port_rec::check, s0);
    r.nop();
    BNE(v0, v1, 0x8012A5F0, r.ori(v1, zero, port_check_none));
  BLOCK(0x8012A5E0, 4)
    r.sh(v1, port_rec::check, s0);
    r.sb(zero, port_rec::step_index, s0);
    J(0x8012A6FC, r.li(v0, 1));
  BLOCK(0x8012A5F0, 3)
    r.sh(v0, port_rec::check, s0);
    J(0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A5FC, 2)
    J(0x8012A6FC, r.li(v0, 1));                          // any other step
  BLOCK(0x8012A604, 3)
    r.li(v0, 4);
    BNE(v1, v0, 0x8012A5FC, r.nop());
  BLOCK(0x8012A610, 8)                                    // 0x47: a list's size
    r.lw(a1, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v0, 2, a1);
    r.lbu(v1, 3, a1);
    r.nop();
    r.or_(v0, v0, v1);
    BNE(v0, zero, 0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A630, 17)
    r.lbu(v0, 4, a1);
    r.lhu(v1, port_rec::list_bytes, s0);
    r.addiu(v0, v0, 3);
    r.andi(v0, v0, 0x1FC);
    r.addiu(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.sh(v1, port_rec::list_bytes, s0);
    r.lbu(v0, port_rec::step_index, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, port_rec::step_index, s0);
    r.andi(v0, v0, 0xFF);
    r.lbu(v1, port_rec::list_count, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8012A6FC, r.move(v0, zero));         // the next list's size
  BLOCK(0x8012A674, 2)
    JAL(rg_port_info_room, r.move(a0, s0));
  BLOCK(0x8012A67C, 3)
    r.sltiu(v0, v0, room_max + 1);
    BNE(v0, zero, 0x8012A6B4, r.nop());
  BLOCK(0x8012A688, 5)                                  // tables over 128 bytes: no reading
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012A69C, 6)
    r.li(v0, port_step_leave);
    r.sb(v0, port_rec::mode_step, s0);
    r.li(v1, port_state_given_up);
    r.sb(v1, port_rec::state, s0);
    J(0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A6B4, 5)
    r.lhu(v0, port_rec::check, s0);
    r.lhu(v1, port_rec::list_bytes, s0);
    r.addiu(a1, s0, port_rec::info_area);
    BEQ(v0, v1, 0x8012A6DC, r.nop());
  BLOCK(0x8012A6C8, 5)                                   // scan the sizes again
    r.sh(v1, port_rec::check, s0);
    r.sb(zero, port_rec::step_index, s0);
    r.sh(zero, port_rec::list_bytes, s0);
    J(0x8012A6FC, r.move(v0, zero));
  BLOCK(0x8012A6DC, 5)                                  // two equal scans: read the tables
    r.sh(zero, port_rec::check, s0);
    r.li(v0, port_step_idle);
    r.sb(v0, port_rec::mode_step, s0);
    JAL(rg_port_read_info, r.move(a0, s0));
  BLOCK(0x8012A6F0, 3)
    r.li(v0, 2);
    r.sb(v0, port_rec::mode_step, s0);
    r.move(v0, zero);
  BLOCK(0x8012A6FC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- room of the tables ----
PSX_ROUTINE(8012A710)
  BLOCK(0x8012A710, 14)
    r.lbu(v0, port_rec::mode_count, a0);
    r.lbu(v1, port_rec::act_count, a0);
    r.addiu(v0, v0, 1);
    r.sra(v0, v0, 1);
    r.sll(v0, v0, 2);                                 // mode ids
    r.sll(a1, v1, 2);
    r.addu(v1, a1, v1);
    r.addiu(v1, v1, 3);
    r.andi(v1, v1, 0xFFC);                            // descriptors
    r.addu(v0, v0, v1);
    r.lhu(v1, port_rec::list_bytes, a0);
    r.addiu(v0, v0, 4);
    JR(ra, r.addu(v0, v0, v1));
PSX_END

// ---- install the reading ----
PSX_ROUTINE(8012A748)
  BLOCK(0x8012A748, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    BEQ(a1, zero, 0x8012A80C, r.move(v0, zero));        // no storage
  BLOCK(0x8012A760, 4)
    r.lw(v0, port_rec::act_descs, a0);
    r.nop();
    BNE(v0, zero, 0x8012A80C, r.move(v0, zero));        // laid out already
  BLOCK(0x8012A770, 6)
    r.sw(a1, 28, sp);
    r.lui(v0, hi(gv_port_hook_cmd_blocked));
    r.lw(v0, lo(gv_port_hook_cmd_blocked), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012A788, 2)
    BNE(v0, zero, 0x8012A80C, r.move(v0, zero));
  BLOCK(0x8012A790, 31)
    r.li(v0, port_state_reading);
    r.sb(v0, port_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, port_rec::mode_step, s0);
    r.la(v0, rg_port_info_build);
    r.sw(v0, port_rec::step_build, s0);
    r.la(v0, rg_port_info_reply);
    r.sw(v0, port_rec::step_reply, s0);
    r.lw(v0, 28, sp);
    r.li(v1, -4);
    r.addiu(v0, v0, 3);
    r.and_(v0, v0, v1);
    r.sw(v0, port_rec::mode_ids, s0);
    r.lbu(v1, port_rec::mode_count, s0);
    r.sb(zero, port_rec::step_index, s0);
    r.addiu(v1, v1, 1);
    r.sra(v1, v1, 1);
    r.sll(v1, v1, 2);
    r.addu(v0, v0, v1);
    r.sw(v0, port_rec::act_descs, s0);
    r.lbu(v1, port_rec::act_count, s0);
    r.nop();
    r.sll(a0, v1, 2);
    r.addu(v1, a0, v1);
    r.addiu(v1, v1, 3);
    r.andi(v1, v1, 0xFFC);
    r.addu(v0, v0, v1);
    r.sw(v0, port_rec::list_table, s0);
    r.li(v0, 1);
  BLOCK(0x8012A80C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the reader: commands ----
PSX_ROUTINE(8012A81C)
  BLOCK(0x8012A81C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, port_rec::mode_step, a0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x8012A874, r.slti(v0, v1, 4));
  BLOCK(0x8012A83C, 2)
    BNE(v0, zero, 0x8012A858, r.li(v0, 2));
  BLOCK(0x8012A844, 3)
    r.li(v0, 4);
    BEQ(v1, v0, 0x8012A888, r.nop());
  BLOCK(0x8012A850, 2)
    J(0x8012A8B4, r.nop());
  BLOCK(0x8012A858, 2)
    BNE(v1, v0, 0x8012A8B4, r.nop());
  BLOCK(0x8012A860, 3)                                    // mode ids
    r.lbu(a1, port_rec::step_index, s0);
    JAL(rg_port_cmd_mode_id, r.move(a0, s0));
  BLOCK(0x8012A86C, 2)
    J(0x8012A8B4, r.nop());
  BLOCK(0x8012A874, 3)                                    // descriptors
    r.lbu(a1, port_rec::step_index, s0);
    JAL(rg_port_cmd_act_info, r.move(a0, s0));
  BLOCK(0x8012A880, 2)
    J(0x8012A8B4, r.nop());
  BLOCK(0x8012A888, 4)                                    // lists
    r.lbu(v0, port_rec::list_left, s0);
    r.nop();
    BNE(v0, zero, 0x8012A8AC, r.nop());
  BLOCK(0x8012A898, 3)
    r.lbu(a1, port_rec::step_index, s0);
    JAL(rg_port_cmd_list_info, r.move(a0, s0));
  BLOCK(0x8012A8A4, 2)
    J(0x8012A8B4, r.nop());
  BLOCK(0x8012A8AC, 2)
    JAL(rg_port_cmd_list_more, r.move(a0, s0));
  BLOCK(0x8012A8B4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the reader: replies ----
PSX_ROUTINE(8012A8C4)
  BLOCK(0x8012A8C4, 5)
    r.lbu(v1, port_rec::mode_step, a0);
    r.lw(a1, port_rec::rx_work, a0);                  // a1 = the reply
    r.li(v0, 3);
    BEQ(v1, v0, 0x8012A980, r.slti(v0, v1, 4));
  BLOCK(0x8012A8D8, 2)
    BEQ(v0, zero, 0x8012AA6C, r.li(v0, 2));
  BLOCK(0x8012A8E0, 2)
    BNE(v1, v0, 0x8012AC08, r.nop());
  BLOCK(0x8012A8E8, 6)                                    // a mode id
    r.lbu(v0, 2, a1);
    r.lbu(v1, 3, a1);
    r.nop();
    r.or_(v0, v0, v1);
    BNE(v0, zero, 0x8012AC10, r.nop());
  BLOCK(0x8012A900, 4)
    r.lbu(v0, port_rec::mode_count, a0);
    r.nop();
    BEQ(v0, zero, 0x8012A974, r.nop());           // no modes: nothing to read
  BLOCK(0x8012A910, 14)
    r.lbu(v0, 4, a1);
    r.lbu(v1, 5, a1);
    r.sll(v0, v0, 8);
    r.addu(v0, v0, v1);
    r.andi(v0, v0, 0xFFFF);
    r.lbu(v1, port_rec::step_index, a0);
    r.lw(a2, port_rec::mode_ids, a0);
    r.sll(v1, v1, 1);
    r.addu(v1, a2, v1);
    r.sh(v0, 0, v1);
    r.lhu(v1, port_rec::check, a0);
    r.nop();
    BEQ(v0, v1, 0x8012A950, r.nop());
  BLOCK(0x8012A948, 2)
    J(0x8012AC10, r.sh(v0, port_rec::check, a0));
  BLOCK(0x8012A950, 9)
    r.sh(zero, port_rec::check, a0);
    r.lbu(v0, port_rec::step_index, a0);
    r.lbu(v1, port_rec::mode_count, a0);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, port_rec::step_index, a0);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8012AC10, r.nop());
  BLOCK(0x8012A974, 3)
    r.sb(zero, port_rec::step_index, a0);
    JR(ra, r.li(v0, 1));
  BLOCK(0x8012A980, 6)                                    // an actuator descriptor
    r.lbu(v0, 2, a1);
    r.lbu(v1, 3, a1);
    r.nop();
    r.or_(v0, v0, v1);
    BNE(v0, zero, 0x8012AC10, r.nop());
  BLOCK(0x8012A998, 4)
    r.lbu(v0, port_rec::act_count, a0);
    r.nop();
    BEQ(v0, zero, 0x8012AA5C, r.nop());            // no actuators: nothing to read
  BLOCK(0x8012A9A8, 16)
    r.lbu(v1, port_rec::step_index, a0);
    r.lw(v0, port_rec::act_descs, a0);
    r.sll(a2, v1, 2);
    r.addu(a2, a2, v1);
    r.addu(a2, v0, a2);                               // a2 = the entry
    r.lbu(t0, 4, a1);
    r.lbu(v0, 5, a1);
    r.lbu(t2, 6, a1);
    r.lbu(t3, 7, a1);
    r.andi(t1, v0, 0x7F);
    r.srl(t4, v0, 7);
    r.ori(a3, zero, port_check_none);                 // a3 = the new check
    r.lbu(v0, 0, a2);
    r.nop();
    BNE(v0, t0, 0x8012AA1C, r.lbu(v0, 1, a2));
  BLOCK(0x8012A9E8, 3)
    r.nop();
    BNE(v0, t1, 0x8012AA1C, r.lbu(v0, 2, a2));
  BLOCK(0x8012A9F4, 3)
    r.nop();
    BNE(v0, t2, 0x8012AA1C, r.lbu(v0, 3, a2));
  BLOCK(0x8012AA00, 3)
    r.nop();
    BNE(v0, t3, 0x8012AA1C, r.lbu(v0, 4, a2));
  BLOCK(0x8012AA0C, 3)
    r.nop();
    BNE(v0, t4, 0x8012AA1C, r.nop());
  BLOCK(0x8012AA18, 1)
    r.move(a3, zero);
  BLOCK(0x8012AA1C, 8)
    r.sh(a3, port_rec::check, a0);
    r.sb(t0, 0, a2);
    r.sb(t1, 1, a2);
    r.sb(t2, 2, a2);
    r.sb(t3, 3, a2);
    r.sb(t4, 4, a2);
    BNE(a3, zero, 0x8012AC10, r.nop());                 // read it again
  BLOCK(0x8012AA3C, 8)
    r.lbu(v0, port_rec::step_index, a0);
    r.lbu(v1, port_rec::act_count, a0);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, port_rec::step_index, a0);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8012AC10, r.nop());
  BLOCK(0x8012AA5C, 4)
    r.sb(zero, port_rec::step_index, a0);
    r.sb(zero, port_rec::list_left, a0);
    JR(ra, r.li(v0, 1));
  BLOCK(0x8012AA6C, 3)
    r.li(v0, 4);
    BNE(v1, v0, 0x8012AC08, r.nop());
  BLOCK(0x8012AA78, 4)                                    // a list's part
    r.lbu(v0, 2, a1);
    r.nop();
    BNE(v0, zero, 0x8012ABF4, r.nop());
  BLOCK(0x8012AA88, 4)
    r.lbu(v0, port_rec::list_count, a0);
    r.nop();
    BEQ(v0, zero, 0x8012ABE0, r.nop());           // no lists: nothing to read
  BLOCK(0x8012AA98, 8)
    r.lbu(v1, port_rec::step_index, a0);
    r.lw(v0, port_rec::list_table, a0);
    r.sll(v1, v1, 3);
    r.addu(t0, v0, v1);                               // t0 = the list's header
    r.lbu(v0, port_rec::list_left, a0);
    r.li(t2, 5);                                      // 0x4B: reply bytes 3 to 7
    BNE(v0, zero, 0x8012AB14, r.addiu(t1, a1, 3));
  BLOCK(0x8012AAB8, 8)                               // 0x47: count and reply bytes 5 to 7
    r.lbu(v0, 4, a1);
    r.nop();
    r.sb(v0, port_rec::list_left, a0);
    r.sb(v0, port_list_hdr::count, t0);
    r.lbu(v1, port_rec::step_index, a0);
    r.nop();
    BNE(v1, zero, 0x8012AAEC, r.nop());
  BLOCK(0x8012AAD8, 5)
    r.lbu(v1, port_rec::list_count, a0);
    r.lw(v0, port_rec::list_table, a0);
    r.sll(v1, v1, 3);
    J(0x8012AB00, r.addu(v0, v0, v1));
  BLOCK(0x8012AAEC, 5)
    r.lbu(v1, port_list_hdr::count - 8, t0);
    r.lw(v0, port_list_hdr::bytes - 8, t0);
    r.addiu(v1, v1, 3);
    r.andi(v1, v1, 0x1FC);
    r.addu(v0, v0, v1);
  BLOCK(0x8012AB00, 5)
    r.sw(v0, port_list_hdr::bytes, t0);
    r.lui(at, hi(cursor));
    r.sw(v0, lo(cursor), at);
    r.addiu(t1, a1, 5);
    r.li(t2, 3);
  BLOCK(0x8012AB14, 4)                                    // t1 = source, t2 = bytes left in it
    r.lbu(v0, port_rec::list_left, a0);
    r.nop();
    BEQ(v0, zero, 0x8012AB94, r.nop());
  BLOCK(0x8012AB24, 2)
    BEQ(t2, zero, 0x8012AB94, r.nop());
  BLOCK(0x8012AB2C, 2)
    r.lui(v1, hi(cursor));
    r.lw(v1, lo(cursor), v1);
  BLOCK(0x8012AB34, 4)                                    // v1 = where the byte goes
    r.addiu(v0, a0, port_rec_more::info_end);
    r.sltu(v0, v1, v0);
    BEQ(v0, zero, 0x8012ABFC, r.nop());              // past the information area
  BLOCK(0x8012AB44, 4)
    r.addiu(v0, a0, port_rec::info_area);
    r.sltu(v0, v1, v0);
    BNE(v0, zero, 0x8012ABFC, r.nop());              // below it: another record's list
  BLOCK(0x8012AB54, 5)
    r.lbu(v0, 0, v1);
    r.lbu(a2, 0, t1);
    r.nop();
    BEQ(v0, a2, 0x8012AB6C, r.ori(v0, zero, port_check_none));
  BLOCK(0x8012AB68, 1)
    r.sh(v0, port_rec::check, a0);
  BLOCK(0x8012AB6C, 10)
    r.sb(a2, 0, v1);
    r.addiu(v1, v1, 1);
    r.lui(at, hi(cursor));
    r.sw(v1, lo(cursor), at);
    r.lbu(v0, port_rec::list_left, a0);
    r.addiu(t1, t1, 1);
    r.addiu(v0, v0, -1);
    r.sb(v0, port_rec::list_left, a0);
    J(0x8012AB14, r.addiu(t2, t2, -1));
  BLOCK(0x8012AB94, 4)
    r.lbu(v0, port_rec::list_left, a0);
    r.nop();
    BNE(v0, zero, 0x8012AC10, r.nop());                 // the rest comes with 0x4B
  BLOCK(0x8012ABA4, 4)
    r.lhu(v0, port_rec::check, a0);
    r.nop();
    BEQ(v0, zero, 0x8012ABC0, r.nop());
  BLOCK(0x8012ABB4, 3)                             // read the whole list again
    r.sh(zero, port_rec::check, a0);
    J(0x8012AC10, r.sb(zero, port_rec::list_left, a0));
  BLOCK(0x8012ABC0, 8)
    r.lbu(v0, port_rec::step_index, a0);
    r.lbu(v1, port_rec::list_count, a0);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, port_rec::step_index, a0);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8012ABF4, r.nop());
  BLOCK(0x8012ABE0, 5)                               // all read: leave configuration
    r.li(v0, port_state_ready);
    r.sb(v0, port_rec::state, a0);
    r.li(v0, port_step_leave);
    J(0x8012AC10, r.sb(v0, port_rec::mode_step, a0));
  BLOCK(0x8012ABF4, 2)
    J(0x8012AC10, r.sb(zero, port_rec::list_left, a0));
  BLOCK(0x8012ABFC, 3)                                  // outside the area: this list's
    r.lw(v0, port_list_hdr::bytes, t0);                 // own place
    J(0x8012AC18, r.lbu(a2, port_list_hdr::count, t0));
  BLOCK(0x8012AC08, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x8012AC10, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x8012AC18, 7)                                  // next byte: list end - bytes left
    r.nop();
    r.addu(v0, v0, a2);
    r.lbu(a2, port_rec::list_left, a0);
    r.nop();
    r.subu(v0, v0, a2);
    BNE(v0, v1, 0x8012AB34, r.move(v1, v0));            // the other port's cursor: try it
  BLOCK(0x8012AC34, 3)                                  // the list itself runs past the
    r.sb(zero, port_rec::step_index, a0);               // area: the lists again from list 0
    J(0x8012AC10, r.sb(zero, port_rec::list_left, a0));
PSX_END
