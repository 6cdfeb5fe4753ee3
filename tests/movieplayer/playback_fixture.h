// What the movie player's screen tests share: the module loaded in the reference host
// and the guest calls compared against a list of expected calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/movieplayer/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/psxhost_gtest.h"
#include "host/resident.h"

namespace mvtest {

using namespace psxhost;

// A call with the arguments that matter (a0.. in order, then the stack words; none = not
// looked at).
struct Expect {
    uint32_t pc;
    std::vector<uint32_t> args = {};
};

inline void expect_calls(const std::vector<CallRecord>& got, const std::vector<Expect>& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i);
        EXPECT_EQ(got[i].pc, want[i].pc) << hex8(got[i].pc) << " instead of " << hex8(want[i].pc);
        for (size_t k = 0; k < want[i].args.size(); ++k) {
            EXPECT_EQ(got[i].arg(static_cast<unsigned>(k)), want[i].args[k]) << "argument " << k;
        }
    }
}

// The calls made by the routine under test (interrupt routines the host entered left out).
inline std::vector<CallRecord> guest_calls(const Host& h) {
    std::vector<CallRecord> v;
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
inline std::vector<Shown> shown_at(const FrameService& frames, uint32_t env) {
    std::vector<Shown> v;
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
