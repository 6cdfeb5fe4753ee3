// setpiece4's set-up (guest 0x8013D1AC) with its five initialisers, and the wake routine,
// in the reference host. The pack resolver is stood in (it is the scene library's, tested
// with the library); the body lists are the host's. The overlay's data area is filled with a
// byte pattern first, so that every byte the set-up leaves alone is checked as well.
#include "setpiece4_fixture.h"

#include <map>

namespace sp4test {
namespace {

constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kTableOff = 0x40;
// Entries 0, 3 and 7 are of kind 0xD4; 0x01D4 has 0xD4 in its low byte only.
constexpr uint16_t kKind[8] = {0xD4, 0xD5, 0x01D4, 0xD4, 0, 0xFFFF, 0x00D3, 0xD4};
constexpr bool has_body(uint32_t i) { return kKind[i] == 0xD4; }

constexpr uint32_t kAreaLo = sp4_entities, kAreaHi = sp4_panel + 44;
uint8_t pattern(uint32_t a) { return static_cast<uint8_t>(a * 7 + 0x35); }

class Stage4Setup : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        isolate({bind_pack_entry});
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kTableOff);
        for (uint32_t i = 0; i < 8; ++i) h.write16(kPack + kTableOff + 32 * i, kKind[i]);
        for (uint32_t a = kAreaLo; a < kAreaHi; ++a) h.write8(a, pattern(a));
        h.write16(gv_mode_done, 1);
    }

    // The bytes the set-up writes, over the pattern.
    std::map<uint32_t, uint8_t> expected() {
        std::map<uint32_t, uint8_t> e;
        for (uint32_t a = kAreaLo; a < kAreaHi; ++a) e[a] = pattern(a);
        auto put = [&e](uint32_t a, unsigned width, uint32_t v) {
            for (unsigned i = 0; i < width; ++i) e[a + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        for (uint32_t i = 0; i < 8; ++i) {
            const uint32_t en = sp4_entity(i);
            put(en + sp4_entity_rec::pos_x, 4, 0);
            put(en + sp4_entity_rec::pos_y, 4, static_cast<uint32_t>(-0x3600));
            put(en + sp4_entity_rec::pos_z, 4, 0x12B8);
            put(en + sp4_entity_rec::work_74, 4, 0);
            put(en + sp4_entity_rec::angles, 2, 0);
            put(en + sp4_entity_rec::angles + 2, 2, 0);
            put(en + sp4_entity_rec::angles + 4, 2, 0xF000);
            if (has_body(i)) {
                put(en + sp4_entity_rec::hit_class, 2, 0);
                put(en + sp4_entity_rec::hit_class_b, 2, 0xC000);
                put(en + sp4_entity_rec::radius, 2, 560);
                put(en + sp4_entity_rec::height, 2, 900);
            }
        }
        put(kMode + sp4_mode_rec::frame_count, 4, 0);
        put(kMode + sp4_mode_rec::launch_wait, 4, 0);
        put(kMode + sp4_mode_rec::hit_timer, 4, 0);
        put(kMode + sp4_mode_rec::shake_offset, 4, 0);
        put(kMode + sp4_mode_rec::impact, 2, 0);
        put(kMode + sp4_mode_rec::push_timer, 2, 0);
        put(kMode + sp4_mode_rec::idle, 1, 1);
        put(kMode + sp4_mode_rec::hits_left, 1, 6);
        put(kMode + sp4_mode_rec::impact_count, 1, 0);
        put(sp4_effect + sp4_effect_rec::state, 1, 0);
        for (uint32_t k = 0; k < 4; ++k) put(sp4_chain(k) + sp4_chain_rec::active, 1, 0);
        for (uint32_t k = 0; k < 16; ++k) put(sp4_particles + 36 * k + sp4_particle_rec::live, 1, 0);
        put(sp4_particle_next, 1, 0);
        for (uint32_t k = 0; k < 4; ++k) put(sp4_projectile(k) + sp4_projectile_rec::active, 1, 0);
        put(sp4_panel + sp4_panel_rec::row, 4, 0);
        put(sp4_panel + sp4_panel_rec::pause, 4, 0);
        for (uint32_t k = 0; k < 18; ++k) put(sp4_panel + sp4_panel_rec::row_len + k, 1, 0);
        return e;
    }
};

TEST_F(Stage4Setup, PlacesEntitiesAndStartsIdleWithSixHits) {
    set_callee_saved();
    h.call(mode_setup);
    expect_callee_saved();
    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    const auto want = expected();
    for (uint32_t a = kAreaLo; a < kAreaHi; ++a) {
        ASSERT_EQ(h.read8(a), want.at(a)) << "byte " << hex8(a);
    }
}

TEST_F(Stage4Setup, BindsEveryEntityAndLinksThoseOfKindD4BeforeTheirSize) {
    h.call(mode_setup);
    // Resolver for entity i, then its link when it has a body, then the five initialisers.
    std::vector<ExpectedCall> want;
    for (uint32_t i = 0; i < 8; ++i) {
        want.push_back({bind_pack_entry, {i, sp4_entity(i), sp4_entity(i) + sp4_entity_rec::pack_data}});
        if (has_body(i)) want.push_back({res_link_body, {5, sp4_entity(i) + sp4_entity_rec::body, sp4_entity(i)}});
    }
    for (uint32_t pc : {empty_panel, stop_projectiles, empty_chains, empty_particles, stop_effect}) want.push_back({pc});
    expect_calls(h.calls(), want, "set-up calls");
    // The class, radius and height words of a linked entity are written after its link.
    for (const CallRecord& c : h.calls_to(res_link_body)) {
        const uint32_t en = c.arg(2);
        for (const WriteRecord& w : h.writes_in(en + sp4_entity_rec::radius, en + sp4_entity_rec::hit_class_b + 2)) {
            EXPECT_GT(w.seq, c.seq) << hex8(w.addr) << " written before the link";
        }
    }
}

TEST_F(Stage4Setup, WrappersResumeAfterEachCallAndRefuseTheStart) {
    // After the last initialiser: the exit only.
    set_callee_saved();
    const uint32_t sp = kDefaultStackTop - 56;
    for (size_t i = 0; i < 9; ++i) h.write32(sp + 16 + 4 * static_cast<uint32_t>(i), kCallerRegs[i]);
    for (size_t i = 0; i < 9; ++i) h.set_reg(kSaved[i], 0);
    h.clear_records();
    resume(0x8013D2F4, 56, 52);
    expect_callee_saved();
    EXPECT_TRUE(h.calls().empty());
    for (uint32_t pc : {0x8013D230u, 0x8013D270u, 0x8013D2D4u, 0x8013D2DCu, 0x8013D2E4u, 0x8013D2ECu, 0x8013D2F4u,
                        0x8013D220u, 0x8013D264u, 0x8013D280u, 0x8013D298u}) {
        expect_body_entry(0x8013D230, pc, true);
    }
    expect_body_entry(0x8013D230, mode_setup, false);
}

// The wake leaves idle with a 30-frame launch hold, whatever the hold was, and nothing else.
TEST_F(Stage4Setup, WakeClearsIdleAndHoldsLaunches) {
    for (uint32_t hold : {0u, 5u, 200u}) {
        for (uint32_t a = kMode; a < kMode + 0x40; ++a) h.write8(a, pattern(a));
        h.write8(kMode + sp4_mode_rec::idle, 1);
        h.write32(kMode + sp4_mode_rec::launch_wait, hold);
        h.call(wake);
        EXPECT_EQ(h.read8(kMode + sp4_mode_rec::idle), 0u);
        EXPECT_EQ(h.read32(kMode + sp4_mode_rec::launch_wait), 30u);
        for (uint32_t a = kMode; a < kMode + 0x40; ++a) {
            if (a == kMode + sp4_mode_rec::idle || (a >= kMode + 4 && a < kMode + 8)) continue;
            EXPECT_EQ(h.read8(a), pattern(a)) << hex8(a);
        }
    }
}

}  // namespace
}  // namespace sp4test
