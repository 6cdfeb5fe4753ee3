#include "host/standins/playfield.h"

namespace psxhost {

ModelPack make_model_pack(const uint32_t key_counts[3], uint32_t base) {
    ModelPack pack;
    std::vector<uint8_t>& b = pack.bytes;
    b.assign(13 * 4, 0);
    auto put16 = [&b](uint32_t at, uint32_t v) {
        b[at] = v & 0xFF;
        b[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](uint32_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    auto pattern = [&b](uint32_t n, uint32_t item) {
        for (uint32_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(item * 16 + i));
    };
    for (uint32_t n = 1; n <= 12; ++n) {
        const uint32_t at = static_cast<uint32_t>(b.size());
        put16(4 * n, at / 4);
        pack.item[n] = base + at;
        if (n == 4 || n == 6 || n == 8) {
            const uint32_t keys = key_counts[(n - 4) / 2];
            b.resize(at + 4 + 4 * keys);
            put32(at, keys);
            for (uint32_t k = 0; k < keys; ++k) {
                put16(at + 4 + 4 * k, 10 * k);
                put16(at + 6 + 4 * k, 10 * k + 9);
            }
            pattern(16, n);
        } else if (n == 9 || n == 10) {
            b.resize(at + 24);
            put16(at + 0x10, 8);
            put16(at + 0x14, 10);
            pattern(32, n);
        } else {
            pattern(32, n);
        }
    }
    return pack;
}

void provide_model_pack(LoadService& loads, const std::string& name, const ModelPack& pack, uint32_t base) {
    loads.files[name] = LoadService::File{base, pack.bytes};
}

}  // namespace psxhost
