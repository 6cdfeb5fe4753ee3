// Key to pitch: the value of a voice's pitch register for a key, from the pitch table
// gv_snd_pitch_table (u16 values, 16 entries per semitone, octaves applied as shifts).
//
//   0x80124084  a0 = root key, a1 = key, a2 = fine tune (signed low byte, 1/16 semitone),
//               a3 = bend (low byte, 64 = none), the byte at sp+16 = bend range in
//               semitones; v0 = the pitch value 0..0xFFFF. Leaf, no frame. Its first block
//               keeps a0 = root & 0xFF, v1 = key & 0xFF, t0 = bend range, t1 = a2 and leaves
//               for 0x80124124 when the key is at or above the root; otherwise (0x8012409C)
//               with d = root - key, octave o = d / 12 and semitone s = d - 12 o it reads
//               entry (12 - s) x 16 + B + 208 + fine and shifts it right by o + 1.
//   0x80124124  the key at or above the root, entered with those registers and returning to
//               the caller of 0x80124084: d = key - root, entry s x 16 + B + 208 + fine
//               shifted left by o (the bits above 16 lost).
//
// The bend term B = ((bend - 64) x range) >> 2 (arithmetic: it rounds toward minus
// infinity). The index is not bounded: fine tune and bend reach entries on either side of
// the ones the key terms use, and the table is read wherever the index falls.
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t octave_magic = 0x2AAAAAAB;   // high word of d x this, >> 1: d / 12
constexpr int16_t root_entry = 208;             // the root key's entry without bend and fine tune
constexpr int16_t bend_centre = 64;

// From the key distance in v0: t3 := octaves, t4 := semitones left, t5 := the bend term,
// t1 := the fine tune sign-extended from its low byte. Eighteen instructions.
PSX_INLINE void octave_semitone_bend(Cpu& r) {
    r.li(t2, octave_magic);
    r.mult(v0, t2);
    r.mfhi(t3);
    r.sra(t3, t3, 1);
    r.sra(t4, v0, 31);
    r.subu(t3, t3, t4);                 // o = d / 12
    r.sll(t4, t3, 1);
    r.addu(t4, t4, t3);
    r.sll(t4, t4, 2);
    r.subu(t4, v0, t4);                 // s = d - 12 o
    r.andi(a3, a3, 0xFF);
    r.addiu(a3, a3, -bend_centre);
    r.mult(a3, t0);
    r.mflo(t5);
    r.sra(t5, t5, 2);                   // B
    r.sll(t1, t1, 24);
    r.sra(t1, t1, 24);                  // fine tune
}

// v0 := the table entry at index t6 (entry address 0x80134C70 + 2 x t6). Four instructions.
PSX_INLINE void pitch_entry(Cpu& r) {
    r.sll(t6, t6, 1);
    r.lui(at, hi(gv_snd_pitch_table));
    r.addu(at, at, t6);
    r.lhu(v0, lo(gv_snd_pitch_table), at);
}
}  // namespace

// ---- key below the root ----
PSX_ROUTINE(80124084)
  BLOCK(0x80124084, 6)
    r.andi(a0, a0, 0xFF);               // root
    r.andi(v1, a1, 0xFF);               // key
    r.lbu(t0, 16, sp);                  // bend range
    r.sltu(v0, v1, a0);
    BEQ(v0, zero, 0x80124124, r.move(t1, a2));
  BLOCK(0x8012409C, 34)
    r.subu(v0, a0, v1);                 // d = root - key
    octave_semitone_bend(r);
    r.li(t6, 12);
    r.subu(t6, t6, t4);
    r.sll(t6, t6, 4);
    r.addu(t6, t6, t5);
    r.addiu(t6, t6, root_entry);
    r.addu(t6, t6, t1);                 // (12 - s) x 16 + B + 208 + fine
    pitch_entry(r);
    r.addiu(t3, t3, 1);
    r.srlv(v0, v0, t3);                 // one octave more down than o
    r.andi(v0, v0, 0xFFFF);
    JR(ra, r.nop());
PSX_END

// ---- key at or above the root ----
PSX_ROUTINE(80124124)
  BLOCK(0x80124124, 32)
    r.subu(v0, v1, a0);                 // d = key - root
    octave_semitone_bend(r);
    r.sll(t6, t4, 4);
    r.addu(t6, t6, t5);
    r.addiu(t6, t6, root_entry);
    r.addu(t6, t6, t1);                 // s x 16 + B + 208 + fine
    pitch_entry(r);
    r.nop();
    r.sllv(v0, v0, t3);
    r.andi(v0, v0, 0xFFFF);
    JR(ra, r.nop());
PSX_END
