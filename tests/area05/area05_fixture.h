// area05 loaded alone on the host's actor library: the base every fixture of area05's routine
// tests builds on (the actor fixture's field access and call records), with the flag bits and
// the entry check they share.
#pragma once

#include <cstdint>
#include <functional>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/frames_until.h"

namespace area05test {

constexpr uint32_t kSetUp = 8;                     // actor_rec.flags bit 3: the kind's set-up done
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

using psxhost::frames_until;

class Area05Test : public psxhost::ActorTest {
protected:
    void SetUp() override { load_with_actors("area05"); }
    // A body entered at `pc` through the export `entry` reports a bad entry naming `expected`
    // and leaves the pc as it found it.
    void expect_refused(uint32_t entry, uint32_t pc, uint32_t expected) {
        psxhost::expect_refused_entry(h, entry, pc, expected);
    }
};

}  // namespace area05test
