// The fighter host (fighter_fixture.h) with what the cameras, the effect sprites and the hit
// meter read beyond it: the meter's digit divisors, digit steps and the two sprite
// descriptors of its HUD, and helpers that ask the program's own GTE library for the
// rotation of three angles and the turn of a vector, the figures a camera builds on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"
#include "guest/region/hit_meter.h"
#include "tests/support/export_checks.h"

namespace meter_image {

using namespace region;

// The meter's digit divisors (decimal) and those of the packet set-up (another set, so that
// a test tells them apart), the digit steps of the two rows.
constexpr int16_t divisors[4] = {1000, 100, 10, 1};
constexpr int16_t divisors_init[4] = {512, 64, 8, 1};
constexpr uint8_t steps_top[4] = {12, 13, 14, 15};
constexpr uint8_t steps_bottom[4] = {10, 11, 9, 8};
// Sprites 15 (the digit font) and 16 (the panel): page, colour table, corners' coordinates.
constexpr uint16_t font_desc[8] = {0x0119, 0x7D00, 16, 16, 0x3008, 0x3010, 0x4008, 0x4010};
constexpr uint16_t panel_desc[8] = {0x019A, 0x7E40, 32, 96, 0x0004, 0x0044, 0x6004, 0x6044};

inline void write_tables(psxhost::Host& h) {
    for (uint32_t i = 0; i < 4; ++i) {
        h.write16(gv_digit_divisors + 2 * i, static_cast<uint16_t>(divisors[i]));
        h.write16(gv_digit_divisors_init + 2 * i, static_cast<uint16_t>(divisors_init[i]));
        h.write8(gv_digit_steps_top + i, steps_top[i]);
        h.write8(gv_digit_steps_bottom + i, steps_bottom[i]);
    }
    for (uint32_t k = 0; k < 8; ++k) {
        h.write16(gv_image_table + image_rec::size * meter_font_image + 2 * k, font_desc[k]);
        h.write16(gv_image_table + image_rec::size * meter_panel_image + 2 * k, panel_desc[k]);
    }
}

}  // namespace meter_image

namespace region_test {

using Rotation = std::array<int32_t, 9>;
struct Vec3 {
    int32_t x, y, z;
    bool operator==(const Vec3&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Vec3& v) { return o << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

class MeterHost : public FighterHost {
protected:
    static constexpr uint32_t kScratch = 0x801F0000;   // angles, a matrix and vectors of the figures

    void SetUp() override {
        FighterHost::SetUp();
        meter_image::write_tables(h);
    }
    const psxhost::Module& module() const { return *h.modules()[0]; }

    // The rotation the program's own library builds from three angles.
    Rotation rotation_of(int16_t ax, int16_t ay, int16_t az) {
        h.write16(kScratch + 0, static_cast<uint16_t>(ax));
        h.write16(kScratch + 2, static_cast<uint16_t>(ay));
        h.write16(kScratch + 4, static_cast<uint16_t>(az));
        h.call(rg_rotation_xyz, {kScratch, kScratch + 16});
        return rotation(kScratch + 16);
    }
    // R v >> 12 by the program's library (saturated to s16), R the rotation at m.
    Vec3 turned(const Rotation& m, Vec3 v) {
        for (uint32_t i = 0; i < 9; ++i) h.write16(kScratch + 64 + 2 * i, static_cast<uint16_t>(m[i]));
        h.write16(kScratch + 112, static_cast<uint16_t>(v.x));
        h.write16(kScratch + 114, static_cast<uint16_t>(v.y));
        h.write16(kScratch + 116, static_cast<uint16_t>(v.z));
        h.call(rg_rotate_v16, {kScratch + 64, kScratch + 112, kScratch + 120});
        return {s16_at(kScratch + 120), s16_at(kScratch + 122), s16_at(kScratch + 124)};
    }
    Rotation rotation(uint32_t m) {
        Rotation r{};
        for (uint32_t i = 0; i < 9; ++i) r[i] = s16_at(m + 2 * i);
        return r;
    }
    Vec3 translation(uint32_t m) {
        return {static_cast<int32_t>(h.read32(m + 20)), static_cast<int32_t>(h.read32(m + 24)), static_cast<int32_t>(h.read32(m + 28))};
    }
    void set_translation(uint32_t m, Vec3 t) {
        h.write32(m + 20, static_cast<uint32_t>(t.x));
        h.write32(m + 24, static_cast<uint32_t>(t.y));
        h.write32(m + 28, static_cast<uint32_t>(t.z));
    }
    Vec3 angles() { return {s16_at(gv_camera_vec), s16_at(gv_camera_vec + 2), s16_at(gv_camera_vec + 4)}; }
    void place(uint32_t i, int16_t x, int16_t y, int16_t z) {
        set16(i, region_player_rec::place + 0, x);
        set16(i, region_player_rec::place + 2, y);
        set16(i, region_player_rec::place + 4, z);
    }
    static Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
};

}  // namespace region_test
