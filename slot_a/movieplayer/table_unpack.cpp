// The built-in table unpacker (guest 0x80136820; a0 = a buffer of 0x11000 bytes; no
// result): expands the packed bytes of gv_packed_table (0x80136910, right behind this code)
// into 0x8800 halfwords, then combines every halfword from the fifth on by XOR with the one
// four places earlier, in ascending order.
//
// The packed bytes are codes read one byte c at a time, with one mode kept from code to
// code, the copy distance D (0: literal mode, the start):
//   c < 0xF0   in literal mode the next c + 1 source bytes are output; in copy mode c + 1
//              bytes are copied one at a time from D bytes before the output position (a
//              copy may overlap its own output);
//   c = 0xF0   D := 0;
//   c > 0xF0   with the byte n after it, D := (c x 256 + n) - 0xF0FF (1 .. 3840); the pair
//              0xFF 0xFF (D = 3840) ends the packed data.
// The byte unpacking stays inside the buffer: it stops at the buffer's end (0x11000 bytes
// written) and at a copy whose distance reaches before the buffer's start, as at the end
// pair; the XOR pass over halfwords 4 .. 0x87FF runs after each of these ends.
//
// No frame, no calls. a2 = source, a3 = D, v1 = output, t2 = the buffer's end, v0 = the
// run counter (c down to -1), t1 = the copy's source.
#include "psx_routine.h"
#include "guest/movieplayer/records.h"

using namespace psx;

namespace {
constexpr uint32_t code_mode = 0xF0;       // codes from here on set the mode
constexpr uint32_t distance_bias = 0xF0FF; // c x 256 + n - this = D
constexpr uint32_t end_distance = 0xF00;   // the pair 0xFF 0xFF
static_assert(mv_table_bytes == 0x11000);
}  // namespace

PSX_ROUTINE(80136820)
  BLOCK(0x80136820, 7)
    r.lui(a2, hi(gv_packed_table));
    r.addiu(a2, a2, lo(gv_packed_table));
    r.move(a3, zero);                                 // literal mode
    r.lui(t2, static_cast<uint16_t>(mv_table_bytes >> 16));
    r.ori(t2, t2, static_cast<uint16_t>(mv_table_bytes));
    r.addu(t2, a0, t2);                               // the buffer's end
    r.move(v1, a0);
  // ---- the next code ----
  BLOCK(0x8013683C, 5)
    r.lbu(v0, 0, a2);
    r.addiu(a2, a2, 1);
    r.sltiu(t0, v0, code_mode);
    BEQ(t0, zero, 0x801368AC, r.subu(t1, v1, a3));    // a mode code; else t1 = where a copy reads
  BLOCK(0x80136850, 2)
    BNE(a3, zero, 0x8013687C, r.nop());
  // ---- literal run: c + 1 source bytes ----
  BLOCK(0x80136858, 2)
    BEQ(v1, t2, 0x801368DC, r.lbu(t0, 0, a2));       // the buffer is full
  BLOCK(0x80136860, 5)
    r.addiu(a2, a2, 1);
    r.sb(t0, 0, v1);
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x80136858, r.addiu(v1, v1, 1));
  BLOCK(0x80136874, 2)
    J(0x8013683C, r.nop());
  // ---- copy run: c + 1 bytes from D bytes back ----
  BLOCK(0x8013687C, 3)
    r.sltu(t0, t1, a0);
    BNE(t0, zero, 0x801368DC, r.nop());              // it would read before the buffer
  BLOCK(0x80136888, 2)
    BEQ(v1, t2, 0x801368DC, r.lbu(t0, 0, t1));       // the buffer is full
  BLOCK(0x80136890, 5)
    r.addiu(t1, t1, 1);
    r.sb(t0, 0, v1);
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x80136888, r.addiu(v1, v1, 1));
  BLOCK(0x801368A4, 2)
    J(0x8013683C, r.nop());
  // ---- mode codes ----
  BLOCK(0x801368AC, 3)
    r.li(t0, code_mode);
    BEQ(v0, t0, 0x8013683C, r.move(a3, zero));       // 0xF0: literal mode
  BLOCK(0x801368B8, 9)
    r.lbu(t0, 0, a2);                                 // n
    r.sll(v0, v0, 8);
    r.addiu(a2, a2, 1);
    r.addu(v0, v0, t0);
    r.ori(t0, zero, distance_bias);
    r.subu(a3, v0, t0);                               // D
    r.li(t0, end_distance);
    BNE(a3, t0, 0x8013683C, r.nop());
  // ---- XOR pass: halfword i ^= halfword i - 4, for i = 4 .. 0x87FF ----
  BLOCK(0x801368DC, 1)
    r.addiu(v1, a0, 8);
  BLOCK(0x801368E0, 7)
    r.lhu(v0, 0, v1);
    r.lhu(t0, -8, v1);
    r.addiu(v1, v1, 2);
    r.xor_(v0, v0, t0);
    r.sltu(t0, v1, t2);
    BNE(t0, zero, 0x801368E0, r.sh(v0, -2, v1));
  BLOCK(0x801368FC, 2)
    JR(ra, r.nop());
PSX_END
