// A synthetic disc for the region program's start-up and its game modes: the five files main
// loads (the loading screen's two images, the image file, the sound header and sample files,
// the common data), the 42-entry character archive and the selection file, with their names
// written where the program image holds them. Each file is small but well formed, with the
// contents the program's readers take: TIM images for the upload (36 entries of the image
// file, so every picture a screen draws has its descriptor), bank headers with the programs
// and effect sounds the sequencer plays and tunes, the common data's scene models, animation
// table (the fighters' synthetic character with its punch and guard) and alternate vertex
// sets, character files whose models, part lists and joint table the player set-up, the
// skeleton and the model draw read, and LZ-packed preview models the selection screen unpacks
// and draws. Files are built as bytes with offsets, as the disc holds them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fighter_punch_data.h"
#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/render.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "host/core/host.h"
#include "host/testing/iso9660.h"
#include "seq_fixture.h"

namespace region_disc {

using Bytes = std::vector<uint8_t>;

// The names, as the image holds them (each within the room the image gives it).
constexpr uint32_t txt_file_select = 0x80100030;   // the selection file, loaded by the game modes
constexpr const char* kSplashName = "SPLASH.TIM;1";
constexpr const char* kImagesName = "IMG.TIM;1";
constexpr const char* kSeqName = "SOUND.HDR;1";
constexpr const char* kSamplesName = "SOUND.SMP;1";
constexpr const char* kCommonName = "COMMON.DAT;1";
constexpr const char* kSelectName = "SELECT.DAT;1";
constexpr const char* kArchiveName = "CHARS.PAK;1";
constexpr uint32_t kArchiveEntries = 42, kRosterChars = 20;

inline void put32(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
inline void put16(Bytes& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// A file of entries behind a table of u32 offsets (one per entry).
inline Bytes table_file(const std::vector<Bytes>& entries) {
    Bytes f(4 * entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        put32(f, 4 * i, static_cast<uint32_t>(f.size()));
        f.insert(f.end(), entries[i].begin(), entries[i].end());
        while (f.size() % 4) f.push_back(0);
    }
    return f;
}

// A TIM image: pixel mode (0 4-bit with a 16-entry colour table, 2 16-bit), its place in VRAM
// (w in VRAM units) and the colour table's place; pixel halfwords seed + i.
struct Tim {
    uint32_t mode;
    uint16_t x, y, w, h;
    uint16_t clut_x = 0, clut_y = 0;
    uint16_t seed = 0;
};
inline uint16_t tim_pixel(const Tim& t, uint32_t i) { return static_cast<uint16_t>(t.seed + i); }
inline Bytes tim(const Tim& t) {
    Bytes b;
    put32(b, 0, 0x10);
    put32(b, 4, t.mode | (t.mode == 0 ? 8u : 0u));
    size_t at = 8;
    if (t.mode == 0) {   // the colour table block: 16 entries
        put32(b, at, 12 + 32);
        put16(b, at + 4, t.clut_x);
        put16(b, at + 6, t.clut_y);
        put16(b, at + 8, 16);
        put16(b, at + 10, 1);
        for (uint32_t i = 0; i < 16; ++i) put16(b, at + 12 + 2 * i, static_cast<uint16_t>(0x8000 | i));
        at += 12 + 32;
    }
    put32(b, at, 12 + 2u * t.w * t.h);
    put16(b, at + 4, t.x);
    put16(b, at + 6, t.y);
    put16(b, at + 8, t.w);
    put16(b, at + 10, t.h);
    for (uint32_t i = 0; i < static_cast<uint32_t>(t.w) * t.h; ++i) put16(b, at + 12 + 2 * i, tim_pixel(t, i));
    return b;
}

// The loading screen's images (placed by main at (512, 0) and (512, 256)) and the image file's
// entries: entry 1 empty (its offset equal to entry 2's); entries 3..35, the pictures the
// screens, the meter and the players draw, 4-bit images of 16 x 16 pixels laid out in rows of
// 16 from (640, 64), each with its colour table in the row 496 + (i / 16).
constexpr uint32_t kImageEntries = 36;
inline const Tim kSplash[2] = {{2, 0, 0, 4, 2, 0, 0, 0x100}, {2, 0, 0, 4, 2, 0, 0, 0x200}};
inline const Tim kImages[3] = {{0, 640, 0, 2, 4, 0, 480, 0x300}, {2, 0, 0, 1, 1}, {2, 768, 256, 3, 2, 0, 0, 0x400}};
inline Tim picture(uint32_t i) {
    return {0, static_cast<uint16_t>(640 + 8 * (i % 16)), static_cast<uint16_t>(64 + 32 * (i / 16)), 4, 16,
            static_cast<uint16_t>(16 * (i % 16)), static_cast<uint16_t>(496 + i / 16), static_cast<uint16_t>(0x1000 * i)};
}
inline Tim image_entry(uint32_t i) { return i < 3 ? kImages[i] : picture(i); }
inline Bytes image_file() {
    Bytes f(4 * kImageEntries, 0);
    for (uint32_t i = 0; i < kImageEntries; ++i) {
        put32(f, 4 * i, static_cast<uint32_t>(f.size()));
        if (i == 1) continue;   // empty: its offset is entry 2's
        const Bytes e = tim(image_entry(i));
        f.insert(f.end(), e.begin(), e.end());
    }
    return f;
}

// The sound header file: the two banks' headers, then tunes 0 and 1 (entries 2 and 3); the
// sample file: each bank's samples, bytes 0x40 x bank + 7 i.
constexpr uint32_t kFxSampleBytes = 0x200, kMusicSampleBytes = 0x300;
inline uint8_t sample_byte(uint32_t bank, uint32_t i) { return static_cast<uint8_t>(0x40 * bank + 7 * i); }
// A bank header as the sequencer builders lay it out (seq_fixture.h): 16 music programs (the
// tunes' channels use programs 0..15) and, for the game's sounds (sound n plays effect
// program n, tone n & 3: region_image.h), 24 effect programs of four tones, each one extended
// note of effect program 0 held for two ticks. Built at `at` in the host's RAM (before the
// program runs: the area is cleared again) and read back.
constexpr uint32_t kEffectSounds = 24, kEffectTones = 4;
constexpr uint32_t kBankScratch = 0x801C0000;
inline Bytes bank_header(psxhost::Host& h, uint32_t samples) {
    namespace seq = region_test::seq;
    seq::BankContents c;
    c.music.assign(region::snd_channel_count, seq::Program{});
    c.effect_programs.assign(1, seq::Program{});
    const Bytes note = seq::Events().ext_note(0, 60, 100, 0).wait(16).ext_note(0, 60, 0, 0).wait(0).end().bytes;
    c.effect_sounds.assign(kEffectSounds, std::vector<Bytes>(kEffectTones, note));
    const uint32_t at = kBankScratch;
    seq::write_bank(h, at, c);
    h.write32(at + region::snd_bank_hdr::sample_size, samples);
    const Bytes b = h.read_bytes(at, seq::bank_layout::size);
    h.fill(at, seq::bank_layout::size, 0);
    return b;
}
inline Bytes sequence(uint8_t volume) {
    Bytes b(region::snd_seq_hdr::events + 8, 0);
    b[region::snd_seq_hdr::volume] = volume;
    put16(b, region::snd_seq_hdr::resolution, 480);
    put16(b, region::snd_seq_hdr::tempo, 120);
    put32(b, region::snd_seq_hdr::magic, region::snd_seq_magic);
    for (uint32_t n = 0; n < region::snd_channel_count; ++n) {
        b[region::snd_seq_hdr::channels + 16 * n] = static_cast<uint8_t>(n);          // program
        b[region::snd_seq_hdr::channels + 16 * n + 1] = static_cast<uint8_t>(64 + n);  // volume
    }
    const uint8_t events[] = {0xFF, 0x51, 120, 0, 0xFF, 0xFF, 0x7F};   // a tempo, then a long wait
    for (size_t i = 0; i < sizeof events; ++i) b[region::snd_seq_hdr::events + i] = events[i];
    return b;
}
inline Bytes samples(uint32_t bank, uint32_t n) {
    Bytes b(n);
    for (uint32_t i = 0; i < n; ++i) b[i] = sample_byte(bank, i);
    return b;
}

// ---- models ----
// A poly_model of `parts` squares, each four vertices (half size `half`, at `z` in its part's
// frame) and two flat quads of colour `rgb` with opposite windings, so that one of them faces
// the viewer from either side: the vertex array from +32, one group of flat quads after it.
constexpr uint16_t kFlatQuadType = 13;                       // group type: flat quads
constexpr uint32_t kFlatQuadPacket = 24, kFlatQuadStride = 64, kFlatQuadOffsets = 48;
inline Bytes poly_model(uint32_t parts, int16_t half, int16_t z, uint32_t rgb) {
    const uint32_t vertices = 4 * parts, records = 2 * parts, at_vertices = 32;
    const uint32_t at_group = at_vertices + 8 * vertices;
    Bytes m(at_group + 4 + kFlatQuadStride * records, 0);
    put16(m, region::poly_model::vertex_count, static_cast<uint16_t>(vertices));
    put32(m, region::poly_model::vertices, at_vertices);
    put32(m, region::poly_model::group_count, 1);
    put32(m, region::poly_model::groups, at_group);
    const int16_t corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (uint32_t v = 0; v < vertices; ++v) {
        put16(m, at_vertices + 8 * v, static_cast<uint16_t>(corner[v % 4][0] * half));
        put16(m, at_vertices + 8 * v + 2, static_cast<uint16_t>(corner[v % 4][1] * half));
        put16(m, at_vertices + 8 * v + 4, static_cast<uint16_t>(z));
    }
    put16(m, at_group + region::poly_group::count, static_cast<uint16_t>(records));
    put16(m, at_group + region::poly_group::type, kFlatQuadType);
    const uint32_t order[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
    for (uint32_t q = 0; q < records; ++q) {
        const uint32_t rec = at_group + region::poly_group::records + kFlatQuadStride * q;
        for (uint32_t b = 0; b < 2; ++b) {   // the packet of each display buffer
            put32(m, rec + kFlatQuadPacket * b, 0x05000000u);
            put32(m, rec + kFlatQuadPacket * b + 4, 0x28000000u | (rgb & 0xFFFFFF));
        }
        for (uint32_t k = 0; k < 4; ++k) put32(m, rec + kFlatQuadOffsets + 4 * k, 4 * (4 * (q / 2) + order[q % 2][k]));
    }
    return m;
}

// ---- the common data file ----
// Three sub-blocks behind their offsets: the scene models (gv_anim_block: u32 offsets from the
// block's start, model n from offset n to offset n + 1), the animation table (gv_anim_table:
// u32 offsets from the table's start) and the alternate vertex sets (gv_model_block: u32
// offsets, set n at the block + word n - 1 + 4).
constexpr uint32_t kSceneModels = 16;
inline uint32_t scene_colour(uint32_t n) { return 0x204060u + 0x0C0804u * n; }
inline Bytes scene_block() {
    std::vector<Bytes> models;
    for (uint32_t n = 0; n < kSceneModels; ++n)
        models.push_back(poly_model(1 + n % 3, static_cast<int16_t>(160 + 16 * n), 0, scene_colour(n)));
    Bytes b(4 * (kSceneModels + 1), 0);
    for (uint32_t n = 0; n < kSceneModels; ++n) {
        put32(b, 4 * n, static_cast<uint32_t>(b.size()));
        b.insert(b.end(), models[n].begin(), models[n].end());
    }
    put32(b, 4 * kSceneModels, static_cast<uint32_t>(b.size()));
    return b;
}
// The animations: the fighters' synthetic character (fighter_fixture.h: animations 0..3 and
// its scripts' numbers) with the punch and the guard (fighter_punch_data.h: 9 and 10); every
// other number of the table plays the guard, so each animation a routine asks for is one.
constexpr uint32_t kAnimations = 48;
inline Bytes anim_bytes(uint32_t i) {
    using namespace fighter_image;
    namespace A = region::anim_rec;
    const bool sample = i < anim_count;
    const uint32_t anim = sample ? i : (i == punch_image::anim_jab ? punch_image::anim_jab : punch_image::anim_guard);
    const uint32_t keys = sample ? static_cast<uint32_t>(anim_frames[i])
                                 : static_cast<uint32_t>(anim == punch_image::anim_jab ? punch_image::jab_keys : punch_image::guard_keys);
    Bytes a(A::data + A::entry_size * anim_entries * keys, 0);
    put16(a, A::frames, static_cast<uint16_t>(keys));
    put16(a, A::entries, anim_entries);
    for (uint32_t k = 0; k < keys; ++k)
        for (uint32_t e = 0; e < anim_entries; ++e)
            for (uint32_t c = 0; c < 6; ++c) {
                const int16_t v = sample ? anim_value(i, k, e, c) : (c < 3 ? punch_image::entry_offset(anim, k, e)[c] : 0);
                put16(a, A::data + A::entry_size * (anim_entries * k + e) + 2 * c, static_cast<uint16_t>(v));
            }
    return a;
}
inline Bytes anim_table() {
    std::vector<Bytes> anims;
    for (uint32_t i = 0; i < kAnimations; ++i) anims.push_back(anim_bytes(i));
    return table_file(anims);
}
// Alternate vertex sets 1..4: four vertices each, a little wider than a part's own square.
constexpr uint32_t kAltSets = 4;
inline Bytes alt_block() {
    Bytes b(4 * kAltSets, 0);
    for (uint32_t n = 0; n < kAltSets; ++n) {
        put32(b, 4 * n, static_cast<uint32_t>(b.size()) - 4);
        Bytes v = poly_model(1, static_cast<int16_t>(20 + 4 * n), 0, 0);
        b.insert(b.end(), v.begin() + 32, v.begin() + 64);   // the vertex array alone
    }
    return b;
}
inline Bytes common_file() { return table_file({scene_block(), anim_table(), alt_block()}); }

// ---- the character archive ----
// Archive entry n (2 c + slot for character c, 40 and 41 the challenger): word 0 the offset of
// the character's poly_model (data[0] in the file block, data[1] in its working copy), word 1
// the offset of its part list (data[2]: s16 part count, then per part i at 2 + 10 i its vertex
// count and, from 6 + 10 i, its joint offset x, y, z - all 0, every part hanging on part 0 as
// the fighters' character has it), word 2 the entry; the model: 14 squares of half size 14 in
// the entry's colour. The archive: its entry table (42 pairs of offset and size) in the first
// sector, each entry on its own sector.
constexpr uint32_t kCharParts = 14, kCharPartVertices = 4;
constexpr uint32_t kCharModelAt = 0x100, kCharPartsAt = 0x40, kCharFileBytes = 0x1000;
// The joint table: part i's offset from part 0 (every part hangs on part 0: the image's joint
// commands and part parents are 0), stored with x and z negated as the skeleton takes them.
// The hit point (part 2) and the gloves (parts 5 and 6) stand 60 above part 0; glove 0 80 to
// the side, glove 1 kReach[c & 1] ahead: an even character's reach is the distance of the two
// hit points as the round starts (its glove 1 on the other's hit point), an odd one's half
// of it.
using JointOffset = std::array<int16_t, 3>;
constexpr int16_t kReach[2] = {236, 118};
constexpr uint32_t kHitPart = 2, kGlove0Part = 5, kGlove1Part = 6;
inline JointOffset joint_offset(uint32_t c, uint32_t part) {
    switch (part) {
        case kHitPart: return {0, -60, 0};
        case kGlove0Part: return {80, -60, 0};
        case kGlove1Part: return {0, -60, static_cast<int16_t>(-kReach[c & 1])};
        default: return {0, 0, 0};
    }
}
// Entry n's colour (0x00BBGGRR): red and green by the character, blue by the slot.
inline uint32_t char_colour(uint32_t n) {
    const uint32_t c = n / 2;
    return (0x30u + 8u * c) | ((0xF0u - 10u * c) << 8) | ((n & 1 ? 0x40u : 0xC0u) << 16);
}
inline Bytes character_entry(uint32_t n) {
    Bytes b(kCharFileBytes, 0);
    put32(b, 0, kCharModelAt);
    put32(b, 4, kCharPartsAt);
    put32(b, 8, n);
    put16(b, kCharPartsAt, kCharParts);
    for (uint32_t i = 0; i < kCharParts; ++i) {
        put16(b, kCharPartsAt + 2 + 10 * i, kCharPartVertices);
        const JointOffset j = joint_offset(n / 2, i);
        for (uint32_t c = 0; c < 3; ++c) put16(b, kCharPartsAt + 6 + 10 * i + 2 * c, static_cast<uint16_t>(j[c]));
    }
    const Bytes m = poly_model(kCharParts, 14, 0, char_colour(n));
    std::copy(m.begin(), m.end(), b.begin() + kCharModelAt);
    return b;
}
// The head of entry n: its first 64 bytes (the offset words and the start of the part list),
// what a check of a slot's first bytes compares.
constexpr uint32_t kCharHeadBytes = 64;
inline Bytes character_file(uint32_t n) {
    const Bytes b = character_entry(n);
    return Bytes(b.begin(), b.begin() + kCharHeadBytes);
}
inline Bytes archive() {
    Bytes a(2048, 0);
    for (uint32_t n = 0; n < kArchiveEntries; ++n) {
        const Bytes c = character_entry(n);
        put32(a, 8 * n, static_cast<uint32_t>(a.size()));
        put32(a, 8 * n + 4, static_cast<uint32_t>(c.size()));
        a.insert(a.end(), c.begin(), c.end());
        a.resize((a.size() + 2047) / 2048 * 2048, 0);
    }
    return a;
}

// ---- the selection file ----
// s32 offsets per roster character to LZ blocks (s32 unpacked size, a word, then groups of a
// flag byte and eight tokens; here every token a literal) of its preview model: a poly_model of
// four squares in the character's colour, its unpacked size within the selection screen's
// buffer (10752 bytes).
inline Bytes lz_literals(const Bytes& data) {
    Bytes b;
    put32(b, 0, static_cast<uint32_t>(data.size()));
    put32(b, 4, 0);
    for (size_t i = 0; i < data.size(); i += 8) {
        b.push_back(0x00);
        for (size_t k = i; k < i + 8 && k < data.size(); ++k) b.push_back(data[k]);
    }
    return b;
}
inline Bytes preview_model(uint32_t c) { return poly_model(4, static_cast<int16_t>(120 + 4 * c), 0, char_colour(2 * c)); }
inline Bytes preview_lz(uint32_t c) { return lz_literals(preview_model(c)); }
inline Bytes select_file() {
    std::vector<Bytes> e;
    for (uint32_t c = 0; c < kRosterChars; ++c) e.push_back(preview_lz(c));
    return table_file(e);
}

// The disc's files in the root directory, and their names in the program image.
inline void lay_out(psxhost::IsoImage& iso, psxhost::Host& h) {
    iso.add_file("\\SPLASH.TIM", table_file({tim(kSplash[0]), tim(kSplash[1])}));
    iso.add_file("\\IMG.TIM", image_file());
    iso.add_file("\\SOUND.HDR", table_file({bank_header(h, kFxSampleBytes), bank_header(h, kMusicSampleBytes), sequence(100),
                                           sequence(90)}));
    iso.add_file("\\SOUND.SMP", table_file({samples(0, kFxSampleBytes), samples(1, kMusicSampleBytes)}));
    iso.add_file("\\COMMON.DAT", common_file());
    iso.add_file("\\CHARS.PAK", archive());
    iso.add_file("\\SELECT.DAT", select_file());
}
inline void write_names(psxhost::Host& h) {
    using namespace region;
    h.write_string(txt_file_splash, kSplashName);
    h.write_string(txt_file_images, kImagesName);
    h.write_string(txt_file_seq, kSeqName);
    h.write_string(txt_file_samples, kSamplesName);
    h.write_string(txt_file_common, kCommonName);
    h.write_string(txt_file_select, kSelectName);
    h.write8(gv_char_file_name, 0);
    h.write8(gv_char_file_name + 1, 0);
    h.write_string(gv_char_file_name + 2, kArchiveName);
}

}  // namespace region_disc
