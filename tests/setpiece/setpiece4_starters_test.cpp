// setpiece4's two starters: the ring effect sequence's (func_8013D810) and a chain's
// (func_8013DE38), in the reference host.
#include "setpiece4_fixture.h"

namespace sp4test {
namespace {

constexpr uint32_t kPoint = 0x80175001;   // an odd address: the points may lie anywhere
const uint8_t kPointBytes[8] = {0x10, 0x02, 0xF0, 0xFF, 0x34, 0x12, 0xAB, 0xCD};   // x 0x210, y -16, z 0x1234

class Stage4Starters : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        for (uint32_t i = 0; i < 8; ++i) h.write8(kPoint + i, kPointBytes[i]);
    }
};

TEST_F(Stage4Starters, EffectStartsOnlyWhileOff) {
    for (uint8_t state : {0, 1, 2, 3}) {
        h.fill(sp4_effect, 72, 0x66);
        h.write8(sp4_effect + sp4_effect_rec::state, state);
        h.call(start_effect, {kPoint});
        if (state == 0) {
            EXPECT_EQ(h.read8(sp4_effect + sp4_effect_rec::state), 1u);
            EXPECT_EQ(h.read16(sp4_effect + sp4_effect_rec::counter), 50u);
            for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(sp4_effect + i), kPointBytes[i]) << i;
        } else {
            EXPECT_EQ(h.read8(sp4_effect + sp4_effect_rec::state), state);
            EXPECT_EQ(h.read16(sp4_effect + sp4_effect_rec::counter), 0x6666u);
            EXPECT_EQ(h.read32(sp4_effect), 0x66666666u);
        }
    }
}

TEST_F(Stage4Starters, ChainTakesTheFirstFreeRecord) {
    struct Case {
        uint8_t active[4];
        int started;
    };
    const Case cases[] = {{{0, 0, 0, 0}, 0}, {{2, 0, 1, 0}, 1}, {{3, 3, 3, 0}, 3}, {{1, 2, 3, 1}, -1}};
    for (uint32_t i = 0; i < 8; ++i) h.write8(kMode + sp4_mode_rec::aim_point + i, static_cast<uint8_t>(0xA0 + i));
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 4; ++k) {
            h.fill(sp4_chain(k), sp4_chain_rec::size, 0x77);
            h.write8(sp4_chain(k) + sp4_chain_rec::active, c.active[k]);
        }
        h.call(start_chain, {sp4_entity(0), kPoint});
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t ch = sp4_chain(k);
            if (static_cast<int>(k) != c.started) {
                EXPECT_EQ(h.read8(ch + sp4_chain_rec::active), c.active[k]);
                EXPECT_EQ(h.read32(ch + sp4_chain_rec::body), 0x77777777u);
                continue;
            }
            EXPECT_EQ(h.read8(ch + sp4_chain_rec::active), 1u);
            EXPECT_EQ(h.read16(ch + sp4_chain_rec::level), 1u);
            EXPECT_EQ(h.read32(ch + sp4_chain_rec::body), 0u) << "no body of a former use";
            EXPECT_EQ(h.read16(ch + sp4_chain_rec::goal + 0), 0x0210u);
            EXPECT_EQ(s16(ch + sp4_chain_rec::goal + 2), -16 + 192);
            EXPECT_EQ(h.read16(ch + sp4_chain_rec::goal + 4), 0x1234u);
            EXPECT_EQ(h.read16(ch + sp4_chain_rec::goal + 6), 0xCDABu);
            for (uint32_t p = 0; p < 8; ++p) {
                for (uint32_t i = 0; i < 8; ++i) {
                    EXPECT_EQ(h.read8(ch + sp4_chain_rec::points + 8 * p + i), 0xA0u + i) << "point " << p;
                }
            }
            EXPECT_EQ(h.read16(ch + sp4_chain_rec::vel), 0x7777u) << "the rest is the pass's";
            EXPECT_EQ(h.read8(ch + sp4_chain_rec::width), 0x77u);
        }
    }
}

}  // namespace
}  // namespace sp4test
