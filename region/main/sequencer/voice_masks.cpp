// The three voice-mask setters of the sequencer: one voice's bit in a 24-voice mask held as
// two halfwords (voices 0..15 in bits 0..15 of the low half, voices 16..23 in bits 0..7 of
// the high half). Each is a leaf routine that changes only v0, v1, a0, a1 and a2 and the one
// mask halfword, and has no stack frame:
//
//   0x80123F24  a0 = track, a1 = voice (low bytes): the voice's key-on request in the
//               track record (key_on_lo / key_on_hi); the note starts call it.
//   0x80123F80  a0 = track (not used), a1 = voice: the voice's bit in the driver's noise
//               mask (gv_snd_state.noise_mask, +20 / +22).
//   0x80123FC8  a0 = track, a1 = voice: the voice's key-off request in the track record
//               (key_off_lo / key_off_hi); the note-off, the extended-note release, the
//               hold release and the driver's track stop call it.
//
// For voices 0..15 the routine sets bit v of the low half and returns. For voices 16..23
// its first block branches with a2 = the mask's record and v0 = voice - 16 to the next guest
// routine (0x80123F68, 0x80123FB0, 0x8012400C), which sets bit v0 of the high half (shift
// count v0 & 31) and returns through the ra its first routine was called with.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace tr = snd_track_rec;
namespace st = snd_state_rec;
constexpr uint32_t high_voices = 16;
}  // namespace

// The tail of a setter at pc: bit `bit` (a register) of the halfword at off(a2) set; then
// return. Six instructions.
#define SET_MASK_BIT(pc, off, bit)         \
  BLOCK((pc), 6)                           \
    r.lhu(v1, (off), a2);                  \
    r.li(a0, 1);                           \
    r.sllv(a0, a0, bit);                   \
    r.or_(v1, v1, a0);                     \
    JR(ra, r.sh(v1, (off), a2));

// The head of a setter whose record is the track a0 (low byte): a2 := the record, a1 := the
// voice's low byte; voices from 16 leave for `high` with v0 = voice - 16. Eleven instructions.
#define TRACK_MASK_HEAD(pc, high)          \
  BLOCK((pc), 11)                          \
    r.andi(a0, a0, 0xFF);                  \
    track_offset(r, v0, a0);               \
    track_at_offset(r, a2, v0);            \
    r.andi(a1, a1, 0xFF);                  \
    r.sltiu(v0, a1, high_voices);          \
    BEQ(v0, zero, (high), r.addiu(v0, a1, -static_cast<int16_t>(high_voices)));

// ---- the track's key-on request ----
PSX_ROUTINE(80123F24)
  TRACK_MASK_HEAD(0x80123F24, 0x80123F68)
  SET_MASK_BIT(0x80123F50, tr::key_on_lo, a1)
PSX_END

PSX_ROUTINE(80123F68)
  SET_MASK_BIT(0x80123F68, tr::key_on_hi, v0)
PSX_END

// ---- the driver's noise mask ----
PSX_ROUTINE(80123F80)
  BLOCK(0x80123F80, 6)
    r.lui(a2, hi(gv_snd_state));
    r.addiu(a2, a2, lo(gv_snd_state));
    r.andi(a1, a1, 0xFF);
    r.sltiu(v0, a1, high_voices);
    BEQ(v0, zero, 0x80123FB0, r.addiu(v0, a1, -static_cast<int16_t>(high_voices)));
  SET_MASK_BIT(0x80123F98, st::noise_mask, a1)
PSX_END

PSX_ROUTINE(80123FB0)
  SET_MASK_BIT(0x80123FB0, st::noise_mask + 2, v0)
PSX_END

// ---- the track's key-off request ----
PSX_ROUTINE(80123FC8)
  TRACK_MASK_HEAD(0x80123FC8, 0x8012400C)
  SET_MASK_BIT(0x80123FF4, tr::key_off_lo, a1)
PSX_END

PSX_ROUTINE(8012400C)
  SET_MASK_BIT(0x8012400C, tr::key_off_hi, v0)
PSX_END
