// The gameplay set-up on a synthetic model pack (bindings, kind stats, the resident results
// record on its first and a later visit, the vibration option), the second-format binder
// and the play start.
#include "guest/playfield/routines.h"
#include "guest/playfield/play_words.h"
#include "host/resident/model_draw_services.h"
#include "host/resident/movie_services.h"
#include "host/resident/results_record.h"
#include "host/standins/playfield.h"
#include "tests/playfield/play_fixture.h"

namespace psxhost {
namespace {
constexpr uint32_t results = 0x80100000;     // where the resident results record lies

uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }
uint32_t tmpl(uint32_t k) { return gv_obj_templates + obj_rec::size * k; }

class SetUpTest : public PlayTest {
protected:
    std::shared_ptr<ModelDrawService> models;
    ModelPack pack;
    const uint32_t key_counts[3] = {2, 0, 5};

    void SetUp() override {
        PlayTest::SetUp();
        models = install_model_draw_services(h);
        install_model_services(h);
        install_results_record(h, results);
        install_movie_services(h);
        // The defaults as the entry screens' routine stores them.
        h.stand_in(
            store_default_best,
            [](Host& host) {
                host.write32(gv_play + play_rec::saved_best_2, default_best_2);
                host.write32(gv_play + play_rec::saved_best_3, default_best_3);
                const uint32_t r = host.read32(gv_results_ptr);
                host.write32(r + results_rec::best_2, default_best_2);
                host.write32(r + results_rec::best_3, default_best_3);
            },
            "func_8013609C");
        pack = make_model_pack(key_counts);
        h.write_bytes(gv_model_pack, pack.bytes.data(), pack.bytes.size());
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            h.write16(gv_kind_stats + 4 * k, 2 + k);                   // hits
            h.write16(gv_kind_stats + 4 * k + 2, 0xFF00 + 16 * k);     // radius (negative as s16: kept)
        }
        for (uint32_t i = 0; i < 2; ++i) h.fill(ship(i), obj_rec::size, 0xEE);
        for (uint32_t k = 0; k < obj_kind_count; ++k) h.fill(tmpl(k), obj_rec::size, 0xEE);
    }
};

TEST_F(SetUpTest, BindsTheShipsTemplatesAndInstancesFromThePack) {
    h.write32(results + results_rec::used, 1);
    h.set_reg(reg::s4, 0x4444);
    h.call(gameplay_setup);
    std::vector<std::pair<uint32_t, uint32_t>> binds;
    for (const auto& b : models->binds) binds.push_back({b.record, b.data});
    EXPECT_EQ(binds, (std::vector<std::pair<uint32_t, uint32_t>>{{ship(0), pack.item[1]},
                                                                  {ship(1), pack.item[2]},
                                                                  {tmpl(0), pack.item[3]},
                                                                  {tmpl(1), pack.item[5]},
                                                                  {tmpl(2), pack.item[7]}}));
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(h.read16(ship(i) + obj_rec::frame), 0u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::anim), 0u);
    }
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const uint32_t block = pack.item[4 + 2 * k];
        EXPECT_EQ(h.read32(tmpl(k) + obj_rec::keys), block + 4);
        EXPECT_EQ(h.read32(tmpl(k) + obj_rec::model_data), block + 4 + 4 * key_counts[k]);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::frame), 0u);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::anim), 0u);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::hits), 2 + k);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::radius), 0xFF00 + 16 * k);
        EXPECT_EQ(h.read32(tmpl(k) + obj_rec::draw_kind), 0u);
    }
    for (uint32_t k = 3; k < 5; ++k) {
        SCOPED_TRACE(k);
        const uint32_t m = pack.item[6 + k];
        EXPECT_EQ(h.read32(tmpl(k) + 0x00), m);
        EXPECT_EQ(h.read32(tmpl(k) + 0x04), m + 0x18);
        EXPECT_EQ(h.read32(tmpl(k) + 0x08), m + 4 * 10);
        EXPECT_EQ(h.read32(tmpl(k) + 0x0C), m + 4 * 8);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::hits), 2 + k);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::radius), 0xFF00 + 16 * k);
        EXPECT_EQ(h.read32(tmpl(k) + obj_rec::draw_kind), 1u);
        EXPECT_EQ(h.read16(tmpl(k) + obj_rec::frame), 0xEEEEu) << "kinds 3-4 keep their frame word";
    }
    const auto inst = h.calls_to(res_bind_instance_model);
    ASSERT_EQ(inst.size(), 2u);
    EXPECT_EQ(inst[0].a[0], gv_instances);
    EXPECT_EQ(inst[0].a[1], pack.item[11]);
    EXPECT_EQ(inst[1].a[0], gv_instances + 32);
    EXPECT_EQ(inst[1].a[1], pack.item[12]);
    EXPECT_EQ(h.calls_to(res_get_results_record).at(0).a[0], 2u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.reg(reg::s4), 0x4444u);
}

// The results record on a first visit (word 0 is 0: message, marked used, defaults) and on
// a later one (the saved best scores come from the record as it is).
struct ResultsCase {
    const char* name;
    uint32_t used, best2, best3;
    size_t messages;
    uint32_t saved2, saved3;
};

TEST_F(SetUpTest, LoadsTheSavedBestScoresFromTheResultsRecord) {
    const ResultsCase cases[] = {
        {"first visit", 0, 0, 0, 1, 50000, 20000},
        {"later visit", 1, 123456, 777, 0, 123456, 777},
        {"later visit with the defaults changed back", 1, 50000, 20000, 0, 50000, 20000},
    };
    for (const ResultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.write32(results + results_rec::used, c.used);
        h.write32(results + results_rec::best_2, c.best2);
        h.write32(results + results_rec::best_3, c.best3);
        h.write32(gv_play + play_rec::saved_best_2, 1);
        h.write32(gv_play + play_rec::saved_best_3, 1);
        h.call(gameplay_setup);
        EXPECT_EQ(h.read32(gv_results_ptr), results);
        const auto printed = h.calls_to(res_printf);
        ASSERT_EQ(printed.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(printed[0].a[0], gv_setup_message);
        }
        EXPECT_EQ(h.read32(results + results_rec::used), 1u);
        EXPECT_EQ(h.read32(results + results_rec::best_2), c.saved2);
        EXPECT_EQ(h.read32(results + results_rec::best_3), c.saved3);
        EXPECT_EQ(h.read32(gv_play + play_rec::saved_best_2), c.saved2);
        EXPECT_EQ(h.read32(gv_play + play_rec::saved_best_3), c.saved3);
    }
}

// main_rec.vibration_opt switches vibration on for both slots; 0 leaves them as they are.
TEST_F(SetUpTest, TheVibrationOptionOnlySwitchesOn) {
    const struct {
        uint8_t opt;
        uint16_t before0, before1, after0, after1;
    } cases[] = {{0, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 0, 1, 1}, {0x80, 0, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.opt));
        h.write32(results + results_rec::used, 1);
        h.write8(gv_main + main_rec::vibration_opt, c.opt);
        h.write16(gv_slots + slot_rec::vibration, c.before0);
        h.write16(gv_slots + slot_rec::size + slot_rec::vibration, c.before1);
        h.call(gameplay_setup);
        EXPECT_EQ(h.read16(gv_slots + slot_rec::vibration), c.after0);
        EXPECT_EQ(h.read16(gv_slots + slot_rec::size + slot_rec::vibration), c.after1);
    }
}

TEST_F(SetUpTest, SecondFormatBinderTakesTheHeaderOffsetsAsWords) {
    const struct {
        uint16_t off10, off14;
    } cases[] = {{0, 0}, {6, 0xFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off14);
        const uint32_t m = 0x80120000, rec = 0x80121000;
        h.write16(m + 0x10, c.off10);
        h.write16(m + 0x14, c.off14);
        h.fill(rec, 20, 0xCC);
        h.clear_records();
        h.log_writes(true);
        h.call(bind_second_format, {rec, m});
        h.log_writes(false);
        std::vector<uint32_t> order;
        for (const WriteRecord& w : h.writes_in(rec, rec + 20)) order.push_back(w.norm - rec);
        EXPECT_EQ(order, (std::vector<uint32_t>{0x00, 0x04, 0x0C, 0x08}));
        EXPECT_EQ(h.read32(rec + 0x00), m);
        EXPECT_EQ(h.read32(rec + 0x04), m + 0x18);
        EXPECT_EQ(h.read32(rec + 0x0C), m + 4u * c.off10);
        EXPECT_EQ(h.read32(rec + 0x08), m + 4u * c.off14);
        EXPECT_EQ(h.read32(rec + 0x10), 0xCCCCCCCCu);
    }
}

TEST_F(SetUpTest, PlayStartEmptiesThePlayAndPutsTheShipsBack) {
    h.fill(gv_default_target, 12, 0x77);
    h.write32(gv_chase_targets, ship(1) + obj_rec::pos);
    h.write32(gv_chase_targets + 4, ship(0) + obj_rec::pos);
    h.fill(gv_edge_warn, 4, 9);
    h.fill(gv_play, play_rec::size, 0x5A);
    h.fill(gv_markers, marker_count * marker_rec::size, 0x3C);
    h.clear_records();
    h.log_writes(true);
    h.call(play_start);
    h.log_writes(false);
    EXPECT_EQ(h.read32(gv_default_target + 0), 0u);
    EXPECT_EQ(h.read32(gv_default_target + 4), 0u);
    EXPECT_EQ(h.read32(gv_default_target + 8), 0xA40u);
    std::vector<uint32_t> targets;
    for (const WriteRecord& w : h.writes_in(gv_chase_targets, gv_chase_targets + 8)) targets.push_back(w.norm);
    EXPECT_EQ(targets, (std::vector<uint32_t>{gv_chase_targets + 4, gv_chase_targets})) << "entry 1, then entry 0";
    EXPECT_EQ(h.read32(gv_chase_targets), gv_default_target);
    EXPECT_EQ(h.read32(gv_chase_targets + 4), gv_default_target);
    std::vector<uint32_t> calls;
    for (uint32_t pc : h.call_sequence()) calls.push_back(pc);
    EXPECT_EQ(calls, (std::vector<uint32_t>{obj_slots_free, player_shots_clear, object_shots_clear,
                                            res_game_reset_a, res_game_reset_b, clear_edge_warnings}));
    EXPECT_EQ(h.read_bytes(gv_edge_warn, 4), std::vector<uint8_t>(4, 0));
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 0), 0u);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 4), 0u);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 8), 0xA40u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::frame), 0u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::anim), 0u);
        EXPECT_EQ(h.read_bytes(ship(i) + obj_rec::dir, 6), (std::vector<uint8_t>{0, 0, 0x00, 0xF0, 0, 0}));
        EXPECT_EQ(h.read_bytes(ship(i) + obj_rec::up, 6), (std::vector<uint8_t>{0, 0, 0, 0, 0x00, 0x10}));
        EXPECT_EQ(h.read32(ship(i) + obj_rec::bind), 0xEEEEEEEEu) << "the binding stays";
        EXPECT_EQ(h.read32(ship(i) + obj_rec::weapon), 0xEEEEEEEEu);
    }
    EXPECT_EQ(h.read_bytes(gv_play, play_rec::size), std::vector<uint8_t>(play_rec::size, 0x5A));
    EXPECT_EQ(h.read_bytes(gv_markers, marker_count * marker_rec::size),
              std::vector<uint8_t>(marker_count * marker_rec::size, 0x3C));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace psxhost
