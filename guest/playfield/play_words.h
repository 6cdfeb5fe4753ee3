// Guest words of the playfield module used by the play set-up, gameplay loop A and the
// quit prompt that guest/playfield/records.h does not name yet.
#pragma once

#include <cstdint>

#include "guest/playfield/records.h"

// (words of the model pack)
// The pack begins with a table of u32 entries; entry n's low halfword is the word offset of
// item n: item n lies at gv_model_pack + 4 * (u16 at gv_model_pack + 4 n).
constexpr uint32_t pack_item_player_model = 1;     // items 1, 2: the two ships
constexpr uint32_t pack_item_template = 3;         // items 3 + 2k, 4 + 2k: model and key block of kinds 0..2
constexpr uint32_t pack_item_second_format = 9;    // items 9, 10: kinds 3, 4
constexpr uint32_t pack_item_instance = 11;        // items 11, 12: the instances
constexpr uint32_t pack_items = 12;

// (words of the second model format)
// A 24-byte header; its u16 at +0x10 and +0x14 are word offsets from the model's start.
struct second_model {
    static constexpr uint32_t header_size = 0x18;
    static constexpr uint32_t offset_c = 0x10;      // becomes binding word +0x0C
    static constexpr uint32_t offset_8 = 0x14;      // becomes binding word +0x08
};

// (words of the kind key blocks)
// u32 count n, then n key entries of 4 bytes, then the model data.
struct key_block {
    static constexpr uint32_t count = 0x00;
    static constexpr uint32_t keys = 0x04;
    static constexpr uint32_t key_size = 4;
};
