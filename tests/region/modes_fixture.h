// The fighter host (fighter_fixture.h) with what the game modes, the series' ladder and the
// attract run read beyond it: the characters' strengths, the ranking table read back by row,
// the unlocked list with its records, and a scripted generator for cases that need chosen
// jitter (the program's own generator otherwise runs).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/game_services.h"
#include "guest/region/main.h"
#include "guest/region/modes.h"
#include "tests/support/export_checks.h"

namespace region_test {

using namespace region;

struct Row {
    int16_t character = 0, wins = 0, losses = 0, kos = 0;
    bool operator==(const Row&) const = default;
};
using Ranking = std::array<Row, ranking_rows>;

inline std::ostream& operator<<(std::ostream& o, const Row& r) {
    return o << "{" << r.character << ", " << r.wins << ", " << r.losses << ", " << r.kos << "}";
}

class ModesHost : public FighterHost {
protected:
    std::deque<uint16_t> draws;   // the scripted generator's values, in order

    const psxhost::Module& module() const { return *h.modules()[0]; }

    void set_strengths(const std::array<int16_t, roster_size>& s) {
        for (uint32_t i = 0; i < roster_size; ++i) h.write16(gv_char_strength + 2 * i, static_cast<uint16_t>(s[i]));
    }
    // The generator answers the values in `draws` (0 once they run out).
    void script_draws() {
        h.stand_in(rg_rand_next, [this](psxhost::Host& x) {
            uint16_t v = 0;
            if (!draws.empty()) {
                v = draws.front();
                draws.pop_front();
            }
            x.ret(static_cast<uint32_t>(static_cast<int16_t>(v)));
        }, "scripted generator");
    }

    Row row(uint32_t k) {
        const uint32_t a = gv_ranking + ranking_size * k;
        return {static_cast<int16_t>(h.read16(a + ranking_rec::character)), static_cast<int16_t>(h.read16(a + ranking_rec::wins)),
                static_cast<int16_t>(h.read16(a + ranking_rec::losses)), static_cast<int16_t>(h.read16(a + ranking_rec::kos))};
    }
    Ranking ranking() {
        Ranking t;
        for (uint32_t k = 0; k < ranking_rows; ++k) t[k] = row(k);
        return t;
    }
    void put_ranking(const Ranking& t) {
        for (uint32_t k = 0; k < ranking_rows; ++k) {
            const uint32_t a = gv_ranking + ranking_size * k;
            h.write16(a + ranking_rec::character, static_cast<uint16_t>(t[k].character));
            h.write16(a + ranking_rec::wins, static_cast<uint16_t>(t[k].wins));
            h.write16(a + ranking_rec::losses, static_cast<uint16_t>(t[k].losses));
            h.write16(a + ranking_rec::kos, static_cast<uint16_t>(t[k].kos));
        }
    }

    // The unlocked list: its count and its entries with their records.
    struct Unlocked {
        int16_t count = 0;
        std::vector<int16_t> chars, best;
        bool operator==(const Unlocked&) const = default;
    };
    void put_unlocked(const std::vector<int16_t>& chars, const std::vector<int16_t>& best, int16_t count) {
        for (uint32_t i = 0; i < unlocked_max; ++i) {
            h.write16(gv_unlocked_chars + 2 * i, i < chars.size() ? static_cast<uint16_t>(chars[i]) : 0xEEEE);
            h.write16(gv_best_ko + 2 * i, i < best.size() ? static_cast<uint16_t>(best[i]) : 0xEEEE);
        }
        h.write16(gv_param30, static_cast<uint16_t>(count));
    }
    Unlocked unlocked(uint32_t entries) {
        Unlocked u;
        u.count = static_cast<int16_t>(s16_at(gv_param30));
        for (uint32_t i = 0; i < entries; ++i) {
            u.chars.push_back(static_cast<int16_t>(s16_at(gv_unlocked_chars + 2 * i)));
            u.best.push_back(static_cast<int16_t>(s16_at(gv_best_ko + 2 * i)));
        }
        return u;
    }
};

}  // namespace region_test
