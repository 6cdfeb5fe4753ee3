// Card-screen entry (guest 0x8013C7F0) and its snapshot of the running game's values
// (guest 0x8013C8E8).
//
// The entry starts a full-screen program, resets the card-screen words, takes the
// snapshot and then dispatches on fe_card_screen until the card menu screen asks to
// leave: 0 runs the card menu screen 0x8013F630, 1 the first card loop 0x8013C954, 2 the
// second card loop 0x8013CB30. On leaving it stores game mode 21 and returns 0.
//
// Registers in the dispatch: s0 = 0x80140000 (upper half of fe_card_screen), s1 = 1,
// s2 = 2. Frame: 32 bytes, s0/s1/s2/ra at sp+16/20/24/28.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_snapshot = 0x8013C8E8;
constexpr uint32_t card_menu_screen = 0x8013F630;
constexpr uint32_t card_loop_first = 0x8013C954;
constexpr uint32_t card_loop_second = 0x8013CB30;
// gv_main + 0x8000: main_rec.game_mode is then reached with a small offset.
constexpr uint32_t main_upper = gv_main + 0x8000;
}  // namespace

PSX_ROUTINE(8013C7F0, 8013C808, 8013C810, 8013C83C, 8013C888, 8013C8A0, 8013C8B0)
  BLOCK(0x8013C7F0, 6)
    r.addiu(sp, sp, -32);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    JAL(res_begin_screen, r.sw(s0, 16, sp));
  BLOCK(0x8013C808, 2)
    JAL(res_reset_gpu, r.li(a0, 1));
  BLOCK(0x8013C810, 11)                    // reset the card-screen words, then the snapshot
    r.lui(v0, hi(fe_card_page));
    r.li(v1, 14);
    r.sh(v1, lo(fe_card_page), v0);
    r.lui(v0, hi(fe_card_req_failed));
    r.li(v1, 1);
    r.sh(v1, lo(fe_card_req_failed), v0);
    r.lui(v0, hi(fe_card_screen));
    r.sw(zero, lo(fe_card_screen), v0);
    r.lui(v0, hi(fe_card_choice));
    JAL(card_snapshot, r.sw(zero, lo(fe_card_choice), v0));
  BLOCK(0x8013C83C, 3)
    r.lui(s0, hi(fe_card_screen));
    r.li(s1, 1);
    r.li(s2, 2);
  BLOCK(0x8013C848, 4)                     // dispatch: fe_card_screen is read afresh each time
    r.lw(v0, lo(fe_card_screen), s0);
    r.nop();
    BEQ(v0, s1, 0x8013C898, r.slti(v1, v0, 2));
  BLOCK(0x8013C858, 2)
    BEQ(v1, zero, 0x8013C870, r.nop());
  BLOCK(0x8013C860, 2)
    BEQ(v0, zero, 0x8013C880, r.nop());
  BLOCK(0x8013C868, 2)                     // negative: not a screen number; run the card menu
    J(0x8013C880, r.nop());
  BLOCK(0x8013C870, 2)
    BEQ(v0, s2, 0x8013C8A8, r.nop());
  BLOCK(0x8013C878, 2)                     // 3 or more: as above
    J(0x8013C880, r.nop());
  BLOCK(0x8013C880, 2)                     // 0: card menu screen; it stores the next screen
    JAL(card_menu_screen, r.nop());
  BLOCK(0x8013C888, 2)
    BLTZ(v0, 0x8013C8B8, r.nop());
  BLOCK(0x8013C890, 2)
    J(0x8013C848, r.nop());
  BLOCK(0x8013C898, 2)                     // 1: first card loop
    JAL(card_loop_first, r.nop());
  BLOCK(0x8013C8A0, 2)
    J(0x8013C848, r.nop());
  BLOCK(0x8013C8A8, 2)                     // 2: second card loop
    JAL(card_loop_second, r.nop());
  BLOCK(0x8013C8B0, 2)
    J(0x8013C848, r.nop());
  BLOCK(0x8013C8B8, 12)                    // leave: next game mode 21
    r.lui(v1, hi(main_upper));
    r.addiu(v1, v1, lo(main_upper));
    r.li(v0, 21);
    r.sh(v0, static_cast<int16_t>(main_rec::game_mode - 0x8000), v1);
    r.move(v0, zero);
    r.lw(s0, 16, sp);
    r.lw(s1, 20, sp);
    r.lw(s2, 24, sp);
    r.lw(ra, 28, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Snapshot: fe_card_value words 0..5 from res_query_value(0) and five main_rec fields.
PSX_ROUTINE(8013C8E8, 8013C8F8)
  BLOCK(0x8013C8E8, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_query_value, r.li(a0, 0));
  BLOCK(0x8013C8F8, 23)
    r.la(v1, fe_card_value);
    r.sh(v0, 0, v1);
    r.lui(a0, hi(gv_main + card_snapshot_src1));
    r.lhu(v0, lo(gv_main + card_snapshot_src1), a0);
    r.nop();
    r.sh(v0, 2, v1);
    r.lhu(v0, lo(gv_main + card_snapshot_src2), a0);
    r.nop();
    r.sh(v0, 4, v1);
    r.lhu(v0, lo(gv_main + card_snapshot_src3), a0);
    r.nop();
    r.sh(v0, 6, v1);
    r.lbu(v0, lo(gv_main + card_snapshot_src4), a0);
    r.nop();
    r.sh(v0, 8, v1);
    r.lbu(v0, lo(gv_main + card_snapshot_src5), a0);
    r.nop();
    r.sh(v0, 10, v1);
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
