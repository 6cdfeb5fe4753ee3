// setpiece2's mode initialisation (guest 0x8013DC68) from entry to exit, with the mine, bomb
// and fragment set-ups and the scene library's pack binding and particle emptying it calls.
// The overlay's data area starts filled with a byte pattern, so that what the initialisation
// leaves alone is checked as well as what it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kDataStart = 0x80143250, kDataEnd = sp2_bombs + sp2_bomb_rec::size;
constexpr uint8_t kPattern = 0xA5;
constexpr Xyz kPlaces[kPackEntries] = {{-256, -4096, 5120}, {100, -200, 300}, {1, 2, 3}, {4, 5, 6}};

class Stage2Setup : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        stand_in_start_anim();
        h.fill(kDataStart, kDataEnd - kDataStart, kPattern);
        h.write16(gv_mode_done, 0x1234);
        h.write8(gv_setpiece_flag, 0);
    }
    void run(const uint16_t (&kinds)[kPackEntries]) {
        lay_out_pack(kinds, kPlaces);
        h.call(kModeInit);
    }
    // Guest writes outside the guest stack.
    uint32_t writes_off_stack() {
        uint32_t n = 0;
        for (const WriteRecord& w : h.writes()) n += w.norm < 0x801FF000 ? 1u : 0u;
        return n;
    }
};

TEST_F(Stage2Setup, StatusFiveOnlyRaisesTheTwoFlags) {
    rt->answers[0] = {5};
    run({200, 200, 0, 0});
    EXPECT_EQ(rt->selectors, (std::vector<uint32_t>{0}));
    EXPECT_EQ(h.read8(sp2_ctrl + sp2_ctrl_rec::flag_0c), 1u);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 1u);
    EXPECT_EQ(h.read16(gv_mode_done), 0x1234u);
    EXPECT_EQ(writes_off_stack(), 2u) << "flag_0c and gv_setpiece_flag only";
    EXPECT_TRUE(draw->bindings.empty());
    EXPECT_TRUE(bodies->links.empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Any other answer runs the whole set-up: objects from pack entries 0 and 1, a body for the
// kind-200 entry only, mines, bomb, fragments, particles and both sound slots idle.
struct KindCase {
    const char* name;
    uint32_t status;
    uint16_t kind0, kind1;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Stage2SetupKinds : public Stage2Setup, public testing::WithParamInterface<KindCase> {};

TEST_P(Stage2SetupKinds, PlacesBothObjectsAndIdlesEveryTable) {
    const KindCase& c = GetParam();
    rt->answers[0] = {c.status};
    run({c.kind0, c.kind1, 0, 0});

    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 0u);
    using C = sp2_ctrl_rec;
    EXPECT_EQ(h.read8(sp2_ctrl + C::flag_0c), 1u);
    EXPECT_EQ(h.read8(sp2_ctrl + C::count_02), 0u);
    EXPECT_EQ(h.read8(sp2_ctrl + C::view_offset_frames), 0u);
    EXPECT_EQ(h.read16(sp2_ctrl + C::count_08), 0u);
    EXPECT_EQ(h.read8(sp2_ctrl + C::query_done), 0u);
    EXPECT_EQ(h.read16(sp2_ctrl + C::view_offset), 0xA5A5u) << "the sweep's value is left";
    EXPECT_EQ(h.read8(sp2_ctrl + C::volley_kind), kPattern);

    std::vector<uint32_t> linked;
    const uint16_t kinds[2] = {c.kind0, c.kind1};
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        using O = sp2_object_rec;
        const uint32_t o = sp2_object(i);
        EXPECT_EQ(s32(o + O::pos_x), kPlaces[i].x);
        EXPECT_EQ(s32(o + O::pos_y), kPlaces[i].y);
        EXPECT_EQ(s32(o + O::pos_z), kPlaces[i].z);
        EXPECT_EQ(h.read8(o + O::phase), 6u);
        EXPECT_EQ(h.read32(o + O::work_a0), 0u);
        EXPECT_EQ(h.read32(o + O::tilt), 0u);
        EXPECT_EQ(h.read16(o + O::timer), 60u);
        EXPECT_EQ(h.read32(o + O::frames), 0u);
        EXPECT_EQ(h.read8(o + O::flag_7b), 0u);
        EXPECT_EQ(h.read8(o + O::hidden), 0u);
        EXPECT_EQ(get(o + O::dir), (Xyz{4096, 0, 0}));
        EXPECT_EQ(h.read32(o + O::anim_table), pack_anims(i) + 4);
        EXPECT_EQ(h.read32(o + O::pack_data), pack_anims(i) + 4 + 4 * kPackAnimCount);
        if (kinds[i] == sp2_main_kind) {
            linked.push_back(o + O::body);
            EXPECT_EQ(h.read8(o + O::state), 0u);
            EXPECT_EQ(h.read16(o + O::anim), 2u);
            EXPECT_EQ(h.read16(o + O::anim_frame), anim_first(i, 2));
            EXPECT_EQ(h.read8(o + O::anim_new), 1u);
            EXPECT_EQ(h.read8(o + O::flag_ad), 0u);
            EXPECT_EQ(h.read8(o + O::hit_timer), 0u);
            EXPECT_EQ(h.read16(o + O::hit_class), 1u);
            EXPECT_EQ(h.read16(o + O::hit_class + 2), 0x8102u);
            EXPECT_EQ(h.read16(o + O::radius), 1250u);
            EXPECT_EQ(h.read16(o + O::height), 768u);
        } else {
            EXPECT_EQ(h.read16(o + O::anim), 0u);
            EXPECT_EQ(h.read8(o + O::state), kPattern) << "no state without a body";
            EXPECT_EQ(h.read16(o + O::anim_frame), 0xA5A5u);
            EXPECT_EQ(h.read8(o + O::anim_new), kPattern);
            EXPECT_EQ(h.read16(o + O::radius), 0xA5A5u);
        }
        EXPECT_EQ(h.read32(o + O::orbit_angle), 0xA5A5A5A5u) << "the sequencer's work fields are left";
    }
    EXPECT_EQ(bodies->list(5), linked);
    for (const auto& l : bodies->links) EXPECT_EQ(l.owner + sp2_object_rec::body, l.body);
    // The body's size and class come after the link.
    for (uint32_t body : linked) {
        const auto link = h.calls_to(res_link_body);
        ASSERT_FALSE(link.empty());
        for (const WriteRecord& w : h.writes_in(body + 0x20, body + 0x28)) EXPECT_GT(w.seq, link.front().seq);
    }

    // Pack entries 2 and 3 bound to the mines and the bomb; the records made free.
    ASSERT_EQ(draw->bindings.size(), 7u);
    for (uint32_t k = 0; k < sp2_piece_count; ++k) {
        EXPECT_EQ(draw->bindings[2 + k].record, sp2_piece(k));
        EXPECT_EQ(draw->bindings[2 + k].anim_word, sp2_piece(k) + sp2_piece_rec::anim_table);
        EXPECT_EQ(h.read32(sp2_piece(k) + sp2_piece_rec::anim_table), pack_anims(2) + 4);
        EXPECT_EQ(h.read8(sp2_piece(k) + sp2_piece_rec::state), 0u);
        EXPECT_EQ(h.read8(sp2_piece(k) + sp2_piece_rec::delay), kPattern);
    }
    EXPECT_EQ(draw->bindings[6].record, sp2_bombs);
    EXPECT_EQ(h.read32(sp2_bombs + sp2_bomb_rec::anim_table), pack_anims(3) + 4);
    EXPECT_EQ(h.read8(sp2_bombs + sp2_bomb_rec::state), 0u);
    EXPECT_EQ(h.read8(sp2_bombs + sp2_bomb_rec::timer), kPattern);
    EXPECT_EQ(h.read32(sp2_model_blocks + 8), pack_model(2));
    EXPECT_EQ(h.read32(sp2_anim_blocks + 12), pack_anims(3));
    for (uint32_t k = 0; k < sp2_fragment_count; ++k) {
        EXPECT_EQ(h.read8(sp2_fragment(k) + sp2_fragment_rec::state), 0u);
        EXPECT_EQ(h.read8(sp2_fragment(k) + sp2_fragment_rec::timer), kPattern);
    }
    for (uint32_t k = 0; k < sp2_particle_count; ++k) ASSERT_EQ(h.read8(sp2_particle(k) + sp2_particle_rec::active), 0u) << k;
    EXPECT_EQ(h.read32(sp2_loop_sound_a), 0xFFFFFFFFu);
    EXPECT_EQ(h.read32(sp2_loop_sound_b), 0xFFFFFFFFu);
    // Chunks and sparks keep what the image holds.
    EXPECT_EQ(h.read8(sp2_chunk(0) + sp2_chunk_rec::state), kPattern);
    EXPECT_EQ(h.read8(sp2_spark(31) + sp2_spark_rec::steps), kPattern);

    std::vector<uint32_t> calls = {res_query_status};
    for (uint32_t i = 0; i < 2; ++i) {
        calls.insert(calls.end(), {0x8013D1F0, res_bind_pack_model});
        if (kinds[i] == sp2_main_kind) calls.insert(calls.end(), {kStartAnim, res_link_body});
    }
    calls.push_back(0x8013F68C);
    for (uint32_t k = 0; k < sp2_piece_count; ++k) calls.insert(calls.end(), {0x8013D1F0, res_bind_pack_model});
    calls.insert(calls.end(), {0x8013F130, 0x8013D1F0, res_bind_pack_model, 0x8013ECF4, 0x8013D52C, 0x8013DB98, 0x8013DC00});
    EXPECT_EQ(h.call_sequence(), calls);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Stage2SetupKinds,
    testing::Values(KindCase{"MainObjectFirst", 0, 200, 0}, KindCase{"BothAreMain", 4, 200, 200},
                    KindCase{"ShadowOnlyIsMain", 6, 0x00C9, 200}, KindCase{"NeitherLowByteOnly", 0xFFFFFFFF, 0x01C8, 0}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sp2test
