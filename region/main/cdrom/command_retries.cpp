// The CD-ROM library's commands with retries: 0x8011D710 (waits for the drive's first answer),
// 0x8011D84C (writes the command without waiting) and 0x8011D980 (waits for its completion
// too), each with up to four attempts through the command sender 0x8011E620.
//
// The entries read gv_cd_done_callback once, at entry, and keep it (the saved callback). Every
// attempt clears the callback, so that the status refresh and the position command report to
// nobody; refreshes the status with command 1 when the last status shows the lid open (not for
// command 1 itself; a failed refresh does not fail the attempt); sends command 2 with the same
// parameter block first when one is given and gv_cd_cmd_needs_pos marks the command (a failure
// fails the attempt); then puts the saved callback back and sends the command. After the
// fourth failure the saved callback is put back (over any newer one) and the entry answers 0.
//
// Frame of 0x8011D710 and 0x8011D980 (48 bytes): s0 at sp+16 (the command byte), s1 (the
// parameter block), s2 (the response buffer), s3 (attempts left after this one, 3 .. 0), s4
// (the saved callback), s5 (the command's word of gv_cd_cmd_needs_pos, or the table offset by
// the command), ra at sp+40. 0x8011D84C (40 bytes) keeps no response buffer: s0, s1, s3, s4,
// s5 from sp+16, ra at sp+36.
#include "psx_routine.h"
#include "guest/region/cdrom.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t words_hi = hi(gv_cd_done_callback);
static_assert(hi(gv_cd_status) == words_hi);
}  // namespace

// The attempts, from the failed-attempt block at T - 12 to the test of the command's result at
// T + 0x8C (blocks by T, the start of an attempt). POS: the offset the needs-position word is
// read at from s5; PA2 / CA2: a2 of the position command and of the command; CA3: a3 of the
// command. A failed attempt goes on at T after the counter, or gives up at T + 0x9C.
#define CD_ATTEMPTS(T, POS, PA2, CA2, CA3)                                  \
  BLOCK(T - 12, 3)                     /* a failed attempt */               \
    r.addiu(s3, s3, -1);                                                    \
    BLTZ(s3, T + 0x9C, r.nop());                                            \
  BLOCK(T, 5)                          /* callback cleared; command 1? */   \
    r.lui(at, words_hi);                                                    \
    r.sw(zero, lo(gv_cd_done_callback), at);                                \
    r.addiu(v0, zero, cd_cmd_status);                                        \
    BEQ(s0, v0, T + 0x40, r.nop());                                         \
  BLOCK(T + 0x14, 6)                   /* the lid shows open? */            \
    r.lui(v0, words_hi);                                                    \
    r.lbu(v0, lo(gv_cd_status), v0);                                        \
    r.nop();                                                                \
    r.andi(v0, v0, cd_status_lid_open);                                        \
    BEQ(v0, zero, T + 0x40, r.nop());                                       \
  BLOCK(T + 0x2C, 5)                   /* the status refresh */             \
    r.addiu(a0, zero, cd_cmd_status);                                        \
    r.move(a1, zero);                                                       \
    r.move(a2, zero);                                                       \
    JAL(rg_cd_command, r.move(a3, zero));                                   \
  BLOCK(T + 0x40, 2)                   /* a parameter block given? */       \
    BEQ(s1, zero, T + 0x70, r.nop());                                       \
  BLOCK(T + 0x48, 4)                   /* the command marked? */            \
    r.lw(v0, POS, s5);                                                      \
    r.nop();                                                                \
    BEQ(v0, zero, T + 0x70, r.addiu(a0, zero, cd_cmd_set_pos));              \
  BLOCK(T + 0x58, 4)                   /* position first */                 \
    r.move(a1, s1);                                                         \
    r.move(a2, PA2);                                                        \
    JAL(rg_cd_command, r.move(a3, zero));                                   \
  BLOCK(T + 0x68, 2)                                                        \
    BNE(v0, zero, T - 12, r.nop());                                         \
  BLOCK(T + 0x70, 7)                   /* callback back; the command */     \
    r.lui(at, words_hi);                                                    \
    r.sw(s4, lo(gv_cd_done_callback), at);                                  \
    r.move(a0, s0);                                                         \
    r.move(a1, s1);                                                         \
    r.move(a2, CA2);                                                        \
    JAL(rg_cd_command, CA3);                                                \
  BLOCK(T + 0x8C, 2)                                                        \
    BNE(v0, zero, T - 12, r.nop())

// Giving up at T + 0x9C: the saved callback back, v0 = 0; N instructions with what follows.
#define CD_GIVE_UP(T, N)                                                    \
  BLOCK(T + 0x9C, N)                                                        \
    r.lui(at, words_hi);                                                    \
    r.sw(s4, lo(gv_cd_done_callback), at)

// The frame and the arguments kept: s0 the command byte, s1 the parameter block, s2 the
// response buffer (when the entry takes one), s4 the saved callback.
PSX_INLINE void keep_arguments(Cpu& r, bool response) {
    if (response) {
        r.addiu(sp, sp, -48);
        r.save(16, s0, s1, s2, s3, s4, s5, ra);
    } else {
        r.addiu(sp, sp, -40);
        r.save(16, s0, s1, s3, s4, s5, ra);
    }
    r.andi(s0, a0, 0xFF);
    r.move(s1, a1);
    if (response) r.move(s2, a2);
    r.lui(v0, words_hi);
    r.lw(s4, lo(gv_cd_done_callback), v0);           // the saved callback
}

// The saved registers back (the frame goes in the return's delay slot).
PSX_INLINE void restore_registers(Cpu& r, bool response) {
    if (response) r.restore(16, s0, s1, s2, s3, s4, s5, ra);
    else r.restore(16, s0, s1, s3, s4, s5, ra);
}

// s5 := the address of the command's word of gv_cd_cmd_needs_pos.
PSX_INLINE void needs_pos_word(Cpu& r) {
    r.sll(v0, s0, 2);
    r.lui(s5, hi(gv_cd_cmd_needs_pos));
    r.addiu(s5, s5, lo(gv_cd_cmd_needs_pos));
    r.addu(s5, s5, v0);
}

// a0 = command (low 8 bits), a1 = parameter block or 0, a2 = response buffer or 0: v0 = 1 once
// the drive has answered the command (result 2 or 3), 0 after four failed attempts.
PSX_ROUTINE(8011D710)
  BLOCK(0x8011D710, 20)
    keep_arguments(r, true);
    needs_pos_word(r);
    r.addiu(s3, zero, cd_command_attempts - 1);
    J(0x8011D76C, r.nop());
  CD_ATTEMPTS(0x8011D76C, 0, s2, s2, r.move(a3, zero));
  BLOCK(0x8011D800, 2)                               // answered
    J(0x8011D814, r.addiu(v0, zero, 1));
  CD_GIVE_UP(0x8011D76C, 3);
    r.move(v0, zero);
  BLOCK(0x8011D814, 9)
    restore_registers(r, true);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// a0 = command, a1 = parameter block or 0: v0 = 1 once the command is written (the drive's
// answer comes later, to the restored callback), 0 after four failed attempts.
PSX_ROUTINE(8011D84C)
  BLOCK(0x8011D84C, 18)
    keep_arguments(r, false);
    needs_pos_word(r);
    r.addiu(s3, zero, cd_command_attempts - 1);
    J(0x8011D8A0, r.nop());
  CD_ATTEMPTS(0x8011D8A0, 0, zero, zero, r.addiu(a3, zero, 1));
  BLOCK(0x8011D934, 2)                               // written
    J(0x8011D948, r.addiu(v0, zero, 1));
  CD_GIVE_UP(0x8011D8A0, 3);
    r.move(v0, zero);
  BLOCK(0x8011D948, 8)
    restore_registers(r, false);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// As 0x8011D710, then the command's final result: v0 = 1 when it completed (2), 0 when it
// failed or the wait timed out (no further attempt), or after four failed attempts.
PSX_ROUTINE(8011D980)
  BLOCK(0x8011D980, 18)
    keep_arguments(r, true);
    r.sll(v0, s0, 2);
    r.lui(s5, hi(gv_cd_cmd_needs_pos));
    r.addu(s5, s5, v0);
    J(0x8011D9D4, r.addiu(s3, zero, cd_command_attempts - 1));
  CD_ATTEMPTS(0x8011D9D4, lo(gv_cd_cmd_needs_pos), s2, s2, r.move(a3, zero));
  BLOCK(0x8011DA68, 2)                               // answered: the completion next
    J(0x8011DA80, r.nop());
  CD_GIVE_UP(0x8011D9D4, 4);
    J(0x8011DA94, r.move(v0, zero));
  BLOCK(0x8011DA80, 3)
    r.move(a0, zero);
    JAL(rg_cd_wait_done, r.move(a1, s2));
  BLOCK(0x8011DA8C, 2)                               // v0 = 1 for result 2
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 1);
  BLOCK(0x8011DA94, 9)
    restore_registers(r, true);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
