// The guardian's kind set-up 0x8013FA24 and shot set-up 0x8013F9F4.
#include <cstdint>
#include <vector>

#include "guest/area07/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area07/area07_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area07;

namespace {

constexpr uint32_t kSetUp = 0x8013FA24, kShotSetUp = 0x8013F9F4;
constexpr uint32_t kCooldown = 0x80142000;
const uint32_t kActor = actor_slot(4);

class GuardianSetUp : public area07test::Area07Test {};

TEST_F(GuardianSetUp, ExportsItsResumePoints) {
    expect_exports(*module, {kSetUp, {0x8013FABC, 0x8013FB0C, 0x8013FB18, 0x8013FB20}});
    expect_exports(*module, {kShotSetUp, {0x8013FA0C, 0x8013FA14}});
}

TEST_F(GuardianSetUp, WritesTheKindsFieldsAndFlagsAroundTheAttach) {
    struct Case {
        uint32_t flags_in;
        uint32_t flags_by_attach;   // what res_attach_actor_object leaves (0: untouched)
        uint32_t flags_out;
    };
    const Case cases[] = {
        {0xFFFFFFF7u, 0, 0xFDFFEFB7u},   // every bit but 3: bits 3, 6, 12 and 25 clear
        {0x00000000u, 0, 0x01202000u},
        {0x00000000u, 0x01202040u | 0x1000u, 0x01202000u},   // bits 6 and 12 cleared after the call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags_in << " " << c.flags_by_attach);
        h.clear_records();
        svc->calls.clear();
        h.fill(kActor, actor_rec::size, 0);
        h.write32(kActor + actor_rec::flags, c.flags_in);
        h.write32(kCooldown, 77);
        std::vector<uint32_t> at_call;
        h.stand_in(
            res_attach_actor_object,
            [&, c](Host& host) {
                at_call.push_back(host.read32(kActor + actor_rec::flags));
                if (c.flags_by_attach) host.write32(kActor + actor_rec::flags, c.flags_by_attach);
                host.ret(0x801D8000);
            },
            "res_attach_actor_object");
        h.set_reg(reg::s0, 0xA0);
        h.set_reg(reg::s1, 0xA1);
        h.call(kSetUp, {kActor});
        EXPECT_EQ(at_call, (std::vector<uint32_t>{((c.flags_in | 0x00200000u) & 0xFCFFFFFFu) | 0x01002000u}));
        expect_calls(h.calls_to(res_attach_actor_object), {{res_attach_actor_object, {kActor, 0x16, 0x14E}}});
        EXPECT_EQ(h.read32(kActor + actor_rec::flags), c.flags_out);
        EXPECT_EQ(get16(kActor + actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read8(kActor + actor_rec::hit_timer), 20u);
        EXPECT_EQ(h.read8(kActor + actor_rec::res_param1), 10u);
        EXPECT_EQ(get16(kActor + actor_rec::height), 700);
        EXPECT_EQ(h.read16(kActor + actor_rec::hit_class), 0x0800u);
        EXPECT_EQ(h.read16(kActor + actor_rec::hit_class_b), 0xC101u);
        EXPECT_EQ(get16(kActor + actor_rec::shadow_size), 200);
        EXPECT_EQ(get16(kActor + actor_rec::radius), 200);
        EXPECT_EQ(h.read8(kActor + actor_rec::anim2), 1u);
        EXPECT_EQ(h.read8(kActor + actor_rec::res_param3), 6u);
        EXPECT_EQ(h.read32(kActor + actor_rec::attach), 0x801D8000u) << "kept unchecked";
        EXPECT_EQ(get16(kActor + actor_rec::range), 800);
        EXPECT_EQ(h.read8(kActor + actor_rec::sound), 0xFFu);
        EXPECT_EQ(h.read8(kActor + actor_rec::flag_8e), 1u);
        EXPECT_EQ(h.read32(kCooldown), 0u);
        EXPECT_TRUE(h.calls_to(res_stop_loop_sound).empty()) << "no looping sound is stopped";
        EXPECT_EQ(h.reg(reg::s0), 0xA0u);
        EXPECT_EQ(h.reg(reg::s1), 0xA1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(GuardianSetUp, ASpawnParameterHandsTheActorToBothInitialisationsBeforeTheShotSetUp) {
    for (uint16_t param : {0, 1, 0x8000}) {
        SCOPED_TRACE(param);
        h.clear_records();
        svc->registered.clear();
        h.write16(kActor + actor_rec::spawn_param, param);
        h.call(kSetUp, {kActor});
        std::vector<uint32_t> seq;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_actor_init_linked || pc == res_actor_init_free || pc == kShotSetUp) seq.push_back(pc);
        if (param == 0) {
            EXPECT_EQ(seq, (std::vector<uint32_t>{kShotSetUp}));
        } else {
            EXPECT_EQ(seq, (std::vector<uint32_t>{res_actor_init_linked, res_actor_init_free, kShotSetUp}));
            expect_calls(h.calls_to(res_actor_init_linked), {{res_actor_init_linked, {kActor, 0}}});
            expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {kActor, 1}}});
        }
    }
}

// The shot set-up prepares the shot model record from the guardian and frees the pool, then
// registers the step routine; a second guardian does it all again.
TEST_F(GuardianSetUp, ShotSetUpPreparesTheShotModelAndRegistersThePoolStep) {
    for (unsigned i = 0; i < 4; ++i) h.write16(gv_shots + shot_rec::size * i + shot_rec::age, 9);
    h.write32(kActor + actor_rec::pos, 0x123);
    h.write16(kActor + actor_rec::work_vec, 0x1000);
    h.write16(kActor + actor_rec::work_vec + 6, 0x7001);
    h.call(kShotSetUp, {kActor});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{model_slot_setup, res_set_object_model, res_link_object_model,
                                                         shot_pool_start, res_register_routine}));
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {gv_shot_model, 0xA0}}});
    EXPECT_EQ(h.read32(gv_shot_model + model_rec::pos), 0x123u);
    EXPECT_EQ(h.read16(gv_shot_model + model_rec::dir), 0x1000u);
    EXPECT_EQ(h.read16(gv_shot_model + model_rec::dir + 6), 0x7001u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(h.read16(gv_shots + shot_rec::size * i + shot_rec::age), 0u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_pool_step}));
    h.clear_records();
    h.call(kShotSetUp, {actor_slot(5)});
    EXPECT_EQ(h.calls_to(res_register_routine).size(), 1u) << "registered again, the answer not looked at";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
