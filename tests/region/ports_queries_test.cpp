// The controller library's routines for the game: port state, information queries, the
// actuator and mode starts, the actuator buffer, the port selection and the command setter.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/ports.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
constexpr uint32_t kBuf1 = 0x80169FF8, kBuf2 = 0x8016A01A, kReset = 0x80170F00;
constexpr uint32_t kActTable = 0x80100C64;

class PortQueriesTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::write_ports(h);
        h.stand_in(rg_port_port_to_rec, [](Host& host) { host.ret((host.arg(0) & 0xF0) == 0 ? kRec1 : kRec2); },
                   "port_to_rec");
        h.stand_in(kReset, [this](Host& host) { resets.push_back(host.arg(0)); }, "reset");
        h.stand_in_value(rg_port_start_act_map, 1, "start_act_map");
        h.stand_in_value(rg_port_start_mode_switch, 0, "start_mode_switch");
        h.write32(gv_port_hook_port_to_rec, rg_port_port_to_rec);
        h.write32(gv_port_hook_reset, kReset);
        h.write32(gv_port_recs, gv_port_rec_table);
        h.write32(kRec1 + port_rec::rx_buf, kBuf1);
        h.write32(kRec2 + port_rec::rx_buf, kBuf2);
        // The descriptor byte reads of the jump table, selector 1 to 5 (image data).
        const uint32_t reads[5] = {0x8012943C, 0x80129444, 0x8012944C, 0x80129454, 0x8012945C};
        for (uint32_t i = 0; i < 5; ++i) h.write32(kActTable + 4 * i, reads[i]);
    }
    std::vector<uint32_t> resets;
};

// The state a port reports: busy (a command pending or unanswered, or no reply in its buffer)
// turns 2 into 1 and 6 into 4.
TEST_F(PortQueriesTest, PortStateAsTheCallerSeesIt) {
    struct Case {
        uint8_t state, cmd, cmd_sent, status;
        uint32_t want;
    };
    const Case cases[] = {
        {0, 0, 0, 0xFF, 0}, {6, 0, 0, 0x00, 6}, {6, 0, 0, 0xFF, 4}, {6, 0, 0x4D, 0x00, 4}, {6, 0x44, 0, 0x00, 4},
        {2, 0x43, 0, 0x00, 1}, {2, 0, 0, 0x00, 2}, {1, 0, 0, 0xFF, 1}, {4, 0, 0, 0x00, 4},
    };
    for (uint32_t code : {0x00u, 0x10u}) {
        const uint32_t rec = code == 0 ? kRec1 : kRec2, buf = code == 0 ? kBuf1 : kBuf2;
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "code " << code << " state " << int(k.state) << " cmd " << int(k.cmd)
                                            << " sent " << int(k.cmd_sent) << " status " << int(k.status));
            h.write8(rec + port_rec::state, k.state);
            h.write8(rec + port_rec::cmd, k.cmd);
            h.write8(rec + port_rec::cmd_sent, k.cmd_sent);
            h.write8(buf, k.status);
            EXPECT_EQ(h.call(rg_port_state, {code}), k.want);
        }
    }
}

// The three information queries by selector and index, counts for negative indexes, 0 out of
// range; the expansion query only for the two port codes.
TEST_F(PortQueriesTest, InformationByIndexAndSelector) {
    constexpr uint32_t kIds = kRec2 + 0x64, kDescs = kRec2 + 0x68, kLists = kRec2 + 0x74;
    h.write8(kRec2 + port_rec::type, 7);
    h.write16(kRec2 + port_rec::mode_id, 0x0407);
    h.write8(kRec2 + port_rec::mode_index, 1);
    h.write8(kRec2 + port_rec::mode_count, 2);
    h.write32(kRec2 + port_rec::mode_ids, kIds);
    h.write16(kIds, 0x0004);
    h.write16(kIds + 2, 0x0407);
    h.write32(kRec2 + port_rec::error_count, 12345);
    h.write8(kRec2 + port_rec::act_count, 2);
    h.write32(kRec2 + port_rec::act_descs, kDescs);
    h.write_bytes(kDescs, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}.data(), 10);
    h.write8(kRec2 + port_rec::list_count, 1);
    h.write32(kRec2 + port_rec::list_table, kLists);
    h.write8(kLists, 3);
    h.write32(kLists + 4, kLists + 8);
    h.write_bytes(kLists + 8, std::vector<uint8_t>{0x21, 0x22, 0x23}.data(), 3);
    struct Case {
        uint32_t routine, a1, a2, want;
    };
    const uint32_t neg = 0xFFFFFFFF;
    const Case cases[] = {
        {rg_port_info, 1, 0, 7},          {rg_port_info, 2, 0, 0x0407},     {rg_port_info, 3, 0, 1},
        {rg_port_info, 4, neg, 2},        {rg_port_info, 4, 0, 0x0004},     {rg_port_info, 4, 1, 0x0407},
        {rg_port_info, 4, 2, 0},          {rg_port_info, 100, 0, 12345},    {rg_port_info, 0, 0, 0},
        {rg_port_info, 5, 0, 0},          {rg_port_info, 99, 0, 0},
        {rg_port_act_info, neg, 1, 2},    {rg_port_act_info, 0, 1, 1},      {rg_port_act_info, 0, 5, 5},
        {rg_port_act_info, 1, 1, 6},      {rg_port_act_info, 1, 2, 7},      {rg_port_act_info, 1, 3, 8},
        {rg_port_act_info, 1, 4, 9},      {rg_port_act_info, 1, 5, 10},
        {rg_port_act_info, 1, 0, 0},      {rg_port_act_info, 1, 6, 0},      {rg_port_act_info, 2, 1, 0},
        {rg_port_list_info, neg, 0, 1},   {rg_port_list_info, 0, neg, 3},   {rg_port_list_info, 0, 0, 0x21},
        {rg_port_list_info, 0, 2, 0x23},  {rg_port_list_info, 0, 3, 0},     {rg_port_list_info, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.routine << " " << k.a1 << " " << k.a2);
        EXPECT_EQ(h.call(k.routine, {0x10, k.a1, k.a2}), k.want);
    }

    struct Expander {
        uint32_t mode, code;
        uint8_t type;
        uint32_t want;
    };
    const Expander expanders[] = {
        {0, 0x10, 8, 0}, {1, 0x10, 8, 1}, {1, 0x10, 7, 0}, {1, 0x00, 8, 1}, {1, 0x20, 8, 0}, {1, 0x01, 8, 0},
    };
    h.write8(kRec1 + port_rec::type, 8);
    // Where the codes 0x20 and 0x01 would lead if they indexed the records (15 x code bytes
    // on): an expansion device there as well.
    for (uint32_t code : {0x20u, 0x01u}) h.write8(gv_port_rec_table + 15 * code + port_rec::type, 8);
    for (const Expander& k : expanders) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " code " << k.code << " type " << int(k.type));
        h.write32(gv_port_expand_mode, k.mode);
        h.write8(kRec2 + port_rec::type, k.type);
        h.write8(kRec1 + port_rec::type, k.type);
        EXPECT_EQ(h.call(rg_port_expander, {k.code}), k.want);
    }
}

// The starts and setters hand the record over: the actuator table and the mode bytes as given
// (mode and second byte cut to bytes), the actuator buffer stored with its length as a byte.
TEST_F(PortQueriesTest, StartsAndSettersForwardTheRecord) {
    EXPECT_EQ(h.call(rg_port_set_act_params, {0x10, 0x801358B8}), 1u);
    EXPECT_EQ(h.calls_to(rg_port_start_act_map)[0].arg(0), kRec2);
    EXPECT_EQ(h.calls_to(rg_port_start_act_map)[0].arg(1), 0x801358B8u);
    EXPECT_EQ(h.call(rg_port_set_mode, {0x00, 0x101, 0x203}), 0u);
    EXPECT_EQ(h.calls_to(rg_port_start_mode_switch)[0].arg(0), kRec1);
    EXPECT_EQ(h.calls_to(rg_port_start_mode_switch)[0].arg(1), 1u);
    EXPECT_EQ(h.calls_to(rg_port_start_mode_switch)[0].arg(2), 3u);
    EXPECT_EQ(h.call(rg_port_set_act_buf, {0x10, 0x8016A0CA, 0x102}), kRec2);
    EXPECT_EQ(h.read32(kRec2 + port_rec::act_buf), 0x8016A0CAu);
    EXPECT_EQ(h.read8(kRec2 + port_rec::act_len), 2u);
    h.call(rg_port_set_cmd, {kRec1, 0x144, 0x80170F40, 0x302});
    EXPECT_EQ(h.read8(kRec1 + port_rec::cmd), 0x44u);
    EXPECT_EQ(h.read32(kRec1 + port_rec::cmd_params), 0x80170F40u);
    EXPECT_EQ(h.read8(kRec1 + port_rec::cmd_param_count), 2u);
}

// The selection: the previous mask; an unchanged mask changes nothing; a port selected after
// 150 idle blanks (not after 149) is reset; idle counters of selected ports cleared.
TEST_F(PortQueriesTest, SelectionByMaskAndIdleFrames) {
    struct Case {
        const char* name;
        uint32_t first, last, mask, idle1, idle2;
        uint32_t v0, first_after, last_after;
        std::vector<uint32_t> resets;
        uint32_t idle1_after, idle2_after, enabled;
    };
    const Case cases[] = {
        {"unchanged", 0, 1, 3, 150, 150, 3, 0, 1, {}, 150, 150, 7},
        {"port 1 alone", 0, 1, 1, 5, 5, 3, 0, 0, {}, 0, 5, 1},
        {"both after 150", 1, 0, 3, 150, 150, 0, 0, 1, {kRec1, kRec2}, 0, 0, 1},
        {"both after 149", 1, 0, 3, 149, 149, 0, 0, 1, {}, 0, 0, 1},
        {"port 2 after 150", 0, 0, 2, 150, 150, 1, 1, 1, {kRec2}, 150, 0, 1},
        {"none", 0, 1, 0, 9, 9, 3, 1, 0, {}, 9, 9, 1},
        {"bits above", 0, 1, 7, 9, 9, 3, 0, 1, {}, 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        resets.clear();
        h.write32(gv_port_first, k.first);
        h.write32(gv_port_last, k.last);
        h.write32(gv_port_idle_frames, k.idle1);
        h.write32(gv_port_idle_frames + 4, k.idle2);
        h.write32(gv_port_enabled, 7);
        EXPECT_EQ(h.call(rg_port_select, {k.mask}), k.v0);
        EXPECT_EQ(h.read32(gv_port_first), k.first_after);
        EXPECT_EQ(h.read32(gv_port_last), k.last_after);
        EXPECT_EQ(resets, k.resets);
        EXPECT_EQ(h.read32(gv_port_idle_frames), k.idle1_after);
        EXPECT_EQ(h.read32(gv_port_idle_frames + 4), k.idle2_after);
        EXPECT_EQ(h.read32(gv_port_enabled), k.enabled);
    }
}

}  // namespace
}  // namespace psxhost
