// area04's effect column task (0x80142810): every call, whatever the task's step, 20 effects
// of kind 5 spread over a box on the task's scene entry - x and z uniform in 256 steps over
// the entry's base vector, y in 20 layers from -2336 toward the entry's height (step capped
// at 1768) - with three advances of gv_rand_seed per effect.
#include <cstdint>
#include <vector>

#include "tests/area04/gimmick_fixture.h"

using namespace psxhost;
using namespace a04test;

namespace {

using Effect = EffectService::Effect;

struct Entry {
    int16_t x, y, z, ext_x, ext_z;
};

uint16_t advance(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }

// The column as laid out from the seed: effect i at y = -2336 - r2 - i * h / 20.
std::vector<Effect> column(uint16_t seed, const Entry& e) {
    int32_t h = -2304 - e.y;
    if (h > 1768) h = 1768;
    std::vector<Effect> v;
    for (int32_t i = 0; i < 20; ++i) {
        seed = advance(seed);
        const int32_t r1 = seed >> 8;
        seed = advance(seed);
        const int32_t r2 = (seed >> 8) & 63;
        seed = advance(seed);
        const int32_t r3 = seed >> 8;
        const int32_t x = e.x + r1 * e.ext_x / 255 - e.ext_x / 2;
        const int32_t y = -2336 - r2 - i * h / 20;
        const int32_t z = e.z + r3 * e.ext_z / 255 - e.ext_z / 2;
        v.push_back({5, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
    }
    return v;
}

class EffectColumn : public GimmickTest {
protected:
    void SetUp() override {
        GimmickTest::SetUp();
        t = task(6);
        set16(t + task_rec::entry, 3);
        e = entry(3);
    }
    void place(const Entry& c) {
        set16(e + scene_entry_rec::base_pos, c.x);
        set16(e + scene_entry_rec::base_pos + 2, c.y);
        set16(e + scene_entry_rec::base_pos + 4, c.z);
        set16(e + scene_entry_rec::base_vec, c.ext_x);
        set16(e + scene_entry_rec::base_vec + 2, 0x1111);
        set16(e + scene_entry_rec::base_vec + 4, c.ext_z);
    }
    uint16_t seed() { return h.read16(gv_rand_seed); }
    psxhost::Recorded<Effect>& spawned() { return svc->effects->spawned; }
    uint32_t t = 0, e = 0;
};

TEST_F(EffectColumn, TwentyEffectsOverTheEntrysBox) {
    const Entry cases[] = {
        {100, -3000, 200, 400, 600},     // step 696
        {0, -2304, 0, 1000, 10},         // step 0: every layer between -2336 and -2399
        {0, -2200, 0, 10, 10},           // an entry below the base: the layers go down
        {0, -4071, 0, 10, 10},           // step 1767
        {0, -4072, 0, 10, 10},           // 1768: the cap's value
        {0, -4073, 0, 10, 10},           // capped
        {0, -32768, 0, 10, 10},          // capped
        {-50, 0, 70, -300, -255},        // negative widths: still centred
        {32767, -3000, -32768, 200, 200},  // coordinates wrap to 16 bits
        {5, -3000, 6, 0, 0},             // no widths: one vertical line
    };
    uint16_t start = 0x1234;
    for (const Entry& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.ext_x);
        spawned().clear();
        place(c);
        h.write16(gv_rand_seed, start);
        EXPECT_EQ(h.call(a04_effect_column, {t}), 0u);
        EXPECT_EQ(spawned(), column(start, c));
        uint16_t s = start;
        for (int i = 0; i < 60; ++i) s = advance(s);
        EXPECT_EQ(seed(), s);
        start = static_cast<uint16_t>(start * 7 + 0x333);
    }
}

TEST_F(EffectColumn, ZeroWidthsPutEveryEffectOnTheEntrysLine) {
    place({5, -3000, 6, 0, 0});
    h.write16(gv_rand_seed, 0xBEEF);
    h.call(a04_effect_column, {t});
    ASSERT_EQ(spawned().size(), 20u);
    for (const Effect& f : spawned()) {
        EXPECT_EQ(f.x, 5);
        EXPECT_EQ(f.z, 6);
        EXPECT_LE(f.y, -2336);
    }
    EXPECT_GT(spawned().front().y, -2336 - 64) << "the first layer sits at -2336";
}

TEST_F(EffectColumn, EveryCallDoesTheSameWhateverTheStepAndWritesOnlyTheSeed) {
    place({0, -2500, 0, 100, 100});
    for (int16_t s : {0, 1, 5, -1}) {
        spawned().clear();
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(a04_effect_column, {t});
        EXPECT_EQ(spawned().size(), 20u) << s;
        EXPECT_EQ(step_of(t), s);
        size_t seed_writes = 0;
        for (size_t i = mark; i < h.writes().size(); ++i) seed_writes += h.writes()[i].addr == gv_rand_seed;
        EXPECT_EQ(seed_writes, 60u);
        EXPECT_EQ(writes_outside_stack(), 60u) << "nothing but the seed";
    }
    for (const Effect& f : spawned()) EXPECT_EQ(f.kind, 5u);
}

}  // namespace
