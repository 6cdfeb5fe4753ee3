// A synthetic disc for the region program's start-up and its game modes: the five files main
// loads (the loading screen's two images, the image file, the sound header and sample files,
// the common data), the 42-entry character archive and the selection file, with their names
// written where the program image holds them. Each file is small but well formed: TIM images
// the upload takes, bank headers and sequences the sound driver accepts, character files and
// LZ-packed preview models.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "host/core/host.h"
#include "host/testing/iso9660.h"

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
// entries: entry 1 empty (its offset equal to entry 2's).
inline const Tim kSplash[2] = {{2, 0, 0, 4, 2, 0, 0, 0x100}, {2, 0, 0, 4, 2, 0, 0, 0x200}};
inline const Tim kImages[3] = {{0, 640, 0, 2, 4, 0, 480, 0x300}, {2, 0, 0, 1, 1}, {2, 768, 256, 3, 2, 0, 0, 0x400}};
inline Bytes image_file() {
    Bytes f(12, 0);
    Bytes e0 = tim(kImages[0]), e2 = tim(kImages[2]);
    put32(f, 0, 12);
    put32(f, 4, 12 + static_cast<uint32_t>(e0.size()));
    put32(f, 8, 12 + static_cast<uint32_t>(e0.size()));
    f.insert(f.end(), e0.begin(), e0.end());
    f.insert(f.end(), e2.begin(), e2.end());
    return f;
}

// The sound header file: the two banks' headers, then tunes 0 and 1 (entries 2 and 3); the
// sample file: each bank's samples, bytes 0x40 x bank + 7 i.
constexpr uint32_t kFxSampleBytes = 0x200, kMusicSampleBytes = 0x300;
inline uint8_t sample_byte(uint32_t bank, uint32_t i) { return static_cast<uint8_t>(0x40 * bank + 7 * i); }
inline Bytes bank_header(uint32_t samples) {
    Bytes b(64, 0);
    put32(b, region::snd_bank_hdr::sample_size, samples);
    put32(b, region::snd_bank_hdr::magic, region::snd_bank_magic);
    put32(b, region::snd_bank_hdr::music_block, region::snd_no_block);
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

// The common data file: three sub-blocks (animations, the animation table, models).
inline Bytes common_file() { return table_file({Bytes(16, 0xA1), Bytes(16, 0xA2), Bytes(16, 0xA3)}); }

// Archive entry n: a character file of 64 bytes, its first two words offsets into it, the
// rest naming the entry. The archive: its entry table (42 pairs of offset and size) in the
// first sector, each entry on its own sector.
inline Bytes character_file(uint32_t n) {
    Bytes b(64, static_cast<uint8_t>(n));
    put32(b, 0, 16);
    put32(b, 4, 32);
    return b;
}
inline Bytes archive() {
    Bytes a(2048 * (1 + kArchiveEntries), 0);
    for (uint32_t n = 0; n < kArchiveEntries; ++n) {
        const Bytes c = character_file(n);
        put32(a, 8 * n, 2048 * (1 + n));
        put32(a, 8 * n + 4, static_cast<uint32_t>(c.size()));
        std::copy(c.begin(), c.end(), a.begin() + 2048 * (1 + n));
    }
    return a;
}

// The selection file: s32 offsets per roster character to LZ-packed preview models, each
// eight literal bytes (the character's number and 0x50 + k).
inline Bytes preview_lz(uint32_t c) {
    Bytes b = {8, 0, 0, 0, 0, 0, 0, 0, 0x00};
    for (uint32_t k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>(k == 0 ? c : 0x50 + k));
    return b;
}
inline Bytes select_file() {
    std::vector<Bytes> e;
    for (uint32_t c = 0; c < kRosterChars; ++c) e.push_back(preview_lz(c));
    return table_file(e);
}

// The disc's files in the root directory, and their names in the program image.
inline void lay_out(psxhost::IsoImage& iso) {
    iso.add_file("\\SPLASH.TIM", table_file({tim(kSplash[0]), tim(kSplash[1])}));
    iso.add_file("\\IMG.TIM", image_file());
    iso.add_file("\\SOUND.HDR", table_file({bank_header(kFxSampleBytes), bank_header(kMusicSampleBytes), sequence(100),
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
