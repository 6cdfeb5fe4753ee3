// A fixture for the intermission script interpreter (0x801374D0) run from the intermission
// module: the overlay words it reads laid out as the tests need them (the command table,
// a script, the text items and strings, a cue table, the model slots' animation tables),
// the resident primitive builder and item start, and recording stand-ins at the text and
// object drawing routines the interpreter calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/gpu_setup.h"
#include "host/testing/guest_data.h"
#include "host/resident/item_start.h"
#include "host/testing/psxhost_gtest.h"

#include "root_fixture.h"

namespace imtest {

using namespace psxhost;

constexpr uint32_t tile_blink = 0x801373A4;
constexpr uint32_t sprite_text = 0x80137214;
constexpr uint32_t doubled_text = 0x80137334;
constexpr uint32_t object_draw = 0x801380D8;
constexpr uint32_t kScript = 0x80120000;
constexpr uint32_t kCues = 0x80121000;
constexpr uint32_t kAnimTables = 0x80122000;    // slot k's table at + 0x100 k
constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kEnd = inter_script_end;
constexpr uint32_t item(uint32_t n, uint32_t field) { return gv_inter_text_items + inter_text_item::size * n + field; }

// A text or object drawing call as the stand-in saw it.
struct Drawn {
    uint32_t routine;
    std::string text;      // the string handed over (empty for the object)
    int16_t x, y;          // inter_rec.text_x / text_y at the call
    bool operator==(const Drawn&) const = default;
};
inline void PrintTo(const Drawn& d, std::ostream* os) {
    *os << std::hex << d.routine << std::dec << " \"" << d.text << "\" at (" << d.x << ", " << d.y << ")";
}

// The command table as the tests use it: k 0..4 and 9 lead to the slot-position handler,
// 5 to the eye, 6 to the target, 7 to the eye ease, 8 and 10..19 to the target ease.
inline uint32_t handler_for(uint32_t k) {
    switch (k) {
        case 0: case 1: case 2: case 3: case 4: case 9: return inter_handler_slot_pos;
        case 5: return inter_handler_eye;
        case 6: return inter_handler_look_at;
        case 7: return inter_handler_eye_ease;
        default: return inter_handler_look_ease;
    }
}

class ScriptTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        gpu = install_gpu_setup(h);
        items = install_item_start(h);
        for (uint32_t routine : {sprite_text, doubled_text}) {
            h.stand_in(
                routine,
                [this, routine](Host& host) {
                    drawn.push_back({routine, host.read_string(host.arg(0)), text_x(), text_y()});
                },
                routine == sprite_text ? "sprite_text" : "doubled_text");
        }
        h.stand_in(
            object_draw, [this](Host&) { drawn.push_back({object_draw, "", text_x(), text_y()}); }, "object_draw");
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(gv_main + main_rec::buf_index, 0);
        for (uint32_t k = 0; k < inter_command_table_words; ++k) h.write32(gv_inter_command_table + 4 * k, handler_for(k));
        GuestData(h, gv_inter_strings).str("ZERO").str("ONE").str("TWO").str("THREE");
        set_items({});
        set_cues({});
        h.write32(R(inter_rec::variant), 2);
        h.write32(R(inter_rec::clock_flags), 0);
        h.write32(R(inter_rec::clock), 0);
        h.write32(R(inter_rec::wait), 0);
        for (uint32_t k = 0; k < inter_model_count; ++k) {
            h.write32(slot(k) + inter_model_rec::anim_table, kAnimTables + 0x100 * k);
            for (uint32_t a = 0; a < 8; ++a) {
                GuestData(h, kAnimTables + 0x100 * k + 4 * a).u16(0x100 * k + 10 * a).s16(0x100 * k + 10 * a + 9);
            }
        }
    }

    int16_t text_x() { return static_cast<int16_t>(h.read16(R(inter_rec::text_x))); }
    int16_t text_y() { return static_cast<int16_t>(h.read16(R(inter_rec::text_y))); }

    // The script from kScript; inter_rec.script_ptr at its first word.
    void set_script(const std::vector<uint32_t>& words) {
        GuestData d(h, kScript);
        for (uint32_t w : words) d.u16(w);
        h.write32(R(inter_rec::script_ptr), kScript);
    }
    uint32_t script_offset() { return h.read32(R(inter_rec::script_ptr)) - kScript; }

    struct Item {
        int16_t x, y;
        uint16_t string;
        int8_t kind, shown;
    };
    // The items, then the end entry (shown -1).
    void set_items(const std::vector<Item>& list) {
        GuestData d(h, gv_inter_text_items);
        for (const Item& i : list) d.s16(i.x).s16(i.y).u16(i.string).s8(i.kind).s8(i.shown);
        d.s16(0x7777).s16(0x7777).u16(0).s8(0).s8(-1);
    }
    // A cue table of these frames.
    void set_cues(const std::vector<int16_t>& frames) {
        GuestData d(h, kCues);
        d.u32(static_cast<uint32_t>(frames.size()));
        for (int16_t f : frames) d.u16(0xEEEE).s16(f).u32(0xEEEEEEEE);
        h.write32(R(inter_rec::cue_table), kCues);
    }
    void run() { h.call(script_step); }
    psxhost::Recorded<uint32_t> calls_of(uint32_t pc) {
        psxhost::Recorded<uint32_t> a0s{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) a0s.push_back(c.arg(0));
        return a0s;
    }

    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<ItemStartService> items;
    std::vector<Drawn> drawn;
};

}  // namespace imtest
