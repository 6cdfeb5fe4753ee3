// The synthetic character's fighting animations: a straight punch of the second glove and a
// guard, with the two round-start scripts that put player 0 on the punch and player 1 on the
// guard. They are added to the character of fighter_fixture.h (animation table words 9 and 10,
// data after the scripts there) and written by write_punch_character.
//
// Why these shapes: in the rest (scene flags & 0x500 = 0x100) the frame step poses both
// bodies through 0x8010A5FC at the same root (0, 0, 128), facing 2048, from the animation
// alone; the glove passes do not run there, and in the fight the bodies are built from the
// records (write_fight_bodies below). In the rest the control points the opponent code steers
// do not move the gloves (they only enter the punch's strength: the punching arm's extension
// and the other hand's height). So the distance between the fighters, and whether a glove reaches
// the other's hit point, is the animations' data. Every angle of both animations is 0, so each
// part keeps the root's rotation (a half turn about y); with the part parent table and the
// key-point vectors the fighters' fixture leaves at 0, every part hangs on part 0 and each key
// point is its part's translation. The pose negates the stored x and z and the half turn
// negates them back, so the stored offsets are world offsets: a part's world position is
// (0, 0, 128) + entry 0 + entry 1 (part 0), plus entry 1 + c for part c: entry 3 gives the hit
// point (part 2), entries 6 and 7 the gloves (parts 5 and 6).
#pragma once

#include <array>
#include <cstdint>

#include "fighter_fixture.h"
#include "guest/region/body.h"
#include "guest/region/opponent.h"

namespace punch_image {

using namespace region;
using Offset = std::array<int16_t, 3>;

constexpr uint32_t anim_jab = 9, anim_guard = 10;                // animation table words
constexpr uint32_t jab_offset = 0x5000, guard_offset = 0x5200;   // from the table's base
constexpr uint32_t jab_at = fighter_image::anim_table_base + jab_offset;
constexpr uint32_t guard_at = fighter_image::anim_table_base + guard_offset;
constexpr uint32_t entries = 15;

// Both bodies: part 0 stands 60 above its animated root, the hit point 20 above part 0.
constexpr Offset body_offset = {0, -60, 0};
constexpr Offset hit_offset = {0, -20, 0};

// Player 0's animated root 100 toward -z, player 1's 100 toward +z: the hit points lie at
// (0, -80, 28) and (0, -80, 228), 200 apart.
constexpr Offset jab_root = {0, 0, -100};
constexpr Offset guard_root = {0, 0, 100};

// The punch: two keys. Glove 1 drawn back 600 behind part 0 (key 0), then on the other
// player's hit point (key 1, the last key, held for its 128 positions before the animation
// wraps back to key 0). At the speed of a fighter at full health (16 positions a frame) the
// glove stays on the target for 8 frames, jumps back 800 and closes by 100 a frame over the
// next 8, out of reach (38) until it is on the target again: one landed punch every 16
// frames, at a closing speed of 100. Glove 0 keeps its guard beside the body.
constexpr int16_t jab_keys = 2;
constexpr Offset jab_glove0 = {-50, -30, 10};
constexpr Offset jab_glove1[jab_keys] = {{0, -20, -600}, {0, -20, 200}};

// The guard: one key, both gloves 60 to the sides of the hit point, out of the punch's path
// (63 from it, the gloves' clash distance 20) and 200 from player 0's hit point.
constexpr int16_t guard_keys = 1;
constexpr Offset guard_glove[2] = {{-60, -40, 0}, {60, -40, 0}};

// Round-start scripts: no placement, the animation at speed 16, the end.
inline const fighter_image::Script script_jab{0x80185400, {0x0000, anim_jab, 16, 0x8100}};
inline const fighter_image::Script script_guard{0x80185410, {0x0000, anim_guard, 16, 0x8100}};

// The offset of entry e of key k, as stored and as it acts in the world.
inline Offset entry_offset(uint32_t anim, uint32_t key, uint32_t e) {
    const bool jab = anim == anim_jab;
    switch (e) {
        case 0: return jab ? jab_root : guard_root;
        case 1: return body_offset;
        case 3: return hit_offset;
        case 6: return jab ? jab_glove0 : guard_glove[0];
        case 7: return jab ? jab_glove1[key] : guard_glove[1];
        default: return {0, 0, 0};
    }
}

inline void write_anim(psxhost::Host& h, uint32_t anim, uint32_t offset, int16_t keys) {
    const uint32_t at = fighter_image::anim_table_base + offset;
    h.write32(fighter_image::anim_table_base + 4 * anim, offset);
    h.write16(at + anim_rec::frames, static_cast<uint16_t>(keys));
    h.write16(at + anim_rec::entries, entries);
    for (uint32_t k = 0; k < static_cast<uint32_t>(keys); ++k)
        for (uint32_t e = 0; e < entries; ++e) {
            const uint32_t entry = at + anim_rec::data + anim_rec::entry_size * (entries * k + e);
            const Offset o = entry_offset(anim, k, e);
            for (uint32_t c = 0; c < 3; ++c) {
                h.write16(entry + 2 * c, static_cast<uint16_t>(o[c]));
                h.write16(entry + 6 + 2 * c, 0);
            }
        }
}

// ---- the bodies in the fight ----
// In the fight (scene flags & 0x500 = 0) the frame step builds each body from its record
// (0x8010AC5C): the root at place + the facing turning pose[1], and the parts by the command
// table gv_joint_cmd_table from the character's joint table (data[2]: entry of part i at
// +6 + 10 i, s16 x, y, z, acting with x and z negated, turned by the root). The synthetic
// table gives the points the glove passes read: part 2 (the hit point) rotated on the root
// with pose[0] and no offset, parts 5 and 6 (the gloves) displaced from the root by their joint
// offset plus pose[8] and pose[9], the arms the standing pose moves with control points A and
// B; every other part is skipped (kind 0x300). The computer opponent (profile entry 1, the
// one the player set-up gives outside the count state) starts part 1 (control vector 1, point
// B, glove 1) at once and again when it runs out; part 0 never starts, so glove 0 keeps its
// guard. Character 0's glove 1 sits where the strike carries it through player 1's hit point;
// character 1's gloves hang 300 behind its body, out of player 0's reach, and far from player
// 0's gloves (no clash).
constexpr uint16_t cmd_rotate = 0x0000, cmd_displace = 0x0100, cmd_skip = 0x0300;
constexpr uint32_t part_hit = 2, part_glove0 = 5, part_glove1 = 6, parts = 13;
constexpr uint16_t pose_arm_a = 7, pose_arm_b = 8;             // k: displaced by pose[k + 1]
constexpr Offset fight_glove[2][2] = {{{0, 0, 0}, {30, 50, -100}},   // character 0: the punch
                                      {{0, 0, 300}, {0, 0, 300}}};  // character 1: held back
namespace C = region_cpu_profile_rec;
constexpr uint16_t cpu_start_chance[2] = {0, 512};              // of 512: part 1 always starts
constexpr uint16_t cpu_rearm = 512, cpu_idle_shift = 2;

inline void write_fight_bodies(psxhost::Host& h) {
    uint32_t at = gv_joint_cmd_table;
    for (uint32_t i = 1; i <= parts; ++i) {
        const bool glove = i == part_glove0 || i == part_glove1;
        h.write16(at, i == part_hit ? cmd_rotate : glove ? cmd_displace : cmd_skip);
        at += 2;
        if (i == part_hit || glove) {
            h.write16(at, i == part_hit ? 0 : i == part_glove0 ? pose_arm_a : pose_arm_b);
            at += 2;
        }
    }
    for (uint32_t p = 0; p < 2; ++p) {
        const uint32_t joints = fighter_image::char_file[p] + fighter_image::file_word1[p];
        for (uint32_t g = 0; g < 2; ++g)
            for (uint32_t c = 0; c < 3; ++c)
                h.write16(joints + 6 + 10 * (part_glove0 + g) + 2 * c, static_cast<uint16_t>(fight_glove[p][g][c]));
    }
    const uint32_t profile = fighter_image::opponent_table + C::size;
    h.write16(profile + C::active_shift, 0);
    h.write16(profile + C::idle_shift, cpu_idle_shift);
    h.write16(profile + C::start_chance, cpu_start_chance[0]);
    h.write16(profile + C::start_chance + 2, cpu_start_chance[1]);
    h.write16(profile + C::rearm_chance, cpu_rearm);
}

inline void write_punch_character(psxhost::Host& h) {
    write_anim(h, anim_jab, jab_offset, jab_keys);
    write_anim(h, anim_guard, guard_offset, guard_keys);
    for (const fighter_image::Script* s : {&script_jab, &script_guard})
        for (uint32_t k = 0; k < s->halves.size(); ++k) h.write16(s->at + 2 * k, s->halves[k]);
}

}  // namespace punch_image
