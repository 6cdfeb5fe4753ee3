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
