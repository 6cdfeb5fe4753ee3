// The bank context of a track and the program context of its next event, a0 = track (low
// byte) for both; no frames, no calls.
//
//   0x801232F8  once per tick for every playing track, before its events: with H the header
//               of bank slot snd_track_rec.bank (neither the slot nor the id tested), in order
//               snd_state_rec.bank_hdr and gv_snd_cur_bank := H, gv_snd_cur_seq (the
//               sequencer's gv_seq_data) := snd_track_rec.seq_data, gv_snd_curve_index and
//               gv_snd_curve_data := H + its curve table offset (+24), gv_snd_vel_table := H +
//               its velocity table offset (+20), gv_seq_prog_table and gv_seq_prog_table2 := H +
//               the word at H + 16 + 16 one_shot (the music program table, or the effect block).
//   0x801233A0  before each event: v0 = 1 dispatch it, 0 skip it. A track playing an effect
//               (one_shot 1, playing 0) of a bank with an effect block K = bank_hdr + H[+32]
//               takes program k = the event's third data byte from K's program table at
//               +400: gv_seq_prog := K + 400 + its entry, the channel record (work_chan) of its
//               own track index in K, the base (work_seq) K; always 1, k and the entry unchecked.
//               Otherwise the event's channel c (status & 0x0F) of the track's sequence data
//               names the program p (byte +2 of channel record c); a note event (status below
//               0xA0) is skipped (0) when p's entry is 0xFFFF, p lies above the table's highest
//               program or the bank has no music block (H[+16] = 0xFFFFFFFF); then gv_seq_prog
//               := bank_hdr + H[+16] + p's entry, work_seq := the sequence data, work_chan := its
//               channel record c, and 1. gv_seq_tone is the program's first tone (+8) in both.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;

namespace {
namespace T = snd_track_rec;
constexpr uint32_t state = gv_snd_state;
constexpr uint32_t bank_hdr = state + snd_state_rec::bank_hdr;
constexpr uint32_t work_seq = state + snd_state_rec::work_seq, work_chan = state + snd_state_rec::work_chan;
constexpr uint32_t words = gv_snd_cur_seq;            // the context words share their page
static_assert(hi(words) == hi(gv_snd_cur_bank) && hi(words) == hi(gv_seq_prog_table2));
static_assert(hi(state) == hi(gv_seq_prog) && hi(state) == hi(work_chan));
constexpr int16_t chan_program = snd_seq_hdr::channels + snd_seq_chan_rec::program;
constexpr int16_t prog_table_step = 16;                // H + 16 + 16 one_shot
constexpr int16_t fx_prog_table = 400;                 // the effect block's program table
constexpr int16_t fx_channels = 16;                    // the effect block's channel records
constexpr int16_t first_tone = 8;                      // a program record's first tone
constexpr uint32_t note_events_end = 0xA0;             // statuses below it are note events

// The program-table entry of the event's channel program: a2 = 16 c; v1 := p, t0 := the
// table (gv_seq_prog_table), t1 := the table + 2 p (its entry at +2).
PSX_INLINE void channel_program(Cpu& r) {
    r.lui(v0, hi(gv_snd_cur_seq));
    r.lw(v0, lo(gv_snd_cur_seq), v0);
    r.nop();
    r.addu(v0, v0, a2);
    r.lbu(v1, chan_program, v0);
    r.lui(t0, hi(gv_seq_prog_table));
    r.lw(t0, lo(gv_seq_prog_table), t0);
    r.sll(t1, v1, 1);
    r.addu(t1, t0, t1);
}

// The event context from the program record in v0, the base in v1 and the channel record in
// a3; v0 = 1 on return.
#define EVENT_CONTEXT()                                         \
    r.lui(t0, hi(state));                                       \
    r.sw(v0, lo(gv_seq_prog), t0);                              \
    r.sw(v1, lo(work_seq), t0);                                 \
    r.sw(a3, lo(work_chan), t0);                                \
    r.addiu(v0, v0, first_tone);                                \
    r.sw(v0, lo(gv_seq_tone), t0);                              \
    JR(ra, r.li(v0, 1));
}  // namespace

// ---- the track's bank context ----
PSX_ROUTINE(801232F8)
  BLOCK(0x801232F8, 41)
    handler_track(r, a1);
    r.lbu(v0, T::bank, a1);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);                                 // its slot
    r.lui(v0, hi(gv_snd_banks + snd_bank_slot_rec::hdr));
    r.addu(v0, v0, v1);
    r.lw(a2, lo(gv_snd_banks + snd_bank_slot_rec::hdr), v0);   // H
    r.lui(v1, hi(bank_hdr));
    r.sw(a2, lo(bank_hdr), v1);
    r.lui(v1, hi(words));
    r.sw(a2, lo(gv_snd_cur_bank), v1);
    r.lw(v0, T::seq_data, a1);
    r.nop();
    r.sw(v0, lo(gv_snd_cur_seq), v1);
    r.lw(v0, snd_bank_hdr::voice_table, a2);
    r.nop();
    r.addu(v0, a2, v0);
    r.sw(v0, lo(gv_snd_curve_index), v1);
    r.sw(v0, lo(gv_snd_curve_data), v1);
    r.lw(v0, snd_bank_hdr::velocity_table, a2);
    r.nop();
    r.addu(v0, a2, v0);
    r.sw(v0, lo(gv_snd_vel_table), v1);
    r.lbu(v0, T::one_shot, a1);
    r.nop();
    r.sll(v0, v0, 4);
    r.addu(v0, a2, v0);
    r.lw(v0, prog_table_step, v0);
    r.nop();
    r.addu(v0, a2, v0);
    r.sw(v0, lo(gv_seq_prog_table), v1);
    JR(ra, r.sw(v0, lo(gv_seq_prog_table2), v1));
PSX_END

// ---- the event's program context ----
PSX_ROUTINE(801233A0)
  BLOCK(0x801233A0, 14)
    handler_track(r, a1);
    r.lw(v0, T::in_use, a1);                          // in_use, playing, fx_active, one_shot
    r.lui(v1, 0xFF00);
    r.ori(v1, v1, 0xFF00);
    r.and_(v0, v0, v1);
    r.lui(v1, 0x0100);                                // one_shot 1, playing 0
    BNE(v0, v1, 0x80123468, r.nop());
  BLOCK(0x801233D8, 7)                                // an effect: has the bank an effect block?
    r.lui(t0, hi(gv_snd_cur_bank));
    r.lw(t0, lo(gv_snd_cur_bank), t0);
    r.nop();
    r.lw(v0, snd_bank_hdr::chan_table, t0);           // X
    r.li(v1, -1);
    BEQ(v0, v1, 0x80123468, r.nop());
  BLOCK(0x801233F4, 29)                               // program k of the block K
    r.lui(v1, hi(bank_hdr));
    r.lw(v1, lo(bank_hdr), v1);
    r.nop();
    r.addu(a2, v1, v0);                               // K
    r.lui(v0, hi(gv_snd_cur_seq));
    r.lw(v0, lo(gv_snd_cur_seq), v0);
    r.lw(v1, T::read_pos, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lbu(v0, 3, v0);                                 // k: the event's third data byte
    r.lui(v1, hi(gv_seq_prog_table));
    r.lw(v1, lo(gv_seq_prog_table), v1);
    r.sll(v0, v0, 1);
    r.addu(v0, v1, v0);
    r.lhu(v0, fx_prog_table + 2, v0);                 // its entry
    r.addiu(v1, a2, fx_prog_table);
    r.addu(v0, v1, v0);                               // the program record
    r.sll(a3, a0, 4);
    r.addu(a3, a2, a3);
    r.addiu(a3, a3, fx_channels);                     // the track's channel record
    r.move(v1, a2);
    EVENT_CONTEXT()
  BLOCK(0x80123468, 6)                                // music: channel c of the sequence data
    r.lbu(v0, T::status, a1);
    r.nop();
    r.andi(a2, v0, 0x0F);
    r.sltiu(v0, v0, note_events_end);
    BEQ(v0, zero, 0x801234E4, r.sll(a2, a2, 4));
  BLOCK(0x80123480, 13)                               // a note event: is the program usable?
    channel_program(r);
    r.lhu(t1, 2, t1);
    r.li(t2, 0xFFFF);
    BEQ(t1, t2, 0x8012355C, r.nop());
  BLOCK(0x801234B4, 5)
    r.lhu(t2, 0, t0);                                 // the highest program
    r.nop();
    r.sltu(t2, t2, v1);
    BNE(t2, zero, 0x8012355C, r.nop());
  BLOCK(0x801234C8, 7)
    r.lui(v0, hi(gv_snd_cur_bank));
    r.lw(v0, lo(gv_snd_cur_bank), v0);
    r.nop();
    r.lw(v1, snd_bank_hdr::music_block, v0);
    r.li(v0, -1);
    BEQ(v1, v0, 0x8012355C, r.nop());
  BLOCK(0x801234E4, 30)                               // the program record, unchecked from 0xA0 on
    channel_program(r);
    r.lhu(t1, 2, t1);                                 // its entry
    r.lui(v1, hi(gv_snd_cur_bank));
    r.lw(v1, lo(gv_snd_cur_bank), v1);
    r.lui(v0, hi(bank_hdr));
    r.lw(v0, lo(bank_hdr), v0);
    r.lw(t2, snd_bank_hdr::music_block, v1);
    r.nop();
    r.addu(v0, t2, v0);
    r.addu(v0, v0, t1);
    r.lw(v1, T::seq_data, a1);
    r.nop();
    r.addu(a3, v1, a2);
    r.addiu(a3, a3, snd_seq_hdr::channels);
    EVENT_CONTEXT()
  BLOCK(0x8012355C, 2)
    JR(ra, r.move(v0, zero));
PSX_END
