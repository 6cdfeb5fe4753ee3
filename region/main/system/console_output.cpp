// The region program's console line output: the put-char (guest 0x80118F34), the flush
// (0x80119030), the put-char with flush (0x8011906C) and the kernel call stub bios_write
// (0x80119194, B 0x35).
//
// The put-char collects the console line in gv_console_buf (32 bytes, gv_console_count
// waiting). c is the low byte of a0 (compared sign-extended). A tab puts spaces until
// gv_console_column is a multiple of 8 (at least one) and is not stored; a newline puts a
// carriage return first, then sets the column to 0; any other character whose class byte
// has a bit of 0x97 advances the column. Before c is stored, a full buffer is written to
// file 1 and emptied. A newline does not flush. Frame: 24 bytes, s0 (c) at +16, ra at +20.
//
// The flush writes the waiting bytes to file 1 when there are any (v0 the kernel's then).
// The put-char with flush is the put-char (its carriage return and spaces through
// 0x80118F34) followed, on every path, by the flush.
//
// Both program contexts (main flow and interrupt dispatcher) print through these, sharing
// the buffer, its count and the column without a lock.
#include "psx_routine.h"
#include "guest/region/console.h"

using namespace psx;
using namespace region;

namespace {
static_assert(hi(gv_console_column) == hi(gv_console_count));
constexpr uint32_t bios_b_table = 0xB0;
constexpr uint32_t bios_write_fn = 0x35;
constexpr uint32_t console_file = 1;
}  // namespace

// Steps 1..6 of the put-char at guest address B; `done` is where they end (the store of
// the character runs on into it, a tab jumps there).
#define CONSOLE_PUT_CHAR(B, done)                                       \
  BLOCK((B), 8)                                                         \
    r.addiu(sp, sp, -24);                                               \
    r.sw(s0, 16, sp);                                                   \
    r.andi(s0, a0, 0xFF);                                               \
    r.sll(v0, s0, 24);                                                  \
    r.sra(v0, v0, 24);                                                  \
    r.li(v1, '\t');                                                     \
    BEQ(v0, v1, (B) + 0x40, r.sw(ra, 20, sp));                          \
  BLOCK((B) + 0x20, 3)                                                  \
    r.li(v1, '\n');                                                     \
    BNE(v0, v1, (B) + 0x68, r.nop());                                   \
  BLOCK((B) + 0x2C, 2)                  /* newline: carriage return */  \
    JAL(rg_put_char, r.li(a0, '\r'));                                   \
  BLOCK((B) + 0x34, 3)                                                  \
    r.lui(at, hi(gv_console_column));                                   \
    J((B) + 0x94, r.sw(zero, lo(gv_console_column), at));               \
  BLOCK((B) + 0x40, 2)                  /* tab: spaces to the stop */   \
    JAL(rg_put_char, r.li(a0, ' '));                                    \
  BLOCK((B) + 0x48, 6)                                                  \
    r.lui(v0, hi(gv_console_column));                                   \
    r.lw(v0, lo(gv_console_column), v0);                                \
    r.nop();                                                            \
    r.andi(v0, v0, 7);                                                  \
    BNE(v0, zero, (B) + 0x40, r.nop());                                 \
  BLOCK((B) + 0x60, 2)                                                  \
    J((done), r.nop());                                                 \
  BLOCK((B) + 0x68, 7)                  /* a column-advancing class? */ \
    r.lui(at, hi(char_class_of0));                                      \
    r.addu(at, at, s0);                                                 \
    r.lbu(v0, lo(char_class_of0), at);                                  \
    r.nop();                                                            \
    r.andi(v0, v0, class_advances_column);                              \
    BEQ(v0, zero, (B) + 0x94, r.lui(v1, hi(gv_console_column)));        \
  BLOCK((B) + 0x84, 4)                                                  \
    r.lw(v0, lo(gv_console_column), v1);                                \
    r.nop();                                                            \
    r.addiu(v0, v0, 1);                                                 \
    r.sw(v0, lo(gv_console_column), v1);                                \
  BLOCK((B) + 0x94, 6)                  /* a full buffer goes out */    \
    r.lui(v1, hi(gv_console_count));                                    \
    r.lw(v0, lo(gv_console_count), v1);                                 \
    r.nop();                                                            \
    r.slti(v0, v0, console_buf_size);                                   \
    BNE(v0, zero, (B) + 0xCC, r.nop());                                 \
  BLOCK((B) + 0xAC, 6)                                                  \
    r.li(a0, console_file);                                             \
    r.lui(a1, hi(gv_console_buf));                                      \
    r.addiu(a1, a1, lo(gv_console_buf));                                \
    r.lw(a2, lo(gv_console_count), v1);                                 \
    JAL(rg_bios_write, r.nop());                                        \
  BLOCK((B) + 0xC4, 2)                                                  \
    r.lui(at, hi(gv_console_count));                                    \
    r.sw(zero, lo(gv_console_count), at);                               \
  BLOCK((B) + 0xCC, 7)                  /* store c */                   \
    r.lui(v1, hi(gv_console_count));                                    \
    r.lw(v0, lo(gv_console_count), v1);                                 \
    r.lui(at, hi(gv_console_buf));                                      \
    r.addu(at, at, v0);                                                 \
    r.sb(s0, lo(gv_console_buf), at);                                   \
    r.addiu(v0, v0, 1);                                                 \
    r.sw(v0, lo(gv_console_count), v1);

PSX_ROUTINE(80118F34)
  CONSOLE_PUT_CHAR(0x80118F34, 0x8011901C)
  BLOCK(0x8011901C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80119030)
  BLOCK(0x80119030, 6)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(gv_console_count));
    r.lw(a2, lo(gv_console_count), v1);
    r.sw(ra, 16, sp);
    BLEZ(a2, 0x8011905C, r.li(a0, console_file));
  BLOCK(0x80119048, 3)
    r.lui(a1, hi(gv_console_buf));
    JAL(rg_bios_write, r.addiu(a1, a1, lo(gv_console_buf)));
  BLOCK(0x80119054, 2)
    r.lui(at, hi(gv_console_count));
    r.sw(zero, lo(gv_console_count), at);
  BLOCK(0x8011905C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8011906C)
  CONSOLE_PUT_CHAR(0x8011906C, 0x80119154)
  BLOCK(0x80119154, 5)                                // then the flush
    r.lui(v1, hi(gv_console_count));
    r.lw(v0, lo(gv_console_count), v1);
    r.nop();
    BLEZ(v0, 0x80119184, r.nop());
  BLOCK(0x80119168, 5)
    r.li(a0, console_file);
    r.lui(a1, hi(gv_console_buf));
    r.addiu(a1, a1, lo(gv_console_buf));
    JAL(rg_bios_write, r.move(a2, v0));
  BLOCK(0x8011917C, 2)
    r.lui(at, hi(gv_console_count));
    r.sw(zero, lo(gv_console_count), at);
  BLOCK(0x80119184, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// bios_write: the kernel's B-table function 0x35 with the caller's a0..a2; it returns
// straight to the caller's ra.
PSX_ROUTINE(80119194)
  BLOCK(0x80119194, 3)
    r.li(t2, bios_b_table);
    JR(t2, r.li(t1, bios_write_fn));
PSX_END
