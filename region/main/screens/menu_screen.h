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
