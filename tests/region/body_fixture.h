// The fighters' host (fighter_fixture.h) with the program data the body geometry reads: the
// key-point vectors, the effect turn matrices, the part parent table, the skeleton's two
// command tables, the limb frame matrix and the limb lengths; and the native arithmetic the
// tests check the routines against (the GTE's vector turn, matrix products).
#pragma once

#include <array>
#include <cstdint>

#include "fighter_fixture.h"
#include "guest/region/body.h"

namespace body_image {

using namespace region;

using Vec3 = std::array<int32_t, 3>;
using Mat3 = std::array<int32_t, 9>;   // row by row, 4.12

// ---- key-point vectors: five (x, y, z, pad) ----
constexpr int16_t key_vectors[5][4] = {
    {10, -20, 30, 0x7171}, {-5, 40, 7, 0x7272}, {3, 9, -11, 0x7373}, {60, 2, -4, 0x7474}, {-8, 16, 24, 0x7575}};

// ---- effect turn matrices: a quarter turn about z, and the rotation (x, y, z) -> (z, x, y) ----
constexpr Mat3 turn_matrix[2] = {{0, -4096, 0, 4096, 0, 0, 0, 0, 4096}, {0, 0, 4096, 4096, 0, 0, 0, 4096, 0}};

// ---- the part parent table: part i hangs on part parent[i] (entry 0 unread) ----
constexpr int16_t part_parent[14] = {0x7777, 0, 1, 2, 1, 4, 1, 6, 0, 8, 9, 0, 11, 12};

inline void write_tables(psxhost::Host& h) {
    for (uint32_t n = 0; n < 5; ++n)
        for (uint32_t c = 0; c < 4; ++c)
            h.write16(gv_key_point_vectors + 8 * n + 2 * c, static_cast<uint16_t>(key_vectors[n][c]));
    for (uint32_t m = 0; m < 2; ++m) {
        for (uint32_t k = 0; k < 9; ++k)
            h.write16(gv_effect_turn_matrices + 32 * m + 2 * k, static_cast<uint16_t>(turn_matrix[m][k]));
        h.write16(gv_effect_turn_matrices + 32 * m + 18, 0);
    }
    for (uint32_t i = 0; i < 14; ++i) h.write16(gv_part_parent_table + 2 * i, static_cast<uint16_t>(part_parent[i]));
}

// ---- native arithmetic ----
inline int32_t sat16(int64_t v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : static_cast<int32_t>(v)); }
// The GTE's turn of an s16 vector (func_8011C944): (M v) >> 12, saturated.
inline Vec3 turn(const Mat3& m, const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = sat16((static_cast<int64_t>(m[3 * i]) * v[0] + static_cast<int64_t>(m[3 * i + 1]) * v[1] +
                      static_cast<int64_t>(m[3 * i + 2]) * v[2]) >> 12);
    return r;
}

}  // namespace body_image

namespace region_test {

class BodyHost : public FighterHost {
protected:
    using Vec3 = body_image::Vec3;
    using Mat3 = body_image::Mat3;

    void SetUp() override {
        FighterHost::SetUp();
        body_image::write_tables(h);
    }
    // Body part n's matrix of player i.
    uint32_t xform(uint32_t i, uint32_t n) const { return player(i) + region_player_rec::xform + 32 * n; }
    void put_matrix(uint32_t at, const Mat3& m, const Vec3& t, uint16_t pad = 0) {
        for (uint32_t k = 0; k < 9; ++k) h.write16(at + 2 * k, static_cast<uint16_t>(m[k]));
        h.write16(at + 18, pad);
        for (uint32_t k = 0; k < 3; ++k) h.write32(at + 20 + 4 * k, static_cast<uint32_t>(t[k]));
    }
    Mat3 rotation_at(uint32_t at) {
        Mat3 m{};
        for (uint32_t k = 0; k < 9; ++k) m[k] = static_cast<int16_t>(h.read16(at + 2 * k));
        return m;
    }
    Vec3 translation_at(uint32_t at) {
        return {static_cast<int32_t>(h.read32(at + 20)), static_cast<int32_t>(h.read32(at + 24)),
                static_cast<int32_t>(h.read32(at + 28))};
    }
    Vec3 s16x3(uint32_t at) { return {s16_at(at), s16_at(at + 2), s16_at(at + 4)}; }
    void put_s16x3(uint32_t at, const Vec3& v) {
        for (uint32_t k = 0; k < 3; ++k) h.write16(at + 2 * k, static_cast<uint16_t>(v[k]));
    }
};

}  // namespace region_test
