// The area01 module loaded alone with the host's actor library, for the large actor kind:
// the kind's state table laid out in the overlay's guest data, an animation table of eleven
// entries, and recording stand-ins for the routines of the overlay's first half that the
// kind calls (the effect-record start, the pool set-up, the two status queries and the idle
// note), which the unit tests keep so that they see exactly what was handed over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area01/large_actor.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

class LargeActorTest : public HostTest {
protected:
    // Animation n: first frame 100 n, last frame 100 n + 60 (n = 0..10).
    static constexpr uint16_t first(unsigned n) { return static_cast<uint16_t>(100 * n); }
    static constexpr uint16_t last(unsigned n) { return static_cast<uint16_t>(100 * n + 60); }
    static constexpr uint32_t kStateBlocks[11] = {0x80141048, 0x80141074, 0x801410EC, 0x80141160,
                                                  0x80141284, 0x801413B4, 0x8014148C, 0x801415E4,
                                                  0x80141668, 0x801416BC, 0x8014181C};
    static constexpr uint32_t kObjectP = 0x801E0000;   // attached objects of a placed actor
    static constexpr uint32_t kObjectQ = 0x801E0040;

    struct FxStart {
        uint32_t kind, owner, a, b, partner;
    };

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        for (unsigned i = 0; i < 11; ++i) h.write32(ov_large_state_table + 4 * i, kStateBlocks[i]);
        std::vector<std::pair<uint16_t, uint16_t>> anims;
        for (unsigned n = 0; n < 11; ++n) anims.push_back({first(n), last(n)});
        anims_ = svc->anim_table(anims);
        h.stand_in(fx_start_record, [this](Host& host) {
            fx_starts.push_back({host.arg(0), host.arg(1), host.arg(2), host.arg(3), host.arg(4)});
            host.ret(fx_answers.empty() ? static_cast<uint32_t>(fx_starts.size() - 1) : next(fx_answers));
        }, "fx_start_record");
        h.stand_in_value(fx_pool_setup, 0x5A, "fx_pool_setup");
        h.stand_in(area_status_on, [this](Host& host) { host.ret(status_on); }, "area_status_on");
        h.stand_in(area_status_b, [this](Host& host) { host.ret(status_b); }, "area_status_b");
        h.stand_in(large_note_idle, [](Host& host) {
            host.write8(host.arg(0) + actor_rec::anim_prev, host.read8(host.arg(0) + actor_rec::anim));
        }, "large_note_idle");
    }

    // An actor of the kind in table entry `slot`, set up already (flags bit 3), in `state`
    // with animation `anim` at `frame`, its two attached objects at kObjectP and kObjectQ.
    uint32_t actor(uint8_t state, uint8_t anim = 0, uint16_t frame = 0, unsigned slot = 0) {
        uint32_t a = svc->place(slot, large_actor_root, {.state = state, .anim_table = anims_, .flags = 8});
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        h.write32(a + actor_rec::attach, kObjectP);
        h.write32(a + actor_rec::attach_b, kObjectQ);
        return a;
    }
    void object(uint32_t at, int16_t x, int16_t y, int16_t z) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(z));
    }
    void work(uint32_t phase, int32_t charge, uint32_t hit, uint32_t charged) {
        h.write32(ov_phase, phase);
        h.write32(ov_charge_timer, static_cast<uint32_t>(charge));
        h.write32(ov_hit_flag, hit);
        h.write32(ov_charged_flag, charged);
    }
    int32_t charge() { return static_cast<int32_t>(h.read32(ov_charge_timer)); }
    psxhost::Recorded<uint32_t> played() const { return svc->audio->played; }
    // Actor sounds (a1 of res_play_actor_sound), in order.
    psxhost::Recorded<uint32_t> actor_sounds() const {
        psxhost::Recorded<uint32_t> ids{"the actor sounds played"};
        for (const auto& c : svc->of(res_play_actor_sound)) ids.push_back(c.args[1]);
        return ids;
    }
    // Models set (a1 of res_set_object_model), in order.
    psxhost::Recorded<uint32_t> models() const {
        psxhost::Recorded<uint32_t> ids{"the models set"};
        for (const auto& c : svc->of(res_set_object_model)) ids.push_back(c.args[1]);
        return ids;
    }
    // Timer calls (a1 of res_run_actor_timer), in order; -1 steps.
    psxhost::Recorded<int32_t> timer_calls() const {
        psxhost::Recorded<int32_t> v{"the timer calls"};
        for (const auto& c : svc->of(res_run_actor_timer)) v.push_back(static_cast<int32_t>(c.args[1]));
        return v;
    }
    size_t calls_of(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint16_t s16_at(uint32_t addr) { return static_cast<uint16_t>(h.read16(addr)); }
    int16_t sread16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

    // Enters export `entry` with ctx.pc = `pc`, expecting a refusal naming `expected`.
    void expect_refused(uint32_t entry, uint32_t pc, uint32_t expected) {
        SCOPED_TRACE(testing::Message() << std::hex << "entry " << entry << " pc " << pc);
        psx_func_fn f = h.export_at(entry);
        ASSERT_NE(f, nullptr);
        h.expect_bad_entries(true);
        size_t before = h.bad_entries().size();
        h.cpu().pc = pc;
        f(&h.cpu());
        ASSERT_EQ(h.bad_entries().size(), before + 1);
        EXPECT_EQ(h.bad_entries().back().expected, expected);
        EXPECT_EQ(h.bad_entries().back().received, pc);
        EXPECT_EQ(h.cpu().pc, pc);
        h.expect_bad_entries(false);
    }

    // Resumes at `entry` inside a routine's frame of `frame` bytes whose ra slot is at
    // sp + `ra_at` (holding the run's return sentinel); the saved words are given by the
    // test. Returns v0.
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at, std::vector<uint32_t> args = {}) {
        const uint32_t sp = kDefaultStackTop - frame;
        h.set_stack_top(sp);
        h.write32(sp + ra_at, kReturnSentinel);
        uint32_t v0 = h.call(entry, args);
        h.set_stack_top(kDefaultStackTop);
        return v0;
    }

    // Every record of the host and the services emptied, scripted answers dropped.
    void reset() {
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        svc->removed.clear();
        svc->answers.clear();
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        svc->audio->played.clear();
        svc->bodies->queries.clear();
        fx_starts.clear();
    }

    static uint32_t next(std::vector<uint32_t>& q) {
        uint32_t v = q.front();
        q.erase(q.begin());
        return v;
    }

    std::shared_ptr<ActorService> svc;
    uint32_t anims_ = 0;
    psxhost::Recorded<FxStart> fx_starts{"the effect records started by fx_start_record"};
    std::vector<uint32_t> fx_answers;   // answers of fx_start_record, then the call count - 1
    uint32_t status_on = 1, status_b = 0;
};

}  // namespace psxhost
