// area06's debris pool as the runs over real frames look at it: the sixteen records with their
// matrices laid out, the live ones, and the records whose markers res_draw_model linked into the
// frame's ordering table.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "guest/area06/breakable.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"

namespace area06test {

constexpr uint32_t kDebrisMatrices = 0x801E0000;   // record i's matrix at +32 i

inline uint32_t piece(unsigned i) { return area06::gv_debris_pool + area06::debris_size * i; }
inline bool is_piece(uint32_t record) {
    return record >= area06::gv_debris_pool && record < piece(area06::debris_count) &&
           (record - area06::gv_debris_pool) % area06::debris_size == 0;
}
inline void lay_debris_matrices(psxhost::Host& h) {
    for (unsigned i = 0; i < area06::debris_count; ++i)
        h.write32(piece(i) + area06::debris_rec::matrix, kDebrisMatrices + 32 * i);
}
inline std::set<uint32_t> all_pieces() {
    std::set<uint32_t> s;
    for (unsigned i = 0; i < area06::debris_count; ++i) s.insert(piece(i));
    return s;
}
// The records with frames left.
inline unsigned live_debris(psxhost::Host& h) {
    unsigned n = 0;
    for (unsigned i = 0; i < area06::debris_count; ++i) n += h.read8(piece(i) + area06::debris_rec::life) != 0;
    return n;
}
// The frame's model markers, decoded from the current buffer's ordering table: each one's
// record and the table entry it is linked at.
inline std::vector<std::pair<uint32_t, int>> drawn_markers(psxhost::Host& h) {
    std::vector<std::pair<uint32_t, int>> v;
    for (const psxhost::GpuPrim& p : psxhost::walk_frame(h, h.read32(gv_main + main_rec::buf_index) & 1))
        if (!p.words.empty()) v.push_back({0x80000000u | (p.words[0] & 0xFFFFFF), p.ot_entry});
    return v;
}

}  // namespace area06test
