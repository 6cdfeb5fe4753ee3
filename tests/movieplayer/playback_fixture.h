// What the movie player's screen tests share: the module loaded in the reference host
// and the guest calls compared against a list of expected calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/movieplayer/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace mvtest {

using namespace psxhost;

using Expect = ExpectedCall;

// The calls made by the routine under test (interrupt routines the host entered left out).
inline Recorded<CallRecord> guest_calls(const Host& h) {
    Recorded<CallRecord> v{"the routine's calls"};
    for (const CallRecord& c : h.calls()) {
        if (!c.interrupt) v.push_back(c);
    }
    return v;
}

// What the display was switched to: the display environments at env that res_put_disp_env
// got, as the frame services kept them.
struct Shown {
    int16_t x, y, w, h;
    uint8_t color24;
};
inline psxhost::Recorded<Shown> shown_at(const FrameService& frames, uint32_t env) {
    psxhost::Recorded<Shown> v{psxhost::selection_name("the display environments put at", env)};
    for (const FrameService::DispEnvPut& p : frames.disp_envs_put) {
        if (p.env != env) continue;
        auto s16 = [&p](uint32_t at) { return static_cast<int16_t>(p.bytes[at] | p.bytes[at + 1] << 8); };
        v.push_back({s16(0), s16(disp_env_rec::y), s16(disp_env_rec::w), s16(6), p.bytes[disp_env_rec::color24]});
    }
    return v;
}

class MovieTest : public HostTest {
protected:
    void SetUp() override { h.load(PSX_MODULE_DIR "/movieplayer.so"); }
};

}  // namespace mvtest
