// One area05 object run on the host's actor library: the placed actor with its animation
// table, the records of the library calls it made, and the entry checks of its routines'
// wrappers (a refused pc, a resume inside a frame the test lays out).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/area05_fixture.h"

namespace area05test {

class ObjectTest : public Area05Test {
protected:
    // Places the object in table entry 2 with `root` as its root and the animation table.
    void place(uint32_t root, const std::vector<std::pair<uint16_t, uint16_t>>& table, uint8_t st = 1) {
        anims = svc->anim_table(table);
        psxhost::ActorService::Placement p;
        p.state = st;
        p.anim_table = anims;
        actor = svc->place(2, root, p);
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    // Calls export `fn` once with ctx.pc = `pc`, sp = `sp` (no host run: the routine comes
    // back at its next guest call or its return, the next pc left in the context).
    void enter(uint32_t fn, uint32_t pc, uint32_t sp_value) {
        psx_func_fn f = h.export_at(fn);
        ASSERT_NE(f, nullptr);
        h.set_reg(psxhost::reg::sp, sp_value);
        h.cpu().pc = pc;
        f(&h.cpu());
    }
    // Runs from `entry` inside a routine's frame of `frame` bytes whose ra slot (sp + `ra_at`)
    // holds the run's return sentinel, with s0/s1 as the test sets them.
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at, std::vector<uint32_t> args = {}) {
        const uint32_t sp = psxhost::kDefaultStackTop - frame;
        h.set_stack_top(sp);
        h.write32(sp + ra_at, psxhost::kReturnSentinel);
        const uint32_t v0 = h.call(entry, std::move(args));
        h.set_stack_top(psxhost::kDefaultStackTop);
        return v0;
    }
};

}  // namespace area05test
