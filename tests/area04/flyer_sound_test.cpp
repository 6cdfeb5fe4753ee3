// The swooping flyer's sound stop, removal and release (area04 0x8013E5FC, 0x8013E620,
// 0x8013E670) and area05's copies of the stop and removal (0x1F3C above): one table of cases
// per routine over every carrier, each module loaded alone.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Carrier {
    const char* name;
    const char* module;
    uint32_t stop, removal, release;   // release 0: not carried
};
const Carrier kCarriers[] = {
    {"area04", PSX_MODULE_DIR "/area04.so", 0x8013E5FC, 0x8013E620, 0x8013E670},
    {"area05", PSX_MODULE_DIR "/area05.so", 0x80140538, 0x8014055C, 0},
};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.name; }

class FlyerSound : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        h.load(GetParam().module);
        svc = install_actor_services(h);
        actor = svc->place(2, 0x8013E6BC);   // the root is not run here
    }
    std::vector<uint32_t> stops() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_stop_loop_sound)) v.push_back(c.args[0]);
        return v;
    }
    std::shared_ptr<ActorService> svc;
    uint32_t actor = 0;
};

TEST_P(FlyerSound, StopPassesTheSignExtendedHandleThenDropsIt) {
    struct Case {
        uint8_t handle;
        std::vector<uint32_t> stopped;
    };
    const Case cases[] = {
        {0x05, {5}},
        {0x80, {0xFFFFFF80}},
        {0x7F, {0x7F}},
        {0xFE, {0xFFFFFFFE}},
        {0xFF, {0xFFFFFFFF}},            // no test of the handle: -1 is passed on as well
    };
    const Carrier& car = GetParam();
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "handle " << int(c.handle));
            svc->calls.clear();
            h.clear_records();
            h.write8(actor + actor_rec::sound, c.handle);
            h.set_reg(reg::s0, 0x5050);
            h.call(car.stop, {actor});
            EXPECT_EQ(stops(), c.stopped);
            EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
            EXPECT_EQ(h.reg(reg::s0), 0x5050u);
            // the handle is dropped after the stop, not before
            const auto w = h.writes_in(actor + actor_rec::sound, actor + actor_rec::sound + 1);
            const auto stop_calls = h.calls_to(res_stop_loop_sound);
            ASSERT_EQ(w.size(), 1u);
            ASSERT_EQ(stop_calls.size(), 1u);
            EXPECT_GT(w[0].seq, stop_calls[0].seq);
        }
    }
}

TEST_P(FlyerSound, RemovalStopsBurstsSoundsAndRemovesInThatOrder) {
    const Carrier& car = GetParam();
    {
        for (uint8_t state : {0, 2, 7}) {
            svc->calls.clear();
            svc->removed.clear();
            h.clear_records();
            h.write8(actor + actor_rec::state, state);
            h.write8(actor + actor_rec::sound, 3);
            h.call(car.removal, {actor});
            std::vector<uint32_t> order;
            for (const auto& c : svc->calls) order.push_back(c.routine);
            EXPECT_EQ(order, (std::vector<uint32_t>{res_stop_loop_sound, res_spawn_actor_burst, res_play_actor_sound,
                                                    res_remove_actor}));
            EXPECT_EQ(h.calls_to(car.stop).size(), 1u) << "its own stop";
            EXPECT_EQ(stops(), (std::vector<uint32_t>{3}));
            const auto burst = svc->of(res_spawn_actor_burst);
            ASSERT_EQ(burst.size(), 1u);
            EXPECT_EQ(burst[0].args[0], actor);
            EXPECT_EQ(burst[0].points[0], (ActorService::Point{0, 0, 0}));
            EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[1], 0x5Fu);
            const auto rm = svc->of(res_remove_actor);
            EXPECT_EQ(rm[0].args[0], actor);
            EXPECT_EQ(rm[0].args[1], 1u);
            const uint64_t removed_at = h.calls_to(res_remove_actor)[0].seq;
            for (const auto& w : h.writes_in(actor, actor + actor_rec::size)) EXPECT_LT(w.seq, removed_at);
        }
    }
}

TEST_P(FlyerSound, ReleaseOnLinkKindElevenOnly) {
    const Carrier& car = GetParam();
    if (car.release == 0) GTEST_SKIP() << "not carried";
    struct Case {
        uint32_t link;
        bool released;
    };
    const Case cases[] = {
        {0xB0000000, true}, {0xBFFFFFFF, true}, {0xB0000001, true},
        {0xA0000000, false}, {0xAFFFFFFF, false}, {0xC0000000, false}, {0x0000000B, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        svc->calls.clear();
        h.write32(actor + actor_rec::link, c.link);
        h.write8(actor + actor_rec::sound, 9);
        h.write8(actor + actor_rec::state, 3);
        h.call(car.release, {actor});
        std::vector<uint32_t> order;
        for (const auto& x : svc->calls) order.push_back(x.routine);
        if (c.released) {
            EXPECT_EQ(order, (std::vector<uint32_t>{res_return_actor_idle, res_reset_actor_action, res_stop_loop_sound}));
            for (const auto& x : svc->calls) EXPECT_EQ(x.routine == res_stop_loop_sound ? 9u : x.args[0], x.routine == res_stop_loop_sound ? x.args[0] : actor);
        } else {
            EXPECT_TRUE(order.empty());
        }
        EXPECT_EQ(h.read8(actor + actor_rec::state), 3u);
        EXPECT_EQ(h.read32(actor + actor_rec::link), c.link);
    }
}

TEST_P(FlyerSound, ARepeatedReleaseStopsTheSoundOnceThenPassesTheDroppedHandle) {
    const Carrier& car = GetParam();
    if (car.release == 0) GTEST_SKIP() << "not carried";
    h.write32(actor + actor_rec::link, 0xB0000000);
    h.write8(actor + actor_rec::sound, 4);
    for (int frame = 0; frame < 3; ++frame) h.call(car.release, {actor});
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), 3u);
    EXPECT_EQ(svc->of(res_reset_actor_action).size(), 3u);
    EXPECT_EQ(stops(), (std::vector<uint32_t>{4, 0xFFFFFFFF, 0xFFFFFFFF})) << "the handle once, then the -1 left";
}

TEST_P(FlyerSound, ResumeEntriesAreExported) {
    const Carrier& car = GetParam();
    {
        const Module& m = *h.modules().back();
        expect_exports(m, {car.stop, {car.stop + 0x14}});
        expect_exports(m, {car.removal, {car.removal + 0x14, car.removal + 0x28, car.removal + 0x34, car.removal + 0x40}});
        if (car.release) expect_exports(m, {car.release, {car.release + 0x2C, car.release + 0x34, car.release + 0x3C}});
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, FlyerSound, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<Carrier>& info) { return std::string(info.param.name); });

}  // namespace
