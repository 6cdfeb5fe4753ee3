// The scene entry (guest 0x80137AC0), one of the two roots of the scenestream overlay: the
// resident program jumps here to play the scene main_rec.menu_sel names. It waits for a
// vertical blank, plays the scene with the scene player (0x80136074), reloads archive entry
// 12 (polling the loader, servicing it and waiting two vertical blanks per round, with no
// time-out), then writes the game mode that follows the scene through the nine case
// blocks that gv_ss_next_mode_cases names for selectors 0..8; any other selector writes
// nothing. v0 = 0 on every path.
//
// A selector past the room of the scene descriptors (10 and up) has no descriptor: the
// scene is not played (the call of the player is passed over); the reload and the mode
// switch, which writes nothing for it, run as for any selector.
//
// Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"

using namespace psx;

namespace {
constexpr uint32_t scene_player = 0x80136074;
constexpr uint32_t main_upper = gv_main + 0x8000;      // the upper half of main_rec, reached from one base
constexpr int16_t upper_menu_sel = main_rec::menu_sel - 0x8000;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t menu_sel = gv_main + main_rec::menu_sel;
static_assert(hi(game_mode) == hi(scene_id) && hi(menu_sel) == hi(game_mode));
constexpr uint32_t reload_entry = 12;
constexpr uint32_t case_8_1 = 0x80137B5C, case_13_1 = 0x80137B80, case_3 = 0x80137BA8, case_11_78 = 0x80137BC4,
                   case_29_4 = 0x80137C18, case_13_5 = 0x80137C40, case_35 = 0x80137C68, case_10_6 = 0x80137C84,
                   case_11_86 = 0x80137CB4;
}  // namespace

// A case block that writes the game mode (and the scene number) and returns.
#define SS_MODE(mode) r.li(v0, mode); r.lui(at, hi(game_mode)); r.sh(v0, lo(game_mode), at);
#define SS_SCENE(id) r.li(v0, id); r.sh(v0, lo(scene_id), at);
#define SS_RETURN_ZERO() r.lw(ra, 16, sp); r.move(v0, zero); JR(ra, r.addiu(sp, sp, 24));

// Five blocks of 2 instructions from B: poll the file loader until it answers non-zero
// (then on at DONE), servicing it and waiting two vertical blanks per round, no time-out.
#define SS_POLL_LOAD(B, DONE)                                                     \
  BLOCK((B), 2)                                                                   \
    JAL(res_poll_file_load, r.nop());                                             \
  BLOCK((B) + 8, 2)                                                               \
    BNE(v0, zero, (DONE), r.nop());                                               \
  BLOCK((B) + 16, 2)                                                              \
    JAL(res_service_file_load, r.nop());                                          \
  BLOCK((B) + 24, 2)                                                              \
    JAL(res_wait_vsync, r.li(a0, 2));                                             \
  BLOCK((B) + 32, 2)                                                              \
    J((B), r.nop());

// A case block at B that writes the game mode and sets the mode option OPT, then goes to
// the common return (blocks of 8 and 2 instructions).
#define SS_MODE_OPTION(B, MODE, OPT)                                              \
  BLOCK((B), 8)                                                                   \
    SS_MODE(MODE)                                                                 \
    r.li(a0, OPT);                                                                \
    r.nop();                                                                      \
    r.nop();                                                                      \
    JAL(res_set_mode_option, r.nop());                                            \
  BLOCK((B) + 32, 2)                                                              \
    J(0x80137D08, r.nop());

// A case block at B that writes the game mode and the scene number, then loads that
// scene's archive entry (11 instructions and the polling loop), then the common return.
#define SS_MODE_SCENE_LOAD(B, MODE, SCENE)                                        \
  BLOCK((B), 11)                                                                  \
    SS_MODE(MODE)                                                                 \
    SS_SCENE(SCENE)                                                               \
    r.li(a0, 1);                                                                  \
    r.lhu(a1, lo(scene_id), at);                                                  \
    r.nop();                                                                      \
    r.nop();                                                                      \
    JAL(res_start_entry_load, r.nop());                                           \
  SS_POLL_LOAD((B) + 44, 0x80137D08)

PSX_ROUTINE(80137AC0, 80137AD0, 80137AEC, 80137AF8, 80137B00, 80137B10, 80137B18, 80137B5C, 80137B80,
            80137BA0, 80137BA8, 80137BC4, 80137BF0, 80137BF8, 80137C08, 80137C10, 80137C18, 80137C38,
            80137C40, 80137C60, 80137C68, 80137C84, 80137C90, 80137CB4, 80137CE0, 80137CE8, 80137CF8,
            80137D00)
  BLOCK(0x80137AC0, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_wait_vsync, r.li(a0, 2));
  BLOCK(0x80137AD0, 7)                                // play the scene
    r.lui(v0, hi(menu_sel));
    r.lhu(a0, lo(menu_sel), v0);
    r.nop();
    r.sltiu(v1, a0, ss_scene_desc_room);              // a descriptor for this selector?
    r.nop();
    J_IF(r.get(v1) == 0, 0x80137AEC, r.nop());        // none: the scene is not played
    JAL(scene_player, r.nop());
  BLOCK(0x80137AEC, 3)                                // reload archive entry 12
    r.move(a0, zero);
    JAL(res_start_entry_load, r.li(a1, reload_entry));
  SS_POLL_LOAD(0x80137AF8, 0x80137B20)
  BLOCK(0x80137B20, 7)                                // the next mode by the selector
    r.lui(v0, hi(main_upper));
    r.addiu(v0, v0, lo(main_upper));
    r.lhu(v1, upper_menu_sel, v0);
    r.nop();
    r.sltiu(v0, v1, ss_next_mode_count);
    BEQ(v0, zero, 0x80137D08, r.nop());
  BLOCK(0x80137B3C, 8)
    r.sll(v1, v1, 2);
    r.lui(v0, hi(gv_ss_next_mode_cases));
    r.addiu(v0, v0, lo(gv_ss_next_mode_cases));
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR_TABLE(v0, r.nop(), case_8_1, case_13_1, case_3, case_11_78, case_29_4, case_13_5, case_35, case_10_6,
             case_11_86);
  BLOCK(0x80137B5C, 9)
    SS_MODE(8)
    SS_SCENE(1)
    SS_RETURN_ZERO()
  SS_MODE_OPTION(0x80137B80, 13, 1)
  BLOCK(0x80137BA8, 7)
    SS_MODE(3)
    SS_RETURN_ZERO()
  SS_MODE_SCENE_LOAD(0x80137BC4, 11, 78)             // mode and scene, then that scene's entry
  SS_MODE_OPTION(0x80137C18, 29, 4)
  SS_MODE_OPTION(0x80137C40, 13, 5)
  BLOCK(0x80137C68, 7)
    SS_MODE(35)
    SS_RETURN_ZERO()
  BLOCK(0x80137C84, 3)                                // the status first, then mode and scene
    r.li(a0, 11);
    JAL(res_set_status, r.li(a1, 5));
  BLOCK(0x80137C90, 9)
    SS_MODE(10)
    SS_SCENE(6)
    SS_RETURN_ZERO()
  SS_MODE_SCENE_LOAD(0x80137CB4, 11, 86)
  BLOCK(0x80137D08, 4)
    SS_RETURN_ZERO()
PSX_END

#undef SS_MODE
#undef SS_SCENE
#undef SS_RETURN_ZERO
#undef SS_POLL_LOAD
#undef SS_MODE_OPTION
#undef SS_MODE_SCENE_LOAD
