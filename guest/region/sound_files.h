// The sound driver's file formats (region_main): the bank header that a registered bank
// keeps in main RAM, and the sequence header that an open track plays from. Both are
// little-endian and word aligned; offsets in bytes from the header start.
#pragma once

#include <cstdint>

namespace region {

// snd_bank_hdr: a sound bank's header; its table offsets are relative to the header start.
namespace snd_bank_hdr {
constexpr int16_t sample_size = 4;     // u32: bytes of the bank's sample data (0 = nothing to upload)
constexpr int16_t magic = 12;          // u32: snd_bank_magic
constexpr int16_t music_block = 16;    // u32: offset of the music tracks' block, 0xFFFFFFFF = none
constexpr int16_t velocity_table = 20; // u32: offset of the note-on's velocity table
constexpr int16_t voice_table = 24;    // u32: offset of the voice pass's table
constexpr int16_t effect_index = 28;   // u32: offset of the effect index
constexpr int16_t chan_table = 32;     // u32: offset of the effect tracks' block / channel table
}  // namespace snd_bank_hdr
constexpr uint32_t snd_bank_magic = 0x64685353;   // bytes 'S' 'S' 'h' 'd'
constexpr uint32_t snd_no_block = 0xFFFFFFFF;

// snd_seq_hdr: a sequence's header; the event data follows it at +272.
namespace snd_seq_hdr {
constexpr int16_t volume = 0;          // u8: track volume
constexpr int16_t resolution = 2;      // u16: ticks per beat
constexpr int16_t tempo = 4;           // u16: initial tempo, beats per minute
constexpr int16_t magic = 12;          // u32: snd_seq_magic
constexpr int16_t channels = 16;       // 16 x snd_seq_chan_rec (guest/region/sound.h)
constexpr int16_t events = 272;        // status byte of the first event, then its two data bytes
}  // namespace snd_seq_hdr
constexpr uint32_t snd_seq_magic = 0x71735353;    // bytes 'S' 'S' 's' 'q'

constexpr uint32_t snd_tempo_max = 960;           // the tempo setter's highest tempo

// The driver's routines of the bank registry, the sequence tracks and the track queries.
constexpr uint32_t rg_snd_xfer_cb_store = 0x80127538;   // continuation of rg_snd_set_xfer_cb
constexpr uint32_t rg_snd_release_in_use = 0x801277EC;  // the release's exit: a voice of the bank sounds
constexpr uint32_t rg_snd_release_refused = 0x801277F4; // the release's exit: bad id or free slot
constexpr uint32_t rg_snd_set_tempo = 0x80128AC4;       // a0 = track, a1 = tempo
constexpr uint32_t rg_snd_get_tempo = 0x80128B00;       // a0 = track
constexpr uint32_t rg_snd_track_status = 0x80128B2C;    // a0 = track
constexpr uint32_t rg_snd_chan_program = 0x80128BB8;    // a0 = track, a1 = channel, a2 = 0

}  // namespace region
