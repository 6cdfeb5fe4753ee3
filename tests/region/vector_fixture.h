// The region program's vector tables for the tests of the angle and length routines: the
// length tables in 1/1024 and 1/256, the arctangent table and the squares of the square
// root's steps, rounded to the nearest integer as the program's data holds them.
#pragma once

#include <cmath>
#include <cstdint>

#include "guest/region/vector.h"
#include "region_host.h"

namespace vector_image {

using namespace region;

inline int16_t hypot_entry(uint32_t i) { return static_cast<int16_t>(std::lround(std::hypot(1024.0, static_cast<double>(i)))); }
inline int16_t hypot256_entry(uint32_t i) { return static_cast<int16_t>(std::lround(std::hypot(256.0, static_cast<double>(i)))); }
inline uint16_t atan_entry(uint32_t i) {
    return static_cast<uint16_t>(std::lround(std::atan(static_cast<double>(i) / 1024.0) * 4096.0 / 6.283185307179586));
}

inline void write_vector_tables(psxhost::Host& h) {
    for (uint32_t i = 0; i <= 1024; ++i) {
        h.write16(gv_hypot_table + 2 * i, static_cast<uint16_t>(hypot_entry(i)));
        h.write16(gv_atan_table + 2 * i, atan_entry(i));
    }
    for (uint32_t i = 0; i <= 256; ++i) h.write16(gv_hypot_table_256 + 2 * i, static_cast<uint16_t>(hypot256_entry(i)));
    for (uint32_t k = 0; k <= static_cast<uint32_t>(square_levels); ++k) h.write32(gv_square_table + 4 * k, 1u << (2 * k));
}

}  // namespace vector_image
