// What the menu screens' frame loops share: the music rule of each frame. Tune 1 playing at a
// volume above 0 is left alone; with no tune (gv_tune < 0) or at volume 0 tune 1 starts
// (0x80111760 with 1); else the other tune is asked to fade over 60 frames (0x80112098), again
// each frame until its volume is 0.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound_services.h"

namespace region_screens {
constexpr int16_t tune = region::gp_rel(region::gv_tune), music_vol = region::gp_rel(region::gv_music_vol);
constexpr int16_t title_tune = 1, fade_frames = 60;
}  // namespace region_screens

// n nops in the scheduling slots between two guest calls.
#define PAD(n)                                             \
    _Pragma("GCC unroll 64") for (int pad_ = 0; pad_ < (n); ++pad_) r.nop();

// The rule in seven blocks from B (24 instructions); the screen goes on at B + 0x58.
#define MUSIC_RULE(B)                                                         \
  BLOCK(B, 4)                                                                 \
    r.lh(v1, region_screens::tune, gp);                                       \
    r.li(v0, region_screens::title_tune);                                     \
    BNE(v1, v0, (B) + 0x20, r.nop());                                         \
  BLOCK((B) + 0x10, 4)                          /* tune 1: still sounding? */ \
    r.lh(v0, region_screens::music_vol, gp);                                  \
    r.nop();                                                                  \
    BNE(v0, zero, (B) + 0x58, r.nop());                                       \
  BLOCK((B) + 0x20, 4)                                                        \
    r.lh(v0, region_screens::tune, gp);                                       \
    r.nop();                                                                  \
    BLTZ(v0, (B) + 0x40, r.nop());                                            \
  BLOCK((B) + 0x30, 4)                                                        \
    r.lh(v0, region_screens::music_vol, gp);                                  \
    r.nop();                                                                  \
    BNE(v0, zero, (B) + 0x50, r.nop());                                       \
  BLOCK((B) + 0x40, 2)                          /* start tune 1 */            \
    JAL(region::rg_music_play, r.li(a0, region_screens::title_tune));         \
  BLOCK((B) + 0x48, 2)                                                        \
    J((B) + 0x58, r.nop());                                                   \
  BLOCK((B) + 0x50, 2)                          /* fade the other tune */     \
    JAL(region::rg_music_fade, r.li(a0, region_screens::fade_frames));

// The same rule in seven blocks from B with the two volume tests sharing one load (22
// instructions); the screen goes on at B + 0x50.
#define MUSIC_RULE_TIGHT(B)                                                   \
  BLOCK(B, 4)                                                                 \
    r.lh(v1, region_screens::tune, gp);                                       \
    r.li(v0, region_screens::title_tune);                                     \
    BNE(v1, v0, (B) + 0x20, r.nop());                                         \
  BLOCK((B) + 0x10, 4)                          /* tune 1: still sounding? */ \
    r.lh(v0, region_screens::music_vol, gp);                                  \
    r.nop();                                                                  \
    BNE(v0, zero, (B) + 0x50, r.nop());                                       \
  BLOCK((B) + 0x20, 4)                                                        \
    r.lh(v0, region_screens::tune, gp);                                       \
    r.lh(v1, region_screens::music_vol, gp);                                  \
    BLTZ(v0, (B) + 0x38, r.nop());                                            \
  BLOCK((B) + 0x30, 2)                                                        \
    BNE(v1, zero, (B) + 0x48, r.nop());                                       \
  BLOCK((B) + 0x38, 2)                          /* start tune 1 */            \
    JAL(region::rg_music_play, r.li(a0, region_screens::title_tune));         \
  BLOCK((B) + 0x40, 2)                                                        \
    J((B) + 0x50, r.nop());                                                   \
  BLOCK((B) + 0x48, 2)                          /* fade the other tune */     \
    JAL(region::rg_music_fade, r.li(a0, region_screens::fade_frames));

// Object FIRST + K of the common data block (gv_anim_block: u32 offsets from its start, object
// n from offset n to offset n + 1): its address noted at sp + SRC + 4 K, the destination DST
// at sp + COPY + 4 K, a0/a1/a2 set for the byte copy (14 instructions; the caller's delay slot
// advances DST by a2). Reads v0, v1, t0, t1.
#define OBJECT_NOTE_COPY(K, DST, FIRST, SRC, COPY)                            \
    r.sll(v0, K, 2);                                                          \
    r.lw(v1, region::gp_rel(region::gv_anim_block), gp);                      \
    r.nop();                                                                  \
    r.addu(v0, v0, v1);                                                       \
    r.lw(t0, 4 * (FIRST), v0);                                                \
    r.lw(t1, 4 * (FIRST) + 4, v0);                                            \
    r.nop();                                                                  \
    r.addu(a1, v1, t0);                                                       \
    r.subu(a2, t1, t0);                                                       \
    r.sll(v0, K, 2);                                                          \
    r.addu(v0, sp, v0);                                                       \
    r.sw(a1, SRC, v0);                                                        \
    r.sw(DST, COPY, v0);                                                      \
    r.move(a0, DST);

// The screens' 3D pass, linked into 2D entry 4 (gp words read as the screens name them:
// gv_ot2d, gv_ot3d_a, gv_packet_ptr, gv_buffer).
namespace region_screens {
constexpr int16_t ot2d = region::gp_rel(region::gv_ot2d), ot3d = region::gp_rel(region::gv_ot3d_a),
                  ppt = region::gp_rel(region::gv_packet_ptr), buffer = region::gp_rel(region::gv_buffer);
constexpr int16_t clip_x = 32, clip_w = 256;
constexpr uint32_t ot2d_first = 0x80147028;   // buffer 0's 2D table
}  // namespace region_screens

// The whole of gv_ot3d_a linked into entry 4 (the call's delay slot included; five).
#define LINK_3D_TABLE()                                                       \
    r.lw(a0, region_screens::ot2d, gp);                                       \
    r.lw(a1, region_screens::ot3d, gp);                                       \
    r.addiu(a0, a0, region::ot2d_area);                                       \
    JAL(region::rg_ot_link_chain, r.addiu(a2, a1, 4092));

// The current buffer's drawing environment's clip RECT copied to sp + RECT with x 32 and
// w 256; a0 := gv_packet_ptr for the drawing-area primitive (19 instructions).
#define CLIP_RECT_AT(RECT)                                                    \
    r.lh(v0, region_screens::buffer, gp);                                     \
    r.nop();                                                                  \
    r.sll(v1, v0, 1);                   /* 92 b */                            \
    r.addu(v1, v1, v0);                                                       \
    r.sll(v1, v1, 3);                                                         \
    r.subu(v1, v1, v0);                                                       \
    r.sll(v1, v1, 2);                                                         \
    r.la(a0, region::gv_region_draw_envs);                                    \
    r.addu(a0, a0, v1);                                                       \
    r.lw(v0, 0, a0);                                                          \
    r.lw(v1, 4, a0);                                                          \
    r.sw(v0, RECT, sp);                                                       \
    r.sw(v1, (RECT) + 4, sp);                                                 \
    r.li(v0, region_screens::clip_x);                                         \
    r.sh(v0, RECT, sp);                                                       \
    r.li(v0, region_screens::clip_w);                                         \
    r.sh(v0, (RECT) + 4, sp);                                                 \
    r.lw(a0, region_screens::ppt, gp);

// The drawing-area primitive at gv_packet_ptr linked into entry 4 (four, delay slot included).
#define LINK_AREA_PACKET()                                                    \
    r.lw(a0, region_screens::ot2d, gp);                                       \
    r.lw(a1, region_screens::ppt, gp);                                        \
    JAL(region::rg_ot_link, r.addiu(a0, a0, region::ot2d_area));

// gv_packet_ptr past the drawing-area primitive; the current buffer's environment packet
// linked into entry 5 (eleven, delay slot included).
#define LINK_ENV_PACKET()                                                     \
    r.lw(v0, region_screens::ppt, gp);                                        \
    r.lh(v1, region_screens::buffer, gp);                                     \
    r.addiu(v0, v0, region::draw_mode_packet_size);                           \
    r.sw(v0, region_screens::ppt, gp);                                        \
    r.sll(v1, v1, 6);                                                         \
    r.la(a1, region::gv_env_packet);                                         \
    r.addu(a1, a1, v1);                                                       \
    r.lw(a0, region_screens::ot2d, gp);                                       \
    JAL(region::rg_ot_link, r.addiu(a0, a0, region::ot2d_env));

// gv_ot2d := buffer 0's table; gv_buffer, gv_screen_counter, gv_frame_count := 0 (six).
#define RESET_SCREEN_WORDS()                                                  \
    r.la(v0, region_screens::ot2d_first);                                     \
    r.sw(v0, region_screens::ot2d, gp);                                       \
    r.sh(zero, region_screens::buffer, gp);                                   \
    r.sh(zero, region::gp_rel(region::gv_screen_counter), gp);                \
    r.sh(zero, region::gp_rel(region::gv_frame_count), gp);
