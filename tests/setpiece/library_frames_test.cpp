// Each set-piece overlay's copy of the scene library driven over real frames as the
// overlay's own roots drive it, in the reference host. A small frame driver takes the roots'
// place: a guest-side loop (a stand-in at kRoot) that, once per frame, begins the frame, calls
// the library routines in the order the roots call them, presents the ordering table and
// waits for the vertical blank. Its first frame does what the roots do when the mode starts
// (setpiece1 and setpiece2: their own mode initialisation, which binds objects 0 and 1;
// setpiece3: its mode initialisation, binding entry 0 to its one object, and the second-form
// set-up, binding entry 1 to the same object).
//
// One timeline for every copy: a burst at frame 5 stepped until it dies, with the three
// vibrations at frames 5 to 7; two model records, one moving right across the window's edge
// and one away across the depth limit, drawn with a tint every other frame; the player
// walking along x past 384 units from two holders that ask for collision bodies; a scene
// query every frame, whose kind follows the seed the burst shares. The resident program is
// the host library's (frame, vertical-blank, 3D, draw and body services).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "guest/setpiece2/records.h"
#include "guest/setpiece3/records.h"
#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "library_copies.h"

namespace {

using namespace psxhost;
using namespace libtest;

// What the roots do with the library in one frame, in their order.
enum class Role {
    Burst,     // a burst at the centre (frame 5)
    Vibrate,   // strong, weak, medium vibration (frames 5, 6, 7)
    Draw,      // the model draw of both records
    Colour,    // the colour table of record 0, which roots without a model draw call directly
    Body,      // the body routine for holder 2, with its own first class word
    Request,   // the request form for holder 1
    Query,     // a scene query at holder 1
    Step,      // the particle step
};

// How one overlay's roots use its copy of the library.
struct Roots {
    const char* module;
    uint32_t start_entries;          // the roots bind pack entries 0 .. this - 1 when the mode starts
    std::vector<Role> order;
};

using R = Role;
const Roots kRoots[] = {
    // setpiece1: the sequencers' script (burst, vibration), the objects they show, then the
    // entity pass (debris: body request and query; particles).
    {"setpiece1", 7, {R::Burst, R::Vibrate, R::Draw, R::Request, R::Query, R::Step}},
    // setpiece2: the main sequencer's state code (burst, vibration) and particles, its model
    // pass (colour table) and the other objects (request form and query, body routine).
    {"setpiece2", 2, {R::Burst, R::Vibrate, R::Step, R::Colour, R::Request, R::Query, R::Body}},
    // setpiece3: the model pass (colour table), the object's step (body, burst, vibration),
    // the effect steps (particles) and the object's attack (request form, query).
    {"setpiece3", 2, {R::Colour, R::Body, R::Burst, R::Vibrate, R::Step, R::Request, R::Query}},
    // setpiece4: the model draw (with its own part drawer), vibration, query.
    {"setpiece4", 8, {R::Draw, R::Vibrate, R::Query}},
};
const Roots& roots_of(const LibraryCopy& c) {
    for (const Roots& r : kRoots) {
        if (std::string(r.module) == c.module) return r;
    }
    throw std::logic_error(std::string("no roots for ") + c.module);
}

// ---- the timeline ----
constexpr unsigned kFrames = 80;             // frames after the start frame
constexpr unsigned kBurstFrame = 5;
constexpr bool tinted(unsigned f) { return f % 2 == 1; }
constexpr uint32_t kTint = 0x20;
constexpr int32_t edge_x(unsigned f) { return 500 + static_cast<int32_t>(f); }        // record 0: screen x = x
constexpr int32_t far_z(unsigned f) { return 15380 + static_cast<int32_t>(f); }       // record 1: depth (z + 1000) >> 2
constexpr int32_t player_x(unsigned f) { return 370 + static_cast<int32_t>(f); }      // holders at x = z = 0
constexpr bool counters_equal(unsigned f) { return f % 3 == 0; }

// ---- guest data of the test ----
constexpr uint32_t kRoot = 0x801F0000;       // the frame driver
constexpr uint32_t kPack = 0x80180000;       // main_rec.res_pack
constexpr uint32_t kEntryTable = 0x40;
constexpr uint32_t kPackEntries = 10;
constexpr uint32_t model_off(uint32_t n) { return 0x1000 + 0x100 * n; }   // the model resource: its colour block
constexpr uint32_t anim_off(uint32_t n) { return 0x3000 + 0x100 * n; }
constexpr uint32_t anim_count(uint32_t n) { return n % 4; }
constexpr uint32_t kColour = 0x2C806040;     // every model's one colour (code byte 0x2C)
constexpr uint32_t kRecords = 0x80170000;    // the model records of setpiece2..4, 0x100 apart
constexpr uint32_t kMatrices = 0x80171000;   // their matrix_rec, 0x20 apart
constexpr uint32_t kScale = 0x80171800;
constexpr uint32_t kCentre = 0x80172000;     // the burst's centre
constexpr uint32_t kHolder1 = 0x80174000;    // body holders {u32 body, s16 x, y, z}
constexpr uint32_t kHolder2 = 0x80174010;
constexpr uint32_t kOwner = 0x80174100;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerZ = kPlayerX + 8;
constexpr uint16_t kSeed = 0x2468;

namespace gtec {
constexpr uint8_t rbk = 13, gbk = 14, bbk = 15, lcm = 16, ofx = 24, ofy = 25, h = 26;
}

uint16_t advance(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }

// What the driver saw in one frame.
struct FrameLog {
    std::vector<uint8_t> lives;            // the particles' lives right after a burst
    int live_at_step = -1;                 // live particles when the step ran
    psxhost::Recorded<uint32_t> draw_results{"the results of the model draws"};  // v0 of the model draws (record 0, record 1)
    std::vector<uint32_t> lit;             // colour word 0 at each scene-part draw
    uint32_t body1 = 0, body2 = 0;         // the holders' body words at the end of the frame
    psxhost::Recorded<SceneBodyService::Link> links{"the bodies linked"};
    psxhost::Recorded<uint32_t> classes{"the class words of the bodies linked"};  // first | second << 16
    size_t vibrations = 0, queries = 0;    // requests so far
    psxhost::Recorded<GpuPrim> prims{"the presented ordering table"};
};

// A guest-side loop standing in for the roots: each time control comes back to kRoot it
// takes the next step of the frame (host work, then a guest call with ra = kRoot).
class FrameDriver {
public:
    struct Step {
        uint32_t pc = 0;                       // 0: host work only
        std::vector<uint32_t> args;            // a0..a3, then sp+16 onward
        std::function<void()> work = nullptr;            // before the call
        std::function<void(uint32_t)> done = nullptr;    // with v0 after it
        std::function<std::vector<uint32_t>()> make_args = nullptr;   // arguments known only when the call is made
    };
    using Plan = std::function<std::vector<Step>(unsigned frame)>;

    FrameDriver(Host& h, Plan plan) : plan_(std::move(plan)) {
        h.stand_in(kRoot, [this](Host& host) { next(host); }, "frame driver");
    }

private:
    void next(Host& h) {
        if (done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            done(h.reg(reg::v0));
        }
        for (;;) {
            if (steps_.empty()) start_frame(h);
            Step s = std::move(steps_.front());
            steps_.pop_front();
            if (s.work) s.work();
            if (s.pc == 0) continue;
            if (s.make_args) s.args = s.make_args();
            for (size_t i = 0; i < s.args.size(); ++i) {
                if (i < 4) {
                    h.set_reg(reg::a0 + static_cast<unsigned>(i), s.args[i]);
                } else {
                    h.write32(h.reg(reg::sp) + 16 + 4 * static_cast<uint32_t>(i - 4), s.args[i]);
                }
            }
            h.set_reg(reg::ra, kRoot);
            h.jump(s.pc);
            done_ = std::move(s.done);
            return;
        }
    }
    void start_frame(Host& h) {
        steps_.push_back({res_begin_frame, {}, nullptr, nullptr});
        for (Step& s : plan_(frame_)) steps_.push_back(std::move(s));
        // Present the table of the buffer being built, then wait for the vertical blank.
        steps_.push_back({res_draw_ot, {}, nullptr, nullptr, [&h] {
                              const uint32_t b = h.read32(gv_main + main_rec::buf_index);
                              return std::vector<uint32_t>{gv_main + main_rec::buf + frame_buf_rec::size * b + frame_buf_rec::ot_last};
                          }});
        steps_.push_back({res_wait_vsync, {0}, nullptr, nullptr});
        ++frame_;
    }

    Plan plan_;
    unsigned frame_ = 0;
    std::deque<Step> steps_;
    std::function<void(uint32_t)> done_;
};

class LibraryFrames : public LibraryCopyTest {
protected:
    void SetUp() override {
        load_copy();
        install_vsync_services(h);
        install_3d_services(h);
        install_scene_math_services(h);
        frames = install_frame_services(h);
        draw = install_scene_draw_services(h);
        bodies = install_scene_body_services(h);
        frames->on_begin = [this](Host&) { bodies->reset(); };   // the resident frees its bodies every frame
        h.stand_in(
            res_draw_scene_part,
            [this](Host& host) {
                log().lit.push_back(host.read32(0x1F800000));
                host.ret(0);
            },
            "res_draw_scene_part");
        if (own_start()) {
            rt = install_runtime_services(h);
        }
        write_guest_data();
    }

    const Roots& roots() const { return roots_of(copy()); }
    bool is_stage1() const { return std::string(copy().module) == "setpiece1"; }
    bool is_stage2() const { return std::string(copy().module) == "setpiece2"; }
    bool is_stage3() const { return std::string(copy().module) == "setpiece3"; }
    // The copies whose mode initialisation runs as the start.
    bool own_start() const { return is_stage1() || is_stage2() || is_stage3(); }
    bool has(Role r) const { return std::count(roots().order.begin(), roots().order.end(), r) != 0; }
    FrameLog& log() { return logs[frame]; }

    // The model records: setpiece1's first two scene objects, setpiece2's two objects and
    // setpiece3's one object twice (bound by their own routines), else records the roots
    // bind at the start.
    uint32_t record(uint32_t k) const {
        if (is_stage3()) return gv_sp3_obj;
        return is_stage1() ? stage_obj(k) : is_stage2() ? sp2_object(k) : kRecords + 0x100 * k;
    }
    // The word of a record that the binding points at its animation entry 0.
    uint32_t anim_word(uint32_t k) const {
        if (is_stage3()) return record(k) + sp3_obj_rec::anim_table;
        return record(k) + (is_stage2() ? sp2_object_rec::anim_table : 0x84);
    }

    void write_guest_data() {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kEntryTable);
        for (uint32_t n = 0; n < kPackEntries; ++n) {
            const uint32_t e = kPack + kEntryTable + stage_pack_entry::size * n;
            h.write16(e + stage_pack_entry::kind, 0);
            h.write32(e + stage_pack_entry::model_off, model_off(n));
            h.write32(e + stage_pack_entry::anim_off, anim_off(n));
            h.write16(kPack + anim_off(n) + stage_anim_block::count, anim_count(n));
            h.write16(kPack + model_off(n) + color_block_rec::count, 1);
            h.write32(kPack + model_off(n) + color_block_rec::colours, kColour);
        }
        for (uint32_t k = 0; k < 2; ++k) h.write32(record(k) + model_rec::matrix, kMatrices + matrix_rec::size * k);
        for (uint32_t i = 0; i < 3; ++i) h.write32(kScale + 4 * i, 4096);
        if (is_stage1()) {
            for (uint32_t i = 0; i < 3; ++i) h.write32(gv_stage_obj_scale + 4 * i, 4096);
            rt->answers[3] = {0};
        }
        if (is_stage2()) rt->answers[0] = {0};
        if (is_stage3()) rt->answers[0xC] = {0};
        // The view: no rotation, 1000 units in front, projection distance 1000, no offset.
        MatrixValue view;
        view.t[2] = 1000;
        write_matrix(h, gv_view_matrix, view);
        psx_cpu_ctx* ctx = &h.cpu();
        gte_slots::write_ctrl(ctx, gtec::h, 1000);
        gte_slots::write_ctrl(ctx, gtec::ofx, 0);
        gte_slots::write_ctrl(ctx, gtec::ofy, 0);
        // Lighting: the light colour matrix's first column 1.0, no background colour, so
        // CC gives a colour back at full weight (IR1 = 4096) and halved at half weight.
        for (uint8_t i = 0; i < 5; ++i) gte_slots::write_ctrl(ctx, gtec::lcm + i, 0);
        gte_slots::write_ctrl(ctx, gtec::lcm + 0, 4096);          // L11
        gte_slots::write_ctrl(ctx, gtec::lcm + 1, 4096u << 16);   // L21
        gte_slots::write_ctrl(ctx, gtec::lcm + 3, 4096);          // L31
        for (uint8_t r : {gtec::rbk, gtec::gbk, gtec::bbk}) gte_slots::write_ctrl(ctx, r, 0);
        // The particle table as the overlay's data leaves it: nothing free.
        if (copy().particles != 0) h.fill(copy().particles, 80 * 12, 0x33);
        // The burst's centre, far enough ahead that every particle stays within depth.
        h.write16(kCentre, 0);
        h.write16(kCentre + 2, 0);
        h.write16(kCentre + 4, 8000);
        for (uint32_t holder : {kHolder1, kHolder2}) {
            h.write32(holder, 0xDEAD);
            h.write16(holder + 4, 0);
            h.write16(holder + 6, static_cast<uint16_t>(-100));
            h.write16(holder + 8, 0);
        }
        h.write16(gv_player + player_rec::value_e8, 3);
        h.write32(kPlayerZ, 0);
        h.write16(gv_rand_seed, kSeed);
    }

    // The roots' work when the mode starts.
    std::vector<FrameDriver::Step> start_steps() {
        std::vector<FrameDriver::Step> steps;
        if (is_stage1()) {
            steps.push_back({0x8013DAE8, {}, nullptr, nullptr});   // binds entries 0..6 and empties the tables
            return steps;
        }
        if (is_stage2()) {
            steps.push_back({0x8013DC68, {}, nullptr, nullptr});   // binds entries 0..3 and empties the tables
            return steps;
        }
        if (is_stage3()) {
            steps.push_back({0x8013DA10, {}, nullptr, nullptr});   // binds entry 0 and empties the tables
            steps.push_back({0x80140E70, {}, nullptr, nullptr});   // binds entry 1 to the same object
            return steps;
        }
        for (uint32_t n = 0; n < roots().start_entries; ++n) {
            steps.push_back({copy().bind, {n, record(n), anim_word(n)}, nullptr, nullptr});
        }
        if (copy().empty != 0) steps.push_back({copy().empty, {}, nullptr, nullptr});
        return steps;
    }

    std::vector<FrameDriver::Step> frame_steps(unsigned f) {
        frame = f;
        logs.resize(f + 1);
        if (f == 0) return start_steps();
        std::vector<FrameDriver::Step> steps;
        // Resident state the frame starts with.
        steps.push_back({0, {}, [this, f] {
                             h.write32(kPlayerX, static_cast<uint32_t>(player_x(f)));
                             h.write16(gv_main + main_rec::counter_8154, counters_equal(f) ? 4 : 260);
                             h.write8(gv_main + main_rec::counter_8e71, 4);
                         }, nullptr});
        const uint32_t tint = tinted(f) ? kTint : 0;
        for (Role role : roots().order) {
            switch (role) {
                case Role::Burst:
                    if (f == kBurstFrame) {
                        steps.push_back({copy().burst, {kCentre}, nullptr, [this](uint32_t) {
                                             for (uint32_t i = 0; i < 80; ++i) log().lives.push_back(static_cast<uint8_t>(h.read8(particle(i) + 0x0A)));
                                         }});
                    }
                    break;
                case Role::Vibrate:
                    if (f >= kBurstFrame && f < kBurstFrame + 3) steps.push_back({copy().vibration[f - kBurstFrame], {}, nullptr, nullptr});
                    break;
                case Role::Draw:
                    for (uint32_t k = 0; k < 2; ++k) {
                        steps.push_back({copy().draw, {record(k), is_stage1() ? gv_stage_obj_scale : kScale, tint},
                                         [this, k, f] { place(k, f); },
                                         [this](uint32_t v0) { log().draw_results.push_back(v0); }});
                    }
                    break;
                case Role::Colour:
                    // Into the first entry of the current buffer's table, as the model draw hands it on.
                    steps.push_back({copy().colour, {}, nullptr, nullptr, [this, tint] {
                                         const uint32_t b = h.read32(gv_main + main_rec::buf_index);
                                         const uint32_t ot = gv_main + main_rec::buf + frame_buf_rec::size * b + frame_buf_rec::ot;
                                         return std::vector<uint32_t>{ot, gv_model_view, record(0), tint};
                                     }});
                    break;
                case Role::Body:
                    steps.push_back({copy().body, {kHolder2, kOwner, 80, 0x10, 0x300}, nullptr, nullptr});
                    break;
                case Role::Request:
                    steps.push_back({copy().request, {kHolder1, kOwner, 128, 0x200}, nullptr, nullptr});
                    break;
                case Role::Query:
                    steps.push_back({copy().query, {kHolder1 + 4}, nullptr, nullptr});
                    break;
                case Role::Step:
                    steps.push_back({copy().step, {}, [this] {
                                         int live = 0;
                                         for (uint32_t i = 0; i < 80; ++i) live += h.read8(particle(i) + 0x0A) != 0;
                                         log().live_at_step = live;
                                     }, nullptr});
                    break;
            }
        }
        steps.push_back({0, {}, [this] {
                             log().body1 = h.read32(kHolder1);
                             log().body2 = h.read32(kHolder2);
                             log().links = bodies->links;
                             for (const SceneBodyService::Link& k : bodies->links)
                                 log().classes.push_back(h.read16(k.body + body_rec::class_a) | h.read16(k.body + body_rec::class_b) << 16);
                             log().vibrations = bodies->vibrations.size();
                             log().queries = bodies->queries.size();
                         }, nullptr});
        return steps;
    }

    uint32_t particle(uint32_t i) const { return copy().particles + 12 * i; }

    // Record 0 moves right along the window's middle, record 1 away along the view axis.
    void place(uint32_t k, unsigned f) {
        const uint32_t r = record(k);
        h.write32(r + model_rec::pos + 0, k == 0 ? static_cast<uint32_t>(edge_x(f)) : 0);
        h.write32(r + model_rec::pos + 4, 0);
        h.write32(r + model_rec::pos + 8, k == 0 ? 0 : static_cast<uint32_t>(far_z(f)));
    }

    // Runs the start frame and kFrames frames.
    void run() {
        driver = std::make_unique<FrameDriver>(h, [this](unsigned f) { return frame_steps(f); });
        h.start(kRoot);
        ASSERT_EQ(h.run_frames(kFrames + 1), Outcome::FramesElapsed);
        ASSERT_EQ(frames->presented.size(), kFrames + 1);
        for (unsigned f = 0; f <= kFrames; ++f) logs[f].prims = frames->presented[f].prims;
    }

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<RuntimeServices> rt;
    unsigned frame = 0;
    psxhost::Recorded<FrameLog> logs{"the frame logs"};
    std::unique_ptr<FrameDriver> driver;
};

TEST_P(LibraryFrames, StartBindsTheRootsEntries) {
    run();
    // The last word written to each slot of the two tables: the tables may overlap
    // (setpiece3's lie one word apart, and its entry 1 writes the word after them, which is
    // its object's first word: the resident binding then writes its colour block there).
    std::map<uint32_t, uint32_t> slots;
    for (uint32_t n = 0; n < roots().start_entries; ++n) {
        slots[copy().models + 4 * n] = kPack + model_off(n);
        slots[copy().anims + 4 * n] = kPack + anim_off(n);
        if (slots.count(record(n) + model_rec::color_block) != 0) slots[record(n) + model_rec::color_block] = kPack + model_off(n);
    }
    for (const auto& [addr, value] : slots) EXPECT_EQ(h.read32(addr), value) << hex8(addr);
    // Each record as the last entry bound to it leaves it.
    for (uint32_t n = 0; n < roots().start_entries; ++n) {
        SCOPED_TRACE(n);
        bool bound_again = false;
        for (uint32_t m = n + 1; m < roots().start_entries; ++m) bound_again |= record(m) == record(n);
        if (bound_again) continue;
        const uint32_t r = record(n), block = kPack + anim_off(n);
        EXPECT_EQ(h.read32(anim_word(n)), block + 4) << "animation entry 0";
        EXPECT_EQ(h.read32(r + model_rec::frame_data), block + 4 + 4 * anim_count(n));
    }
    ASSERT_GE(draw->bindings.size(), roots().start_entries);
    for (uint32_t n = 0; n < roots().start_entries; ++n) EXPECT_EQ(draw->bindings[n].record, record(n));
}

// The copies that carry the particle burst and the collision bodies (not setpiece4).
class LibraryFramesBursts : public LibraryFrames {};
class LibraryFramesBodies : public LibraryFrames {};

TEST_P(LibraryFramesBursts, BurstDiesOutOnProjectedTriangles) {
    run();
    const std::vector<uint8_t>& lives = logs[kBurstFrame].lives;
    ASSERT_EQ(lives.size(), 80u);
    const unsigned last = kBurstFrame + *std::max_element(lives.begin(), lives.end()) - 1;
    ASSERT_LT(last, kFrames);
    for (unsigned f = 1; f <= kFrames; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        // Live at the step: every particle whose life reaches this frame.
        int expected = 0;
        if (f >= kBurstFrame) {
            for (uint8_t l : lives) expected += l > f - kBurstFrame;
        }
        EXPECT_EQ(logs[f].live_at_step, expected);
        if (f >= kBurstFrame && f < kBurstFrame + 40) {
            EXPECT_EQ(expected, 80) << "40 frames at least";
        }
        // One triangle per live particle, at its depth, then the draw-mode packet at entry 0.
        const auto& prims = logs[f].prims;
        ASSERT_EQ(prims.size(), static_cast<size_t>(expected) + 1);
        for (size_t i = 0; i + 1 < prims.size(); ++i) {
            EXPECT_EQ(prims[i].kind, GpuPrim::Kind::ShadedTriangle);
            EXPECT_TRUE(prims[i].semi_transparent);
            EXPECT_GE(prims[i].ot_entry, 1);
            EXPECT_LE(prims[i].ot_entry, 4095);
            ASSERT_EQ(prims[i].v.size(), 3u);
            EXPECT_EQ(prims[i].v[0].color, 0x808080u);
            EXPECT_EQ(prims[i].v[1].color, 0x404040u);
            EXPECT_EQ(prims[i].v[2].color, 0u);
        }
        for (size_t i = 1; i + 1 < prims.size(); ++i) EXPECT_GE(prims[i - 1].ot_entry, prims[i].ot_entry) << "drawn far to near";
        EXPECT_EQ(prims.back().kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims.back().mode, 0x000200u);
        EXPECT_EQ(prims.back().ot_entry, 0);
    }
    EXPECT_GT(logs[last].live_at_step, 0);
    EXPECT_EQ(logs[last + 1].live_at_step, 0);
    for (uint32_t i = 0; i < 80; ++i) EXPECT_EQ(h.read8(particle(i) + 0x0A), 0u) << i;
}

TEST_P(LibraryFrames, ModelsAreCulledAtTheWindowAndDepthEdgesAndLitWithTheTint) {
    run();
    for (unsigned f = 1; f <= kFrames; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const FrameLog& l = logs[f];
        const uint32_t tint = tinted(f) ? kTint : 0;
        // Lit at full weight, or at half weight with the tint added.
        const uint32_t lit = tint == 0 ? kColour : 0x2C403020 + tint;
        std::vector<uint32_t> expected_lit;
        if (has(Role::Draw)) {
            const bool edge_drawn = edge_x(f) <= 512, far_drawn = (far_z(f) + 1000) >> 2 <= 4096;
            EXPECT_EQ(l.draw_results, (std::vector<uint32_t>{edge_drawn ? 0u : 1u, far_drawn ? 0u : 1u}));
            const unsigned drawn = edge_drawn + far_drawn;
            // setpiece4's own part drawer lights at full weight and hands a tint on unlit.
            expected_lit.assign(drawn, copy().parts == copy().colour ? lit : (tint == 0 ? kColour : tint));
        } else {
            expected_lit = {lit};
        }
        EXPECT_EQ(l.lit, expected_lit);
    }
    // The edges themselves: x 512 and depth 4096 are the last frames drawn.
    if (has(Role::Draw)) {
        EXPECT_EQ(logs[12].draw_results[0], 0u);
        EXPECT_EQ(logs[13].draw_results[0], 1u);
        EXPECT_EQ(logs[7].draw_results[1], 0u);
        EXPECT_EQ(logs[8].draw_results[1], 1u);
    }
}

TEST_P(LibraryFramesBodies, BodiesWhileThePlayerIsWithin384Units) {
    run();
    for (unsigned f = 1; f <= kFrames; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f << ", player x " << player_x(f));
        const FrameLog& l = logs[f];
        const bool near = player_x(f) <= 384;
        std::vector<uint32_t> holders;   // in the roots' order
        for (Role role : roots().order) {
            if (role == Role::Request) holders.push_back(kHolder1);
            if (role == Role::Body) holders.push_back(kHolder2);
        }
        ASSERT_EQ(l.links.size(), near ? holders.size() : 0u);
        for (size_t i = 0; i < l.links.size(); ++i) {
            const uint32_t holder = holders[i];
            const uint32_t body = holder == kHolder1 ? l.body1 : l.body2;
            EXPECT_EQ(l.links[i].list, 7u);
            EXPECT_EQ(l.links[i].body, body);
            EXPECT_EQ(l.links[i].owner, kOwner);
            EXPECT_EQ(l.classes[i], holder == kHolder1 ? 0x02000001u : 0x03000011u);
        }
        if (!near) {
            if (has(Role::Request)) {
                EXPECT_EQ(l.body1, 0u);
            }
            if (has(Role::Body)) {
                EXPECT_EQ(l.body2, 0u);
            }
        }
    }
    EXPECT_FALSE(logs[14].links.empty()) << "384 units away";
    EXPECT_TRUE(logs[15].links.empty()) << "385 units away";
}

TEST_P(LibraryFrames, QueryKindsFollowTheSeedTheBurstShares) {
    run();
    // The seed as the roots' calls advance it: seven draws per particle at the burst, one
    // per query (value_e8 is 3).
    uint16_t seed = kSeed;
    std::vector<uint32_t> kinds;
    for (unsigned f = 1; f <= kFrames; ++f) {
        for (Role role : roots().order) {
            if (role == Role::Burst && f == kBurstFrame) {
                for (int i = 0; i < 7 * 80; ++i) seed = advance(seed);
            }
            if (role == Role::Query) {
                seed = advance(seed);
                kinds.push_back((seed >> 8 & 1) == 0 ? 1u : counters_equal(f) ? 3u : 6u);
            }
        }
    }
    ASSERT_EQ(bodies->queries.size(), kFrames);
    std::vector<uint32_t> asked;
    for (const SceneBodyService::Query& q : bodies->queries) {
        asked.push_back(q.kind);
        EXPECT_EQ(q.point, kHolder1 + 4);
        EXPECT_EQ(q.a2, 3u);
        EXPECT_EQ(q.a3, 0u);
    }
    EXPECT_EQ(asked, kinds);
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    for (uint32_t k : {1u, 3u, 6u}) EXPECT_NE(std::count(kinds.begin(), kinds.end(), k), 0) << "kind " << k << " asked";
}

TEST_P(LibraryFrames, VibrationsComeInTheirFrames) {
    run();
    ASSERT_EQ(bodies->vibrations.size(), 3u);
    const uint32_t expected[3][2] = {{200, 10}, {60, 2}, {120, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bodies->vibrations[i].port, 1u);
        EXPECT_EQ(bodies->vibrations[i].strength, expected[i][0]);
        EXPECT_EQ(bodies->vibrations[i].duration, expected[i][1]);
        EXPECT_EQ(logs[kBurstFrame + i].vibrations, i + 1) << "one per frame from the burst's";
    }
    EXPECT_EQ(logs[kBurstFrame - 1].vibrations, 0u);
}

INSTANTIATE_TEST_SUITE_P(Copies, LibraryFrames, testing::ValuesIn(kLibraryCopies), copy_name);
INSTANTIATE_TEST_SUITE_P(Copies, LibraryFramesBursts, testing::ValuesIn(copies_with(&LibraryCopy::burst)), copy_name);
INSTANTIATE_TEST_SUITE_P(Copies, LibraryFramesBodies, testing::ValuesIn(copies_with(&LibraryCopy::request)), copy_name);

}  // namespace
