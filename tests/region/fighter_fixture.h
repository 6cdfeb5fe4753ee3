// The reference host set up for the fighters of the region program: region_main loaded (with
// region_extra when a test asks), the synthetic image, and the program data the
// fighter code reads: the sine table (1.0 = 1024), the length and arctangent tables, the
// rest pose, the records' root matrix, the image descriptors of the records' primitives, the
// opponent table, the game's sound table and the fighters' sound-number tables, the effect
// tables, one synthetic character (its files, an animation table with four animations and a
// few scripts), and the two records as the player set-up leaves them (written here, the
// set-up is not run).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "region_host.h"

namespace fighter_image {

using namespace region;

// ---- tables of other parts of the program ----
constexpr uint32_t length_table = 0x8012CD6C;     // s16[1025]: sqrt(1024^2 + i^2)
constexpr uint32_t atan_table = 0x8012D774;       // s16[1025]: atan(i / 1024), 4096 a turn
constexpr uint32_t opponent_table = 0x8012E7E8;   // 32-byte entries; +12 s16 the phase reload
constexpr uint32_t opponent_entries = 8;
constexpr uint32_t effect_table = 0x801685C8;     // 8 records of 40 bytes
constexpr uint32_t effect_life = 0x8012CB28;      // u16 per kind, the low byte the life
constexpr uint32_t effect_image = 0x8012CB38;     // s16 per kind: image number
constexpr uint32_t count_sounds = 0x8012C9DC;     // u16[8]: count calls, sound numbers less 16
constexpr uint32_t clash_sounds = 0x8012C9EC;     // u16[8]: glove clashes, less 8
constexpr uint32_t follow_sounds = 0x8012C9FC;    // u16[8]: follow-ups of heavy hits, less 16

inline int16_t length_entry(uint32_t i) {
    return static_cast<int16_t>(std::lround(std::sqrt(1024.0 * 1024.0 + static_cast<double>(i) * i)));
}
inline int16_t atan_entry(uint32_t i) {
    return static_cast<int16_t>(std::lround(std::atan(static_cast<double>(i) / 1024.0) * 4096.0 / 6.283185307179586));
}
// Opponent-table entry n: its phase reload (+12) is 60 + 10 n; the other bytes 0.
constexpr int16_t opponent_phase(uint32_t n) { return static_cast<int16_t>(60 + 10 * n); }
// Sound tables: entry k of the count calls and of the follow-ups is k % 7 (sounds 16..22),
// of the clashes k (sounds 8..15); all of them play in the image's sound table.
constexpr uint16_t count_sound(uint32_t k) { return static_cast<uint16_t>(k % 7); }
constexpr uint16_t clash_sound(uint32_t k) { return static_cast<uint16_t>(k); }
constexpr uint16_t follow_sound(uint32_t k) { return static_cast<uint16_t>(6 - k % 7); }
// Effect kind k lives 4 + k frames and is drawn with image 20 + k.
constexpr uint8_t effect_life_of(uint32_t k) { return static_cast<uint8_t>(4 + k); }
constexpr int16_t effect_image_of(uint32_t k) { return static_cast<int16_t>(20 + k); }

// ---- the rest pose and the root matrix ----
// Rest pose entry k, halfword c (x, y, z, fourth): a pattern the copies can be told by.
constexpr int16_t rest_pose_value(uint32_t k, uint32_t c) {
    return static_cast<int16_t>(c == 3 ? 0x0100 + k : (c == 1 ? -static_cast<int32_t>(16 * k) - 3 : static_cast<int32_t>(8 * k + c)));
}
// The root matrix record: the identity rotation, the pad 0x55AA, translation (17, -34, 51).
constexpr int16_t root_rotation[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
constexpr uint16_t root_pad = 0x55AA;
constexpr int32_t root_translation[3] = {17, -34, 51};

// ---- image descriptors 6 and 8 (gv_image_table) ----
// Halfwords +0 texture page, +2 colour table, +8..+14 the corners' texture coordinates
// (u low byte, v high byte); descriptor 8's corner 2 of the odd quads (+12) and corner 3 have
// v of 128 or more.
constexpr uint16_t image6[8] = {0x0106, 0x7F80, 0, 0, 0x4000, 0x401F, 0x5F00, 0x5F1F};
constexpr uint16_t image8[8] = {0x0108, 0x7FC0, 0, 0, 0x2010, 0x203F, 0x9010, 0x903F};

// ---- the synthetic character ----
// Character files and second blocks: the offset words the set-up reads.
constexpr uint32_t file_word0[2] = {0x100, 0x180}, file_word1[2] = {0x40, 0x48};
constexpr uint32_t block_word0[2] = {0x20, 0x28};
constexpr uint32_t char_file[2] = {gv_char_data, char_file1};
constexpr uint32_t char_block[2] = {char_block0, char_block1};

// The animation table at anim_table_base: word i the offset of animation i from the table.
// Animation i: anim_frames[i] frames of anim_entries entries (12 bytes: three s16 offsets,
// three s16 angles), entry value anim_value.
constexpr uint32_t anim_table_base = 0x80180000;
constexpr uint32_t anim_count = 4;
constexpr int16_t anim_frames[anim_count] = {10, 4, 1, 2};
constexpr uint32_t anim_entries = 15;
constexpr uint32_t anim_offset[anim_count] = {0x40, 0x800, 0xC00, 0xD00};
constexpr uint32_t anim_at(uint32_t i) { return anim_table_base + anim_offset[i]; }
constexpr int16_t anim_value(uint32_t anim, uint32_t frame, uint32_t entry, uint32_t c) {
    return static_cast<int16_t>(c < 3 ? static_cast<int32_t>(4 * entry + frame + 64 * anim) * (c == 1 ? -1 : 1)
                                      : static_cast<int32_t>(32 * entry + 8 * frame + 256 * anim + 64 * (c - 3)));
}

// Scripts (u16 streams) at fixed places after the animations.
struct Script {
    uint32_t at;
    std::vector<uint16_t> halves;
};
// Flags 0; animation 1 at speed 32, mark 3, animation 2 at speed 64, then a jump back to the
// first index (six halfwords back from the position after the jump).
inline const Script script_loop{0x80184000, {0x0000, 1, 32, 0x8003, 2, 64, 0xFFFA}};
// Flags 0x000F with x 10, y -27, z -128, heading 0xF800; animation 3 at speed 16, then the end.
inline const Script script_end{0x80184040, {0x000F, 10, 0xFFE5, 0xFF80, 0xF800, 3, 16, 0x8101}};
// Flags 0x0003 with x 5, y 6; two marks, animation 0 at speed 24, mark 0xFF, animation 1 at
// speed 8, the end.
inline const Script script_marks{0x80184080, {0x0003, 5, 6, 0x8007, 0x8002, 0, 24, 0x80FF, 1, 8, 0x81FF}};
// Flags 0 and an end entry at once.
inline const Script script_empty{0x801840C0, {0x0000, 0x8100}};
inline const Script* const scripts[] = {&script_loop, &script_end, &script_marks, &script_empty};
// Guest address of halfword k of a script.
inline uint32_t script_half(const Script& s, uint32_t k) { return s.at + 2 * k; }

inline void write_tables(psxhost::Host& h) {
    for (uint32_t i = 0; i < 1024; ++i) h.write16(gv_sine_table + 2 * i, static_cast<uint16_t>(region_image::sine_entry(i)));
    for (uint32_t i = 0; i <= 1024; ++i) {
        h.write16(length_table + 2 * i, static_cast<uint16_t>(length_entry(i)));
        h.write16(atan_table + 2 * i, static_cast<uint16_t>(atan_entry(i)));
    }
    for (uint32_t n = 0; n < 24; ++n)
        h.write16(region_image::game_sound_table + 2 * n, region_image::sound_table_entry(n));
    for (uint32_t n = 0; n < opponent_entries; ++n) {
        for (uint32_t o = 0; o < 32; o += 2) h.write16(opponent_table + 32 * n + o, 0);
        h.write16(opponent_table + 32 * n + 12, static_cast<uint16_t>(opponent_phase(n)));
    }
    for (uint32_t k = 0; k < 8; ++k) {
        h.write16(count_sounds + 2 * k, count_sound(k));
        h.write16(clash_sounds + 2 * k, clash_sound(k));
        h.write16(follow_sounds + 2 * k, follow_sound(k));
        h.write16(effect_life + 2 * k, effect_life_of(k));
        h.write16(effect_image + 2 * k, static_cast<uint16_t>(effect_image_of(k)));
    }
    for (uint32_t k = 0; k < 17; ++k)
        for (uint32_t c = 0; c < 4; ++c) h.write16(gv_rest_pose + 8 * k + 2 * c, static_cast<uint16_t>(rest_pose_value(k, c)));
    for (uint32_t i = 0; i < 9; ++i) h.write16(gv_player_root_matrix + 2 * i, static_cast<uint16_t>(root_rotation[i]));
    h.write16(gv_player_root_matrix + 18, root_pad);
    for (uint32_t i = 0; i < 3; ++i) h.write32(gv_player_root_matrix + 20 + 4 * i, static_cast<uint32_t>(root_translation[i]));
    for (uint32_t k = 0; k < 8; ++k) {
        h.write16(gv_image_table + 16 * image_quads_b + 2 * k, image6[k]);
        h.write16(gv_image_table + 16 * image_quads_a + 2 * k, image8[k]);
    }
}

inline void write_character(psxhost::Host& h) {
    for (uint32_t p = 0; p < 2; ++p) {
        h.write32(char_file[p], file_word0[p]);
        h.write32(char_file[p] + 4, file_word1[p]);
        h.write32(char_block[p], block_word0[p]);
    }
    for (uint32_t i = 0; i < anim_count; ++i) {
        h.write32(anim_table_base + 4 * i, anim_offset[i]);
        const uint32_t a = anim_at(i);
        h.write16(a + anim_rec::frames, static_cast<uint16_t>(anim_frames[i]));
        h.write16(a + anim_rec::entries, anim_entries);
        for (uint32_t f = 0; f < static_cast<uint32_t>(anim_frames[i]); ++f)
            for (uint32_t e = 0; e < anim_entries; ++e)
                for (uint32_t c = 0; c < 6; ++c)
                    h.write16(a + anim_rec::data + anim_rec::entry_size * (anim_entries * f + e) + 2 * c,
                              static_cast<uint16_t>(anim_value(i, f, e, c)));
    }
    for (const Script* s : scripts)
        for (uint32_t k = 0; k < s->halves.size(); ++k) h.write16(s->at + 2 * k, s->halves[k]);
    h.write32(gv_anim_table, anim_table_base);
}

inline uint32_t player(uint32_t i) { return gv_region_players + region_player_size * i; }

// The two records as the player set-up leaves them for figures of modes mode0 and mode1 with
// the ports (0, 1) (gv_title_flag 0), except the GPU primitives (quads, draw modes and HUD
// tiles), which are left 0: tests that need them run the set-up. The opponent state is the
// one its set-up leaves for the selector 0 outside the count state (entry 1 of the table).
inline void write_records(psxhost::Host& h, int16_t mode0 = 0, int16_t mode1 = 0) {
    namespace P = region_player_rec;
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t r = player(i);
        h.fill(r, region_player_size, 0);
        h.write16(r + P::flags, player_flags_setup);
        h.write16(r + P::mode, static_cast<uint16_t>(i == 0 ? mode0 : mode1));
        h.write16(r + P::index, i);
        h.write16(r + P::place + 4, static_cast<uint16_t>(i == 0 ? place_z0 : (mode1 < mode_tall ? place_z1 : place_z1_tall)));
        h.write16(r + P::heading, i == 0 ? 0 : static_cast<uint16_t>(heading1));
        h.write32(r + P::hud_vals, health_full);
        h.write32(r + P::hud_vals + 4, health_full);
        h.write32(r + P::data, char_file[i] + file_word0[i]);
        h.write32(r + P::data + 4, char_block[i] + block_word0[i]);
        h.write32(r + P::data + 8, char_file[i] + file_word1[i]);
        h.write32(r + P::anim, anim_at(0));
        for (uint32_t m = 0; m < 2; ++m) {
            for (uint32_t k = 0; k < 9; ++k) h.write16(r + P::matrix + 32 * m + 2 * k, static_cast<uint16_t>(root_rotation[k]));
            h.write16(r + P::matrix + 32 * m + 18, root_pad);
            for (uint32_t k = 0; k < 3; ++k)
                h.write32(r + P::matrix + 32 * m + 20 + 4 * k, static_cast<uint32_t>(root_translation[k]));
        }
        h.write32(r + P::cpu, opponent_table + 32);
        h.write16(r + P::cpu + 12, static_cast<uint16_t>(opponent_phase(1)));
        h.write16(r + P::port, i);
    }
    h.write16(gv_down_count, 0);
    h.write16(gv_count_display, 0);
}

}  // namespace fighter_image

namespace region_test {

using namespace region;

class FighterHost : public RegionHost {
protected:
    void SetUp() override { set_up_fighters({}); }

    // region_main (and the fragments named), the image, the fighter data and
    // both records; gp = the region program's; the scene and control words 0.
    void set_up_fighters(std::vector<const char*> fragments) {
        set_up(std::move(fragments));
        fighter_image::write_tables(h);
        fighter_image::write_character(h);
        fighter_image::write_records(h);
        h.set_reg(psxhost::reg::gp, region_gp);
        h.write16(gv_scene_flags, 0);
        h.write16(gv_ctrl_flags, 0);
        h.write16(gv_control_freeze, 0);
        h.write16(gv_round_score, 0);
        h.write16(gv_title_flag, 0);
    }

    static uint32_t player(uint32_t i) { return fighter_image::player(i); }
    int32_t s16_at(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    int32_t field16(uint32_t i, int32_t offset) { return s16_at(player(i) + static_cast<uint32_t>(offset)); }
    uint32_t field32(uint32_t i, int32_t offset) { return h.read32(player(i) + static_cast<uint32_t>(offset)); }
    void set16(uint32_t i, int32_t offset, int32_t v) { h.write16(player(i) + static_cast<uint32_t>(offset), static_cast<uint32_t>(v) & 0xFFFF); }
    void set32(uint32_t i, int32_t offset, uint32_t v) { h.write32(player(i) + static_cast<uint32_t>(offset), v); }
    uint32_t calls(uint32_t pc) const { return static_cast<uint32_t>(h.calls_to(pc).size()); }
};

}  // namespace region_test
