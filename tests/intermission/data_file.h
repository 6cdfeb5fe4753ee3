// A synthetic variant data file for the intermission tests, laid out at gv_inter_data
// (0x80154000) as the root's file load would leave it: the header of word offsets, the
// data of model slots 0 and 1, their animation blocks, the model table, the instance list
// and the cue table.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/intermission/records.h"
#include "host/core/host.h"

namespace imtest {

struct Instance {
    uint16_t model, word_1c, x, y, z;
};
struct AnimEntry {
    uint16_t first;
    int16_t last;
};

struct DataFile {
    std::vector<Instance> instances;
    int64_t count = -1;                    // the count word; -1: instances.size()
    std::vector<AnimEntry> anims0 = {{0, 4}, {5, 9}, {10, 10}};
    std::vector<AnimEntry> anims1 = {{20, 22}};
    std::vector<int16_t> cues = {30, 80};

    // Word offsets of the parts (each header word's high half is set too: only the low
    // 16 bits count).
    static constexpr uint32_t model0 = 0x10, model1 = 0x14, anim0 = 0x20, anim1 = 0x30,
                              table = 0x40, models = 0x48, cue = 0x60, list = 0x80;
    static constexpr uint32_t at(uint32_t words) { return gv_inter_data + 4 * words; }
    static constexpr uint32_t model_data(uint32_t m) { return at(models) + 16 * m; }   // model m's data
    static constexpr uint32_t anim_table(int slot) { return at(slot == 0 ? anim0 : anim1) + 4; }

    void lay(psxhost::Host& h) const {
        const uint32_t header[8] = {0xABCD0000, model0, model1, anim0, anim1, table, list, cue};
        for (uint32_t k = 0; k < 8; ++k) h.write32(gv_inter_data + 4 * k, header[k] | (k ? 0x55550000u : 0u));
        for (uint32_t k = 0; k < 4; ++k) {
            h.write32(at(model0) + 4 * k, 0x10000 + k);
            h.write32(at(model1) + 4 * k, 0x20000 + k);
        }
        lay_anims(h, at(anim0), anims0);
        lay_anims(h, at(anim1), anims1);
        // Model table: word m + 1 = words from the table to model m's data (4 models).
        for (uint32_t m = 0; m < 4; ++m) {
            h.write32(at(table) + 4 * (m + 1), 0x77770000u | (models - table + 4 * m));
            h.write32(model_data(m), 0xFFFFFFFF);
        }
        const uint32_t n = count < 0 ? static_cast<uint32_t>(instances.size()) : static_cast<uint32_t>(count);
        h.write32(at(list), n);
        for (size_t i = 0; i < instances.size(); ++i) {
            const uint32_t r = at(list) + 4 + 12 * static_cast<uint32_t>(i);
            const Instance& d = instances[i];
            h.write16(r + 0, d.model);
            h.write16(r + 2, d.word_1c);
            h.write16(r + 4, d.x);
            h.write16(r + 6, d.y);
            h.write16(r + 8, d.z);
            h.write16(r + 10, 0xEEEE);
        }
        h.write32(at(cue), static_cast<uint32_t>(cues.size()));
        for (size_t i = 0; i < cues.size(); ++i) {
            h.write16(at(cue) + 4 + 8 * static_cast<uint32_t>(i), 0x9999);
            h.write16(at(cue) + 4 + 8 * static_cast<uint32_t>(i) + 2, static_cast<uint16_t>(cues[i]));
        }
    }

private:
    static void lay_anims(psxhost::Host& h, uint32_t a, const std::vector<AnimEntry>& e) {
        h.write32(a, static_cast<uint32_t>(e.size()));
        for (size_t k = 0; k < e.size(); ++k) {
            h.write16(a + 4 + 4 * static_cast<uint32_t>(k), e[k].first);
            h.write16(a + 6 + 4 * static_cast<uint32_t>(k), static_cast<uint16_t>(e[k].last));
        }
    }
};

}  // namespace imtest
