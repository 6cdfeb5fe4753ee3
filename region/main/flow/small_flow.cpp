// Three small routines of the game flow that nothing in the program calls; each is entered
// only when guest control reaches its address.
//
// 0x80117ED0: a0 = slot s (signed halfword, 0 or 1), a1 = archive entry n. When gv_loaded_char
// [s] already equals n (both as signed halfwords) nothing is done; otherwise gv_loaded_char[s]
// := n, byte 0 of the indexed name gv_char_file_name := 0 and byte 1 := n, and the file loader
// 0x801111E0 reads entry n of the character archive into the slot's file block, gv_char_data
// + 0x7400 s (29696 s = 29 s << 10). Frame of 24 bytes, ra at sp+16.
//
// 0x80117F48: the sound output option to the driver (0x80112070, which reads gv_options).
// Frame of 24 bytes, ra at sp+16.
//
// 0x80117F68: gv_options := 0x00010003, left in v0. No frame.
#include "psx_routine.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/players.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t loaded = gp_rel(gv_loaded_char), options = gp_rel(gv_options);
constexpr uint32_t load_exit = 0x80117F38;
}  // namespace

// The 24-byte frame with ra alone, removed.
#define RA_FRAME_EXIT(AT)                               \
  BLOCK((AT), 4)                                        \
    r.lw(ra, 16, sp);                                   \
    r.nop();                                            \
    JR(ra, r.addiu(sp, sp, 24))

PSX_ROUTINE(80117ED0)
  BLOCK(0x80117ED0, 11)
    r.addiu(sp, sp, -24);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(v1, a0, 1);
    r.addu(v1, v1, gp);
    r.lh(v0, loaded, v1);
    r.nop();
    BEQ(v0, a1, load_exit, r.sw(ra, 16, sp));           // the slot holds that file already
  BLOCK(0x80117EFC, 15)
    r.sh(a1, loaded, v1);
    r.lui(v1, hi(gv_char_file_name));
    r.addiu(v1, v1, lo(gv_char_file_name));
    r.sb(zero, 0, v1);                                  // the indexed form
    r.sb(a1, 1, v1);                                    // its entry
    r.sll(v0, a0, 3);                                   // 29 s
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 10);                                  // 29696 s
    r.lui(a1, hi(gv_char_data));
    r.addiu(a1, a1, lo(gv_char_data));
    r.addu(a1, v0, a1);
    JAL(rg_load_file, r.move(a0, v1));
  RA_FRAME_EXIT(load_exit);
PSX_END

PSX_ROUTINE(80117F48)
  BLOCK(0x80117F48, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_sound_apply_output, r.nop());
  RA_FRAME_EXIT(0x80117F58);
PSX_END

PSX_ROUTINE(80117F68)
  BLOCK(0x80117F68, 5)
    r.lui(v0, options_default >> 16);
    r.ori(v0, v0, options_default & 0xFFFF);
    r.sw(v0, options, gp);
    JR(ra, r.nop());
PSX_END
