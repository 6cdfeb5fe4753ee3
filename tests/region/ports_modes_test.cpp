// The controller library's record utilities, configuration-mode command builders, the mode
// machine around an exchange (before it, after a completed one, after a failed one) and the
// actuator planning, one routine call at a time.
#include "tests/region/ports_modes_fixture.h"

namespace psxhost {
namespace {

class PortModesTest : public PortModesFixture {};

TEST_F(PortModesTest, ZeroFillClearsOnlyAPositiveCountAtANonNullStart) {
    struct Case {
        uint32_t a0;
        int32_t a1;
        uint32_t v0, cleared;
    };
    constexpr uint32_t kArea = 0x80170F40;
    const Case cases[] = {{0, 4, 0, 0}, {kArea, 0, 0, 0}, {kArea, -1, 0, 0}, {kArea, 1, kArea, 1}, {kArea, 6, kArea, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "a1 " << k.a1);
        for (uint32_t i = 0; i < 8; ++i) h.write8(kArea + i, 0xAA);
        EXPECT_EQ(h.call(rg_port_zero_fill, {k.a0, static_cast<uint32_t>(k.a1)}), k.v0);
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(kArea + i), i < k.cleared ? 0u : 0xAAu) << i;
    }
}

TEST_F(PortModesTest, PortCodesAndRecordsMapBothWays) {
    const std::pair<uint32_t, uint32_t> to_rec[] = {{0x00, kRec1}, {0x01, kRec1}, {0x0F, kRec1},
                                                    {0x10, kRec2}, {0x20, kRec2}, {0xF0, kRec2}};
    for (auto [code, rec] : to_rec) EXPECT_EQ(h.call(rg_port_port_to_rec, {code}), rec) << code;
    const std::pair<uint32_t, uint32_t> to_code[] = {{kRec1, 0x10}, {kRec2, 0x20}, {0, 0xFF}, {kRec1 + 4, 0xFF},
                                                     {kRec2 + port_rec::size, 0xFF}};
    for (auto [rec, code] : to_code) EXPECT_EQ(h.call(rg_port_rec_to_port, {rec}), code) << std::hex << rec;
}

TEST_F(PortModesTest, HookInstallationFillsItsThreeSlots) {
    for (uint32_t slot : {gv_port_hook_pre_exchange, gv_port_hook_cmd_blocked, gv_port_hook_decode}) h.write32(slot, 0);
    h.call(rg_port_install_hooks);
    EXPECT_EQ(h.read32(gv_port_hook_pre_exchange), rg_port_pre_exchange);
    EXPECT_EQ(h.read32(gv_port_hook_cmd_blocked), rg_port_cmd_blocked);
    EXPECT_EQ(h.read32(gv_port_hook_decode), rg_port_decode);
}

TEST_F(PortModesTest, AProcedureMayStartOnlyOnAnIdleRecordThatKnowsItsMode) {
    struct Case {
        uint32_t mode_id, step, v0;
    };
    const Case cases[] = {{0, 0, 1}, {0, 0xFF, 1}, {0x0100, 0xFF, 0}, {0x0100, 0xFE, 1}, {0x0100, 1, 1}};
    for (const Case& k : cases) {
        h.write16(kRec1 + port_rec::mode_id, k.mode_id);
        set8(kRec1, port_rec::mode_step, k.step);
        EXPECT_EQ(h.call(rg_port_cmd_blocked, {kRec1}), k.v0) << k.mode_id << " step " << k.step;
    }
}

TEST_F(PortModesTest, CommandBuildersFillTheCommandFields) {
    struct Case {
        uint32_t routine, cmd, count;
        bool param;
    };
    const Case cases[] = {
        {rg_port_cmd_config, 0x43, 1, true},     {rg_port_cmd_mode_info, 0x45, 0, false},
        {rg_port_cmd_mode_id, 0x4C, 1, true},    {rg_port_cmd_act_info, 0x46, 1, true},
        {rg_port_cmd_list_info, 0x47, 1, true},  {rg_port_cmd_list_more, 0x4B, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.cmd);
        h.write32(kRec2 + port_rec::cmd_params, 0x12345678);
        set8(kRec2, port_rec::cmd_arg, 0x99);
        h.call(k.routine, {kRec2, 0x1234});
        EXPECT_EQ(u8(kRec2, port_rec::cmd), k.cmd);
        EXPECT_EQ(u8(kRec2, port_rec::cmd_param_count), k.count);
        EXPECT_EQ(h.read32(kRec2 + port_rec::cmd_params), k.param ? kRec2 + port_rec::cmd_arg : 0u);
        EXPECT_EQ(u8(kRec2, port_rec::cmd_arg), k.param ? 0x34u : 0x99u) << "the low byte of a1";
    }
}

// The identification's builder by step.
TEST_F(PortModesTest, IdentificationBuilderAsksCountsModeIdAndListSizes) {
    struct Case {
        uint32_t step;
        std::vector<ExpectedCall> calls;
    };
    set8(kRec1, port_rec::mode_index, 1);
    set8(kRec1, port_rec::step_index, 3);
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {{rg_port_cmd_mode_info, {kRec1}}}},
        {3, {{rg_port_cmd_mode_id, {kRec1, 1}}}},
        {4, {{rg_port_cmd_list_info, {kRec1, 3}}}},
        {5, {}},
        {0xFE, {}},
    };
    for (const Case& k : cases) {
        h.clear_records();
        set8(kRec1, port_rec::mode_step, k.step);
        h.call(rg_port_id_build, {kRec1});
        expect_calls(h.calls(), k.calls, "step " + std::to_string(k.step));
    }
}

// Before an exchange: the command of the step, after a configuration-mode reply or not.
TEST_F(PortModesTest, PreExchangeChoosesTheStepsCommand) {
    constexpr uint32_t kBuilder = 0x80170F10;
    h.stand_in(kBuilder, [](Host&) {}, "builder");
    struct Case {
        const char* name;
        uint32_t id, type, step, state, builder;
        std::vector<ExpectedCall> calls;   // after the entry
    };
    const Case cases[] = {
        {"idle poll", 0x73, 7, 0, 0, 0, {}},
        {"done", 0x73, 7, 0xFF, 6, 0, {}},
        {"enter", 0x73, 7, 1, 1, 0, {{rg_port_cmd_config, {kRec1, 1}}}},
        {"leave", 0xF3, 7, 0xFE, 6, 0, {{rg_port_cmd_config, {kRec1, 0}}}},
        {"identification", 0xF3, 7, 3, 1, 0, {{rg_port_id_build, {kRec1}}, {rg_port_cmd_mode_id, {kRec1}}}},
        {"procedure", 0xF3, 7, 3, 4, kBuilder, {{kBuilder, {kRec1}}}},
        {"step 0xFD", 0xF3, 7, 0xFD, 4, kBuilder, {{kBuilder, {kRec1}}}},
        {"configuration, no type", 0xF3, 0, 3, 4, kBuilder, {{rg_port_cmd_config, {kRec1, 0}}}},
        {"configuration at 0xFF: nothing", 0xF3, 7, 0xFF, 2, 0, {}},
        {"given up, answering", 0xF3, 7, 1, 2, 0, {{kReset, {kRec1}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.clear_records();
        reply(kRec1, {static_cast<uint8_t>(k.id), 0x5A});
        set8(kRec1, port_rec::type, k.type);
        set8(kRec1, port_rec::mode_step, k.step);
        set8(kRec1, port_rec::state, k.state);
        h.write32(kRec1 + port_rec::step_build, k.builder);
        set8(kRec1, port_rec::cmd, 0);
        EXPECT_EQ(h.call(rg_port_pre_exchange, {kRec1}), 0u);
        expect_calls(h.calls(), k.calls);
    }
    EXPECT_EQ(u8(kRec1, port_rec::mode_step), 0u) << "the reset of the last case: then no command";
}

// After a completed exchange: publishing, the type, the resets and the step.
TEST_F(PortModesTest, DecodePublishesTheReplyAndStepsTheMachine) {
    constexpr uint32_t kHandler = 0x80170F20;
    h.stand_in(kHandler, [](Host& host) { host.ret(0x101); }, "handler");   // adds 1 (8-bit)
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        uint32_t type, step, state, cmd, handler, hold;
        // results
        std::vector<uint8_t> buf;   // bytes 0.. of the receive buffer
        uint32_t type_after, rx_len, step_after, state_after;
        std::vector<uint32_t> calls;   // guest calls made
    };
    const std::vector<uint8_t> old = {0x00, 0x41, 0xEE, 0xEE, 0xEE, 0xEE};
    const Case cases[] = {
        {"nothing answered", {0x00, 0x00}, 4, 3, 1, 0x45, 0, 0, {0xFF, 0x00, 0xEE, 0xEE}, 0, 0, 0, 0, {kReset}},
        {"id 0x0E: no type nibble, no pad", {0x0E, 0x5A, 0x12, 0x34}, 4, 3, 1, 0x45, 0, 0, {0xFF, 0x00, 0xEE, 0xEE}, 0, 0,
         0, 0, {kReset}},
        {"digital poll", {0x41, 0x5A, 0xFE, 0xFF}, 4, 0, 0, 0, 0, 0, {0, 0x41, 0xFE, 0xFF, 0xEE}, 4, 4, 1, 1, {}},
        {"type change resets", {0x73, 0x5A, 1, 2, 3, 4, 5, 6}, 4, 0xFF, 6, 0, 0, 0, {0, 0x73, 1, 2, 3, 4}, 7, 8, 1, 1,
         {kReset}},
        {"idle 0xFF stays", {0x73, 0x5A, 1, 2}, 7, 0xFF, 6, 0, 0, 0, {0, 0x73, 1, 2}, 7, 4, 0xFF, 6, {}},
        {"step 3 without a command stays", {0x73, 0x5A, 1, 2}, 7, 3, 1, 0, 0, 0, {0, 0x73, 1, 2}, 7, 4, 3, 1, {}},
        {"configuration reply keeps the buffer", {0xF3, 0x5A, 9, 9}, 7, 1, 1, 0x43, 0, 0, {0x00, 0x41, 0xEE}, 7, 2, 2,
         1, {}},
        {"reply handler", {0xF3, 0x5A, 9, 9}, 7, 3, 4, 0x4C, kHandler, 0, {0x00, 0x41}, 7, 2, 4, 4, {kHandler}},
        {"default handler", {0xF3, 0x5A, 0, 0, 0, 0, 0, 1}, 7, 2, 1, 0x45, 0, 0, {0x00, 0x41}, 7, 2, 2, 1,
         {rg_port_id_reply}},
        {"left configuration mid-procedure", {0x73, 0x5A, 1, 2}, 7, 3, 4, 0x4C, 0, 0, {0, 0x73, 1, 2}, 7, 4, 0, 0,
         {kReset}},
        {"leaving", {0xF3, 0x5A}, 7, 0xFE, 6, 0x43, 0, 0, {0x00, 0x41}, 7, 2, 0xFF, 6, {}},
        {"byte 1 zero resets", {0x73, 0x00, 1, 2}, 7, 0xFF, 6, 0, 0, 0, {0, 0x73}, 7, 4, 1, 1, {kReset}},
        {"byte 1 zero while entering", {0xF3, 0x00}, 7, 1, 1, 0x43, 0, 0, {0x00, 0x41}, 7, 2, 2, 1, {}},
        {"byte 1 zero, held", {0x73, 0x00, 1, 2}, 7, 0xFF, 6, 0, 0, 1, {0, 0x73}, 7, 4, 0xFF, 6, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.clear_records();
        h.write_bytes(kBuf1, old.data(), old.size());
        reply(kRec1, k.reply);
        set8(kRec1, port_rec::type, k.type);
        set8(kRec1, port_rec::mode_step, k.step);
        set8(kRec1, port_rec::state, k.state);
        set8(kRec1, port_rec::cmd, k.cmd);
        set8(kRec1, port_rec::rx_len, 2);
        set8(kRec1, port_rec::retries, 5);
        set8(kRec1, port_rec_more::hold, k.hold);
        h.write32(kRec1 + port_rec::step_reply, k.handler);
        h.write32(kRec1 + port_rec::step_build, 0);
        h.call(rg_port_decode, {kRec1});
        EXPECT_EQ(h.read_bytes(kBuf1, k.buf.size()), k.buf);
        EXPECT_EQ(u8(kRec1, port_rec::type), k.type_after);
        EXPECT_EQ(u8(kRec1, port_rec::rx_len), k.rx_len);
        EXPECT_EQ(u8(kRec1, port_rec::mode_step), k.step_after);
        EXPECT_EQ(u8(kRec1, port_rec::state), k.state_after);
        EXPECT_EQ(u8(kRec1, port_rec::retries), k.reply[0] & 0xF0 ? 0u : 5u);
        EXPECT_EQ(h.call_sequence(), k.calls);
    }
}

// A failed exchange: counting, giving up, resetting, and the receive buffer.
TEST_F(PortModesTest, FailedExchangesAreBookedByStep) {
    struct Case {
        const char* name;
        uint32_t step, state, retries, id;
        uint32_t step_after, state_after, retries_after, resets;
        bool marked;
    };
    const Case cases[] = {
        {"idle: marked at once", 0, 0, 3, 0x00, 0, 0, 3, 0, true},
        {"idle after a configuration reply", 0, 0, 3, 0xF3, 0, 0, 3, 0, false},
        {"entering, 10th", 1, 1, 10, 0x73, 1, 1, 11, 0, false},
        {"entering, 12th: given up", 1, 1, 11, 0x73, 0xFF, 2, 11, 0, false},
        {"step 2, 11th", 2, 1, 10, 0x73, 2, 1, 11, 0, false},
        {"step 2, 12th", 2, 1, 11, 0x73, 0, 0, 11, 1, true},
        {"step 2, 12th after 0xF3", 2, 1, 11, 0xF3, 0, 0, 11, 1, false},
        {"done, 12th", 0xFF, 6, 11, 0x73, 0, 0, 11, 1, true},
        {"given up, 12th: no reset", 0xFF, 0, 11, 0x73, 0xFF, 0, 11, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.clear_records();
        const std::vector<uint8_t> shown = {0x00, 0x73, 0x12};
        h.write_bytes(kBuf1, shown.data(), shown.size());
        reply(kRec1, {static_cast<uint8_t>(k.id), 0x5A});
        set8(kRec1, port_rec::type, 7);
        set8(kRec1, port_rec::rx_len, 8);
        set8(kRec1, port_rec::mode_step, k.step);
        set8(kRec1, port_rec::state, k.state);
        set8(kRec1, port_rec::retries, k.retries);
        h.write32(kRec1 + port_rec::error_count, 41);
        h.call(rg_port_book_error, {kRec1});
        EXPECT_EQ(h.read32(kRec1 + port_rec::error_count), 42u);
        EXPECT_EQ(u8(kRec1, port_rec::mode_step), k.step_after);
        EXPECT_EQ(u8(kRec1, port_rec::state), k.state_after);
        EXPECT_EQ(u8(kRec1, port_rec::retries), k.retries_after);
        EXPECT_EQ(h.calls_to(kReset).size(), k.resets);
        EXPECT_EQ(h.read_bytes(kBuf1, 3), k.marked ? (std::vector<uint8_t>{0xFF, 0x00, 0x12}) : shown);
        EXPECT_EQ(u8(kRec1, port_rec::type), k.marked ? 0u : 7u);
        EXPECT_EQ(u8(kRec1, port_rec::rx_len), k.marked ? 0u : 8u);
    }
}

// The actuator planning: the two-byte switch, the other pads, and the mapped form under the
// budget of 60 units.
TEST_F(PortModesTest, ActuatorPlanningGrantsUnderTheBudget) {
    constexpr uint32_t kData = 0x8016A0C2, kDescs = 0x80170F80;
    const uint8_t descs[] = {0, 0, 0, 10, 0, 0, 0, 1, 20, 0, 0, 0, 1, 5, 0};   // kinds 0, 1, 1; costs 10, 20, 5
    h.write_bytes(kDescs, descs, sizeof descs);
    struct Case {
        const char* name;
        uint32_t type, mode_id, act_count, len, power;
        std::vector<uint8_t> data, map;
        std::vector<uint8_t> send;
        uint32_t power_after;
    };
    const std::vector<uint8_t> none = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, two = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {"switch, 10 fit", 7, 0, 0, 2, 50, {0x40, 0x01}, none, {1, 1, 0, 0, 0, 0}, 60},
        {"switch, 10 do not fit", 7, 0, 0, 2, 51, {0x40, 0x01}, none, {0, 0, 0, 0, 0, 0}, 51},
        {"switch, top bits 10", 4, 0, 0, 2, 0, {0x80, 0x01}, none, {0, 0, 0, 0, 0, 0}, 0},
        {"switch, bit 0 clear", 5, 0, 0, 2, 0, {0x40, 0x02}, none, {0, 0, 0, 0, 0, 0}, 0},
        {"switch, 0x7F 0x03", 4, 0, 0, 2, 0, {0x7F, 0x03}, none, {1, 1, 0, 0, 0, 0}, 10},
        {"one byte: all six", 4, 0, 0, 1, 0, {0x40}, none, {1, 1, 1, 1, 1, 1}, 0},
        {"type 3: byte 0", 3, 0, 0, 2, 59, {0, 0}, none, {1, 0, 0, 0, 0, 0}, 59},
        {"type 2 with a mode id, no data", 2, 0x0100, 2, 0, 0, {}, two, {0, 0, 0, 0, 0, 0}, 0},
        {"mapped: bit level asked", 7, 0x0100, 2, 2, 0, {0x01, 0x00}, two, {1, 0, 0, 0, 0, 0}, 10},
        {"mapped: byte level asked", 7, 0x0100, 2, 2, 0, {0x02, 0xFF}, two, {0, 1, 0, 0, 0, 0}, 20},
        {"mapped: one actuator, two positions", 7, 0x0100, 2, 2, 0, {0x00, 0x01}, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         {1, 1, 0, 0, 0, 0}, 10},
        {"mapped: first refused, cheaper granted", 7, 0x0100, 3, 3, 55, {0x01, 0x00, 0x09}, {0, 1, 2, 0xFF, 0xFF, 0xFF},
         {0, 0, 1, 0, 0, 0}, 60},
        {"mapped: exactly 60", 7, 0x0100, 2, 2, 40, {0x00, 0x01}, two, {0, 1, 0, 0, 0, 0}, 60},
        {"mapped: six positions", 7, 0x0100, 2, 6, 0, {0, 0, 0, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0},
         {0, 0, 0, 0, 0, 1}, 10},
        {"mapped: only six of seven", 7, 0x0100, 2, 7, 0, {0, 0, 0, 0, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0, 0, 0, 0, 0, 0}, 0},
        {"mapped: no actuators", 7, 0x0100, 0, 2, 0, {0x01, 0x01}, two, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> stale = {7, 7, 7, 7, 7, 7};
        h.write_bytes(kRec1 + port_rec::act_send, stale.data(), 6);
        h.write_bytes(kRec1 + port_rec::act_map, k.map.data(), 6);
        if (!k.data.empty()) h.write_bytes(kData, k.data.data(), k.data.size());
        h.write32(kRec1 + port_rec::act_buf, k.data.empty() ? 0 : kData);
        h.write32(kRec1 + port_rec::act_descs, kDescs);
        set8(kRec1, port_rec::type, k.type);
        h.write16(kRec1 + port_rec::mode_id, k.mode_id);
        set8(kRec1, port_rec::act_count, k.act_count);
        set8(kRec1, port_rec::act_len, k.len);
        h.write32(gv_port_power_used, k.power);
        h.call(rg_port_act_plan, {kRec1});
        EXPECT_EQ(h.read_bytes(kRec1 + port_rec::act_send, 6), k.send);
        EXPECT_EQ(h.read32(gv_port_power_used), k.power_after);
    }
}

}  // namespace
}  // namespace psxhost
