// The frame routines of the region program's 3D scenes. Each ends the frame built so far
// (0x80113434 with a0 = 1: the pads read with the sticks as direction buttons, the buffers
// switched), empties the new buffer's two 3D tables (0x80119944, 1024 entries each), advances
// the world, runs a camera, draws the scene (0x801027E0 with a view mode in a1), the effects
// where it says so (0x8010C2FC), the empty pass 0x80104D08 and the head-up display
// (0x80103A20) where it says so, links the 3D tables into entry 4 of gv_ot2d and returns 0.
// The drawing passes get a0 = gv_play_active (loaded anew before each) or the constant 1;
// only the head-up display reads it (its banner counts down while it is not 0).
//
// routine     world                                  camera  mode  a0      effects  HUD  views
// 0x80114778  0x2000 := ctrl 0x8000, game update     play    0     active  yes      yes  two if 0x2000 at the end
// 0x8011496C  0x2000 set, game update                sweep   1     active  no       yes  two
// 0x80114AE0  own step A                             sweep   3     1       no       yes  two
// 0x80114C80  own step B                             orbit   2     active  no       yes  one, entries 0..767
// 0x80117F7C  0x2000 cleared, game update            orbit   2     active  yes      no   one, entries 0..767
// 0x8011800C  own step C                             orbit   4     1       no       yes  one, entries 0..767
// 0x80114778 adds the hit meter's drawing (0x8010E9D8) after the head-up display in the
// challenge (gv_scene_flags 0x0010), and links one view of all 1024 entries. The own steps
// advance the world whatever gv_play_active says: gv_scene_flags loses 0x0020 (A also gets
// 0x2000, B and C lose it), gv_frame_count and gv_screen_counter += 1, then A animates both
// records (0x8010A3C4); B gives record i the full step 0x801083BC when its loser bit 0x4000 << i
// is set (the flags read anew as a signed halfword for each record), else the animation step
// 0x80109F30; C animates record 0 only. Then the effect step, the vibration and the timed
// sound events.
//
// Two views: with e = gv_ot2d + 16, b = gv_buffer, eight links each inserted right after
// entry 4, so that the GPU meets them in the reverse order: the overlay primitive
// (0x8012E970 + 16 b), the whole drawing environment (0x8016A040 + 64 b), the second 3D table,
// the right half's offset and area, the first 3D table, the left half's offset and area.
// Primitives and packets go in with 0x8011C204 (a0 = e, a1 = packet), the tables with
// 0x8011C244 (a0 = e, a1 = first entry, a2 = last entry). One view: the first 3D table alone.
//
// Frames: 32 bytes with s0 at sp+16, s1 at +20, s2 at +24, ra at +28 (0x80114C80: ra at +24,
// no s2); 24 bytes with ra at sp+16 (0x80117F7C, 0x8011800C). s0 holds e, s1 b and s2 24 b
// while the views are linked; in 0x80114C80 s0 is the record number and s1 its loser bit.
//
// 0x80117E8C, the frame skip: while the low 16 bits of the count (s0) are not 0, the frame
// end with a0 = 0, and the count less 1. Frame of 24 bytes: s0 at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/hit_meter.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/pads.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t active = gp_rel(gv_play_active), flags = gp_rel(gv_scene_flags), ctrl = gp_rel(gv_ctrl_flags),
                  frames = gp_rel(gv_frame_count), counter = gp_rel(gv_screen_counter), buffer = gp_rel(gv_buffer),
                  ot2d = gp_rel(gv_ot2d), ot3d_a = gp_rel(gv_ot3d_a), ot3d_b = gp_rel(gv_ot3d_b);
constexpr uint16_t not_split = 0xFFFF & ~frame_flags::split;
constexpr uint16_t not_split_stepped = 0xFFFF & ~(frame_flags::split | frame_flags::stepped);
constexpr int16_t not_stepped_word = static_cast<int16_t>(~frame_flags::stepped);   // 0xFFFFFFDF
constexpr uint32_t right_offset = gv_half_offset + half_right, right_area = gv_half_area + half_right;
constexpr uint32_t play_exit = 0x80114950, winner_loop = 0x80114CEC, winner_full = 0x80114D2C,
                   winner_next = 0x80114D48, winner_done = 0x80114D64;
}  // namespace

// ---- shared blocks ----

// The new buffer's two 3D tables emptied: the clears' blocks at AT and AT + 12.
#define CLEAR_TABLES(AT)                                    \
  BLOCK((AT), 3)                                            \
    r.lw(a0, ot3d_a, gp);                                   \
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));               \
  BLOCK((AT) + 12, 3)                                       \
    r.lw(a0, ot3d_b, gp);                                   \
    JAL(rg_ot_clear, r.li(a1, ot3d_entries))

// The 32-byte frame with s0..s2 and ra built, the frame ended and the new buffer's 3D tables
// emptied (three blocks from AT).
#define FRAME_OPEN_S2(AT)                                   \
  BLOCK((AT), 7)                                            \
    r.addiu(sp, sp, -32);                                   \
    r.save(16, s0, s1, s2, ra);                             \
    JAL(rg_frame_end, r.li(a0, 1));                         \
  CLEAR_TABLES((AT) + 28)

// The same with the 24-byte frame of ra alone (three blocks from AT).
#define FRAME_OPEN_RA(AT)                                   \
  BLOCK((AT), 4)                                            \
    r.addiu(sp, sp, -24);                                   \
    r.sw(ra, 16, sp);                                       \
    JAL(rg_frame_end, r.li(a0, 1));                         \
  CLEAR_TABLES((AT) + 16)

// A drawing pass with a0 = gv_play_active; DELAY is the call's delay slot.
#define ACTIVE_PASS(AT, ROUTINE, DELAY)                     \
  BLOCK((AT), 3)                                            \
    r.lh(a0, active, gp);                                   \
    JAL((ROUTINE), DELAY)

// The own steps' flag and counter updates (B and C): 0x2000 and 0x0020 cleared, both counters
// += 1; LOAD_DELAY fills the first load's delay slot (12 instructions).
#define STEP_FLAGS_COUNTERS(LOAD_DELAY, SECOND_DELAY)       \
    r.lhu(v0, flags, gp);                                   \
    LOAD_DELAY;                                             \
    r.andi(v0, v0, not_split_stepped);                      \
    r.sh(v0, flags, gp);                                    \
    r.lhu(v0, frames, gp);                                  \
    SECOND_DELAY;                                           \
    r.addiu(v0, v0, 1);                                     \
    r.sh(v0, frames, gp);                                   \
    r.lhu(v0, counter, gp);                                 \
    r.nop();                                                \
    r.addiu(v0, v0, 1);                                     \
    r.sh(v0, counter, gp)

// The own steps' end: the effect step, the vibration and the timed sound events (three
// blocks from AT).
#define OWN_STEP_TAIL(AT)                                   \
  BLOCK((AT), 2)                                            \
    JAL(rg_effect_step, r.nop());                           \
  BLOCK((AT) + 8, 2)                                        \
    JAL(rg_vib_update, r.nop());                            \
  BLOCK((AT) + 16, 2)                                       \
    JAL(rg_timed_events, r.nop())

// The camera, then the scene in view mode MODE, the empty pass and the head-up display, all
// with a0 = 1 (four blocks from AT).
#define CAMERA_AND_PASSES_OF_ONE(AT, CAMERA, MODE)          \
  BLOCK((AT), 2)                                            \
    JAL((CAMERA), r.nop());                                 \
  BLOCK((AT) + 8, 3)                                        \
    r.li(a0, 1);                                            \
    JAL(rg_scene_pass, r.li(a1, (MODE)));                   \
  BLOCK((AT) + 20, 2)                                       \
    JAL(rg_empty_c, r.li(a0, 1));                           \
  BLOCK((AT) + 28, 2)                                       \
    JAL(rg_hud_draw, r.li(a0, 1))

// One view: the first 3D table up to the entry LAST (byte offset) after entry 4.
#define ONE_VIEW(AT, LAST)                                  \
  BLOCK((AT), 5)                                            \
    r.lw(a0, ot2d, gp);                                     \
    r.lw(a1, ot3d_a, gp);                                   \
    r.addiu(a0, a0, ot2d_views);                            \
    JAL(rg_ot_link_chain, r.addiu(a2, a1, (LAST)))

// Two views, the first link: e into s0 and b into s1, then the overlay primitive of b.
#define LINK_OVERLAY_LOADING(AT)                            \
  BLOCK((AT), 9)                                            \
    r.lw(s0, ot2d, gp);                                     \
    r.lhu(s1, buffer, gp);                                  \
    r.addiu(s0, s0, ot2d_views);                            \
    r.sll(v0, s1, 4);                                       \
    r.lui(a1, hi(gv_split_overlay_prims));                  \
    r.addiu(a1, a1, lo(gv_split_overlay_prims));            \
    r.move(a0, s0);                                         \
    JAL(rg_ot_link, r.addu(a1, v0, a1))

// The packet BASE + 64 b (the whole drawing environment).
#define LINK_ENV(AT)                                        \
  BLOCK((AT), 7)                                            \
    r.move(a0, s0);                                         \
    r.sll(v0, s1, 6);                                       \
    r.lui(a1, hi(gv_env_packet));                           \
    r.addiu(a1, a1, lo(gv_env_packet));                     \
    r.addu(a1, v0, a1);                                     \
    JAL(rg_ot_link, r.nop())

// A whole 3D table (the word at gp + TABLE) after entry 4.
#define LINK_TABLE(AT, TABLE)                               \
  BLOCK((AT), 4)                                            \
    r.lw(a1, (TABLE), gp);                                  \
    r.move(a0, s0);                                         \
    JAL(rg_ot_link_chain, r.addiu(a2, a1, ot3d_last))

// s2 := 24 b, the offset of the buffer's half packets.
#define HALF_OFFSET()                                       \
    r.sll(v0, s1, 1);                                       \
    r.addu(v0, v0, s1);                                     \
    r.sll(s2, v0, 3)

// The half packet PACKET + 24 b; the call's delay slot finishes the address.
#define LINK_HALF(AT, PACKET)                               \
  BLOCK((AT), 8)                                            \
    HALF_OFFSET();                                          \
    r.move(a0, s0);                                         \
    r.lui(a1, hi(PACKET));                                  \
    r.addu(a1, a1, s2);                                     \
    JAL(rg_ot_link, r.addiu(a1, a1, lo(PACKET)))

// The same, the address finished before the call (0x80114778's right half).
#define LINK_HALF_BEFORE(AT, PACKET)                        \
  BLOCK((AT), 9)                                            \
    HALF_OFFSET();                                          \
    r.move(a0, s0);                                         \
    r.lui(a1, hi(PACKET));                                  \
    r.addiu(a1, a1, lo(PACKET));                            \
    r.addu(a1, s2, a1);                                     \
    JAL(rg_ot_link, r.nop())

// Links two to eight of two views from AT (the environment's block) on, in the layout of
// 0x8011496C and 0x80114AE0, and the exit.
#define TWO_VIEWS_REST(AT)                                  \
    LINK_ENV(AT);                                           \
    LINK_TABLE((AT) + 28, ot3d_b);                          \
    LINK_HALF((AT) + 44, right_offset);                     \
    LINK_HALF((AT) + 76, right_area);                       \
    LINK_TABLE((AT) + 108, ot3d_a);                         \
    LINK_HALF((AT) + 124, gv_half_offset);                  \
    LINK_HALF((AT) + 156, gv_half_area);                    \
    FRAME_EXIT_S2((AT) + 188)

// v0 = 0, s0..s2 and ra back, the 32-byte frame removed.
#define FRAME_EXIT_S2(AT)                                   \
  BLOCK((AT), 7)                                            \
    r.move(v0, zero);                                       \
    r.lw(ra, 28, sp);                                       \
    r.lw(s2, 24, sp);                                       \
    r.lw(s1, 20, sp);                                       \
    r.lw(s0, 16, sp);                                       \
    JR(ra, r.addiu(sp, sp, 32))

// The 24-byte frame's exit with v0 = 0.
#define FRAME_EXIT_RA(AT)                                   \
  BLOCK((AT), 4)                                            \
    r.lw(ra, 16, sp);                                       \
    r.move(v0, zero);                                       \
    JR(ra, r.addiu(sp, sp, 24))

// ---- 0x80114778: play ----
PSX_ROUTINE(80114778)
  FRAME_OPEN_S2(0x80114778);
  BLOCK(0x801147AC, 5)                                  // two views while record 1 has a pad
    r.lhu(v0, ctrl, gp);
    r.nop();
    r.andi(v0, v0, ctrl_pad1);
    BEQ(v0, zero, 0x801147D0, r.lhu(v0, flags, gp));
  BLOCK(0x801147C0, 4)
    r.nop();
    r.ori(v0, v0, frame_flags::split);
    J(0x801147DC, r.sh(v0, flags, gp));
  BLOCK(0x801147D0, 3)
    r.nop();
    r.andi(v0, v0, not_split);
    r.sh(v0, flags, gp);
  BLOCK(0x801147DC, 2)
    JAL(rg_game_update, r.nop());
  BLOCK(0x801147E4, 2)
    JAL(rg_camera_game, r.nop());
  ACTIVE_PASS(0x801147EC, rg_scene_pass, r.move(a1, zero));
  ACTIVE_PASS(0x801147F8, rg_effect_sprites, r.nop());
  ACTIVE_PASS(0x80114804, rg_empty_c, r.nop());
  ACTIVE_PASS(0x80114810, rg_hud_draw, r.nop());
  BLOCK(0x8011481C, 5)                                  // the hit meter in the challenge
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, frame_flags::challenge);
    BEQ(v0, zero, 0x8011483C, r.nop());
  ACTIVE_PASS(0x80114830, rg_meter_draw, r.nop());
  BLOCK(0x8011483C, 6)                                  // the flag as the camera left it
    r.lw(s0, ot2d, gp);
    r.lhu(v0, flags, gp);
    r.addiu(s0, s0, ot2d_views);
    r.andi(v0, v0, frame_flags::split);
    BNE(v0, zero, 0x8011486C, r.nop());
  BLOCK(0x80114854, 4)                                  // one view of all 1024 entries
    r.lw(a1, ot3d_a, gp);
    r.move(a0, s0);
    JAL(rg_ot_link_chain, r.addiu(a2, a1, ot3d_last));
  BLOCK(0x80114864, 2)
    J(play_exit, r.nop());
  BLOCK(0x8011486C, 8)                                  // two views: e in s0 already
    r.lhu(s1, buffer, gp);
    r.move(a0, s0);
    r.sll(v0, s1, 4);
    r.lui(a1, hi(gv_split_overlay_prims));
    r.addiu(a1, a1, lo(gv_split_overlay_prims));
    r.addu(a1, v0, a1);
    JAL(rg_ot_link, r.nop());
  LINK_ENV(0x8011488C);
  LINK_TABLE(0x801148A8, ot3d_b);
  LINK_HALF_BEFORE(0x801148B8, right_offset);
  LINK_HALF_BEFORE(0x801148DC, right_area);
  LINK_TABLE(0x80114900, ot3d_a);
  LINK_HALF(0x80114910, gv_half_offset);
  LINK_HALF(0x80114930, gv_half_area);
  FRAME_EXIT_S2(play_exit);
PSX_END

// ---- 0x8011496C: rest between rounds ----
PSX_ROUTINE(8011496C)
  FRAME_OPEN_S2(0x8011496C);
  BLOCK(0x801149A0, 6)
    r.lhu(v0, flags, gp);
    r.nop();
    r.ori(v0, v0, frame_flags::split);
    r.sh(v0, flags, gp);
    JAL(rg_game_update, r.nop());
  BLOCK(0x801149B8, 2)
    JAL(rg_camera_sweep, r.nop());
  ACTIVE_PASS(0x801149C0, rg_scene_pass, r.li(a1, 1));
  ACTIVE_PASS(0x801149CC, rg_empty_c, r.nop());
  ACTIVE_PASS(0x801149D8, rg_hud_draw, r.nop());
  LINK_OVERLAY_LOADING(0x801149E4);
  TWO_VIEWS_REST(0x80114A08);
PSX_END

// ---- 0x80114AE0: introduction and decision ----
PSX_ROUTINE(80114AE0)
  FRAME_OPEN_S2(0x80114AE0);
  BLOCK(0x80114B14, 13)                                 // own step A
    r.lhu(v0, flags, gp);
    r.li(v1, not_stepped_word);
    r.ori(v0, v0, frame_flags::split);
    r.and_(v0, v0, v1);
    r.lhu(v1, frames, gp);
    r.sh(v0, flags, gp);
    r.lhu(v0, counter, gp);
    r.addiu(v1, v1, 1);
    r.sh(v1, frames, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, counter, gp);
    JAL(rg_anim_step_both, r.nop());
  OWN_STEP_TAIL(0x80114B48);
  CAMERA_AND_PASSES_OF_ONE(0x80114B60, rg_camera_sweep, 3);
  LINK_OVERLAY_LOADING(0x80114B84);
  TWO_VIEWS_REST(0x80114BA8);
PSX_END

// ---- 0x80114C80: the knock-out's winner ----
PSX_ROUTINE(80114C80)
  BLOCK(0x80114C80, 6)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, ra);
    JAL(rg_frame_end, r.li(a0, 1));
  BLOCK(0x80114C98, 4)
    r.lw(a0, ot3d_a, gp);
    r.nop();
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x80114CA8, 3)
    r.lw(a0, ot3d_b, gp);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x80114CB4, 14)                                 // own step B
    STEP_FLAGS_COUNTERS(r.nop(), r.nop());
    r.move(s0, zero);                                   // record 0
    r.li(s1, frame_flags::loser0);                      // and its loser bit
  BLOCK(winner_loop, 5)
    r.lh(v0, flags, gp);
    r.nop();
    r.and_(v0, v0, s1);
    BNE(v0, zero, winner_full, r.nop());
  BLOCK(0x80114D00, 9)                                  // still in the match: its script
    r.sll(v0, s0, 8);                                   // 2088 i = (256 i + 4 i + i) x 8
    r.sll(v1, s0, 2);
    r.addu(v0, v0, v1);
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 3);
    r.lui(a0, hi(gv_region_players));
    r.addiu(a0, a0, lo(gv_region_players));
    JAL(rg_anim_step, r.addu(a0, a0, v0));
  BLOCK(0x80114D24, 2)
    J(winner_next, r.nop());
  BLOCK(winner_full, 7)                                 // the loser plays its state machine out
    r.li(v0, static_cast<int16_t>(region_player_size));
    r.mult(s0, v0);
    r.lui(a0, hi(gv_region_players));
    r.addiu(a0, a0, lo(gv_region_players));
    r.mflo(v0);
    JAL(rg_player_step, r.addu(a0, a0, v0));
  BLOCK(winner_next, 5)
    r.addiu(s0, s0, 1);
    r.sll(s1, s1, 1);
    r.slti(v0, s0, 2);
    BEQ(v0, zero, winner_done, r.nop());
  BLOCK(0x80114D5C, 2)
    J(winner_loop, r.nop());
  OWN_STEP_TAIL(winner_done);
  BLOCK(0x80114D7C, 2)
    JAL(rg_camera_orbit, r.nop());
  ACTIVE_PASS(0x80114D84, rg_scene_pass, r.li(a1, 2));
  ACTIVE_PASS(0x80114D90, rg_empty_c, r.nop());
  ACTIVE_PASS(0x80114D9C, rg_hud_draw, r.nop());
  ONE_VIEW(0x80114DA8, ot3d_near);
  BLOCK(0x80114DBC, 6)
    r.move(v0, zero);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- 0x80117E8C: frames ended without drawing ----
PSX_ROUTINE(80117E8C)
  BLOCK(0x80117E8C, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.andi(v0, a0, 0xFFFF);
    BEQ(v0, zero, 0x80117EC0, r.sw(ra, 20, sp));
  BLOCK(0x80117EA4, 2)
    JAL(rg_frame_end, r.move(a0, zero));
  BLOCK(0x80117EAC, 5)
    r.addiu(s0, s0, -1);
    r.sll(v0, s0, 16);
    r.srl(v0, v0, 16);
    BNE(v0, zero, 0x80117EA4, r.nop());
  BLOCK(0x80117EC0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80117F7C: the attract run's frame ----
PSX_ROUTINE(80117F7C)
  FRAME_OPEN_RA(0x80117F7C);
  BLOCK(0x80117FA4, 6)
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, not_split);
    r.sh(v0, flags, gp);
    JAL(rg_game_update, r.nop());
  BLOCK(0x80117FBC, 2)
    JAL(rg_camera_orbit, r.nop());
  ACTIVE_PASS(0x80117FC4, rg_scene_pass, r.li(a1, 2));
  ACTIVE_PASS(0x80117FD0, rg_effect_sprites, r.nop());
  ACTIVE_PASS(0x80117FDC, rg_empty_c, r.nop());
  ONE_VIEW(0x80117FE8, ot3d_near);
  FRAME_EXIT_RA(0x80117FFC);
PSX_END

// ---- 0x8011800C: the series ending's frame ----
PSX_ROUTINE(8011800C)
  FRAME_OPEN_RA(0x8011800C);
  BLOCK(0x80118034, 14)                                 // own step C
    STEP_FLAGS_COUNTERS(r.lui(a0, hi(gv_region_players)), r.nop());
    JAL(rg_anim_step, r.addiu(a0, a0, lo(gv_region_players)));
  OWN_STEP_TAIL(0x8011806C);
  CAMERA_AND_PASSES_OF_ONE(0x80118084, rg_camera_orbit, 4);
  ONE_VIEW(0x801180A8, ot3d_near);
  FRAME_EXIT_RA(0x801180BC);
PSX_END
