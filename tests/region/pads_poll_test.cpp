// The controller poll (0x80113294): each port's kind bits in gv_ctrl_flags, its gv_pad_state
// through the set-up machine, and the library requests it makes, by the library's answers.
#include <gtest/gtest.h>

#include "pads_fixture.h"

namespace pads_test {
namespace {

class PadPoll : public PadsHost {
protected:
    // The library calls of the poll but the state queries, with their arguments.
    std::vector<std::vector<uint32_t>> requests() const {
        std::vector<std::vector<uint32_t>> v;
        for (const psxhost::CallRecord& c : h.calls()) {
            if (c.pc == rg_port_set_act_buf) v.push_back({c.pc, c.a[0], c.a[1], c.a[2]});
            else if (c.pc == rg_port_set_act_params) v.push_back({c.pc, c.a[0], c.a[1]});
            else if (c.pc == rg_port_set_mode) v.push_back({c.pc, c.a[0], c.a[1], c.a[2]});
        }
        return v;
    }
};

// One port through each row of its machine, the other port without a controller: the state
// the port ends in, its kind bit and the requests made (port 1: code 0x00, port 2: 0x10).
TEST_F(PadPoll, EachPortRunsItsSetUpMachine) {
    struct Case {
        const char* what;
        uint32_t lib;
        int16_t before;
        uint32_t taken;   // the answer of the parameter request or of the mode switch
        int16_t after;
        uint16_t kind;    // bit for port 1; << 2 for port 2
        enum { none, plain, params, mode } req;
    };
    const Case cases[] = {
        {"nothing there", 0, 2, 1, 0, 0, Case::none},
        {"a command under way on a plain one", 1, 2, 1, 0, 0, Case::none},
        {"a plain controller", 2, 0, 1, 2, ctrl_plain, Case::plain},
        {"a plain controller again", 2, 2, 1, 2, ctrl_plain, Case::plain},
        {"an extended one: the table taken", 6, 0, 1, 1, ctrl_extended, Case::params},
        {"an extended one: the table refused", 6, 0, 0, 0, ctrl_extended, Case::params},
        {"the analog mode taken", 6, 1, 1, 2, ctrl_extended, Case::mode},
        {"the analog mode refused", 6, 1, 0, 1, ctrl_extended, Case::mode},
        {"an extended one ready", 6, 2, 1, 2, ctrl_extended, Case::none},
        {"a command under way on an extended one", 4, 1, 1, 1, 0, Case::none},
        {"a state the poll does not know", 3, 2, 1, 2, 0, Case::none},
    };
    for (uint32_t p = 0; p < 2; ++p) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << p + 1 << ": " << c.what);
            const uint32_t code = 0x10 * p;
            lib_state[p] = c.lib;
            lib_state[1 - p] = 0;
            params_taken = mode_taken = c.taken;
            h.write16(gv_pad_state + 2 * p, static_cast<uint16_t>(c.before));
            h.write16(gv_pad_state + 2 * (1 - p), 2);
            h.write16(gv_ctrl_flags, 0xCFFF);               // every kind bit set before, both humans
            h.clear_records();
            h.call(rg_pad_poll);
            EXPECT_EQ(static_cast<int16_t>(h.read16(gv_pad_state + 2 * p)), c.after);
            EXPECT_EQ(h.read16(gv_pad_state + 2 * (1 - p)), 0u);
            EXPECT_EQ(h.read16(gv_ctrl_flags), 0xC0FFu | (c.kind << (2 * p)));
            std::vector<std::vector<uint32_t>> expected;
            if (c.req == Case::plain) expected = {{rg_port_set_act_buf, code, act(p) + 1, 3}};
            if (c.req == Case::params)
                expected = {{rg_port_set_act_params, code, gv_act_params}, {rg_port_set_act_buf, code, act(p) + 2, 2}};
            if (c.req == Case::mode) expected = {{rg_port_set_mode, code, 1, 3}};
            EXPECT_EQ(requests(), expected);
            const auto queries = h.calls_to(rg_port_state);
            ASSERT_EQ(queries.size(), 2u);
            EXPECT_EQ(queries[0].a[0], 0x00u);
            EXPECT_EQ(queries[1].a[0], 0x10u);
        }
    }
}

// The poll over frames for an extended pad on port 2 while a plain one sits in port 1: the
// table and the mode each asked for once they are idle, retried after a refusal; the plain
// pad registered in every frame; unplugged, the extended pad starts over.
TEST_F(PadPoll, AnExtendedPadIsSetUpOverFrames) {
    struct Frame {
        uint32_t lib2, taken;
        int16_t state2;
        size_t requests2;   // requests on port 2 this frame
    };
    const Frame frames[] = {
        {6, 0, 0, 2},   // the table refused, the bytes registered anyway
        {6, 1, 1, 2},
        {4, 1, 1, 0},   // busy
        {6, 0, 1, 1},   // the mode refused
        {6, 1, 2, 1},
        {6, 1, 2, 0},
        {0, 1, 0, 0},   // unplugged
        {6, 1, 1, 2},
    };
    h.write16(gv_pad_state, 0);
    h.write16(gv_pad_state + 2, 0);
    lib_state[0] = 2;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        lib_state[1] = frames[i].lib2;
        params_taken = mode_taken = frames[i].taken;
        h.clear_records();
        h.call(rg_pad_poll);
        EXPECT_EQ(static_cast<int16_t>(h.read16(gv_pad_state + 2)), frames[i].state2);
        EXPECT_EQ(h.read16(gv_pad_state), 2u);
        size_t port2 = 0, port1 = 0;
        for (const auto& r : requests()) (r[1] == 0x10 ? port2 : port1) += 1;
        EXPECT_EQ(port2, frames[i].requests2);
        EXPECT_EQ(port1, 1u) << "the plain pad's bytes, every frame";
    }
}

}  // namespace
}  // namespace pads_test
