// The test that the current event's program is one its bank holds, for the routines that
// read the program's tones through gv_seq_prog and gv_seq_tone. The event filter forms
// those pointers without checking for an effect track's events (the program number is the
// event's third data byte, looked up in the effect block's program table at +400) and for a
// music track's events from status 0xA0 (the channel's program in the music program table).
// A program number above the table's highest program or an entry of 0xFFFF would point the
// note paths at arbitrary memory; they consume such an event without sound.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_seq {
using namespace psx;

namespace program_check {
constexpr uint32_t effect_programs = 400;     // the effect block's program table Q
constexpr uint32_t absent = 0xFFFF;
constexpr uint32_t no_effect_block = 0xFFFFFFFF;
constexpr int16_t hdr_effect_block = 32;      // u32 of the bank header
constexpr uint32_t effect_track_mask = 0xFF00FF00, effect_track = 0x01000000;   // the word at +36
constexpr int16_t chan_program = 2;

PSX_INLINE uint32_t read8(Cpu& r, uint32_t a) { return r.ctx->read8(a); }
PSX_INLINE uint32_t read16(Cpu& r, uint32_t a) { return r.ctx->read16(a); }
PSX_INLINE uint32_t read32(Cpu& r, uint32_t a) { return r.ctx->read32(a); }
}  // namespace program_check

// The program of the event that the track record at `rec` is handling is missing from its
// table (a routine that reads or writes the program's tones asks this first).
PSX_INLINE bool event_program_missing_at(Cpu& r, uint32_t rec) {
    using namespace region;
    namespace pc = program_check;
    r.hand_over();
    psx_flush_cycles();
    const uint32_t hdr = pc::read32(r, gv_snd_cur_bank);
    uint32_t table = pc::read32(r, gv_seq_prog_table), program;
    if ((pc::read32(r, rec + snd_track_rec::in_use) & pc::effect_track_mask) == pc::effect_track &&
        pc::read32(r, hdr + pc::hdr_effect_block) != pc::no_effect_block) {
        table += pc::effect_programs;
        program = pc::read8(r, pc::read32(r, gv_snd_cur_seq) + pc::read32(r, rec + snd_track_rec::read_pos) + 3);
    } else {
        const uint32_t channel = pc::read8(r, rec + snd_track_rec::status) & 0x0F;
        program = pc::read8(r, pc::read32(r, gv_snd_cur_seq) + snd_seq_words::channels + snd_seq_chan_rec::size * channel +
                                   pc::chan_program);
    }
    return pc::read16(r, table) < program || pc::read16(r, table + 2 + 2 * program) == pc::absent;
}

// The same for track `t` (0..23).
PSX_INLINE bool event_program_missing(Cpu& r, uint32_t t) {
    return event_program_missing_at(r, region::gv_snd_tracks + region::snd_track_rec::size * t);
}

}  // namespace region_seq
