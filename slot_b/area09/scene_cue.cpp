// area09's scene-entry sound cue task (a0 = task_rec; once per frame from the resident task
// loop). e = main_rec.scene_entries + 56 task_rec.entry (signed); when the s16 at e + 0x32
// is 1, 61, 161 or 221 (tested in that order) res_play_sound_at (156, e) plays the cue at the
// entry's base position. Reads no other task field and writes nothing; v0 = 0. Frame 24 bytes,
// ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr int16_t value = scene_entry_rec::path_count;   // the entry's current value (+0x32)
constexpr int16_t cue1 = 1, cue2 = 61, cue3 = 161, cue4 = 221;
constexpr int16_t cue_sound = 156;
}  // namespace

PSX_ROUTINE(80140E40, 80140EA0)
  BLOCK(0x80140E40, 14)
    r.addiu(sp, sp, -24);
    r.lh(v0, task_rec::entry, a0);
    r.lui(v1, hi(entries_word));
    r.lw(v1, lo(entries_word), v1);
    r.sll(a1, v0, 3);                                  // 56 entry = (8 entry - entry) x 8
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v1);
    r.sw(ra, 16, sp);
    r.lh(v1, value, a1);
    r.nop();
    r.li(v0, cue1);
    BEQ(v1, v0, 0x80140E98, r.li(v0, cue2));
  BLOCK(0x80140E78, 2)
    BEQ(v1, v0, 0x80140E98, r.li(v0, cue3));
  BLOCK(0x80140E80, 2)
    BEQ(v1, v0, 0x80140E98, r.li(v0, cue4));
  BLOCK(0x80140E88, 2)
    BEQ(v1, v0, 0x80140E98, r.nop());
  BLOCK(0x80140E90, 2)                                 // no cue value
    J(0x80140EA0, r.nop());
  BLOCK(0x80140E98, 2)                                 // the cue at the entry
    JAL(res_play_sound_at, r.li(a0, cue_sound));
  BLOCK(0x80140EA0, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
