// area05's pushing object and its linked parts on the host's actor library: the two state
// tables as the overlay's image holds them, an animation table, the pushing object and its
// parts placed in the actor table, and the debris pool the parts fill.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area05/pusher.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/area05_fixture.h"
#include "tests/support/seed_draws.h"

namespace area05test {

using namespace psxhost;
using namespace area05;

constexpr uint32_t kPartKind = 0x50;               // the object kind of the parts
constexpr unsigned kPushSlot = 2;
constexpr uint32_t kFirstPoint = 0x80160000;       // the pushing object's attached records
constexpr uint32_t kSecondPoint = 0x80160040;

// Marks every record of the debris pool in use (or free): a full pool takes no fill and
// draws no seed.
inline void mark_debris_pool(Host& h, uint8_t active) {
    for (uint32_t i = 0; i < debris_count; ++i) h.write8(gv_debris_pool + debris_size * i + debris_rec::active, active);
}

// The parts' case per state of the pushing object (2..8), as the overlay's table gives it.
inline const std::vector<uint32_t>& part_cases() {
    static const std::vector<uint32_t> cases = {part_case_param, part_case_none, part_case_hit, part_case_apply,
                                                part_case_remove, part_case_single, part_case_double};
    return cases;
}

// The pushing object's and its parts' state tables as the overlay's image holds them.
inline void write_pusher_tables(Host& h) {
    const uint32_t push_cases[] = {push_case_asleep, push_case_waking, push_case_awake,
                                   push_case_idle,   push_case_flinch, push_case_contact,
                                   push_case_single, push_case_double, push_case_finished};
    for (uint32_t i = 0; i < push_state_count; ++i) h.write32(push_state_table + 4 * i, push_cases[i]);
    for (uint32_t i = 0; i < part_state_count; ++i) h.write32(part_state_table + 4 * i, part_cases()[i]);
}

// Twelve animations, animation n from 100 n to 100 n + 60.
inline uint32_t pusher_anims(ActorService& svc) {
    std::vector<std::pair<uint16_t, uint16_t>> entries;
    for (uint16_t n = 0; n < 12; ++n) entries.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 60)});
    return svc.anim_table(entries);
}

// res_spawn_object places the parts (object kind kPartKind) with their root, in state 0, on
// the animation table `anims`.
inline void map_part_kind(ActorService& svc, uint32_t anims) {
    ActorService::ObjectKind part;
    part.root = part_root;
    part.placement.state = 0;
    part.placement.anim_table = anims;
    svc.object_kinds[kPartKind] = part;
}

class PusherTest : public Area05Test {
protected:
    void SetUp() override {
        Area05Test::SetUp();
        write_pusher_tables(h);
        anims = pusher_anims(*svc);
    }
    // The pushing object in kPushSlot, set up (flags bit 3) unless `fresh`, in `state` with
    // animation `anim` at frame offset `offset`.
    uint32_t place_pusher(bool fresh = false, uint8_t state = 1, uint8_t anim = 0, int offset = 0) {
        ActorService::Placement p;
        p.state = state;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        p.x = 1000;
        p.y = -200;
        p.z = 3000;
        pusher = svc->place(kPushSlot, push_root, p);
        h.write8(pusher + actor_rec::anim, anim);
        set_offset(pusher, offset);
        h.write8(pusher + actor_rec::sound, 0xFF);
        h.write32(pusher + actor_rec::attach, kFirstPoint);
        h.write32(pusher + actor_rec::attach_b, kSecondPoint);
        return pusher;
    }
    // A part in `slot` of the pushing object in kPushSlot, with serial `serial`.
    uint32_t place_part(unsigned slot, uint8_t serial, bool fresh = false) {
        ActorService::Placement p;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        const uint32_t part = svc->place(slot, part_root, p);
        h.write8(part + actor_rec::offset_ca, kPushSlot);
        h.write8(part + actor_rec::timer, serial);
        return part;
    }
    // anim_frame := the first frame of the actor's animation + offset.
    void set_offset(uint32_t a, int offset) {
        set16(a + actor_rec::anim_frame, 100 * h.read8(a + actor_rec::anim) + offset);
    }
    // Enters export `entry` once with ctx.pc = `pc` (no host run: the routine comes back at its
    // next guest call or exit, the next pc left in the context).
    void enter(uint32_t entry, uint32_t pc) {
        psx_func_fn f = h.export_at(entry);
        ASSERT_NE(f, nullptr);
        h.cpu().pc = pc;
        f(&h.cpu());
    }
    uint32_t word(uint32_t at) { return h.read32(at); }
    uint32_t byte(uint32_t a, uint32_t field) { return h.read8(a + field); }
    psxhost::Recorded<uint32_t> arg_list(uint32_t pc, unsigned n) {
        psxhost::Recorded<uint32_t> v{"arguments " + std::to_string(n) + " of " + psxhost::selection_name("the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.a[n]);
        return v;
    }
    uint32_t pusher = 0;
};

}  // namespace area05test
