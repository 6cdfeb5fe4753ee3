// The set-piece mode's initialisation (setpiece1, guest 0x8013DAE8) from entry to exit in
// the reference host, with its four table-clearing routines and the scene library's pack
// binding and particle emptying that it calls. The resident program is stood in for by the
// host library (status query, collision lists, pack-model binding); the control block's
// animation selector is the host's stand-in for setpiece1.
//
// Guest RAM holds a synthetic resource pack at main_rec.res_pack (nine entries of several
// kinds, animation blocks of 0 to 5 entries) and the overlay's data area filled with a
// byte pattern, so that every byte the initialisation leaves alone can be checked as well as
// every byte it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"

namespace {

using namespace psxhost;

// ---- setpiece1's routines ----
constexpr uint32_t mode_init = 0x8013DAE8;
constexpr uint32_t bind_pack_entry = 0x8013D000;
constexpr uint32_t empty_particles = 0x8013D47C;
constexpr uint32_t select_ctl_anim = 0x801406F8;
constexpr uint32_t setup_figures = 0x8013F86C;
constexpr uint32_t select_figure_anim = 0x8013F75C;
constexpr uint32_t kFigurePackEntry = 8;   // the figures' pack entry
constexpr uint32_t empty_effects = 0x8013E070;
constexpr uint32_t empty_trails = 0x8013E4A8;
constexpr uint32_t idle_shots = 0x8013E7F8;
constexpr uint32_t idle_debris = 0x8013F080;

// Every block start of the initialisation and of the clearing routines.
const std::vector<uint32_t> kBlocks = {
    0x8013DAE8, 0x8013DB38, 0x8013DB44, 0x8013DB54, 0x8013DB80, 0x8013DB90, 0x8013DBD4, 0x8013DBE0,
    0x8013DBF8, 0x8013DC10, 0x8013DC40, 0x8013DC50, 0x8013DC98, 0x8013DCB4, 0x8013DCEC, 0x8013DCF4,
    0x8013DCFC, 0x8013DD04, 0x8013DD0C, 0x8013DD14, 0x8013E070, 0x8013E080, 0x8013E090, 0x8013E4A8,
    0x8013E4B4, 0x8013E4C4, 0x8013E7F8, 0x8013E804, 0x8013E814, 0x8013F080, 0x8013F08C, 0x8013F09C,
};

// ---- the synthetic resource pack ----
constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kTableOff = 0x40;
constexpr uint32_t kEntries = 9;
// Entries 0, 3 and 5 are of kind 212; 0x01D4 has 212 in its low byte only.
constexpr uint16_t kKind[kEntries] = {212, 213, 0x01D4, 212, 0, 212, 0xFFFF, 212, 5};
constexpr uint16_t kAnimCount[kEntries] = {2, 0, 3, 1, 0, 5, 1, 2, 4};
constexpr uint32_t model_off(uint32_t n) { return 0x1000 + 0x100 * n; }
constexpr uint32_t anim_off(uint32_t n) { return 0x3000 + 0x100 * n; }
constexpr uint32_t anim_block(uint32_t n) { return kPack + anim_off(n); }
constexpr uint16_t first_frame(uint32_t n, uint32_t k) { return static_cast<uint16_t>(0x100 * n + 10 * k + 3); }
constexpr bool has_body(uint32_t n) { return kKind[n] == 212; }

// ---- the overlay's data area, filled with a pattern before each run ----
constexpr uint32_t kAreaLo = gv_stage_pack_models;
constexpr uint32_t kAreaHi = sp_breakables + sp_breakable_count * sp_breakable_rec::size;
uint8_t pattern(uint32_t a) { return static_cast<uint8_t>(a * 7 + 0x35); }

constexpr uint32_t kStatusSkip = 5;
constexpr uint32_t kCallerRegs[] = {0x5050, 0x5151, 0x5252, 0x5353, 0x5454, 0x5555, 0x5656, 0x5757, 0x5E5E};
constexpr unsigned kSaved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};

// The expected bytes of the area: the pattern, overwritten field by field.
class Image {
public:
    Image() {
        for (uint32_t a = kAreaLo; a < kAreaHi; ++a) bytes_[a] = pattern(a);
    }
    void put(uint32_t a, unsigned width, uint32_t v) {
        for (unsigned i = 0; i < width; ++i) bytes_[a + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    uint32_t get(uint32_t a, unsigned width) const {
        uint32_t v = 0;
        for (unsigned i = 0; i < width; ++i) v |= static_cast<uint32_t>(bytes_.at(a + i)) << (8 * i);
        return v;
    }
    const std::map<uint32_t, uint8_t>& bytes() const { return bytes_; }

private:
    std::map<uint32_t, uint8_t> bytes_;
};

class ModeInit : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece1.so");
        rt = install_runtime_services(h);
        bodies = install_scene_body_services(h);
        draw = install_scene_draw_services(h);
        prepare();
    }

    // Fresh guest data, caller registers and records for one run.
    void prepare() {
        bodies->reset();
        draw->bindings.clear();
        rt->selectors.clear();
        write_pack();
        for (uint32_t a = kAreaLo; a < kAreaHi; ++a) h.write8(a, pattern(a));
        h.write16(gv_mode_done, 0x7777);
        h.write8(gv_setpiece_flag, 0x77);
        for (size_t i = 0; i < std::size(kSaved); ++i) h.set_reg(kSaved[i], kCallerRegs[i]);
    }

    void write_pack() {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kTableOff);
        for (uint32_t n = 0; n < kEntries; ++n) {
            const uint32_t e = kPack + kTableOff + stage_pack_entry::size * n;
            h.fill(e, stage_pack_entry::size, 0xEE);
            h.write16(e + stage_pack_entry::kind, kKind[n]);
            h.write32(e + stage_pack_entry::model_off, model_off(n));
            h.write32(e + stage_pack_entry::anim_off, anim_off(n));
            h.write16(anim_block(n) + stage_anim_block::count, kAnimCount[n]);
            for (uint32_t k = 0; k < kAnimCount[n]; ++k) {
                const uint32_t entry = anim_block(n) + stage_anim_block::entries + stage_anim_block::entry_size * k;
                h.write16(entry + stage_anim_block::first_frame, first_frame(n, k));
                h.write16(entry + stage_anim_block::last_frame, first_frame(n, k) + 7u);
            }
        }
    }

    uint32_t run(uint32_t status) {
        rt->answers[3] = {status};
        h.clear_records();
        return h.call(mode_init);
    }

    // What the initialising path leaves in the area, from the pattern it starts with.
    Image initialised() {
        Image m;
        for (uint32_t i = 0; i < stage_obj_count; ++i) {
            const uint32_t o = stage_obj(i);
            // Pack entry i, bound.
            m.put(gv_stage_pack_models + 4 * i, 4, kPack + model_off(i));
            m.put(gv_stage_pack_anims + 4 * i, 4, anim_block(i));
            m.put(o + stage_obj_rec::anim_table, 4, anim_block(i) + 4);
            m.put(o + stage_obj_rec::model, 4, anim_block(i) + 4 + 4 * kAnimCount[i]);
            // The resident binding points the record at the model's colours and parts.
            m.put(o + stage_obj_rec::color_block, 4, kPack + model_off(i));
            m.put(o + stage_obj_rec::part_data, 4, kPack + model_off(i));
            m.put(o + stage_obj_rec::status, 1, 1);
            m.put(o + stage_obj_rec::hits_full, 1, i == 3 || i == 4 ? 2 : 6);
            m.put(o + stage_obj_rec::hits_left, 1, i == 3 || i == 4 ? 2 : 6);
            m.put(o + stage_obj_rec::byte_8d, 1, 0);
            m.put(o + stage_obj_rec::word_88, 4, 0);
            m.put(o + stage_obj_rec::pos_x, 4, 0);
            m.put(o + stage_obj_rec::pos_y, 4, 0xFFFFD000);
            m.put(o + stage_obj_rec::pos_z, 4, 4280);
            m.put(o + stage_obj_rec::facing_x, 2, 0);
            m.put(o + stage_obj_rec::facing_y, 2, 0);
            m.put(o + stage_obj_rec::facing_z, 2, 0xF000);
            if (has_body(i)) {
                m.put(o + stage_obj_rec::radius, 2, 600);
                m.put(o + stage_obj_rec::height, 2, 900);
                m.put(o + stage_obj_rec::class_a, 2, 0);
                m.put(o + stage_obj_rec::class_b, 2, 0xC000);
            }
        }
        for (uint32_t k = 0; k < stage_unit_count; ++k) {
            const uint32_t u = stage_unit(k);
            m.put(u + stage_unit_rec::point_x, 2, k == 0 ? 384 : 0xFE80);
            m.put(u + stage_unit_rec::point_y, 2, 0xCCCC);
            m.put(u + stage_unit_rec::point_z, 2, 4280);
            m.put(u + stage_unit_rec::radius, 2, 98);
            m.put(u + stage_unit_rec::height, 2, 160);
            m.put(u + stage_unit_rec::class_a, 2, 0);
            m.put(u + stage_unit_rec::class_b, 2, 0xC000);
        }
        // The figures' pack entry 8, bound by their set-up.
        m.put(gv_stage_pack_models + 4 * kFigurePackEntry, 4, kPack + model_off(kFigurePackEntry));
        m.put(gv_stage_pack_anims + 4 * kFigurePackEntry, 4, anim_block(kFigurePackEntry));
        const uint32_t c = seq_ctl;
        m.put(c + seq_ctl_rec::anim_table, 4, anim_block(0) + 4);
        if (m.get(c + seq_ctl_rec::anim, 2) != 0) {       // animation 0 selected afresh
            m.put(c + seq_ctl_rec::anim, 2, 0);
            m.put(c + seq_ctl_rec::anim_frame, 2, first_frame(0, 0));
            m.put(c + seq_ctl_rec::anim_running, 1, 1);
            m.put(c + seq_ctl_rec::anim_hold, 1, 0);
        }
        m.put(c + seq_ctl_rec::timer, 2, 90);
        m.put(c + seq_ctl_rec::last_pattern, 1, 3);
        m.put(c + seq_ctl_rec::hold, 1, 1);
        for (uint32_t f : {seq_ctl_rec::recoil_step, seq_ctl_rec::hit_cooldown, seq_ctl_rec::state,
                           seq_ctl_rec::flash_timer, seq_ctl_rec::mode, seq_ctl_rec::cue_sent}) {
            m.put(c + f, 1, 0);
        }
        m.put(c + seq_ctl_rec::clut_timer, 2, 0);
        // The emptied tables: busy bytes only.
        for (uint32_t i = 0; i < stage_particle_count; ++i)
            m.put(gv_stage_particles + stage_particle_rec::size * i + stage_particle_rec::life, 1, 0);
        for (uint32_t i = 0; i < stage_effect_count; ++i)
            m.put(gv_stage_effects + stage_effect_rec::size * i + stage_effect_rec::life, 1, 0);
        for (uint32_t i = 0; i < stage_trail_count; ++i)
            m.put(gv_stage_trails + stage_trail_rec::size * i + stage_trail_rec::count, 1, 0);
        m.put(gv_stage_trail_next, 1, 0);
        for (uint32_t i = 0; i < stage_shot_count; ++i)
            m.put(gv_stage_shots + stage_shot_rec::size * i + stage_shot_rec::state, 1, 0);
        for (uint32_t i = 0; i < stage_debris_count; ++i)
            m.put(gv_stage_debris + stage_debris_rec::size * i + stage_debris_rec::state, 1, 0);
        return m;
    }

    // Compares the area with the image, but for the figures (their set-up's own tests check them).
    void expect_area(const Image& m) {
        int reported = 0;
        for (const auto& [a, b] : m.bytes()) {
            if (a >= gv_stage_figures && a < seq_ctl) continue;
            const uint32_t got = h.read8(a);
            if (got != b && reported++ < 12) {
                ADD_FAILURE() << "byte " << hex8(a) << ": " << std::hex << got << ", expected " << unsigned{b};
            }
        }
        EXPECT_EQ(reported, 0) << "bytes differ";
    }

    void expect_registers_restored() {
        for (size_t i = 0; i < std::size(kSaved); ++i) EXPECT_EQ(h.reg(kSaved[i]), kCallerRegs[i]) << "register " << kSaved[i];
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<SceneDrawService> draw;
};

TEST_F(ModeInit, OnlyAStatusOfFiveSkipsTheSetUp) {
    struct Case {
        uint32_t status;
        bool sets_up;
    };
    const Case cases[] = {{0, true}, {4, true}, {6, true}, {0x105, true}, {0xFFFFFFFF, true}, {kStatusSkip, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << std::hex << c.status);
        prepare();
        run(c.status);
        EXPECT_EQ(rt->selectors, std::vector<uint32_t>{3});
        ASSERT_FALSE(h.writes().empty());
        EXPECT_EQ(h.writes()[0].norm, gv_mode_done) << "the first store clears gv_mode_done";
        EXPECT_EQ(h.writes()[0].width, 2);
        EXPECT_EQ(h.read16(gv_mode_done), 0u);
        expect_registers_restored();
        if (c.sets_up) {
            EXPECT_EQ(h.read8(gv_setpiece_flag), 0x77u) << "the flag is not written";
            EXPECT_TRUE(h.writes_in(gv_setpiece_flag, gv_setpiece_flag + 1).empty());
            expect_area(initialised());
            EXPECT_EQ(h.calls_to(idle_debris).size(), 1u);
        } else {
            EXPECT_EQ(h.read8(gv_setpiece_flag), 1u);
            // Besides the frame's register saves, gv_mode_done and gv_setpiece_flag only.
            psxhost::Recorded<WriteRecord> data{"writes outside the frame's saves"};
            for (const WriteRecord& w : h.writes())
                if (w.norm < kDefaultStackTop - 56 || w.norm >= kDefaultStackTop) data.push_back(w);
            ASSERT_EQ(data.size(), 2u);
            EXPECT_EQ(data[1].norm, gv_setpiece_flag);
            EXPECT_EQ(data[1].width, 1);
            EXPECT_EQ(h.call_sequence(), std::vector<uint32_t>{res_query_status});
            expect_area(Image());
        }
    }
}

TEST_F(ModeInit, CallsItsRoutinesInOrderWithTheirArguments) {
    run(0);
    std::vector<uint32_t> expected = {res_query_status};
    for (uint32_t i = 0; i < stage_obj_count; ++i) {
        expected.push_back(bind_pack_entry);
        expected.push_back(res_bind_pack_model);
        if (has_body(i)) expected.push_back(res_link_body);
    }
    expected.insert(expected.end(), {res_link_body, res_link_body, select_ctl_anim, setup_figures});
    for (uint32_t k = 0; k < stage_figure_count; ++k) {
        expected.insert(expected.end(), {bind_pack_entry, res_bind_pack_model, select_figure_anim});
    }
    expected.insert(expected.end(), {empty_trails, empty_particles, empty_effects, idle_shots, idle_debris});
    EXPECT_EQ(h.call_sequence(), expected) << h.call_trace_text();

    const auto binds = h.calls_to(bind_pack_entry);
    ASSERT_EQ(binds.size(), stage_obj_count + stage_figure_count);
    for (uint32_t i = 0; i < stage_obj_count; ++i) {
        EXPECT_EQ(binds[i].a[0], i);
        EXPECT_EQ(binds[i].a[1], stage_obj(i));
        EXPECT_EQ(binds[i].a[2], stage_obj(i) + stage_obj_rec::anim_table);
    }
    for (uint32_t k = 0; k < stage_figure_count; ++k) {    // the figures' set-up binds entry 8
        EXPECT_EQ(binds[stage_obj_count + k].a[0], kFigurePackEntry);
        EXPECT_EQ(binds[stage_obj_count + k].a[1], stage_figure(k));
    }
    const auto selects = h.calls_to(select_ctl_anim);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].a[0], 0u);
    ASSERT_EQ(draw->bindings.size(), stage_obj_count + stage_figure_count);
    for (uint32_t i = 0; i < stage_obj_count; ++i) {
        EXPECT_EQ(draw->bindings[i].record, stage_obj(i));
        EXPECT_EQ(draw->bindings[i].model, kPack + model_off(i));
        EXPECT_EQ(draw->bindings[i].anim_slot, gv_stage_pack_anims + 4 * i);
    }
    // The control block's animation table is in place before the selector runs.
    const auto table = h.writes_in(seq_ctl + seq_ctl_rec::anim_table, seq_ctl + seq_ctl_rec::anim_table + 4);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_LT(table[0].seq, selects[0].seq);

    // The frame: 56 bytes, s0..s7 from sp+16, fp at +48, ra at +52.
    const uint32_t frame = kDefaultStackTop - 56;
    for (size_t i = 0; i < std::size(kSaved); ++i) EXPECT_EQ(h.read32(frame + 16 + 4 * i), kCallerRegs[i]);
    EXPECT_EQ(h.read32(frame + 52), kReturnSentinel);
}

TEST_F(ModeInit, BodiesEnterListFiveBeforeTheirSizeAndClassAreWritten) {
    run(0);
    std::vector<uint32_t> owners;
    for (uint32_t i = 0; i < stage_obj_count; ++i)
        if (has_body(i)) owners.push_back(stage_obj(i));
    owners.push_back(stage_unit(0));
    owners.push_back(stage_unit(1));

    const auto links = h.calls_to(res_link_body);
    ASSERT_EQ(links.size(), owners.size());
    for (size_t j = 0; j < links.size(); ++j) {
        const uint32_t owner = owners[j];
        SCOPED_TRACE(hex8(owner));
        EXPECT_EQ(links[j].a[0], 5u);
        EXPECT_EQ(links[j].a[1], owner + stage_obj_rec::body);
        EXPECT_EQ(links[j].a[2], owner);
        // Radius, height and the class words: written after the link, each once.
        const auto fields = h.writes_in(owner + stage_obj_rec::radius, owner + stage_obj_rec::class_b + 2);
        EXPECT_EQ(fields.size(), 4u);
        for (const WriteRecord& w : fields) EXPECT_GT(w.seq, links[j].seq);
    }
    EXPECT_EQ(bodies->list(5), (std::vector<uint32_t>{stage_obj(0) + 0x24, stage_obj(3) + 0x24, stage_obj(5) + 0x24,
                                                      stage_unit(0) + 0x24, stage_unit(1) + 0x24}));
    // A unit's position is never written: it enters the list where it stands.
    for (uint32_t k = 0; k < stage_unit_count; ++k)
        EXPECT_TRUE(h.writes_in(stage_unit(k) + stage_unit_rec::pos, stage_unit(k) + stage_unit_rec::pos + 12).empty());
}

TEST_F(ModeInit, ControlBlockAnimationRestartsOnlyWhenItWasNotZero) {
    for (uint32_t anim : {0u, 1u, 0x1234u}) {
        SCOPED_TRACE(anim);
        prepare();
        h.write16(seq_ctl + seq_ctl_rec::anim, anim);
        h.write16(seq_ctl + seq_ctl_rec::anim_frame, 0x4321);
        run(0);
        EXPECT_EQ(h.read16(seq_ctl + seq_ctl_rec::anim), 0u);
        EXPECT_EQ(h.read16(seq_ctl + seq_ctl_rec::anim_frame), anim == 0 ? 0x4321u : first_frame(0, 0));
        EXPECT_EQ(h.read32(seq_ctl + seq_ctl_rec::anim_table), anim_block(0) + 4);
    }
}

TEST_F(ModeInit, TablesAreEmptiedBusyByteByBusyByteInTheirOrder) {
    run(0);
    struct Table {
        const char* name;
        uint32_t base, count, stride, busy;
        bool downward;
    };
    const Table tables[] = {
        {"sparks", gv_stage_effects, stage_effect_count, stage_effect_rec::size, stage_effect_rec::life, true},
        {"trails", gv_stage_trails, stage_trail_count, stage_trail_rec::size, stage_trail_rec::count, false},
        {"shots", gv_stage_shots, stage_shot_count, stage_shot_rec::size, stage_shot_rec::state, false},
        {"debris", gv_stage_debris, stage_debris_count, stage_debris_rec::size, stage_debris_rec::state, false},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const auto w = h.writes_in(t.base, t.base + t.count * t.stride);
        ASSERT_EQ(w.size(), t.count);
        for (uint32_t i = 0; i < t.count; ++i) {
            const uint32_t entry = t.downward ? t.count - 1 - i : i;
            EXPECT_EQ(w[i].norm, t.base + t.stride * entry + t.busy);
            EXPECT_EQ(w[i].width, 1);
            EXPECT_EQ(w[i].value, 0u);
        }
    }
    // The trail ring fills from slot 0 again; the byte after it and the 12-byte zone
    // entries behind the debris are not the clearing routines'.
    EXPECT_EQ(h.writes_in(gv_stage_trail_next, gv_stage_shots).size(), 1u);
    EXPECT_TRUE(h.writes_in(sp_breakables, kAreaHi).empty());
}

TEST_F(ModeInit, RunStoppedBeforeEveryBlockEndsTheSame) {
    for (uint32_t status : {0u, kStatusSkip}) {
        SCOPED_TRACE(status);
        prepare();
        run(status);
        const auto plain = h.writes();
        const auto calls = h.call_sequence();

        prepare();
        for (uint32_t pc : kBlocks) h.stop_at_block(pc, true);
        run(status);
        const auto sliced = h.writes();
        ASSERT_EQ(sliced.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(sliced[i].norm, plain[i].norm) << i;
            EXPECT_EQ(sliced[i].width, plain[i].width) << i;
            EXPECT_EQ(sliced[i].value, plain[i].value) << i;
        }
        EXPECT_EQ(h.call_sequence(), calls);
        expect_registers_restored();
    }
}

}  // namespace
