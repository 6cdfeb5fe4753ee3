// The launcher's side of launch_rec, the parameter block at the start of the scratchpad: a
// block written before a run as the region program itself writes it (its tag, the values,
// the checksum that makes the 64 halfwords from +0x02 sum to 0) or damaged on purpose
// afterwards, and the values read back after main has returned.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "guest/region/main.h"
#include "host/core/host.h"

namespace region_launch {

using namespace region;

constexpr char kTag[] = "REGIONv1";   // the program's tag (gv_launch_tag) of the synthetic image
constexpr uint16_t kDefaultChars[5] = {3, 7, 11, 2, 9};   // gv_default_chars of the synthetic image

// The image's words the block depends on: the tag and the default characters.
inline void write_image_words(psxhost::Host& h) {
    h.write_string(gv_launch_tag, kTag);
    for (uint32_t i = 0; i < 5; ++i) h.write16(gv_default_chars + 2 * i, kDefaultChars[i]);
}

// The launcher's side of launch_rec: a block as main writes it (tag, values, checksum) or
// damaged on purpose.
struct Launch {
    uint16_t flags = 0;
    uint16_t values = 0;
    uint16_t param16 = 2000, param18 = 50, param30 = 5;
    uint16_t chars[20] = {3, 7, 11, 2, 9};
    uint16_t best_ko[20] = {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,
                            1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024};
    bool operator==(const Launch&) const = default;
};

inline uint16_t block_sum(psxhost::Host& h) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < launch_rec::summed_halves; ++i) sum += h.read16(launch_block + launch_rec::summed + 2 * i);
    return static_cast<uint16_t>(sum);
}

inline void write_launch(psxhost::Host& h, const Launch& l, std::string_view tag = kTag) {
    h.fill(launch_block, launch_rec::size, 0);
    h.write16(launch_block + launch_rec::flags, l.flags);
    h.write_bytes(launch_block + launch_rec::tag, tag.data(), tag.size());
    h.write16(launch_block + launch_rec::values, l.values);
    h.write16(launch_block + launch_rec::param16, l.param16);
    h.write16(launch_block + launch_rec::param18, l.param18);
    h.write16(launch_block + launch_rec::param30, l.param30);
    for (uint32_t i = 0; i < saved_chars; ++i) {
        h.write16(launch_block + launch_rec::chars + 4 * i, l.chars[i]);
        h.write16(launch_block + launch_rec::best_ko + 4 * i, l.best_ko[i]);
    }
    h.write16(launch_block + launch_rec::checksum, static_cast<uint16_t>(0 - block_sum(h)));
}

// The block as it stands (after a run): its values, and whether main would take it.
inline Launch read_launch(psxhost::Host& h) {
    Launch l;
    l.flags = h.read16(launch_block + launch_rec::flags);
    l.values = h.read16(launch_block + launch_rec::values);
    l.param16 = h.read16(launch_block + launch_rec::param16);
    l.param18 = h.read16(launch_block + launch_rec::param18);
    l.param30 = h.read16(launch_block + launch_rec::param30);
    for (uint32_t i = 0; i < saved_chars; ++i) {
        l.chars[i] = h.read16(launch_block + launch_rec::chars + 4 * i);
        l.best_ko[i] = h.read16(launch_block + launch_rec::best_ko + 4 * i);
    }
    return l;
}
inline bool launch_valid(psxhost::Host& h, std::string_view tag = kTag) {
    const auto t = h.read_bytes(launch_block + launch_rec::tag, launch_rec::tag_bytes);
    for (size_t i = 0; i < launch_rec::tag_bytes; ++i) {
        const uint8_t want = i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0;
        if (t[i] != want) return false;
    }
    return block_sum(h) == 0;
}

}  // namespace region_launch
