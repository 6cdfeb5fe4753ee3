// The sound driver's master volume, bank-table volume and global settings (leaf routines
// except the bank-table volume):
//
//   0x80127ED4  master volume: a0, a1 = left, right level x; the main volume registers get
//               x << 7, or (x << 7) + 0x7FFF when bit 7 of x is set (low 16 bits).
//   0x8012813C  volume of a bank's channel table: a0 = bank id, a1 = volume (both s16). An id
//               outside 0..127 is refused before the slot is read; then the slot's header
//               goes into gv_snd_cur_bank, and a free slot, a bank without a channel table or
//               a volume of 128 or more is refused (negative volumes pass). The table's byte 0
//               takes the volume, the 24 entries from table + 16 their effective volume
//               (channel volume x volume >> 7), and every sounding bank-table voice of the
//               bank is refreshed (0x801263DC). v0 = the old byte 0 (0..255), or -1.
//               Frame of 40 bytes: s0..s3 at sp+16..+28, ra at sp+32; s0 the voice counter,
//               s1 the id, s2 the slot and later the old volume, s3 the volume.
//               The walk keeps its position in a0 (gv_snd_state.work_chan only mirrors it):
//               a sequencer tick between two entries rewrites work_chan for its own header.
//   0x80127A80  voice limit: a0 = n (s16); refused above 24 and below the number of voices
//               with bank_chan set (so every negative n); else voice_limit := n, v0 = 0.
//   0x80127D88  mono flag := a0 (halfword).
//   0x80127D94  tick rate: a0 (s16) 0 jumps to 0x80127DBC (60), 1 to 0x80127DC8 with v0 = 50;
//               other values write nothing. Both continuations take v1 = gv_snd_state.
//   0x80127DD0  status mask: a0 = kind (s16); bit i for voice i (kind 0: bank-table voices
//               sounding, kind 1: sequence voices sounding) or track i's fx_active byte
//               shifted by i (kind 2); any other kind gives 0.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t st = gv_snd_state;
constexpr int16_t state_lo = lo(gv_snd_state);
}  // namespace

// v0 := gv_snd_voices + 102 x I (8 instructions; T is scratch).
#define VOICE_ADDRESS(I, T)             \
    region_sound::voice_offset(r, v0, I, T); \
    r.lui(T, hi(gv_snd_voices));        \
    r.addiu(T, T, lo(gv_snd_voices));   \
    r.addu(v0, v0, T)

// ---- master volume ----
PSX_ROUTINE(80127ED4)
  BLOCK(0x80127ED4, 3)                                  // left
    r.andi(v0, a0, snd_master_level_high);
    BEQ(v0, zero, 0x80127EE8, r.sll(v0, a0, 7));
  BLOCK(0x80127EE0, 2)
    J(0x80127EEC, r.addiu(v1, v0, 0x7FFF));
  BLOCK(0x80127EE8, 1)
    r.move(v1, v0);
  BLOCK(0x80127EEC, 3)                                  // right
    r.andi(v0, a1, snd_master_level_high);
    BEQ(v0, zero, 0x80127F00, r.sll(v0, a1, 7));
  BLOCK(0x80127EF8, 2)
    J(0x80127F04, r.addiu(a1, v0, 0x7FFF));
  BLOCK(0x80127F00, 1)
    r.move(a1, v0);
  BLOCK(0x80127F04, 6)
    r.lui(v0, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), v0);
    r.nop();
    r.sh(v1, spu_reg::main_vol_l, v0);
    JR(ra, r.sh(a1, spu_reg::main_vol_r, v0));
PSX_END

// ---- volume of a bank's channel table ----
PSX_ROUTINE(8012813C)
  BLOCK(0x8012813C, 11)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, ra);
    r.sll(v0, a0, 16);
    r.sra(s1, v0, 16);                                  // id
    r.andi(v0, s1, snd_bank_id_mask);                   // ids outside 0..127: refused first
    BNE(v0, zero, 0x801282B8, r.move(s3, a1));
  BLOCK(0x80128168, 13)                                 // the slot
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_snd_banks));
    r.addiu(v1, v1, lo(gv_snd_banks));
    r.addu(s2, v0, v1);
    r.lw(v1, snd_bank_slot_rec::hdr, s2);
    r.lw(v0, snd_bank_slot_rec::in_use, s2);
    r.lui(at, hi(gv_snd_cur_bank));
    r.sw(v1, lo(gv_snd_cur_bank), at);                  // whatever follows
    r.li(at, 1);
    BNE(v0, at, 0x801282B8, r.nop());                   // free slot
  BLOCK(0x8012819C, 4)
    r.lw(v0, 32, v1);                                   // snd_bank_hdr.chan_table
    r.li(at, -1);
    BEQ(v0, at, 0x801282B8, r.sll(v0, s3, 16));         // no channel table
  BLOCK(0x801281AC, 4)
    r.sra(s3, v0, 16);                                  // volume
    r.slti(v0, s3, 128);
    BEQ(v0, zero, 0x801282B8, r.nop());
  BLOCK(0x801281BC, 18)                                 // the table and its volume byte
    r.lw(v1, snd_bank_slot_rec::hdr, s2);
    r.lw(v0, 32, v1);
    r.nop();
    r.addu(v0, v1, v0);
    r.lui(a2, hi(st));
    r.addiu(a2, a2, state_lo);
    r.sw(v0, snd_state_rec::work_seq, a2);
    r.lbu(t1, 0, v0);                                   // old volume
    r.sb(s3, 0, v0);
    r.lui(v0, hi(gv_snd_cur_bank));                     // first entry, from fresh reads
    r.lw(v0, lo(gv_snd_cur_bank), v0);
    r.lw(v1, snd_bank_slot_rec::hdr, s2);
    r.lw(v0, 32, v0);
    r.move(s2, t1);
    r.addu(v0, v0, v1);
    r.addiu(a0, v0, snd_seq_chan_rec::size);
    r.sw(a0, snd_state_rec::work_chan, a2);
    r.li(v1, snd_bank_table_walk);
  BLOCK(0x80128204, 11)                                 // entry a0: effective volume
    r.lbu(v0, snd_seq_chan_rec::volume, a0);
    r.nop();
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 7);
    r.sb(v0, snd_seq_chan_rec::eff_volume, a0);
    r.addiu(a0, a0, snd_seq_chan_rec::size);
    r.sw(a0, snd_state_rec::work_chan, a2);
    r.addiu(v1, v1, -1);
    BGTZ(v1, 0x80128204, r.nop());
  BLOCK(0x80128230, 1)
    r.move(s0, zero);                                   // voice n
  BLOCK(0x80128234, 13)                                 // voice n
    VOICE_ADDRESS(s0, v1);
    r.move(s3, v0);
    r.lhu(v0, snd_voice_rec::state, s3);
    r.li(v1, 1);
    BNE(v0, v1, 0x8012829C, r.nop());                   // not sounding
  BLOCK(0x80128268, 4)
    r.lhu(v0, snd_voice_rec::bank_chan, s3);
    r.nop();
    BNE(v0, v1, 0x8012829C, r.nop());                   // a sequence channel's note
  BLOCK(0x80128278, 6)
    r.lhu(v0, snd_voice_rec::bank, s3);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BNE(v0, s1, 0x8012829C, r.nop());                   // another bank
  BLOCK(0x80128290, 3)
    r.sll(v0, s0, 16);
    JAL(rg_snd_voice_refresh, r.sra(a0, v0, 16));
  BLOCK(0x8012829C, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80128234, r.nop());
  BLOCK(0x801282AC, 3)
    r.move(v1, s2);                                     // the old volume
    J(0x801282BC, r.nop());
  BLOCK(0x801282B8, 1)                                  // refused
    r.li(v1, -1);
  BLOCK(0x801282BC, 9)
    r.sll(v0, v1, 16);
    r.sra(v0, v0, 16);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- voice limit ----
// Short-typed counters: each increment is followed by its sign extension.
PSX_ROUTINE(80127A80)
  BLOCK(0x80127A80, 5)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);                                  // n
    r.slti(v0, a0, snd_voice_count + 1);
    BEQ(v0, zero, 0x80127B14, r.nop());                 // above 24
  BLOCK(0x80127A94, 2)
    r.move(v1, zero);                                   // voices with bank_chan set
    r.move(a1, zero);                                   // voice
  BLOCK(0x80127A9C, 12)
    VOICE_ADDRESS(a1, a2);
    r.lhu(v0, snd_voice_rec::bank_chan, v0);
    r.nop();
    BEQ(v0, zero, 0x80127AD8, r.nop());
  BLOCK(0x80127ACC, 3)
    r.addiu(v1, v1, 1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
  BLOCK(0x80127AD8, 6)
    r.addiu(a1, a1, 1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.slti(v0, a1, snd_voice_count);
    BNE(v0, zero, 0x80127A9C, r.nop());
  BLOCK(0x80127AF0, 3)
    r.slt(v0, a0, v1);
    BNE(v0, zero, 0x80127B14, r.nop());                 // below the voices in use
  BLOCK(0x80127AFC, 6)
    r.lui(v0, hi(st));
    r.addiu(v0, v0, state_lo);
    r.sb(a0, snd_state_rec::voice_limit, v0);
    r.move(v1, zero);
    J(0x80127B18, r.nop());
  BLOCK(0x80127B14, 1)                                  // refused
    r.li(v1, -1);
  BLOCK(0x80127B18, 3)
    r.sll(v0, v1, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END

// ---- mono flag ----
PSX_ROUTINE(80127D88)
  BLOCK(0x80127D88, 3)
    r.lui(v0, hi(st));
    JR(ra, r.sh(a0, lo(st + snd_state_rec::mono), v0));
PSX_END

// ---- tick rate: leaves to 0x80127DBC or 0x80127DC8 as a jump does ----
PSX_ROUTINE(80127D94)
  BLOCK(0x80127D94, 5)
    r.lui(v1, hi(st));
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    BEQ(a0, zero, rg_snd_tick_rate_60, r.addiu(v1, v1, state_lo));
  BLOCK(0x80127DA8, 3)
    r.li(v0, 1);
    BEQ(a0, v0, rg_snd_tick_rate_50, r.li(v0, snd_tick_rate_pal));
  BLOCK(0x80127DB4, 2)
    JR(ra, r.nop());                                    // any other value: no write
PSX_END

PSX_ROUTINE(80127DBC)
  BLOCK(0x80127DBC, 3)
    r.li(v0, snd_tick_rate_ntsc);
    JR(ra, r.sh(v0, snd_state_rec::tick_rate, v1));
PSX_END

PSX_ROUTINE(80127DC8)
  BLOCK(0x80127DC8, 2)
    JR(ra, r.sh(v0, snd_state_rec::tick_rate, v1));
PSX_END

// ---- status mask ----
// v0 := gv_snd_tracks + 288 x I (6 instructions; T is scratch).
#define TRACK_ADDRESS(I, T)             \
    r.sll(v1, I, 3);                    \
    r.addu(v1, v1, I);                  \
    r.sll(v1, v1, 5);                   \
    r.lui(T, hi(gv_snd_tracks));        \
    r.addiu(T, T, lo(gv_snd_tracks));   \
    r.addu(v1, v1, T)

// From the block at AT: bit i of the mask a2 when voice i's bank_chan equals CHAN (t0 = 1
// or zero) and it sounds (state 1); then on to the next i (three blocks, 18 instructions).
#define STATUS_VOICE(AT, CHAN)                          \
  BLOCK((AT), 11)                                       \
    VOICE_ADDRESS(a1, a3);                              \
    r.lhu(v1, snd_voice_rec::bank_chan, v0);            \
    BNE(v1, CHAN, 0x80127EBC, r.nop());                 \
  BLOCK((AT) + 44, 4)                                   \
    r.lhu(v1, snd_voice_rec::state, v0);                \
    r.nop();                                            \
    BNE(v1, t0, 0x80127EBC, r.li(v1, 1));               \
  BLOCK((AT) + 60, 3)                                   \
    r.sllv(v1, v1, a1);                                 \
    J(0x80127EBC, r.or_(a2, a2, v1))

PSX_ROUTINE(80127DD0)
  BLOCK(0x80127DD0, 5)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);                                  // kind
    r.move(a2, zero);                                   // mask
    r.move(a1, zero);                                   // i
    r.li(t0, 1);
  BLOCK(0x80127DE4, 3)
    r.li(v1, snd_status_seq_voices);
    BEQ(a0, v1, 0x80127E4C, r.nop());
  BLOCK(0x80127DF0, 3)
    r.li(v1, snd_status_fx_tracks);
    BEQ(a0, v1, 0x80127E94, r.nop());
  BLOCK(0x80127DFC, 2)
    BNE(a0, zero, 0x80127EBC, r.nop());                 // no such kind
    STATUS_VOICE(0x80127E04, t0);                       // kind 0: bank-table voices sounding
    STATUS_VOICE(0x80127E4C, zero);                     // kind 1: sequence voices sounding
  BLOCK(0x80127E94, 10)                                 // kind 2: the fx_active byte, shifted
    TRACK_ADDRESS(a1, a3);
    r.lbu(v1, snd_track_rec::fx_active, v1);
    r.nop();
    r.sllv(v1, v1, a1);
    r.or_(a2, a2, v1);
  BLOCK(0x80127EBC, 4)
    r.addiu(a1, a1, 1);
    r.slti(v1, a1, snd_voice_count);
    BNE(v1, zero, 0x80127DE4, r.nop());
  BLOCK(0x80127ECC, 2)
    JR(ra, r.move(v0, a2));
PSX_END
