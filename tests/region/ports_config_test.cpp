// The controller library's configuration-mode procedures over a run of exchanges: the mode
// machine (pre-exchange step and decode) drives the identification, the information reading,
// the actuator mapping and the mode switch against a configurable controller that answers
// each command as the controllers do; then the reply handlers' limits and mends one call at a
// time, and the data step of a transfer with its byte exchanges standing in.
#include <array>
#include <map>

#include "tests/region/ports_modes_fixture.h"

namespace psxhost {
namespace {

// A controller answering command by command: reply bytes as the transfer stores them.
struct Pad {
    std::vector<uint16_t> mode_ids = {0x0100, 0x0201};      // mode 0 digital, mode 1 analog
    std::vector<std::array<uint8_t, 4>> acts = {{0x00, 0x01, 0x00, 10}, {0x01, 0x81, 0x01, 20}};
    std::vector<std::vector<uint8_t>> lists = {{0x11, 0x22}};
    uint8_t mode = 1;
    bool config = false;
    std::array<uint8_t, 6> act_map = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t list = 0, list_pos = 0;

    std::vector<uint8_t> answer(uint8_t cmd, const std::array<uint8_t, 6>& p) {
        if (!config) {
            if (cmd == 0x43 && p[0] == 1) config = true;
            if (mode == 0) return {0x41, 0x5A, 0xFF, 0xFE};
            return {0x73, 0x5A, 0xFF, 0xFE, 0x80, 0x81, 0x82, 0x83};
        }
        std::array<uint8_t, 6> d = {};
        switch (cmd) {
        case 0x43: config = p[0] != 0; break;
        case 0x44: if (p[0] < mode_ids.size()) mode = p[0]; break;
        case 0x45:
            d = {1, static_cast<uint8_t>(mode_ids.size()), mode, static_cast<uint8_t>(acts.size()),
                 static_cast<uint8_t>(lists.size()), 0};
            break;
        case 0x46:
            if (p[0] < acts.size()) d = {0, 0, acts[p[0]][0], acts[p[0]][1], acts[p[0]][2], acts[p[0]][3]};
            break;
        case 0x47:
            list = p[0];
            list_pos = 3;
            if (list < lists.size()) {
                d[2] = static_cast<uint8_t>(lists[list].size());
                for (uint32_t k = 0; k < 3 && k < lists[list].size(); ++k) d[3 + k] = lists[list][k];
            }
            break;
        case 0x4B:
            for (uint32_t k = 0; k < 5 && list < lists.size() && list_pos + k < lists[list].size(); ++k)
                d[1 + k] = lists[list][list_pos + k];
            list_pos += 5;
            break;
        case 0x4C:
            if (p[0] < mode_ids.size()) d = {0, 0, static_cast<uint8_t>(mode_ids[p[0]] >> 8),
                                             static_cast<uint8_t>(mode_ids[p[0]]), 0, 0};
            break;
        case 0x4D: std::copy(p.begin(), p.end(), act_map.begin()); break;
        default: break;
        }
        return {0xF3, 0x5A, d[0], d[1], d[2], d[3], d[4], d[5]};
    }
};

class PortConfigTest : public PortModesFixture {
protected:
    // One exchange of port 1: the step before it, the controller's answer, the decoding and
    // the command handed over. Returns the command byte sent (0x42 for a plain poll).
    uint8_t exchange() {
        h.call(rg_port_pre_exchange, {kRec1});
        const uint8_t cmd = static_cast<uint8_t>(u8(kRec1, port_rec::cmd));
        const uint32_t n = u8(kRec1, port_rec::cmd_param_count), at = h.read32(kRec1 + port_rec::cmd_params);
        std::array<uint8_t, 6> p{};
        for (uint32_t k = 0; k < 6; ++k)
            p[k] = static_cast<uint8_t>(k < n ? h.read8(at + k) : (cmd == pad_cmd_act_map ? 0xFF : 0));
        params.push_back(p);
        reply(kRec1, pad.answer(cmd ? cmd : 0x42, p));
        h.call(rg_port_decode, {kRec1});
        set8(kRec1, port_rec::cmd_sent, cmd);
        set8(kRec1, port_rec::cmd, 0);
        return cmd ? cmd : 0x42;
    }
    psxhost::Recorded<uint8_t> exchanges_until_idle(uint32_t limit = 60) {
        psxhost::Recorded<uint8_t> sent{"the commands sent"};
        do {
            sent.push_back(exchange());
        } while (u8(kRec1, port_rec::mode_step) != port_step_idle && sent.size() < limit);
        return sent;
    }
    void expect_receive_buffer_regular() {
        EXPECT_EQ(h.read8(kBuf1), 0u);
        EXPECT_EQ(h.read8(kBuf1 + 1), pad.mode ? 0x73u : 0x41u);
    }
    Pad pad;
    psxhost::Recorded<std::array<uint8_t, 6>> params{"the parameters of the commands sent"};
};

// Identification (two agreeing replies each), the room check, the reading (each entry read
// until it agrees with the table), leaving the configuration mode: the command sequence and
// the tables in the record's information area.
TEST_F(PortConfigTest, IdentificationAndReadingFillTheInformationArea) {
    EXPECT_EQ(exchanges_until_idle(),
              (std::vector<uint8_t>{0x42, 0x43, 0x45, 0x45, 0x4C, 0x4C, 0x47, 0x47, 0x4C, 0x4C, 0x4C, 0x4C, 0x46,
                                    0x46, 0x46, 0x46, 0x47, 0x47, 0x43}));
    EXPECT_EQ(params[1][0], 1u);
    EXPECT_EQ(params[4][0], 1u) << "0x4C with the current mode index";
    EXPECT_EQ(params.back()[0], 0u);
    EXPECT_EQ(u8(kRec1, port_rec::state), port_state_ready);
    EXPECT_EQ(h.read16(kRec1 + port_rec::mode_id), 0x0201u);
    EXPECT_EQ(u8(kRec1, port_rec::mode_count), 2u);
    EXPECT_EQ(u8(kRec1, port_rec::mode_index), 1u);
    EXPECT_EQ(h.read16(kRec1 + port_rec::list_bytes), 12u);
    const uint32_t ids = kRec1 + 0x64;                       // the area rounded up to 4
    EXPECT_EQ(h.read32(kRec1 + port_rec::mode_ids), ids);
    EXPECT_EQ(h.read32(kRec1 + port_rec::act_descs), ids + 4);
    EXPECT_EQ(h.read32(kRec1 + port_rec::list_table), ids + 16);
    EXPECT_EQ(h.read16(ids), 0x0100u);
    EXPECT_EQ(h.read16(ids + 2), 0x0201u);
    EXPECT_EQ(h.read_bytes(ids + 4, 10), (std::vector<uint8_t>{0x00, 0x01, 0x00, 10, 0, 0x01, 0x01, 0x01, 20, 1}));
    EXPECT_EQ(h.read8(ids + 16), 2u);
    EXPECT_EQ(h.read32(ids + 20), ids + 24);
    EXPECT_EQ(h.read_bytes(ids + 24, 2), (std::vector<uint8_t>{0x11, 0x22}));
    expect_receive_buffer_regular();
    EXPECT_EQ(exchange(), 0x42) << "idle after a configuration reply: the plain poll";
    EXPECT_FALSE(pad.config);

    // A second reading call finds the tables laid out.
    h.write8(kRec1 + port_rec::mode_step, port_step_idle);
    EXPECT_EQ(h.call(rg_port_read_info, {kRec1, kRec1 + port_rec::info_area}), 0u);
}

// A list longer than three bytes comes in 0x4B parts (five bytes each); a list of 0 bytes
// has its header alone; a controller without lists ends the reading at once.
TEST_F(PortConfigTest, ListsComeInPartsAndCountsOfZeroAreEmptyTables) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> lists;
        uint32_t acts;
        std::vector<uint8_t> reading;   // after the identification's last 0x47
    };
    const Case cases[] = {
        {"3 bytes", {{1, 2, 3}}, 2, {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x46, 0x46, 0x46, 0x47, 0x47, 0x43}},
        {"4 bytes", {{1, 2, 3, 4}}, 2, {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x46, 0x46, 0x46, 0x47, 0x4B, 0x47, 0x4B, 0x43}},
        {"9 bytes", {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, 2,
         {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x46, 0x46, 0x46, 0x47, 0x4B, 0x4B, 0x47, 0x4B, 0x4B, 0x43}},
        {"0 and 1 bytes", {{}, {5}}, 2, {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x46, 0x46, 0x46, 0x47, 0x47, 0x47, 0x43}},
        {"no lists", {}, 2, {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x46, 0x46, 0x46, 0x47, 0x43}},
        {"no actuators", {{1}}, 0, {0x4C, 0x4C, 0x4C, 0x4C, 0x46, 0x47, 0x47, 0x43}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        pad = Pad{};
        pad.lists = k.lists;
        pad.acts.resize(k.acts);
        std::vector<uint8_t> sent = exchanges_until_idle();
        ASSERT_EQ(u8(kRec1, port_rec::state), port_state_ready);
        const size_t id_scans = k.lists.empty() ? 1 : 2 * k.lists.size();
        const size_t skip = 2 + 4 + id_scans + (k.lists.empty() ? 1 : 0);
        ASSERT_GE(sent.size(), skip);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + static_cast<std::ptrdiff_t>(skip), sent.end()), k.reading);
        const uint32_t table = h.read32(kRec1 + port_rec::list_table);
        for (uint32_t i = 0; i < k.lists.size(); ++i) {
            EXPECT_EQ(h.read8(table + 8 * i), k.lists[i].size()) << i;
            EXPECT_EQ(h.read_bytes(h.read32(table + 8 * i + 4), k.lists[i].size()), k.lists[i]) << i;
        }
    }
}

// The actuator mapping, a mode switch to the current mode, and one to another mode (the
// record is reset and identified anew); starts on a busy record are refused.
TEST_F(PortConfigTest, ActuatorMappingAndModeSwitches) {
    exchanges_until_idle();
    constexpr uint32_t kTable = 0x801358B8;
    const std::vector<uint8_t> table = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    h.write_bytes(kTable, table.data(), table.size());

    EXPECT_EQ(h.call(rg_port_start_act_map, {kRec1, kTable}), 1u);
    EXPECT_EQ(h.call(rg_port_start_mode_switch, {kRec1, 1, 3}), 0u) << "busy";
    params.clear();
    EXPECT_EQ(exchanges_until_idle(), (std::vector<uint8_t>{0x43, 0x4D, 0x43}));
    EXPECT_EQ(std::vector<uint8_t>(params[1].begin(), params[1].end()), table);
    EXPECT_EQ(h.read_bytes(kRec1 + port_rec::act_map, 6), table);

    params.clear();
    EXPECT_EQ(h.call(rg_port_start_mode_switch, {kRec1, 0x101, 0x103}), 1u);
    EXPECT_EQ(u8(kRec1, port_rec::same_mode), 1u);
    EXPECT_EQ(exchanges_until_idle(), (std::vector<uint8_t>{0x43, 0x44, 0x4D, 0x43}));
    EXPECT_EQ(params[1], (std::array<uint8_t, 6>{1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(params[2], (std::array<uint8_t, 6>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(u8(kRec1, port_rec::state), port_state_ready) << "the tables stay";

    params.clear();
    EXPECT_EQ(h.call(rg_port_start_mode_switch, {kRec1, 0, 3}), 1u);
    EXPECT_EQ(exchange(), 0x43);
    EXPECT_EQ(exchange(), 0x44);
    EXPECT_EQ(u8(kRec1, port_rec::mode_step), 0u) << "reset";
    EXPECT_EQ(h.read16(kRec1 + port_rec::mode_id), 0u);
    EXPECT_EQ(h.call(rg_port_start_act_map, {kRec1, kTable}), 0u) << "refused until identified anew";
    EXPECT_EQ(h.read_bytes(kRec1 + port_rec::act_map, 6), (std::vector<uint8_t>(6, 0xFF)));
    const auto again = exchanges_until_idle();
    EXPECT_EQ(again.front(), 0x42);
    EXPECT_EQ(u8(kRec1, port_rec::state), port_state_ready);
    EXPECT_EQ(u8(kRec1, port_rec::mode_index), 0u);
    EXPECT_EQ(h.read16(kRec1 + port_rec::mode_id), 0x0100u);
    EXPECT_EQ(pad.mode, 0u);
    EXPECT_EQ(h.read8(kBuf1 + 1), 0x73u) << "the last regular reply, until the next poll";
    EXPECT_EQ(exchange(), 0x42);
    expect_receive_buffer_regular();
}


// The actuator mapping's handler: positions named often enough take the actuator, too few
// give 0xFF, positions naming no actuator keep their value.
TEST_F(PortConfigTest, ActuatorMapFollowsTheDescriptorsNeeds) {
    constexpr uint32_t kDescs = 0x80170F80, kTable = 0x80170FA0;
    struct Case {
        const char* name;
        uint32_t act_count;
        std::vector<uint8_t> needs, table, before, after;
    };
    const std::vector<uint8_t> ff(6, 0xFF), fives(6, 5);
    const Case cases[] = {
        {"one each", 2, {0, 1}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, ff, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"actuator 1 twice", 2, {0, 1}, {1, 1, 0xFF, 0xFF, 0xFF, 0xFF}, ff, {1, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"needs 2, named once", 2, {0, 2}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, fives, {0, 0xFF, 5, 5, 5, 5}},
        {"needs 2, named twice", 2, {0, 2}, {1, 0xFF, 1, 0xFF, 0xFF, 0xFF}, fives, {1, 5, 1, 5, 5, 5}},
        {"no actuator named", 2, {0, 1}, {7, 1, 0xFF, 0xFF, 0xFF, 0xFF}, fives, {5, 1, 5, 5, 5, 5}},
        {"no actuators", 0, {}, {0, 1, 0, 1, 0, 1}, fives, fives},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (uint32_t a = 0; a < k.needs.size(); ++a) h.write8(kDescs + 5 * a + 2, k.needs[a]);
        h.write_bytes(kTable, k.table.data(), 6);
        h.write_bytes(kRec1 + port_rec::act_map, k.before.data(), 6);
        h.write32(kRec1 + port_rec::act_descs, kDescs);
        h.write32(kRec1 + port_rec::act_params, kTable);
        set8(kRec1, port_rec::act_count, k.act_count);
        set8(kRec1, port_rec::mode_step, 2);
        EXPECT_EQ(h.call(rg_port_act_map_reply, {kRec1}), 0u);
        EXPECT_EQ(h.read_bytes(kRec1 + port_rec::act_map, 6), k.after);
        EXPECT_EQ(u8(kRec1, port_rec::mode_step), port_step_leave);
    }
}

// The identification's room check after the last list size: 128 bytes are read, 132 (the
// next possible room) give up with the record reset and the configuration left.
TEST_F(PortConfigTest, TablesOfUpTo128BytesAreRead) {
    struct Case {
        uint8_t size;
        uint32_t step, state, resets;
    };
    const Case cases[] = {{112, 4, 1, 0}, {113, port_step_leave, port_state_given_up, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.size));
        h.clear_records();
        set8(kRec1, port_rec::state, 1);
        set8(kRec1, port_rec::mode_step, 4);
        set8(kRec1, port_rec::mode_count, 1);
        set8(kRec1, port_rec::act_count, 0);
        set8(kRec1, port_rec::list_count, 1);
        set8(kRec1, port_rec::step_index, 0);
        h.write16(kRec1 + port_rec::list_bytes, 0);
        h.write16(kRec1 + port_rec::check, port_check_none);
        reply(kRec1, {0xF3, 0x5A, 0, 0, k.size, 0, 0, 0});
        EXPECT_EQ(h.call(rg_port_id_reply, {kRec1}), 0u);
        EXPECT_EQ(h.calls_to(rg_port_info_room).at(0).v0, k.size == 112 ? 128u : 132u);
        EXPECT_EQ(u8(kRec1, port_rec::mode_step), k.step);
        EXPECT_EQ(u8(kRec1, port_rec::state), k.state);
        EXPECT_EQ(h.calls_to(kReset).size(), k.resets);
    }
}

// Replies that alternate between two values are never taken, and refused markers repeat the
// query: the step stays.
TEST_F(PortConfigTest, DisagreeingOrRefusedRepliesAreAskedAgain) {
    struct Case {
        const char* name;
        uint32_t routine, step;
        std::vector<std::vector<uint8_t>> replies;
    };
    const Case cases[] = {
        {"counts alternate", rg_port_id_reply, 2, {{0xF3, 0x5A, 1, 3, 0, 2, 1, 0}, {0xF3, 0x5A, 1, 2, 0, 2, 1, 0}}},
        {"0x45 marker", rg_port_id_reply, 2, {{0xF3, 0x5A, 1, 0, 0, 0, 0, 1}, {0xF3, 0x5A, 1, 0, 0, 0, 0, 1}}},
        {"mode id alternates", rg_port_id_reply, 3, {{0xF3, 0x5A, 0, 0, 1, 2, 0, 0}, {0xF3, 0x5A, 0, 0, 1, 3, 0, 0}}},
        {"0x4C marker", rg_port_id_reply, 3, {{0xF3, 0x5A, 0, 1, 1, 2, 0, 0}, {0xF3, 0x5A, 0, 1, 1, 2, 0, 0}}},
        {"0x47 marker", rg_port_id_reply, 4, {{0xF3, 0x5A, 1, 0, 4, 0, 0, 0}}},
        {"read mode ids alternate", rg_port_info_reply, 2,
         {{0xF3, 0x5A, 0, 0, 1, 2, 0, 0}, {0xF3, 0x5A, 0, 0, 1, 3, 0, 0}}},
        {"descriptor marker", rg_port_info_reply, 3, {{0xF3, 0x5A, 0, 1, 1, 2, 3, 4}}},
        {"list marker", rg_port_info_reply, 4, {{0xF3, 0x5A, 1, 0, 2, 1, 2, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        h.write32(kRec1 + port_rec::mode_ids, kRec1 + 0x64);
        h.write32(kRec1 + port_rec::act_descs, kRec1 + 0x68);
        h.write32(kRec1 + port_rec::list_table, kRec1 + 0x70);
        set8(kRec1, port_rec::mode_count, 2);
        set8(kRec1, port_rec::act_count, 2);
        set8(kRec1, port_rec::list_count, 1);
        for (int round = 0; round < 3; ++round) {
            for (const std::vector<uint8_t>& r : k.replies) {
                set8(kRec1, port_rec::mode_step, k.step);
                reply(kRec1, r);
                EXPECT_EQ(h.call(k.routine, {kRec1}), 0u);
                EXPECT_EQ(u8(kRec1, port_rec::mode_step), k.step);
                EXPECT_EQ(u8(kRec1, port_rec::step_index), 0u);
            }
        }
    }
}

// One list cursor serves both ports: a part whose cursor lies outside its own record's
// information area (below it: the other port's list; at or past its end) leaves the place
// the cursor names alone and goes on at its own place in the list: the list's bytes +
// count - bytes left. So two ports reading their lists at once neither write into each
// other's records nor start their lists again.
TEST_F(PortConfigTest, AListPartOutsideItsRecordsAreaGoesOnAtItsOwnPlace) {
    struct Case {
        const char* name;
        uint32_t rec, cursor;
    };
    const Case cases[] = {
        {"port 2, cursor in port 1's area", kRec2, kRec1 + 0x90},
        {"port 2, cursor just below its area", kRec2, kRec2 + port_rec::info_area - 1},
        {"port 1, cursor at its area's end", kRec1, kRec1 + port_rec_more::info_end},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        const std::vector<uint8_t> marks(4, 0xAB);
        h.write_bytes(k.cursor, marks.data(), marks.size());
        const uint32_t list = k.rec + port_rec::info_area + 0x10;   // list 1's bytes
        h.write32(k.rec + port_rec::list_table, k.rec + 0x70);
        set8(k.rec + 0x78, port_list_hdr::count, 6);                 // list 1: 6 bytes, 2 taken
        h.write32(k.rec + 0x78 + port_list_hdr::bytes, list);
        set8(k.rec, port_rec::list_count, 2);
        set8(k.rec, port_rec::step_index, 1);
        set8(k.rec, port_rec::list_left, 4);
        set8(k.rec, port_rec::mode_step, 4);
        h.write32(gv_port_list_cursor, k.cursor);
        reply(k.rec, {0xF3, 0x5A, 0, 1, 2, 3, 4, 5});
        h.call(rg_port_info_reply, {k.rec});
        EXPECT_EQ(h.read_bytes(k.cursor, 4), marks);
        EXPECT_EQ(h.read_bytes(list + 2, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
        EXPECT_EQ(u8(k.rec, port_rec::list_left), 0u);
        EXPECT_EQ(h.read32(gv_port_list_cursor), list + 6);
    }
    // Inside its area the part is taken.
    SetUp();
    h.write32(kRec2 + port_rec::list_table, kRec2 + 0x70);
    set8(kRec2, port_rec::list_count, 1);
    set8(kRec2, port_rec::list_left, 2);
    set8(kRec2, port_rec::mode_step, 4);
    h.write32(gv_port_list_cursor, kRec2 + port_rec::info_area);
    reply(kRec2, {0xF3, 0x5A, 0, 7, 8, 0, 0, 0});
    h.call(rg_port_info_reply, {kRec2});
    EXPECT_EQ(h.read_bytes(kRec2 + port_rec::info_area, 2), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(u8(kRec2, port_rec::list_left), 0u);
}

// A list longer than the room the identification measured runs past the information area
// on its own: its bytes are stored up to the area's last byte (+0xE2), and the byte whose
// place would be the record's mode_count starts the lists again from list 0, whether the
// cursor was this list's own or the other port had moved it.
TEST_F(PortConfigTest, AListRunningPastItsAreaStartsTheListsAgain) {
    struct Case {
        const char* name;
        uint32_t cursor;
    };
    const uint32_t rec = kRec2;
    const uint32_t own = rec + port_rec_more::info_end - 3;     // list 1's next byte
    const Case cases[] = {
        {"its own cursor", own},
        {"the other port's cursor", kRec1 + 0x90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        h.write32(rec + port_rec::list_table, rec + 0x70);
        set8(rec + 0x78, port_list_hdr::count, 8);                  // list 1: 8 bytes, 3 taken
        h.write32(rec + 0x78 + port_list_hdr::bytes, own - 3);
        set8(rec, port_rec::list_count, 2);
        set8(rec, port_rec::step_index, 1);
        set8(rec, port_rec::list_left, 5);
        set8(rec, port_rec::mode_step, 4);
        set8(rec, port_rec::mode_count, 0x11);
        set8(kRec1 + 0x90, 0, 0xAB);
        h.write32(gv_port_list_cursor, k.cursor);
        reply(rec, {0xF3, 0x5A, 0, 1, 2, 3, 4, 5});
        EXPECT_EQ(h.call(rg_port_info_reply, {rec}), 0u);
        EXPECT_EQ(h.read_bytes(own, 3), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(u8(rec, port_rec::mode_count), 0x11u) << "the byte after the area";
        EXPECT_EQ(u8(kRec1 + 0x90, 0), 0xABu);
        EXPECT_EQ(u8(rec, port_rec::step_index), 0u);
        EXPECT_EQ(u8(rec, port_rec::list_left), 0u);
        EXPECT_EQ(u8(rec, port_rec::mode_step), 4u);
        EXPECT_EQ(h.read32(gv_port_list_cursor), rec + port_rec_more::info_end);
    }
}

}  // namespace
}  // namespace psxhost
