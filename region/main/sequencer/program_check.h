// The program the event filter 0x801233A0 pointed gv_seq_prog and gv_seq_tone at, tested
// natively: for a note event of a music track the filter itself refuses a program above its
// table's highest or with the entry 0xFFFF, but for an effect track (one_shot 1, playing 0,
// with an effect block) and for music events from status 0xA0 on it forms the record address
// from the entry unchecked. A routine that would read or write that record asks this first.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_seq {
using namespace psx;

namespace program_check_detail {
PSX_INLINE uint32_t read8(Cpu& r, uint32_t a) { return r.ctx->read8(a); }
PSX_INLINE uint32_t read16(Cpu& r, uint32_t a) { return r.ctx->read16(a); }
PSX_INLINE uint32_t read32(Cpu& r, uint32_t a) { return r.ctx->read32(a); }
}  // namespace program_check_detail

// true when the current event's program, as the filter chose it for the track record at
// `rec`, is listed in its table: its number at most the table's highest (u16 at +0) and its
// entry (u16 at +2 + 2 p) not 0xFFFF. The cycles are handed over before the reads.
PSX_INLINE bool event_program_listed(Cpu& r, uint32_t rec) {
    using namespace region;
    using namespace program_check_detail;
    namespace T = snd_track_rec;
    r.hand_over();
    psx_flush_cycles();
    const uint32_t data = read32(r, gv_snd_cur_seq);
    const uint32_t event = data + read32(r, rec + T::read_pos);
    uint32_t table = read32(r, gv_seq_prog_table);
    uint32_t program;
    const uint32_t play_word = read32(r, rec + T::in_use);
    const uint32_t fx_block = read32(r, read32(r, gv_snd_cur_bank) + 32);
    if ((play_word & 0xFF00FF00u) == 0x01000000u && fx_block != 0xFFFFFFFFu) {
        // an effect track: program k = the event's third data byte in the block's table at +400
        table = read32(r, gv_snd_state + snd_state_rec::bank_hdr) + fx_block + 400;
        program = read8(r, event + 3);
    } else {
        // music: the program of the event's channel record in the sequence data
        const uint32_t chan = read8(r, rec + T::status) & 0x0F;
        program = read8(r, data + 16 + snd_seq_chan_rec::size * chan + snd_seq_chan_rec::program);
    }
    return program <= read16(r, table) && read16(r, table + 2 + 2 * program) != 0xFFFF;
}

}  // namespace region_seq
