// area15 loaded alone with the actor library, for its rider (actor B) and dropper (actor C):
// one actor placed in table entry 1 with a four-entry animation table; the rider's leader in
// entry 0, the large actor's carried body written where the large actor keeps it.
#pragma once

#include <cstdint>

#include "guest/area15/riders.h"
#include "tests/support/actor_fixture.h"

namespace a15test {

using namespace psxhost;
using namespace area15_riders;

class RiderTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area15");
        anims = svc->anim_table({{10, 19}, {20, 29}, {30, 39}, {40, 49}});
        leader = svc->place(0, 0x80170000);
        h.stand_in(0x80170000, [](Host&) {}, "leader root");
        actor = svc->place(1, root());
        h.write32(actor + actor_rec::anim_table, anims);
        h.write8(actor + actor_rec::offset_ca, 0);
        put3(gv_area15_body, 1000, 2000, -3000);
    }
    virtual uint32_t root() const { return rider_update; }
    void run() { h.call(root(), {actor}); }

    uint32_t leader = 0;
};

}  // namespace a15test
