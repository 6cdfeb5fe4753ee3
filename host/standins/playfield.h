// The playfield module's data file (the model pack at gv_model_pack) as a synthetic pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/resident/file_load.h"
#include "host/core/host.h"

namespace psxhost {

// A synthetic model pack: a table of 13 u32 entries (entry n's low halfword = the word
// offset of item n; entry 0 is 0), then items 1..12, each 4-byte aligned:
//   1, 2, 3, 5, 7   model data of the resident format (32 bytes of a pattern per item)
//   4, 6, 8         key blocks: u32 n (key_counts), n keys {u16 first, s16 last}, then 16
//                   bytes of model data
//   9, 10           second format: a 24-byte header whose u16 at +0x10 and +0x14 are the
//                   word offsets 8 and 10, then 32 bytes
//   11, 12          instance model data (32 bytes)
struct ModelPack {
    std::vector<uint8_t> bytes;
    uint32_t item[13] = {};                   // guest address of item n (placed at `base`)
};
ModelPack make_model_pack(const uint32_t key_counts[3], uint32_t base = 0x80154000);
// The pack as the file the loader places at its base when a load by `name` is over.
void provide_model_pack(LoadService& loads, const std::string& name, const ModelPack& pack,
                        uint32_t base = 0x80154000);

}  // namespace psxhost
