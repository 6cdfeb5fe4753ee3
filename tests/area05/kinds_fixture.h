// area05's swooping flyer, burst mover, home patroller and hopper on the host's actor library:
// one placed actor of a kind, with its home and animation table, and the frame run that
// records what it did.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area05/flyer_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/area05_fixture.h"

namespace area05test {

constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr uint32_t kPlayerZ = gv_player + actor_rec::pos + 8;

class KindTest : public Area05Test {
protected:
    // An actor of the kind whose update routine is `root` in table entry 3 at (x, y, z),
    // its home there too, set up already unless `fresh`.
    uint32_t place_kind(uint32_t root, uint8_t state, int32_t x, int32_t y, int32_t z, bool fresh = false) {
        actor = svc->place(3, root, {.state = state, .x = x, .y = y, .z = z, .anim_table = anims});
        set16(actor + actor_rec::home, x);
        set16(actor + actor_rec::home + 2, y);
        set16(actor + actor_rec::home + 4, z);
        if (!fresh) h.write32(actor + actor_rec::flags, 8);
        return actor;
    }
    // One resident frame, the records of the last one dropped first.
    void frame() {
        forget();
        svc->run_frame();
    }
    // Argument i (a0-a3, then the stack words) of each guest call of `pc`.
    psxhost::Recorded<uint32_t> call_args(uint32_t pc, unsigned i) const {
        psxhost::Recorded<uint32_t> v{"arguments " + std::to_string(i) + " of " + psxhost::selection_name("the calls to", pc)};
        for (const auto& c : h.calls_to(pc)) v.push_back(i < 4 ? c.a[i] : c.stack[i - 4]);
        return v;
    }
};

}  // namespace area05test
