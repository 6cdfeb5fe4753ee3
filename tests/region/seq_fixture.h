// The region host set up for the sequencer, and the builders of what it plays: a synthetic
// bank in guest RAM (header, music program table with programs and tones, velocity table,
// curve index and curves, effect index with tone lists and event data, effect block with its
// channel records and program table), registered in a bank slot as the registration leaves
// it, and tunes (sequence header with tempo, resolution and 16 channel records, events with
// delta times of 1 to 4 bytes and running status).
//
// SeqHost: region_main loaded over the synthetic image, the sound devices, the host's
// stand-in of the voice update while no module exports it, the interrupt service started and
// the driver started (chip on, voices and slots cleared, voice limit 8, 60 ticks a second),
// the controller case table (gv_seq_ctrl_table) written with the mapping below.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <algorithm>
#include <vector>

#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "region_host.h"

namespace region_test {
namespace seq {

// Guest RAM the tests put banks and tunes in (free of the program's data and the stack).
constexpr uint32_t bank_at = 0x80190000;     // first bank header; banks 0x2000 apart
constexpr uint32_t bank_stride = 0x2000;
constexpr uint32_t tune_at = 0x801A0000;     // first tune; tunes 0x1000 apart
constexpr uint32_t tune_stride = 0x1000;

// ---- the controller case table: the mapping the tests play with ----
// The tick's case blocks (guest addresses inside 0x801215B4; the table holds them).
constexpr uint32_t case_vib_depth = 0x80121788;    // func_80124738
constexpr uint32_t case_vib_rate = 0x8012179C;     // func_80124918
constexpr uint32_t case_param_value = 0x801217B0;  // func_801255D4
constexpr uint32_t case_volume = 0x801217C4;       // func_80124D04
constexpr uint32_t case_pan = 0x801217D8;          // func_80125050, or the mono store
constexpr uint32_t case_hold = 0x80121854;         // func_80125380
constexpr uint32_t case_slide = 0x80121868;        // func_80124B50
constexpr uint32_t case_loop = 0x8012187C;         // func_801254F4, then the delta time
constexpr uint32_t case_param_number = 0x8012189C; // func_80125988
constexpr uint32_t case_param_select = 0x801218B0; // func_80125A0C
constexpr uint32_t case_none = 0x8012190C;         // the continuation: no handler
// Controller numbers of the mapping; every other number 1..99 maps to case_none.
constexpr uint8_t cc_vib_depth = 1, cc_vib_rate = 2, cc_param_value = 6, cc_volume = 7, cc_pan = 10,
                  cc_hold = 64, cc_slide = 65, cc_loop = 90, cc_param_number = 98, cc_param_select = 99;

struct CtrlCase {
    uint8_t number;
    uint32_t target;
};
constexpr CtrlCase ctrl_mapping[] = {
    {cc_vib_depth, case_vib_depth},     {cc_vib_rate, case_vib_rate},   {cc_param_value, case_param_value},
    {cc_volume, case_volume},           {cc_pan, case_pan},             {cc_hold, case_hold},
    {cc_slide, case_slide},             {cc_loop, case_loop},           {cc_param_number, case_param_number},
    {cc_param_select, case_param_select},
};

// The case address of controller n (1..99) under the mapping.
constexpr uint32_t ctrl_case(uint8_t n) {
    for (const CtrlCase& c : ctrl_mapping)
        if (c.number == n) return c.target;
    return case_none;
}

inline void write_ctrl_table(psxhost::Host& h) {
    for (uint32_t k = 0; k < region::gv_seq_ctrl_cases; ++k)
        h.write32(region::gv_seq_ctrl_table + 4 * k, ctrl_case(static_cast<uint8_t>(k + 1)));
}

// ---- the synthetic bank ----
// One tone record (snd_tone_rec, 16 bytes).
struct Tone {
    uint8_t key_low = 0, key_high = 127;   // key range (plain notes); group and priority (extended notes)
    uint8_t root_key = 60;
    int8_t fine_tune = 0;
    uint16_t sample = 0x20;                // sound RAM, 8-byte units from the bank's samples
    uint16_t adsr1 = 0x80FF, adsr2 = 0x5FC0;
    uint8_t vol_mode = 0, volume = 127, pan = 64, bend_range = 2, vib_wave = 0;
    uint8_t flags = 0x01;                  // 0x01 until key-off, 0x02 noise, 0x10 program bend, 0x20 vibrato,
                                           // 0x40 program waveform, 0x80 reverb
};

// One program record (snd_prog_rec, 8 bytes) and its tones.
struct Program {
    uint8_t mode = 0;                      // 0xFF per key; bit 7 every answering tone of 0..mode & 0x7F
    uint8_t volume = 127, pan = 64, bend_range = 2, vib_wave = 0, first_key = 0;
    std::vector<Tone> tones{Tone{}};
};

constexpr uint16_t absent = 0xFFFF;       // a program table entry of a missing program

// A bank as the tests want it: music programs (index = program number, no program = absent),
// effect programs for the effect block's program table, effect sounds (per effect program its
// tones' event data), velocity factors and curves.
struct BankContents {
    std::vector<std::optional<Program>> music;
    std::vector<std::optional<Program>> effect_programs;   // the effect block's programs
    std::vector<std::vector<std::vector<uint8_t>>> effect_sounds;   // [program][tone] = event data; a
                                                                   // program without tones is absent
    std::vector<uint8_t> velocity;               // factor of velocity v (default v)
    std::vector<std::vector<uint8_t>> curves;    // vibrato curves
    bool has_effects = true;                     // false: header +32 is 0xFFFFFFFF
};

// Offsets from the header of what write_bank lays out.
namespace bank_layout {
constexpr uint32_t velocity = 0x40;      // 2 + 128 bytes
constexpr uint32_t curves = 0xC0;        // index (u16 per curve at +2 + 2w), then the curves' bytes
constexpr uint32_t programs = 0x200;     // the music program table P, then the program records
constexpr uint32_t effect_block = 0x800; // K: head, 24 channel records, program table Q at +400
constexpr uint32_t effect_table = 0xE00; // S: the effect index, tone lists, event data
constexpr uint32_t size = 0x1400;
}  // namespace bank_layout

class Bank {
public:
    uint32_t hdr = 0;
    uint32_t prog_table = 0, effect_block = 0, effect_table = 0, velocity = 0, curves = 0;
    psxhost::Recorded<uint32_t> music_prog{"the music programs' addresses"};     // of program p (0 = absent)
    psxhost::Recorded<uint32_t> effect_prog{"the effect programs' addresses"};   // of program k (0 = absent)
    psxhost::Recorded<psxhost::Recorded<uint32_t>> sound{"the effect sounds' addresses"};   // [program][tone]

    // Address of music program p's tone t record.
    uint32_t music_tone(uint32_t p, uint32_t t) const { return music_prog[p] + 8 + 16 * t; }
    uint32_t effect_tone(uint32_t k, uint32_t t) const { return effect_prog[k] + 8 + 16 * t; }
    // The effect block's channel record of track n.
    uint32_t effect_chan(uint32_t n) const { return effect_block + 16 + 16 * n; }
};

namespace detail {
inline uint32_t write_program(psxhost::Host& h, uint32_t at, const Program& p) {
    h.write8(at + 0, p.mode);
    h.write8(at + 1, p.volume);
    h.write8(at + 2, p.pan);
    h.write8(at + 3, 0);
    h.write8(at + 4, p.bend_range);
    h.write8(at + 5, p.vib_wave);
    h.write8(at + 6, p.first_key);
    h.write8(at + 7, 0);
    uint32_t t = at + 8;
    for (const Tone& tone : p.tones) {
        h.write8(t + 0, tone.key_low);
        h.write8(t + 1, tone.key_high);
        h.write8(t + 2, tone.root_key);
        h.write8(t + 3, static_cast<uint8_t>(tone.fine_tune));
        h.write16(t + 4, tone.sample);
        h.write16(t + 6, tone.adsr1);
        h.write16(t + 8, tone.adsr2);
        h.write8(t + 10, tone.vol_mode);
        h.write8(t + 11, tone.volume);
        h.write8(t + 12, tone.pan);
        h.write8(t + 13, tone.bend_range);
        h.write8(t + 14, tone.vib_wave);
        h.write8(t + 15, tone.flags);
        t += 16;
    }
    return t;
}

// A program table at `table` (u16 highest program, u16 offsets from the table) with its
// records from `records` on; the addresses of the records go to `out`.
inline uint32_t write_programs(psxhost::Host& h, uint32_t table, uint32_t records,
                               const std::vector<std::optional<Program>>& progs, std::vector<uint32_t>& out) {
    h.write16(table, static_cast<uint16_t>(progs.empty() ? 0 : progs.size() - 1));
    out.assign(progs.size(), 0);
    uint32_t at = records;
    for (size_t p = 0; p < progs.size(); ++p) {
        if (!progs[p]) {
            h.write16(table + 2 + 2 * static_cast<uint32_t>(p), absent);
            continue;
        }
        h.write16(table + 2 + 2 * static_cast<uint32_t>(p), static_cast<uint16_t>(at - table));
        out[p] = at;
        at = write_program(h, at, *progs[p]);
    }
    return at;
}
}  // namespace detail

// Writes the bank at `hdr` (bank_layout::size bytes) and returns its addresses.
inline Bank write_bank(psxhost::Host& h, uint32_t hdr, const BankContents& contents) {
    using namespace region;
    namespace L = bank_layout;
    Bank b;
    b.hdr = hdr;
    h.fill(hdr, L::size, 0);
    h.write32(hdr + snd_bank_hdr::magic, snd_bank_magic);
    b.velocity = hdr + L::velocity;
    b.curves = hdr + L::curves;
    b.prog_table = hdr + L::programs;
    b.effect_block = hdr + L::effect_block;
    b.effect_table = hdr + L::effect_table;
    h.write32(hdr + snd_bank_hdr::velocity_table, L::velocity);
    h.write32(hdr + snd_bank_hdr::voice_table, L::curves);
    h.write32(hdr + snd_bank_hdr::effect_index, L::effect_table);
    h.write32(hdr + snd_bank_hdr::music_block, contents.music.empty() ? snd_no_block : L::programs);
    h.write32(hdr + snd_bank_hdr::chan_table, contents.has_effects ? L::effect_block : snd_no_block);
    // Velocity factors (default: the velocity itself).
    for (uint32_t v = 0; v < 128; ++v)
        h.write8(b.velocity + 2 + v, v < contents.velocity.size() ? contents.velocity[v] : static_cast<uint8_t>(v));
    // Curves: the index, then each curve's bytes.
    uint32_t cat = b.curves + 2 + 2 * static_cast<uint32_t>(contents.curves.size());
    for (size_t w = 0; w < contents.curves.size(); ++w) {
        h.write16(b.curves + 2 + 2 * static_cast<uint32_t>(w), static_cast<uint16_t>(cat - b.curves));
        for (uint8_t byte : contents.curves[w]) h.write8(cat++, byte);
    }
    if (!contents.music.empty())
        detail::write_programs(h, b.prog_table, b.prog_table + 2 + 2 * static_cast<uint32_t>(contents.music.size()),
                               contents.music, b.music_prog);
    // The effect block: program table Q at +400.
    const uint32_t q = b.effect_block + 400;
    detail::write_programs(h, q, q + 2 + 2 * static_cast<uint32_t>(std::max<size_t>(contents.effect_programs.size(), 1)),
                           contents.effect_programs, b.effect_prog);
    // The effect index S: programs, their tone lists, the sounds' event data.
    const uint32_t s = b.effect_table;
    const uint32_t nprog = static_cast<uint32_t>(contents.effect_sounds.size());
    h.write16(s, static_cast<uint16_t>(nprog == 0 ? 0 : nprog - 1));
    uint32_t at = s + 2 + 2 * nprog;
    b.sound.clear();
    for (uint32_t p = 0; p < nprog; ++p)
        b.sound.push_back(psxhost::Recorded<uint32_t>{"the addresses of effect program " + std::to_string(p) + "'s sounds"});
    for (uint32_t p = 0; p < nprog; ++p) {
        const auto& tones = contents.effect_sounds[p];
        if (tones.empty()) {
            h.write16(s + 2 + 2 * p, absent);
            continue;
        }
        at = (at + 1) & ~1u;
        const uint32_t list = at;
        h.write16(s + 2 + 2 * p, static_cast<uint16_t>(list - s));
        h.write16(list, static_cast<uint16_t>(tones.size() - 1));
        at = list + 2 + 2 * static_cast<uint32_t>(tones.size());
        for (size_t t = 0; t < tones.size(); ++t) {
            h.write16(list + 2 + 2 * static_cast<uint32_t>(t), static_cast<uint16_t>(at - s));
            b.sound[p].push_back(at);
            for (uint8_t byte : tones[t]) h.write8(at++, byte);
        }
    }
    return b;
}

// Bank slot `id` as the registration leaves it: registered, the header, the samples' sound-RAM
// address in 8-byte units.
inline void register_bank(psxhost::Host& h, uint32_t id, uint32_t hdr, uint32_t spu_addr8 = 0x202) {
    using namespace region;
    const uint32_t slot = gv_snd_banks + snd_bank_slot_rec::size * id;
    h.write32(slot + snd_bank_slot_rec::in_use, 1);
    h.write32(slot + snd_bank_slot_rec::hdr, hdr);
    h.write32(slot + snd_bank_slot_rec::spu_addr8, spu_addr8);
}

// ---- tunes ----
// One channel record of a sequence header (snd_seq_chan_rec).
struct Chan {
    uint8_t program = 0, volume = 100, pan = 64, modulation = 0, bend = 64, hold = 0, vib_rate = 0, eff_volume = 100;
};

// Delta-time bytes of `value` in `bytes` bytes (1..4), most significant group first.
inline std::vector<uint8_t> delta(uint32_t value, unsigned bytes = 0) {
    if (bytes == 0) {
        bytes = 1;
        while (bytes < 4 && (value >> (7 * bytes)) != 0) ++bytes;
    }
    std::vector<uint8_t> out;
    for (unsigned i = bytes; i-- > 0;) {
        uint8_t b = static_cast<uint8_t>(value >> (7 * i) & 0x7F);
        if (i != 0) b |= 0x80;
        out.push_back(b);
    }
    return out;
}

// A stream of events and delta times.
class Events {
public:
    std::vector<uint8_t> bytes;
    Events& raw(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    Events& wait(uint32_t value, unsigned nbytes = 0) {
        const std::vector<uint8_t> d = delta(value, nbytes);
        bytes.insert(bytes.end(), d.begin(), d.end());
        return *this;
    }
    Events& note_on(uint8_t ch, uint8_t key, uint8_t vel) { return raw({static_cast<uint8_t>(0x90 | ch), key, vel}); }
    Events& note_off(uint8_t ch, uint8_t key, uint8_t vel = 0) {
        return raw({static_cast<uint8_t>(0x80 | ch), key, vel});
    }
    Events& ext_note(uint8_t ch, uint8_t key, uint8_t vel, uint8_t tag) {
        return raw({static_cast<uint8_t>(0xA0 | ch), key, vel, tag});
    }
    Events& ctrl(uint8_t ch, uint8_t number, uint8_t value) {
        return raw({static_cast<uint8_t>(0xB0 | ch), number, value});
    }
    Events& program(uint8_t ch, uint8_t p) { return raw({static_cast<uint8_t>(0xC0 | ch), p}); }
    Events& bend(uint8_t ch, uint8_t b) { return raw({static_cast<uint8_t>(0xE0 | ch), b}); }
    Events& tempo(uint16_t bpm) {
        return raw({0xFF, 0x51, static_cast<uint8_t>(bpm & 0xFF), static_cast<uint8_t>(bpm >> 8)});
    }
    Events& loop(uint8_t ch, uint16_t target, uint8_t count) {
        return raw({static_cast<uint8_t>(0xB0 | ch), cc_loop, static_cast<uint8_t>(target & 0xFF),
                    static_cast<uint8_t>(target >> 8), count});
    }
    Events& end() { return raw({0xFF, 0x2F}); }
    // Offset of the next byte from the start of the stream.
    uint32_t here() const { return static_cast<uint32_t>(bytes.size()); }
};

struct TuneContents {
    uint8_t volume = 127;
    uint16_t resolution = 480, tempo = 120;
    Chan chans[16];
    Events events;
};

// Writes a sequence (header, channel records, events from +272) at `at`; returns the address
// of its first event.
inline uint32_t write_tune(psxhost::Host& h, uint32_t at, const TuneContents& t) {
    using namespace region;
    h.fill(at, snd_seq_hdr::events, 0);
    h.write8(at + snd_seq_hdr::volume, t.volume);
    h.write16(at + snd_seq_hdr::resolution, t.resolution);
    h.write16(at + snd_seq_hdr::tempo, t.tempo);
    h.write32(at + snd_seq_hdr::magic, snd_seq_magic);
    for (uint32_t n = 0; n < snd_channel_count; ++n) {
        const uint32_t c = at + snd_seq_hdr::channels + snd_seq_chan_rec::size * n;
        const Chan& ch = t.chans[n];
        h.write8(c + snd_seq_chan_rec::program, ch.program);
        h.write8(c + snd_seq_chan_rec::volume, ch.volume);
        h.write8(c + snd_seq_chan_rec::pan, ch.pan);
        h.write8(c + snd_seq_chan_rec::modulation, ch.modulation);
        h.write8(c + snd_seq_chan_rec::bend, ch.bend);
        h.write8(c + snd_seq_chan_rec::hold, ch.hold);
        h.write8(c + snd_seq_chan_rec::vib_rate, ch.vib_rate);
        h.write8(c + snd_seq_chan_rec::eff_volume, ch.eff_volume);
    }
    uint32_t e = at + snd_seq_hdr::events;
    for (uint8_t b : t.events.bytes) h.write8(e++, b);
    return at + snd_seq_hdr::events;
}

// Writes a bare event stream (an effect's event data, or any data block) at `at`.
inline void write_events(psxhost::Host& h, uint32_t at, const Events& ev) {
    for (uint8_t b : ev.bytes) h.write8(at++, b);
}

// Track record address and field address.
inline uint32_t track(uint32_t t) { return region::gv_snd_tracks + region::snd_track_rec::size * t; }
inline uint32_t trk(uint32_t t, int16_t field) { return track(t) + static_cast<uint32_t>(field); }
inline uint32_t voice(uint32_t v) { return region::gv_snd_voices + region::snd_voice_rec::size * v; }
inline uint32_t vc(uint32_t v, int16_t field) { return voice(v) + static_cast<uint32_t>(field); }

// Track t as the sequence open and the playback start leave it for the tune at `seq`
// (playing when `play`), with bank `bank`.
inline void open_music_track(psxhost::Host& h, uint32_t t, uint32_t seq, uint32_t bank, bool play = true) {
    using namespace region;
    namespace T = snd_track_rec;
    const uint32_t first = seq + snd_seq_hdr::events;
    h.write8(trk(t, T::in_use), 1);
    h.write8(trk(t, T::fx_active), 0);
    h.write8(trk(t, T::one_shot), 0);
    h.write32(trk(t, T::delta), 0);
    h.write32(trk(t, T::seq_data), seq);
    h.write32(trk(t, T::read_pos), T::first_event);
    h.write8(trk(t, T::bank), static_cast<uint8_t>(bank));
    h.write16(trk(t, T::resolution), h.read16(seq + snd_seq_hdr::resolution));
    h.write16(trk(t, T::tempo), h.read16(seq + snd_seq_hdr::tempo));
    h.write8(trk(t, T::status), h.read8(first));
    h.write8(trk(t, T::run_status), h.read8(first));
    h.write8(trk(t, T::data1), h.read8(first + 1));
    h.write8(trk(t, T::data2), h.read8(first + 2));
    h.write8(trk(t, T::playing), play ? 1 : 0);
}

// Voice v as the clean-up leaves a freed voice: all 0 but track, age, bank, program and tone
// (0xFFFF) and base_key (120).
inline void free_voice(psxhost::Host& h, uint32_t v) {
    using namespace region;
    namespace V = snd_voice_rec;
    h.fill(voice(v), V::size, 0);
    for (int16_t f : {V::track, V::age, V::bank, V::program, V::tone}) h.write16(vc(v, f), 0xFFFF);
    h.write16(vc(v, V::base_key), V::base_key_none);
}

// ---- the parameter-value routine's case table: the mapping the tests play with ----
// Its 15 case targets; parameter k goes to case k for k = 0..14, 15..19 to the common tail
// (the last target).
constexpr uint32_t param_cases[] = {0x80125630, 0x80125640, 0x8012566C, 0x801256A4, 0x801256E0,
                                    0x80125714, 0x80125758, 0x801257A0, 0x801257D8, 0x80125814,
                                    0x80125838, 0x8012584C, 0x80125860, 0x80125874, 0x80125888};
inline void write_param_cases(psxhost::Host& h) {
    for (uint32_t k = 0; k < region::gv_seq_param_case_count; ++k)
        h.write32(region::gv_seq_param_cases + 4 * k, param_cases[k < 15 ? k : 14]);
}

// ---- the image's tables the note paths read ----
// The pitch table: entry i of gv_snd_pitch_table (i = 0..699, the entries the keys, fine tunes
// and bends of the tests reach) = entry(i).
template <class Entry>
inline void write_pitch_table(psxhost::Host& h, Entry entry) {
    for (uint32_t i = 0; i < 700; ++i) h.write16(region::gv_snd_pitch_table + 2 * i, static_cast<uint16_t>(entry(i)));
}
// The 32 pan pairs at gv_snd_pan_pairs: pair k = (4 k, 255 - 4 k), each side told apart.
inline void write_pan_pairs(psxhost::Host& h) {
    for (uint32_t k = 0; k < 32; ++k) {
        h.write8(region::gv_snd_pan_pairs + 2 * k, static_cast<uint8_t>(4 * k));
        h.write8(region::gv_snd_pan_pairs + 2 * k + 1, static_cast<uint8_t>(255 - 4 * k));
    }
}

}  // namespace seq

class SeqHost : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        set_up_sound();
        h.set_reg(reg::gp, region::region_gp);
        h.set_critical(true);
        h.call(region::rg_intr_start_front);   // leaves the critical section
        h.call(region::rg_snd_start);
        seq::write_ctrl_table(h);
        sound->writes.clear();
    }

    uint32_t st(int16_t field) const { return region::gv_snd_state + static_cast<uint32_t>(field); }
    // Every voice freed as the clean-up leaves it.
    void free_all_voices() {
        for (uint32_t v = 0; v < region::snd_voice_count; ++v) seq::free_voice(h, v);
    }
};

}  // namespace region_test
