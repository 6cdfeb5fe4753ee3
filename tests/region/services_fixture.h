// The region host for the small game services: region_main (and region_extra, whose half of
// the angle routine the stick response reaches for negative x) with the synthetic image, gp
// set, and the program data these routines read: the sine table (1.0 = 1024), the length and
// arctangent tables, the effect kinds' life and image tables, the digit divisors and the
// digit font's texture coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/region/services.h"
#include "tests/support/export_checks.h"
#include "vector_fixture.h"

namespace services_image {

using namespace region;

// Effect kind k lives 3 + k frames and is drawn with image 10 + k; kind 7's life is 0.
constexpr uint8_t effect_life_of(uint32_t k) { return k == 7 ? 0 : static_cast<uint8_t>(3 + k); }
constexpr int16_t effect_image_of(uint32_t k) { return static_cast<int16_t>(10 + k); }
// The high byte of each life halfword is not part of the life.
constexpr uint16_t effect_life_word(uint32_t k) { return static_cast<uint16_t>(0xA500 | effect_life_of(k)); }

constexpr int16_t decimal_divisors[4] = {1000, 100, 10, 1};
constexpr uint16_t font_uv = 0x3008;   // the digit font's top left: u 8, v 48
constexpr uint32_t font_uv_at = gv_image_table + image_rec::size * meter_font_image + image_rec::u;

inline void write_divisors(psxhost::Host& h, const int16_t (&d)[4]) {
    for (uint32_t i = 0; i < 4; ++i) h.write16(gv_digit_divisors + 2 * i, static_cast<uint16_t>(d[i]));
}

inline void write_tables(psxhost::Host& h) {
    for (uint32_t i = 0; i < 1024; ++i) h.write16(gv_sine_table + 2 * i, static_cast<uint16_t>(region_image::sine_entry(i)));
    vector_image::write_vector_tables(h);
    for (uint32_t k = 0; k < 8; ++k) {
        h.write16(gv_effect_life_table + 2 * k, effect_life_word(k));
        h.write16(gv_effect_sprite_index_table + 2 * k, static_cast<uint16_t>(effect_image_of(k)));
    }
    write_divisors(h, decimal_divisors);
    h.write16(font_uv_at, font_uv);
}

}  // namespace services_image

namespace region_test {

class ServicesHost : public RegionHost {
protected:
    void SetUp() override {
        set_up({"region_extra"});
        services_image::write_tables(h);
        h.set_reg(psxhost::reg::gp, region::region_gp);
    }
    const psxhost::Module& main_module() const { return *h.modules().front(); }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    bool entered(uint32_t pc) const {
        for (uint32_t e : h.entries())
            if (e == pc) return true;
        return false;
    }
};

}  // namespace region_test
