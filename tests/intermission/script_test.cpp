// The intermission script interpreter (0x801374D0) run from the intermission module in the
// reference host: each command's effect on the records, the waits, the loop and the cue
// clock over several calls, the eases, the text layer, the tile blink's call and the body's
// accepted pcs.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "script_fixture.h"

namespace {

using namespace imtest;

struct Field {
    uint32_t addr, size, value;
};

class Script : public ScriptTest {
protected:
    uint32_t read(uint32_t addr, uint32_t size) {
        return size == 1 ? h.read8(addr) : size == 2 ? h.read16(addr) : h.read32(addr);
    }
    // inter_rec, the slots and the memory past them as far as a slot index of the command
    // table (k up to 19) reaches, and the first items.
    std::map<uint32_t, uint8_t> snapshot() {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t a = inter_rec_addr; a < inter_models + inter_model_rec::size * inter_command_table_words; ++a) bytes[a] = static_cast<uint8_t>(h.read8(a));
        for (uint32_t a = gv_inter_text_items; a < gv_inter_text_items + 64; ++a) bytes[a] = static_cast<uint8_t>(h.read8(a));
        return bytes;
    }
};

// Each command run once: the fields it sets hold their values, no other byte of inter_rec
// (but the script pointer), the slots or the items changes, and the run ends on the end
// marker at the offset given.
TEST_F(Script, EachCommandSetsItsFieldsAndConsumesItsOperands) {
    using M = inter_model_rec;
    struct Case {
        const char* what;
        std::vector<uint32_t> script;
        std::vector<Field> fields;
        uint32_t end_offset;
        std::vector<std::pair<uint32_t, uint32_t>> table = {};   // (k, handler) in place of the fixture's
    };
    const Case cases[] = {
        {"slot flags", {0x0002, 0x0101, kEnd}, {{slot(2) + M::flags, 2, 0x0101}}, 4},
        {"slot flags, k 4", {0x0004, 1, kEnd}, {{slot(4) + M::flags, 2, 1}}, 4},
        {"slot flags, k 5: only the command word", {0x0005, 0x7FC0, kEnd}, {}, 4},
        {"direction goal", {0x0081, 10, 0xFFEC, 30, 4, kEnd},
         {{slot(1) + M::dir_goal, 2, 10}, {slot(1) + M::dir_goal + 2, 2, 0xFFEC}, {slot(1) + M::dir_goal + 4, 2, 30},
          {slot(1) + M::dir_steps, 2, 4}}, 10},
        {"direction goal, k 5", {0x0085, kEnd}, {}, 2},
        {"follow-on animation", {0x0144, 3, kEnd}, {{slot(4) + M::next_anim, 2, 3}}, 4},
        {"follow-on animation, k 63", {0x017F, 0x0380, kEnd}, {}, 4},
        {"start animation", {0x0183, 2, kEnd},
         {{slot(3) + M::anim, 2, 2}, {slot(3) + M::next_anim, 2, 2}, {slot(3) + M::frame, 2, 0x300 + 20}}, 4},
        {"start animation, k 6", {0x0186, 0x7FC0, kEnd}, {}, 4},
        {"show item 1", {0x00C0, 1, kEnd}, {{item(1, inter_text_item::shown), 1, 1}}, 4},
        {"show ignores k", {0x00C5, 1, kEnd}, {{item(1, inter_text_item::shown), 1, 1}}, 4},
        {"hide item 2", {0x0100, 2, kEnd}, {{item(2, inter_text_item::shown), 1, 0}}, 4},
        {"show the end entry: nothing", {0x00C0, 3, kEnd}, {}, 4},
        {"hide the end entry: nothing", {0x0100, 3, kEnd}, {}, 4},
        {"show past the end: nothing", {0x00C0, 40, kEnd}, {}, 4},
        {"show item -1: nothing", {0x00C0, 0xFFFF, kEnd}, {}, 4},
        {"slot position handler", {0x0042, 5, 6, 0xFFF9, 8, kEnd},
         {{slot(2) + M::pos_goal, 2, 5}, {slot(2) + M::pos_goal + 2, 2, 6}, {slot(2) + M::pos_goal + 4, 2, 0xFFF9},
          {slot(2) + M::pos_steps, 2, 8}}, 10},
        {"slot position handler, k 4", {0x0044, 5, 6, 0xFFF9, 8, kEnd},
         {{slot(4) + M::pos_goal, 2, 5}, {slot(4) + M::pos_goal + 2, 2, 6}, {slot(4) + M::pos_goal + 4, 2, 0xFFF9},
          {slot(4) + M::pos_steps, 2, 8}}, 10},
        {"slot position handler, k 5: operands consumed only", {0x0045, 5, 6, 7, 8, kEnd}, {}, 10,
         {{5, inter_handler_slot_pos}}},
        {"slot position handler, k 9: operands consumed only", {0x0049, 5, 6, 7, 8, kEnd}, {}, 10},
        {"eye handler", {0x0045, 1, 2, 3, kEnd},
         {{R(inter_rec::eye), 2, 1}, {R(inter_rec::eye + 2), 2, 2}, {R(inter_rec::eye + 4), 2, 3}}, 8},
        {"target handler", {0x0046, 4, 5, 6, kEnd},
         {{R(inter_rec::look_at), 2, 4}, {R(inter_rec::look_at + 2), 2, 5}, {R(inter_rec::look_at + 4), 2, 6}}, 8},
        {"eye ease handler", {0x0047, 7, 8, 9, 0, kEnd},
         {{R(inter_rec::eye_goal), 2, 7}, {R(inter_rec::eye_goal + 2), 2, 8}, {R(inter_rec::eye_goal + 4), 2, 9},
          {R(inter_rec::eye_steps), 2, 0}}, 10},
        {"target ease handler, k 19", {0x0053, 7, 8, 9, 0xFFFF, kEnd},
         {{R(inter_rec::look_goal), 2, 7}, {R(inter_rec::look_goal + 2), 2, 8}, {R(inter_rec::look_goal + 4), 2, 9},
          {R(inter_rec::look_steps), 2, 0xFFFF}}, 10},
        {"table, k 20: only the command word", {0x0054, kEnd}, {}, 2},
        {"table, k 63", {0x007F, kEnd}, {}, 2},
        {"set wait, sign-extended", {0x01C0, 0xFFFE, kEnd}, {{R(inter_rec::wait), 4, 0xFFFFFFFE}}, 4},
        {"start clock clears bit 1", {0x0300, kEnd}, {{R(inter_rec::clock_flags), 4, 1}}, 2},
        {"mark", {0x0240, kEnd}, {{R(inter_rec::loop_ptr), 4, kScript + 2}}, 2},
        {"classes that do nothing, top bits", {0x0380, 0x7FC0, 0xBFC0, 0x03BF, kEnd}, {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_items({{0, 0, 0, 3, 1}, {0, 0, 1, 3, 0}, {0, 0, 2, 3, 5}});
        h.write16(R(inter_rec::text_x), 0);
        h.write16(R(inter_rec::text_y), 0);
        h.write32(R(inter_rec::clock_flags), 2);
        h.write16(R(inter_rec::eye_steps), 0);
        h.write16(R(inter_rec::look_steps), 0);
        set_script(c.script);
        for (const auto& [k, handler] : c.table) h.write32(gv_inter_command_table + 4 * k, handler);
        const std::map<uint32_t, uint8_t> before = snapshot();
        run();
        for (const auto& [k, handler] : c.table) h.write32(gv_inter_command_table + 4 * k, handler_for(k));
        EXPECT_EQ(script_offset(), c.end_offset);
        for (const Field& f : c.fields) EXPECT_EQ(read(f.addr, f.size), f.value) << std::hex << f.addr;
        for (const auto& [addr, byte] : snapshot()) {
            if (byte == before.at(addr)) continue;
            bool named = addr >= R(inter_rec::script_ptr) && addr < R(inter_rec::script_ptr) + 4;
            for (const Field& f : c.fields) named = named || (addr >= f.addr && addr < f.addr + f.size);
            EXPECT_TRUE(named) << "byte " << std::hex << addr << " changed";
        }
        EXPECT_TRUE(gpu->copies.empty());
        EXPECT_TRUE(items->started.empty());
    }
}

TEST_F(Script, StripCopiesAndVariantRequestsAreCalledInScriptOrder) {
    h.write32(R(inter_rec::variant_arg), 26);
    set_script({0x02C5, 3, 0x03C0, 0x02C0, 0xFFFF, kEnd});
    run();
    EXPECT_EQ(script_offset(), 10u);
    ASSERT_EQ(gpu->copies.size(), 2u);
    EXPECT_EQ(gpu->copies[0].y, 256);
    EXPECT_EQ(gpu->copies[1].y, 0);
    EXPECT_EQ(items->started, (std::vector<uint32_t>{26}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{0x80137D4C, res_init_vram_copy_prim, 0x80138468,
                                                        res_start_item, 0x80137D4C, res_init_vram_copy_prim, tile_blink}));
}

// Words 0x1C0, m, 0x200: the script stops on its wait word on m calls in a row, storing
// m - 1 .. 0, and goes on at the next.
TEST_F(Script, WaitStopsOnItsWordForItsCount) {
    struct Case {
        uint32_t m;
        std::vector<int32_t> waits;   // after each stopped call
    };
    const Case cases[] = {{3, {2, 1, 0}}, {1, {0}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        set_script({0x01C0, c.m, 0x0200, 0x0002, 7, kEnd});
        h.write16(slot(2) + inter_model_rec::flags, 0);
        for (int32_t w : c.waits) {
            run();
            EXPECT_EQ(script_offset(), 4u);
            EXPECT_EQ(static_cast<int32_t>(h.read32(R(inter_rec::wait))), w);
            EXPECT_EQ(h.read16(slot(2) + inter_model_rec::flags), 0u);
        }
        run();
        EXPECT_EQ(script_offset(), 10u);
        EXPECT_EQ(h.read16(slot(2) + inter_model_rec::flags), 7u);
    }
}

// The loop ends the run at the mark, so its body runs once per call.
TEST_F(Script, LoopRunsItsBodyOncePerCall) {
    set_script({0x0240, 0x02C0, 1, 0x0280, kEnd});
    for (int call = 1; call <= 3; ++call) {
        run();
        EXPECT_EQ(script_offset(), 2u);
        EXPECT_EQ(gpu->copies.size(), static_cast<size_t>(call));
    }
    EXPECT_EQ(h.read32(R(inter_rec::loop_ptr)), kScript + 2);
}

// Clock started at 0 with one cue at 10: the clock counts from the next call; the wait
// word stops every call (decreasing the wait) until the call on which the clock becomes 11.
TEST_F(Script, ClockWaitHoldsUntilEveryCueHasPassed) {
    set_cues({10});
    set_script({0x0300, 0x0340, 0x0002, 9, kEnd});
    for (int call = 1; call <= 11; ++call) {
        run();
        EXPECT_EQ(script_offset(), 2u) << call;
        EXPECT_EQ(h.read32(R(inter_rec::clock)), static_cast<uint32_t>(call - 1));
        EXPECT_EQ(h.read32(R(inter_rec::clock_flags)), 1u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(R(inter_rec::wait))), -call);
    }
    run();
    EXPECT_EQ(script_offset(), 8u);
    EXPECT_EQ(h.read32(R(inter_rec::clock)), 11u);
    EXPECT_EQ(h.read32(R(inter_rec::clock_flags)), 3u);
    EXPECT_EQ(h.read16(slot(2) + inter_model_rec::flags), 9u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(R(inter_rec::wait))), -11);
}

TEST_F(Script, CueClockStepsOnlyWhileRunningAndSetsBitOneOnceEveryCueIsBehind) {
    struct Case {
        uint32_t flags;
        int32_t clock;
        std::vector<int16_t> cues;
        uint32_t flags_after;
        int32_t clock_after;
    };
    const Case cases[] = {
        {0, 5, {}, 0, 5},                 // not running
        {2, 5, {}, 2, 5},
        {1, 0, {}, 3, 1},                 // no cues: passed at once
        {1, 0, {10}, 1, 1},
        {1, 9, {10}, 1, 10},              // a cue at the clock is still ahead
        {1, 10, {10}, 3, 11},
        {1, 10, {30, 10}, 1, 11},         // every entry is read
        {1, 40, {10, 30}, 3, 41},
        {1, 40, {-5, 41}, 1, 41},
        {3, 5, {10}, 3, 6},               // bit 1 stays once set
        {1, 65534, {}, 3, 65535},
        {1, 65535, {}, 3, 65535},         // the clock stops at 65535
        {1, -5, {-3}, 1, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.clock);
        set_cues(c.cues);
        set_script({kEnd});
        h.write32(R(inter_rec::clock_flags), c.flags);
        h.write32(R(inter_rec::clock), static_cast<uint32_t>(c.clock));
        run();
        EXPECT_EQ(h.read32(R(inter_rec::clock_flags)), c.flags_after);
        EXPECT_EQ(static_cast<int32_t>(h.read32(R(inter_rec::clock))), c.clock_after);
        EXPECT_EQ(script_offset(), 0u) << "the end marker stays";
    }
}

TEST_F(Script, CueTableWithANegativeCountHasNoPendingCue) {
    set_cues({});
    h.write32(kCues, 0xFFFFFFFF);
    set_script({kEnd});
    h.write32(R(inter_rec::clock_flags), 1);
    run();
    EXPECT_EQ(h.read32(R(inter_rec::clock_flags)), 3u);
}

// The eye and the target move one step a call: (goal - point) / steps, truncated toward
// zero, landing on the goal with the count at 0.
TEST_F(Script, EasesStepTowardTheirGoals) {
    struct Axis {
        int16_t from, goal;
        std::vector<int16_t> steps;   // the point after each call
    };
    struct Case {
        int16_t count;
        Axis x, y, z;
    };
    const Case cases[] = {
        {3, {0, 10, {3, 6, 10}}, {0, -10, {-3, -6, -10}}, {100, 100, {100, 100, 100}}},
        {2, {-7, 8, {0, 8}}, {32000, -32000, {0, -32000}}, {1, 2, {1, 2}}},
        {1, {5, -5, {-5}}, {0, 1, {1}}, {-1, 0, {0}}},
        {0, {5, 50, {5, 5}}, {0, 0, {0, 0}}, {0, 0, {0, 0}}},    // no ease
        {-2, {5, 50, {5}}, {0, 9, {0}}, {0, 0, {0}}},
    };
    set_script({kEnd});
    for (uint32_t point : {inter_rec::eye, inter_rec::look_at}) {
        const uint32_t goal = point == inter_rec::eye ? inter_rec::eye_goal : inter_rec::look_goal;
        const uint32_t count = point == inter_rec::eye ? inter_rec::eye_steps : inter_rec::look_steps;
        const uint32_t other = point == inter_rec::eye ? inter_rec::look_steps : inter_rec::eye_steps;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << point << std::dec << " count " << c.count);
            h.write16(R(other), 0);
            const Axis* axes[] = {&c.x, &c.y, &c.z};
            for (uint32_t i = 0; i < 3; ++i) {
                h.write16(R(point + 2 * i), static_cast<uint16_t>(axes[i]->from));
                h.write16(R(goal + 2 * i), static_cast<uint16_t>(axes[i]->goal));
            }
            h.write16(R(count), static_cast<uint16_t>(c.count));
            for (size_t call = 0; call < c.x.steps.size(); ++call) {
                run();
                for (uint32_t i = 0; i < 3; ++i)
                    EXPECT_EQ(static_cast<int16_t>(h.read16(R(point + 2 * i))), axes[i]->steps[call]) << call << " axis " << i;
                const int16_t left = c.count > 0 ? static_cast<int16_t>(c.count - 1 - static_cast<int>(call)) : c.count;
                EXPECT_EQ(static_cast<int16_t>(h.read16(R(count))), std::max<int16_t>(left, c.count > 0 ? 0 : c.count));
            }
        }
    }
}

// Setting the eye during its ease: the ease goes on from the new point to the same goal.
TEST_F(Script, EaseGoesOnFromAPointSetDuringIt) {
    h.write16(R(inter_rec::eye), 0);
    h.write16(R(inter_rec::eye_goal), 10);
    h.write16(R(inter_rec::eye_steps), 2);
    set_script({0x0200, 0x0045, 100, 0, 0, kEnd});
    h.write32(R(inter_rec::wait), 1);
    run();
    EXPECT_EQ(h.read16(R(inter_rec::eye)), 5u);
    run();
    EXPECT_EQ(h.read16(R(inter_rec::eye)), 10u) << "100 + (10 - 100) / 1";
    EXPECT_EQ(h.read16(R(inter_rec::eye_steps)), 0u);
}

TEST_F(Script, TextLayerDrawsShownItemsByKindUpToTheEndEntry) {
    set_script({kEnd});
    set_items({
        {10, 20, 1, 0, 1},      // sprite text
        {30, 40, 2, 1, 127},    // doubled text
        {50, 60, 0, 0, 0},      // hidden
        {70, 80, 0, 2, 1},      // the object
        {-90, 100, 3, 1, 1},
        {110, 120, 0, 3, 1},    // nothing drawn, the position copied
        {130, 140, 0, 0, 0},    // hidden: the position stays
    });
    run();
    EXPECT_EQ(drawn, (std::vector<Drawn>{{sprite_text, "ONE", 10, 20},
                                         {doubled_text, "TWO", 30, 40},
                                         {object_draw, "", 70, 80},
                                         {doubled_text, "THREE", -90, 100}}));
    EXPECT_EQ(text_x(), 110);
    EXPECT_EQ(text_y(), 120);
    std::vector<uint32_t> numbers;
    for (const CallRecord& c : h.calls_to(0x801361D8)) {
        EXPECT_EQ(c.arg(0), gv_inter_strings);
        numbers.push_back(c.arg(1));
    }
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3}));

    // The end entry first: nothing is drawn and the position stays.
    drawn.clear();
    set_items({});
    run();
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(text_x(), 110);
}

// On the end marker the script runs nothing, but the clock, the tile blink, the eases and
// the text layer still do; variant 7 never has the tile blink.
TEST_F(Script, EndMarkerStillStepsEverythingElseAndVariantSevenSkipsTheBlink) {
    struct Case {
        uint32_t variant;
        size_t blinks;
    };
    const Case cases[] = {{2, 1}, {7, 0}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        h.clear_records();
        drawn.clear();
        gpu->copies.clear();
        h.write32(R(inter_rec::variant), c.variant);
        set_script({kEnd});
        set_items({{1, 2, 0, 2, 1}});
        h.write32(R(inter_rec::clock_flags), 1);
        h.write32(R(inter_rec::clock), 14);    // steps to 15: the blink copies image A
        h.write16(R(inter_rec::look_at), 0);
        h.write16(R(inter_rec::look_goal), 4);
        h.write16(R(inter_rec::look_steps), 1);
        run();
        EXPECT_EQ(script_offset(), 0u);
        EXPECT_EQ(h.read32(R(inter_rec::clock)), 15u);
        EXPECT_EQ(h.read16(R(inter_rec::look_at)), 4u);
        EXPECT_EQ(drawn.size(), 1u);
        EXPECT_EQ(h.calls_to(tile_blink).size(), c.blinks);
        EXPECT_EQ(gpu->copies.size(), c.blinks);
    }
}

TEST_F(Script, PreservesTheSavedRegistersAndTheStack) {
    set_script({0x02C0, 1, 0x0003, 1, kEnd});
    set_items({{1, 2, 0, 0, 1}});
    const uint32_t saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6};
    for (uint32_t r : saved) h.set_reg(r, 0x1000 + r);
    run();
    for (uint32_t r : saved) EXPECT_EQ(h.reg(r), 0x1000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The body resumes from its eight call returns and the blocks they reach; the start, the
// clock step and the command table's handlers belong to the plain routine alone.
TEST_F(Script, BodyAcceptsTheBlocksReachableFromItsCallReturns) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013797C, 0x8013797C, true},  {0x8013797C, 0x801379BC, true},  {0x8013797C, 0x801379F4, true},
        {0x8013797C, 0x80137C64, true},  {0x8013797C, 0x80137C6C, true},  {0x8013797C, 0x80137C80, true},
        {0x8013797C, 0x80137C88, true},  {0x8013797C, 0x80137C98, true},
        {0x80137C98, 0x80137594, true},   // the command loop
        {0x80137C98, 0x801379D4, true},   // the run's end
        {0x80137C98, 0x80137CAC, true},   // the return
        {0x801379F4, 0x801377F4, true},   // a command after the handlers
        {0x8013797C, 0x801374D0, false},  // the start
        {0x8013797C, 0x80137510, false},  // the clock step
        {0x8013797C, 0x8013757C, false},  // the script run's start
        {0x8013797C, 0x801376F8, false},  // the handlers
        {0x8013797C, 0x8013773C, false},
        {0x8013797C, 0x80137764, false},
        {0x8013797C, 0x8013778C, false},
        {0x8013797C, 0x801377C0, false},
        {0x8013797C, 0x80137980, false},  // inside a block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
    // Every call return has its wrapper, which reports itself to the trace hook.
    for (uint32_t wrapper : {0x8013797Cu, 0x801379BCu, 0x801379F4u, 0x80137C64u, 0x80137C6Cu, 0x80137C80u,
                             0x80137C88u, 0x80137C98u}) {
        SCOPED_TRACE(testing::Message() << std::hex << wrapper);
        expect_body_entry(wrapper, wrapper, true);
        EXPECT_EQ(h.entries(), (std::vector<uint32_t>{wrapper}));
    }
    for (uint32_t handler : {inter_handler_slot_pos, inter_handler_eye, inter_handler_look_at, inter_handler_eye_ease,
                             inter_handler_look_ease}) {
        SCOPED_TRACE(testing::Message() << std::hex << handler);
        expect_body_entry(script_step, handler, true);
    }
}

}  // namespace
