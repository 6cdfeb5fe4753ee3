// The region program's sound driver: its records, words and register addresses, the
// sound-chip and DMA channel 4 registers it works through, and the routines of the driver
// and of the sequencer it calls (region_main, guest base 0x80100000).
//
// Everything from 0x8016DFC8 up lies in the program's zero-initialised data (reads 0 until
// written); the pan table, the reverb presets, gv_snd_fade_step and gv_snd_tick_mode lie in
// its initialised data and come with the image. No record is allocated or freed: a record is
// free or in use only by the values of its own fields.
#pragma once

#include <cstdint>

namespace region {

// ---- initialised data ----
constexpr uint32_t gv_snd_pan_pairs = 0x80135530;      // 32 x {left, right} byte factors, by pan >> 2
constexpr uint32_t gv_snd_pitch_table = 0x80134C70;    // u16 pitch-register values, 16 per semitone
constexpr uint32_t gv_snd_pan_mix = 0x80135130;        // 32 x 32 bytes: the pan of two pans combined
constexpr uint32_t gv_seq_ctrl_table = 0x80100A74;     // 99 words: case address of controllers 1..99
constexpr uint32_t gv_seq_ctrl_cases = 99;
constexpr uint32_t gv_seq_param_cases = 0x80100C04;    // 20 words: case address of parameter numbers 0..19
constexpr uint32_t gv_seq_param_case_count = 20;
constexpr uint32_t gv_snd_reverb_presets = 0x80135570; // 9 rows of 33 halfwords
constexpr uint32_t snd_reverb_preset_halfs = 33;
constexpr uint32_t snd_reverb_preset_rows = 9;
constexpr uint32_t gv_snd_fade_step = 0x801357C2;      // u8: step counter of the master-volume fades
constexpr uint32_t gv_snd_tick_mode = 0x801357C4;      // u32: 1 while a sequencer tick runs
                                                       // (gv_snd_tick_busy by the sequencer's name)
constexpr uint32_t snd_upload_block = 0x80100C54;      // 16 bytes of read-only data the start uploads
constexpr uint32_t snd_upload_block_size = 16;

// ---- tables and words (zero-initialised data) ----
constexpr uint32_t gv_snd_voices = 0x8016DFC8;         // 24 x snd_voice_rec
constexpr uint32_t gv_snd_banks = 0x8016E958;          // 128 x snd_bank_slot_rec (ids 0..126 used)
constexpr uint32_t gv_snd_xfer_queue = 0x8016EF58;     // 16 x snd_xfer_rec, entry 0 the oldest
constexpr uint32_t gv_snd_dma_madr = 0x8016F018;       // u32 -> DMA channel 4 memory address
constexpr uint32_t gv_snd_dma_bcr = 0x8016F01C;        // u32 -> DMA channel 4 block control
constexpr uint32_t gv_snd_dma_chcr = 0x8016F020;       // u32 -> DMA channel 4 channel control
constexpr uint32_t gv_snd_dma_dpcr = 0x8016F024;       // u32 -> DMA control
constexpr uint32_t gv_snd_mem_delay = 0x8016F028;      // u32 -> the sound chip's memory delay
constexpr uint32_t gv_snd_cur_seq = 0x8016F02C;        // u32 -> the sequence data being worked on
// The sequencer's context words, set per track before its events are read: gv_snd_cur_seq
// (gv_seq_data by the sequencer's name) holds the track's event data, these the tables of its
// bank.
constexpr uint32_t gv_seq_prog_table = 0x8016F030;     // u32 -> program table (music) or the bank's effect block
constexpr uint32_t gv_seq_prog_table2 = 0x8016F034;    // u32 -> the same
constexpr uint32_t gv_snd_vel_table = 0x8016F038;      // u32 -> velocity table: the factor of v is the byte at +2 + v
constexpr uint32_t gv_snd_curve_index = 0x8016F03C;    // u32 -> curve table, index part
constexpr uint32_t gv_snd_curve_data = 0x8016F040;     // u32 -> curve table, data part (the same value)
constexpr uint32_t gv_snd_se_table = 0x8016F044;       // u32 -> effect sequence table of the last looked-up bank
constexpr uint32_t gv_snd_cur_bank = 0x8016F048;       // u32 -> the snd_bank_hdr looked up last
constexpr uint32_t gv_spu_regs = 0x8016F04C;           // u32 -> the sound-chip register block
constexpr uint32_t gv_snd_tracks = 0x8016F050;         // 24 x snd_track_rec
constexpr uint32_t gv_snd_xfer_cb = 0x80170B50;        // u32: routine run when the queue runs empty
constexpr uint32_t gv_snd_state = 0x80170B58;          // snd_state_rec, 80 bytes
// The event context after the state block, set before each event is dispatched (with
// snd_state_rec.work_seq, the event's base, and work_chan, its snd_seq_chan_rec).
constexpr uint32_t gv_seq_prog = 0x80170B98;           // u32 -> the current event's program record
constexpr uint32_t gv_seq_tone = 0x80170B9C;           // u32 -> the program's first tone record

constexpr uint32_t snd_voice_count = 24;
constexpr uint32_t snd_track_count = 24;
constexpr uint32_t snd_bank_slots = 128;
constexpr uint32_t snd_bank_ids = 127;                 // ids 0..126; slot 127 is never written
constexpr uint32_t snd_xfer_capacity = 16;
constexpr uint32_t snd_ram_size = 0x80000;             // bytes of sound RAM
constexpr uint32_t snd_channel_count = 16;
constexpr uint32_t snd_fx_bank_spu_addr = 0x1010;      // sound-RAM byte of the first bank's samples

// gv_snd_state, the driver's state block (offsets from gv_snd_state).
namespace snd_state_rec {
constexpr int16_t voices_on = 0;       // u8: voices the note-ons have started
constexpr int16_t cur_track = 1;       // u8: the track the tick is processing (a0 of every event handler)
constexpr int16_t voice_limit = 3;     // u8: most voices the allocator hands out (0: no effect starts)
constexpr int16_t keys_flag = 4;       // u8: 1 = merge the track's key masks after its events
constexpr int16_t bank_hdr = 8;        // u32 -> the bank header of the current track or effect
constexpr int16_t one_tone = 12;       // u8: 1 while a note-on sounds only its first answering tone
constexpr int16_t alloc_count = 13;    // u8: voices the allocator has handed out (extended notes)
constexpr int16_t last_voice = 15;     // u8: voice the rotating free-voice search examined last; 255 after a failure
constexpr int16_t reverb_mask = 16;    // u16 x 2: voices 0..15 at +16, 16..23 at +18
constexpr int16_t noise_mask = 20;     // u16 x 2: voices 0..15 at +20, 16..23 at +22
constexpr int16_t event = 24;          // u32: handle of the kernel event the start opened
constexpr int16_t xfer_busy = 28;      // u16: 1 while a sound-RAM transfer runs
constexpr int16_t fx_staged = 30;      // u8: 1 = factors staged for the next effect start
constexpr int16_t fx_reverb = 31;      // u8: 1 = the next effect start forces reverb
constexpr int16_t fx_pitch = 32;       // u16: staged pitch factor
constexpr int16_t fx_vol_l = 34;       // u16: staged left volume factor
constexpr int16_t fx_vol_r = 36;       // u16: staged right volume factor
constexpr int16_t fade_in = 38;        // u8: 1 while a master fade-in runs
constexpr int16_t fade_out = 39;       // u8: 1 while a master fade-out runs
constexpr int16_t fade_len = 40;       // u16: fade length in ticks
constexpr int16_t fade_in_level = 42;  // u16: level a fade-in rises to
constexpr int16_t fade_out_l = 44;     // u16: level a fade-out falls from, left
constexpr int16_t fade_out_r = 46;     // u16: the same, right
constexpr int16_t reverb_type = 48;    // u16: current reverb type 0..9
constexpr int16_t mono = 50;           // u16: non-zero = both sides take the larger level
constexpr int16_t xfer_cb_on = 52;     // u8: non-zero = run gv_snd_xfer_cb when the queue runs empty
constexpr int16_t xfer_count = 53;     // u8: queued transfer requests, 0..16
constexpr int16_t key_on = 54;         // u16 x 2: key-on bits of the tick, voices 0..15 / 16..23
constexpr int16_t key_off = 58;        // u16 x 2: key-off bits of the tick
constexpr int16_t tick_rate = 62;      // u16: 60 or 50 vertical blanks per second
constexpr int16_t work_seq = 72;       // u32 scratch -> sequence header or bank channel table
constexpr int16_t work_chan = 76;      // u32 scratch -> the 16-byte channel entry
constexpr uint32_t size = 80;
}  // namespace snd_state_rec

// snd_track_rec, one music sequence (in_use) or sound effect (fx_active); 24 of them at
// gv_snd_tracks + 288 t. (seq_track_rec / sound_track_rec by the sequencer's and the game's
// names; their se_* fields are the fx_* fields here.)
namespace snd_track_rec {
constexpr int16_t status = 0;          // u8: status byte of the current event
constexpr int16_t run_status = 1;      // u8: running status
constexpr int16_t data1 = 2;           // u8: first data byte of the current event
constexpr int16_t data2 = 3;           // u8: second data byte
constexpr int16_t data3 = 5;           // u8: third data byte (tag of an extended note)
constexpr int16_t read_pos = 12;       // u32: offset of the next event from seq_data
constexpr int16_t seq_data = 16;       // u32 -> the sequence (snd_seq_hdr) or the effect's event data
constexpr int16_t stopped = 24;        // u32: 1 after a stop, 0 after a start
constexpr int16_t fx_program = 29;     // u8: program of the effect
constexpr int16_t fx_tone = 31;        // u8: tone of the effect
constexpr int16_t bank = 32;           // u8: bank id
constexpr int16_t tone_first = 33;     // u8: first tone index the current note-on tries
constexpr int16_t tone_last = 35;      // u8: last tone index (inclusive) it tries
constexpr int16_t in_use = 36;         // u8: 1 while open as a music sequence
constexpr int16_t playing = 37;        // u8: 1 while the music track plays
constexpr int16_t fx_active = 38;      // u8: 1 while a sound effect owns the record
constexpr int16_t one_shot = 39;       // u8: 1 while an effect plays (ends at the end of its data)
constexpr int16_t loop_pos = 40;       // u32: read_pos a pending loop jump moves the track to
constexpr int16_t repeat_count = 49;   // u8
constexpr int16_t repeat_on = 51;      // u8: 1 = the tick performs the loop jump after the track's events
constexpr int16_t loop_status = 53;    // u8: status byte at the loop target
constexpr int16_t ramp_stop = 54;      // u8: non-zero = stop the track when its ramps end
constexpr int16_t ramp_on = 56;        // u8: non-zero while volume ramps of the track run
// The ramp block: per channel 0..15 one byte in each of five rows of 16 ...
constexpr int16_t ch_ramp_on = 58;
constexpr int16_t ch_ramp_target = 74;
constexpr int16_t ch_ramp_left = 90;
constexpr int16_t ch_ramp_len = 106;
constexpr int16_t ch_ramp_from = 122;
// ... and the track volume's ramp in the first byte of five more rows.
constexpr int16_t vol_ramp_on = 138;
constexpr int16_t vol_ramp_target = 154;
constexpr int16_t vol_ramp_left = 170;
constexpr int16_t vol_ramp_len = 186;
constexpr int16_t vol_ramp_from = 202;
constexpr int16_t ramp_row = 16;
constexpr int16_t key_on_lo = 218;     // u16: key-on requests of the tick, voices 0..15
constexpr int16_t key_on_hi = 220;     // u16: key-on requests, voices 16..23
constexpr int16_t key_off_lo = 222;    // u16: key-off requests, voices 0..15
constexpr int16_t key_off_hi = 224;    // u16: key-off requests, voices 16..23
constexpr int16_t repeat_mark = 226;   // u8: 1 = the pending loop jump comes from the repeat event
constexpr int16_t ended = 227;         // u8: 1 after an effect's data has ended
constexpr int16_t paused = 228;        // u8: 1 while the music track is paused
constexpr int16_t fx_params = 229;     // u8: 1 = note-ons apply the track's factors
constexpr int16_t fx_reverb = 230;     // u8: 1 = note-ons set the voice's reverb bit
constexpr int16_t pitch_factor = 232;  // u16: 4.12, 4096 = unchanged
constexpr int16_t vol_factor_l = 234;  // u16: sign-magnitude, 4096 = full
constexpr int16_t vol_factor_r = 236;  // u16
constexpr int16_t pitch_dirty = 256;   // u8: 1 = the voice pass re-applies the pitch factor
constexpr int16_t vol_dirty = 257;     // u8: 1 = the voice pass re-applies the volume factors
constexpr int16_t tempo = 260;         // u16: beats per minute
constexpr int16_t resolution = 262;    // u16: ticks per beat
constexpr int16_t round_up = 264;      // u8: 1 when the last delta-time conversion rounded up
constexpr int16_t delta_carry = 268;   // s32: rounding remainder carried to the next conversion
constexpr int16_t delta_scaled = 272;  // u32: scaled delta time of the last conversion
constexpr int16_t delta = 276;         // u32: raw delta while read, then ticks to the next event
constexpr int16_t slide_key = 280;     // u8: current value of the track's running pitch slide
constexpr int16_t loop_limit = 281;    // u8: repeat limit of the loop end (127 = endless)
constexpr int16_t param_mode = 282;    // u8: what the next parameter value sets
constexpr int16_t param_sel = 283;     // u8: parameter selected for the parameter-value controller (0..19)
constexpr int16_t env_tone = 284;      // u8: tone filter of the envelope edit (255 = every tone)
constexpr int16_t sustain_dir = 286;   // u16: sustain-direction term of the envelope (0 or 0x4000)
constexpr uint32_t size = 288;
constexpr uint32_t first_event = 272;  // read_pos of the first event after a sequence header
}  // namespace snd_track_rec

// snd_voice_rec, voice v of the chip at gv_snd_voices + 102 v; all fields u16.
namespace snd_voice_rec {
constexpr int16_t state = 0;           // 1 while the voice holds a sequencer note (in use)
constexpr int16_t key = 2;             // key (note number) of the note
constexpr int16_t channel = 4;         // channel 0..15 (bank-table notes: the table entry)
constexpr int16_t track = 6;           // owning track 0..23; 0xFFFF = none
constexpr int16_t released = 8;        // 1 = counts as released (stolen first)
constexpr int16_t age = 10;            // place in the age order, 0 = oldest; 0xFFFF = outside it
constexpr int16_t hold = 12;           // 1 = sounds until a key-off (the tone's flag byte +15 bit 0)
constexpr int16_t tone_index = 14;     // the note's tone within its program
constexpr int16_t vib_wave = 16;       // vibrato curve in the bank's curve block
constexpr int16_t vib_phase = 18;      // vibrato phase, period 240
constexpr int16_t mod_on = 20;         // 1 while the vibrato (pitch modulation) runs
constexpr int16_t mod_depth = 22;      // vibrato depth
constexpr int16_t held = 24;           // 1 = began while the channel's hold was 127
constexpr int16_t bank_chan = 26;      // 0: note of event 0x90, 1: extended note of event 0xA0
constexpr int16_t mode = 28;           // 0 plain note, 4 extended note
constexpr int16_t priority = 30;       // priority of an extended note (tone byte 1)
constexpr int16_t group = 32;          // exclusive group of an extended note (tone byte 0; 0 = none)
constexpr int16_t bank = 34;           // bank id of the track at the note start; 0xFFFF when free
constexpr int16_t program = 36;        // the effect's program (snd_track_rec.fx_program); 0xFFFF when free
constexpr int16_t tone = 38;           // the effect's tone (snd_track_rec.fx_tone); 0xFFFF when free
constexpr int16_t chan_vol = 40;       // factor 1: effective channel volume
constexpr int16_t prog_vol = 42;       // factor 2: program volume
constexpr int16_t note_vol = 44;       // factor 3: velocity volume (moved by a volume ramp)
constexpr int16_t tone_vol = 46;       // factor 4: tone volume
constexpr int16_t pan_l = 48;
constexpr int16_t pan_r = 50;
constexpr int16_t chan_vol_ctrl = 52;  // the channel's volume-controller value at the note start
constexpr int16_t fine_tune = 54;      // 1/16 semitone (low byte signed)
constexpr int16_t bend = 56;           // bend the pitch was last computed with, 64 = centre
constexpr int16_t bend_range = 58;     // semitones
constexpr int16_t vib_step = 60;       // phase step in bits 0..11, skip counter in bits 12..15
constexpr int16_t tag = 62;            // tag byte of the note event (per-note controllers)
constexpr int16_t root_key = 64;       // root key of the note's tone
constexpr int16_t scaled = 66;         // 1 = the track's pitch and volume factors apply every tick
constexpr int16_t slide_on = 68;       // pitch slide set up
constexpr int16_t vol_ramp_on = 70;    // volume ramp running
constexpr int16_t pan_ramp_on = 72;    // pan ramp running
constexpr int16_t vol_mode = 74;       // the tone's volume mode byte
constexpr int16_t pan = 76;            // 0..127
constexpr int16_t base_key = 78;       // key offset biased by 120 (120 = none): vibrato and slide source
constexpr int16_t vol_ramp_to = 80, vol_ramp_from = 82, vol_ramp_left = 84, vol_ramp_len = 86;
constexpr int16_t pan_ramp_to = 88, pan_ramp_from = 90, pan_ramp_left = 92, pan_ramp_len = 94;
constexpr int16_t slide_interval = 96; // tenths of a semitone, low byte signed
constexpr int16_t slide_left = 98;     // ticks left of the slide, 0 = none
constexpr int16_t slide_len = 100;     // length of the slide in ticks
constexpr uint32_t size = 102;
constexpr uint32_t cleared_halfs = 50; // bytes 100..101 survive the start and the stop
constexpr uint32_t base_key_none = 120;
}  // namespace snd_voice_rec

// snd_bank_slot_rec, bank id n at gv_snd_banks + 12 n.
namespace snd_bank_slot_rec {
constexpr int16_t in_use = 0;          // u32: 1 = registered
constexpr int16_t hdr = 4;             // u32 -> the bank's snd_bank_hdr
constexpr int16_t spu_addr8 = 8;       // u32: sound-RAM address of its samples in 8-byte units
constexpr uint32_t size = 12;
}  // namespace snd_bank_slot_rec

// The words of a sequence header and a bank header that the volume code reads.
namespace snd_seq_words {
constexpr int16_t volume = 0;          // u8 of the sequence header: the track volume
constexpr int16_t channels = 16;       // the 16 channel entries (also of a bank channel table)
constexpr int16_t bank_chan_table = 32; // u32 of the bank header: offset of its channel table
}  // namespace snd_seq_words

// snd_seq_chan_rec, a 16-byte channel entry (sequence header +16, bank channel table +16).
namespace snd_seq_chan_rec {
constexpr int16_t program = 2;         // u8: 255 = none
constexpr int16_t volume = 3;          // u8: 0..127
constexpr int16_t pan = 4;             // u8
constexpr int16_t modulation = 9;      // u8
constexpr int16_t bend = 10;           // u8: 64 = centre
constexpr int16_t hold = 11;           // u8: hold-controller value
constexpr int16_t vib_rate = 12;       // u8: vibrato phase step of notes started on the channel
constexpr int16_t eff_volume = 14;     // u8: (track or table volume x volume) >> 7
constexpr uint32_t size = 16;
}  // namespace snd_seq_chan_rec

// snd_xfer_rec, one queued sound-RAM transfer.
namespace snd_xfer_rec {
constexpr int16_t ram_addr = 0;        // u32: main-RAM source (upload) or destination (download)
constexpr int16_t size = 4;            // u32: bits 0..30 byte count, bit 31 = download
constexpr int16_t spu_addr = 8;        // u32: sound-RAM byte address
constexpr uint32_t bytes = 12;
constexpr uint32_t download = 0x80000000;
}  // namespace snd_xfer_rec

// ---- the sound chip (register block at 0x1F801C00; offsets from gv_spu_regs) ----
constexpr uint32_t spu_reg_base = 0x1F801C00;
constexpr uint32_t spu_reg_halfs = 256;
namespace spu_reg {
constexpr int16_t voice = 16;          // bytes per voice's group
constexpr int16_t v_vol_l = 0, v_vol_r = 2, v_rate = 4, v_start = 6, v_adsr_lo = 8, v_adsr_hi = 10,
                  v_env_level = 12;
constexpr int16_t main_vol_l = 0x180, main_vol_r = 0x182;
constexpr int16_t reverb_vol_l = 0x184, reverb_vol_r = 0x186;
constexpr int16_t key_on_lo = 0x188, key_on_hi = 0x18A;
constexpr int16_t key_off_lo = 0x18C, key_off_hi = 0x18E;
constexpr int16_t noise_lo = 0x194, noise_hi = 0x196;
constexpr int16_t reverb_on_lo = 0x198, reverb_on_hi = 0x19A;
constexpr int16_t xfer_addr = 0x1A6;   // sound-RAM transfer address, 8-byte units
constexpr int16_t control = 0x1AA;     // bits 4..5 transfer mode, bit 6 interrupt enable
constexpr int16_t xfer_ctrl = 0x1AC;
constexpr int16_t cur_main_vol_l = 0x1B8, cur_main_vol_r = 0x1BA;
}  // namespace spu_reg
constexpr uint32_t spu_control_on = 0xC000;            // enabled, output unmuted
constexpr uint32_t spu_control_mode_mask = 0xFFCF;     // clears the transfer mode
constexpr uint32_t spu_mode_dma_write = 0x20, spu_mode_dma_read = 0x30, spu_control_irq = 0x40;
constexpr uint32_t spu_xfer_ctrl_normal = 4;

// ---- DMA channel 4 and the memory delay ----
constexpr uint32_t dma4_madr = 0x1F8010C0, dma4_bcr = 0x1F8010C4, dma4_chcr = 0x1F8010C8;
constexpr uint32_t dma_dpcr = 0x1F8010F0;
constexpr uint32_t spu_mem_delay = 0x1F801014;
constexpr uint32_t dpcr_dma4_on = 0x000B0000;          // channel 4 priority bits 16, 17 and enable bit 19
constexpr uint32_t dma4_chcr_upload = 0x01000201, dma4_chcr_download = 0x01000200;
constexpr uint32_t dma4_block_words = 16;              // 64-byte blocks
constexpr uint32_t mem_delay_keep = 0xF0FFFFFF;
constexpr uint32_t mem_delay_upload = 0x20000000, mem_delay_download = 0x22000000;
constexpr uint32_t dma_channel_sound = 4;

// ---- the kernel event of the start ----
constexpr uint32_t snd_event_class = 0xF0000009, snd_event_kind = 0x20, snd_event_mode = 0x2000;
constexpr uint32_t kfn_open_event = 0x08, kfn_close_event = 0x09, kfn_enable_event = 0x0C;

// ---- the driver's routines ----
// Start-up and shutdown, with their kernel call stubs.
constexpr uint32_t rg_snd_start = 0x80126EB4;
constexpr uint32_t rg_snd_stop = 0x801271E0;
constexpr uint32_t rg_bios_open_event = 0x80129120;    // kernel call B 0x08
constexpr uint32_t rg_bios_close_event = 0x80129130;   // kernel call B 0x09
constexpr uint32_t rg_bios_enable_event = 0x80129140;  // kernel call B 0x0C
// The transfer engine.
constexpr uint32_t rg_snd_xfer_done = 0x801261DC;      // DMA channel 4 completion handler
constexpr uint32_t rg_snd_set_xfer_handler = 0x801261B8; // a0 = handler; v0 = previous
constexpr uint32_t rg_snd_xfer_step = 0x80126D14;      // a0 = direction, a1 = RAM, a2 = count, a3 = sound RAM
constexpr uint32_t rg_snd_upload = 0x80127320;         // a0 = source, a1 = sound RAM, a2 = count
constexpr uint32_t rg_snd_download = 0x8012741C;       // a0 = sound RAM, a1 = destination, a2 = count
constexpr uint32_t rg_snd_xfer_busy = 0x80127514;      // v0 = gv_snd_state.xfer_busy
// The tick-busy word.
constexpr uint32_t rg_snd_tick_mode = 0x80126E40;      // a0 < 2: store; v0 = the word
constexpr uint32_t rg_snd_wait_idle_tick = 0x80126E60; // v0 = 0 idle, 1 still running
constexpr uint32_t snd_idle_tick_polls_max = 0x89CFF;
// Other driver entries named by the start-up and the sequencer.
constexpr uint32_t rg_snd_bank_register = 0x8012754C;
constexpr uint32_t rg_snd_set_xfer_cb = 0x80127524;
constexpr uint32_t rg_snd_bank_busy = 0x801276F4;
constexpr uint32_t rg_snd_bank_release = 0x80127718;
constexpr uint32_t rg_snd_set_voice_limit = 0x80127A80;
constexpr uint32_t rg_snd_track_ramps = 0x80126644;    // a0 = track (per-tick ramps)
constexpr uint32_t rg_snd_master_fade_step = 0x80126964;
constexpr uint32_t rg_snd_voice_volume = 0x80126540;
constexpr uint32_t rg_snd_voice_ramps = 0x801265E8;
constexpr uint32_t rg_snd_mono_level = 0x80126C3C;     // a0 = left, a1 = right
constexpr uint32_t rg_snd_apply_factor = 0x80126CC4;
constexpr uint32_t rg_snd_fx_start = 0x80128C38;
constexpr uint32_t rg_snd_fx_start_levels = 0x80128C98;
constexpr uint32_t rg_snd_fx_stop_all = 0x80128EFC;
// Volumes: the voice refresh and the channel volume, the volume-factor conversion, the ramp
// set-up and its three entries, and the setters and track routines they call.
constexpr uint32_t rg_snd_voice_refresh = 0x801263DC;  // a0 = voice
constexpr uint32_t rg_snd_channel_volume = 0x80126AEC; // a0 = track, a1 = channel, a2 = volume
constexpr uint32_t rg_snd_volume_factor = 0x80126C64;  // a0 = limit, a1 = signed volume
constexpr uint32_t rg_snd_ramp_setup = 0x80126890;     // a0 = track, a1 = steps, a2 = channel / 0xFFFF, a3 = target
constexpr uint32_t rg_snd_channel_ramp = 0x801280C8;   // a0 = track, a1 = channel, a2 = target, a3 = steps
constexpr uint32_t rg_snd_track_fade_in = 0x8012891C;  // a0 = track, a1 = steps, a2 = target
constexpr uint32_t rg_snd_track_ramp = 0x80128A34;     // a0 = track, a1 = steps, a2 = target (0: then stop)
constexpr uint32_t rg_snd_master_volume = 0x80127ED4;  // a0 = left, a1 = right level
constexpr uint32_t rg_snd_track_volume = 0x80127F1C;   // a0 = track, a1 = volume; v0 = previous
constexpr uint32_t rg_snd_track_start = 0x801285BC;    // a0 = track; v0 = 1 or -1
constexpr uint32_t rg_snd_track_stop = 0x8012865C;     // a0 = track, a1 = mode 0..3
constexpr uint16_t snd_ramp_track_volume = 0xFFFF;     // the ramp set-up's channel for the track volume
constexpr uint32_t snd_ramp_rows = 10;                 // rows of the ramp block (160 bytes from ch_ramp_on)
// Effects.
constexpr uint32_t rg_snd_fx_stop = 0x80128D7C;        // a0 = track, bit 15 = hard
constexpr uint32_t rg_snd_fx_set_volume = 0x80129034;  // a0 = track, a1 / a2 = left / right
constexpr uint32_t rg_snd_fx_set_pitch = 0x801290C0;   // a0 = track, a1 = pitch factor
// Reverb control.
constexpr uint32_t rg_snd_reverb_type = 0x80127B24;    // a0 = type 0..9
constexpr uint32_t rg_snd_reverb_off = 0x80127BC8;     // entered by the jump from the type, a1 = regs
constexpr uint32_t rg_snd_reverb_depth = 0x80127BE8;   // a0 / a1 = left / right depth
constexpr uint32_t rg_snd_reverb_delay = 0x80127C78;   // a0 = delay time (types 7, 8)
constexpr uint32_t rg_snd_reverb_feedback = 0x80127D20; // a0 = feedback (types 7, 8)

// The sequence open and close (their neighbours in guest/region/sound_files.h).
constexpr uint32_t rg_snd_seq_open = 0x801277FC;       // a0 = bank, a1 = sequence; v0 = track or -1
constexpr uint32_t rg_snd_track_close = 0x80127A30;    // a0 = track; v0 = 0, -1 while it plays

// ---- the sequencer's routines the driver calls or relies on ----
constexpr uint32_t rg_seq_delay = 0x801232CC;          // a0 = n: 768 n loop turns
constexpr uint32_t seq_delay_turns = 768;
constexpr uint32_t rg_seq_key_off = 0x80123FC8;        // a0 = track, a1 = voice
constexpr uint32_t rg_seq_key_off_hi = 0x8012400C;
constexpr uint32_t rg_seq_fx_start = 0x80124430;       // a0 = bank, a1 = program, a2 = tone; v0 = track
constexpr uint32_t rg_seq_fx_lookup = 0x8012431C;
constexpr uint32_t rg_seq_tick = 0x801215B4;
constexpr uint32_t rg_seq_free_fx = 0x80125F68;
constexpr uint32_t rg_seq_data_end = 0x8012459C;       // a0 = track
constexpr uint32_t rg_seq_tempo_event = 0x80124674;
constexpr uint32_t rg_seq_delta = 0x80125C90;
constexpr uint32_t rg_seq_track_setup = 0x801232F8;    // a0 = track
constexpr uint32_t rg_seq_note_on_bank = 0x80121B20;   // event 0xA0
constexpr uint32_t rg_seq_note_on = 0x801222A0;        // event 0x90
constexpr uint32_t rg_seq_voice_alloc = 0x801237A0;
constexpr uint32_t rg_seq_voice_pass = 0x80122970;
constexpr uint32_t rg_seq_controller = 0x801255D4;     // a0 = track
// Notes and voices: the mask setters (each with the continuation its first block branches
// to for voices 16..23), the note-on's allocator and tone filter, the note-off, the
// extended-note release, key to pitch and a note's volume and pan. (0x801237A0 above is the
// extended note's allocation.)
constexpr uint32_t rg_seq_key_on_mark = 0x80123F24;    // a0 = track, a1 = voice
constexpr uint32_t rg_seq_key_on_mark_hi = 0x80123F68;
constexpr uint32_t rg_seq_noise_mark = 0x80123F80;     // a1 = voice
constexpr uint32_t rg_seq_noise_mark_hi = 0x80123FB0;
constexpr uint32_t rg_seq_note_voice = 0x801235BC;     // v0 = voice or 255
constexpr uint32_t rg_seq_tone_answers = 0x80124024;   // a0 = mode, a1 = tone, a2 = key; v0 = 0 / 1
constexpr uint32_t rg_seq_note_off = 0x80123DCC;       // event 0x80, a0 = track
constexpr uint32_t rg_seq_ext_release = 0x80123C14;    // a0 = track
constexpr uint32_t rg_seq_key_pitch = 0x80124084;      // a0 = root, a1 = key, a2 = fine, a3 = bend, sp+16 = range
constexpr uint32_t rg_seq_key_pitch_up = 0x80124124;
constexpr uint32_t rg_seq_note_volume = 0x801241A4;    // a0 = track, a1 = pan, a2 = side; v0 = register value
constexpr uint32_t rg_seq_tone_pan = 0x80124274;       // a0 = mode, a1 = tone index; v0 = pan
// The tick and its event flow: the tick's continuation, the header fetch, the bank context's
// event filter, the program change, the loop marker, the effect lookup's failure exit.
constexpr uint32_t rg_seq_tick_continue = 0x8012190C;  // the tick's event-loop continuation (its wrapper)
constexpr uint32_t rg_seq_header_fetch = 0x80125E98;   // a0 = track: status, running status, data bytes
constexpr uint32_t rg_seq_event_filter = 0x801233A0;   // a0 = track; v0 = 0 skip the event, 1 dispatch it
constexpr uint32_t rg_seq_program_change = 0x801246C0; // a0 = track
constexpr uint32_t rg_seq_loop_marker = 0x801254F4;    // a0 = track
constexpr uint32_t rg_seq_fx_lookup_fail = 0x80124428; // v0 = 0, to the lookup's caller
// The controllers of the parameter dialogue and the pitch bend (0x801255D4 above is the
// parameter-value controller).
constexpr uint32_t rg_seq_param_number = 0x80125988;  // a0 = track
constexpr uint32_t rg_seq_param_select = 0x80125A0C;  // a0 = track
constexpr uint32_t rg_seq_pitch_bend = 0x80125B24;    // event 0xE0, a0 = track
// The controllers that address the track's notes, each with a0 = track; the two channel
// forms are entered by a branch from the routine before them.
constexpr uint32_t rg_seq_vib_depth = 0x80124738;
constexpr uint32_t rg_seq_vib_depth_chan = 0x80124840; // a0 = track, t0 = its record, a3 = 0
constexpr uint32_t rg_seq_vib_rate = 0x80124918;
constexpr uint32_t rg_seq_vib_rate_chan = 0x80124A9C;  // a1 = track, t0 = its record, v1 = t1 = the step
constexpr uint32_t rg_seq_slide = 0x80124B50;
constexpr uint32_t rg_seq_hold = 0x80125380;
// The channel's volume and pan controllers, each with a0 = track.
constexpr uint32_t rg_seq_volume = 0x80124D04;
constexpr uint32_t rg_seq_pan = 0x80125050;

}  // namespace region
