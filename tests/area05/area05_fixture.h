// area05 loaded alone on the host's actor library: the base every fixture of area05's routine
// tests builds on, with the 16-bit field access, the flag bits and the entry check they share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/resident/actor_services.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/frames_until.h"

namespace area05test {

constexpr uint32_t kSetUp = 8;                     // actor_rec.flags bit 3: the kind's set-up done
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

using psxhost::frames_until;

class Area05Test : public psxhost::HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area05.so");
        svc = psxhost::install_actor_services(h);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    // A body entered at `pc` through the export `entry` reports a bad entry naming `expected`
    // and leaves the pc as it found it.
    void expect_refused(uint32_t entry, uint32_t pc, uint32_t expected) {
        SCOPED_TRACE(testing::Message() << std::hex << "entry " << entry << " pc " << pc);
        psx_func_fn f = h.export_at(entry);
        ASSERT_NE(f, nullptr);
        h.expect_bad_entries(true);
        const size_t before = h.bad_entries().size();
        h.cpu().pc = pc;
        f(&h.cpu());
        ASSERT_EQ(h.bad_entries().size(), before + 1);
        EXPECT_EQ(h.bad_entries().back().expected, expected);
        EXPECT_EQ(h.bad_entries().back().received, pc);
        EXPECT_EQ(h.cpu().pc, pc);
        h.expect_bad_entries(false);
    }

    const psxhost::Module* module = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
};

}  // namespace area05test
