#include "host/standins/playfield.h"

#include <deque>
#include <functional>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace psxhost {
namespace {
constexpr uint32_t end_of_play_back = 0x8013E720;   // where its guest calls return

constexpr uint32_t score_max = 99999999;
constexpr uint32_t end_sound_id = 0x50;
constexpr uint32_t end_jingle = 0x6C;

uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }
int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }
int16_t s16(uint32_t v) { return static_cast<int16_t>(v); }

// The value moved toward the goal by at most the rate.
int32_t approach(int32_t v, int32_t goal, int32_t rate) {
    if (v < goal) return goal - v <= rate ? goal : v + rate;
    return v - goal <= rate ? goal : v - rate;
}

// A stand-in that makes guest calls: the calls run one after another with ra = the
// return stand-in's pc, which hands each v0 to its callback, and the last one goes back
// to the caller's ra with the stand-in's own result.
struct GuestCall {
    uint32_t pc = 0;
    std::vector<uint32_t> args;
    std::function<void(Host&, uint32_t v0)> back;
};
struct CallChain {
    uint32_t ra = 0;
    uint32_t result = 0;
    std::deque<GuestCall> calls;
};

void next_call(Host& h, CallChain& chain, uint32_t back_pc) {
    const GuestCall& c = chain.calls.front();
    for (unsigned i = 0; i < 4; ++i) h.set_reg(reg::a0 + i, i < c.args.size() ? c.args[i] : 0);
    h.set_reg(reg::ra, back_pc);
    h.jump(c.pc);
}

void run_chain(Host& h, CallChain& chain, uint32_t back_pc) {
    chain.ra = h.reg(reg::ra);
    if (chain.calls.empty()) {
        h.ret(chain.result);
        return;
    }
    next_call(h, chain, back_pc);
}

void chain_back(Host& h, CallChain& chain, uint32_t back_pc) {
    GuestCall done = chain.calls.front();
    chain.calls.pop_front();
    if (done.back) done.back(h, h.reg(reg::v0));
    if (!chain.calls.empty()) {
        next_call(h, chain, back_pc);
        return;
    }
    h.set_reg(reg::ra, chain.ra);
    h.ret(chain.result);
    h.jump(chain.ra);
}

}  // namespace

std::shared_ptr<PlayfieldStandins> install_playfield_standins(Host& h) {
    auto st = std::make_shared<PlayfieldStandins>();
    auto add = [&h, st](uint32_t pc, std::function<void(Host&)> fn, const char* name) {
        if (h.export_at(pc)) return;
        h.stand_in(
            pc,
            [st, pc, fn](Host& host) {
                ++st->calls[pc];
                fn(host);
            },
            name);
    };

    add(slot_reset,
        [](Host& host) {
            const uint32_t n = host.arg(0);
            host.guest_write(slot(n) + slot_rec::state, 1, 0);
            host.guest_write(ship(n) + obj_rec::weapon, 4, 0);
            host.guest_write(slot(n) + slot_rec::lives, 2, 3);
            host.guest_write(slot(n) + slot_rec::score, 4, 0);
            host.ret(3);
        },
        "func_8013AE1C");
    add(aim_chase_targets,
        [](Host& host) {
            uint32_t n = 0, last = gv_default_target;
            for (uint32_t i = 0; i < slot_count; ++i) {
                if (host.read8(slot(i) + slot_rec::state) == 0) continue;
                last = ship(i) + obj_rec::pos;
                host.guest_write(gv_chase_targets + 4 * n++, 4, last);
            }
            for (; n < 2; ++n) host.guest_write(gv_chase_targets + 4 * n, 4, last);
            host.ret(0);
        },
        "func_8013A6CC");
    add(object_pass, [](Host&) {}, "func_8013A548");
    add(marker_pass, [](Host&) {}, "func_8013B92C");
    add(clear_markers,
        [](Host& host) {
            for (uint32_t i = marker_count; i-- > 0;) host.guest_write(gv_markers + marker_rec::size * i + marker_rec::kind, 2, 0);
        },
        "func_8013B890");
    add(init_play,
        [](Host& host) {
            host.guest_write(gv_play + play_rec::script, 4, gv_spawn_script);
            host.guest_write(gv_play + play_rec::spawn_dir + 0, 2, 0);
            host.guest_write(gv_play + play_rec::spawn_dir + 2, 2, 0x1000);
            host.guest_write(gv_play + play_rec::spawn_dir + 4, 2, 0);
            host.guest_write(gv_play + play_rec::wait, 4, 0);
            host.guest_write(gv_play + play_rec::level, 4, 0);
            host.guest_write(gv_play + play_rec::level_text, 4, gv_level_text);
            host.guest_write(gv_play + play_rec::start_delay, 4, 300);
        },
        "func_8013B4B4");
    add(spawn_step,
        [st](Host& host) {
            if (host.read8(slot(0) + slot_rec::state) == 0 && host.read8(slot(1) + slot_rec::state) == 0) return;
            for (uint32_t field : {play_rec::start_delay, play_rec::wait}) {
                const int32_t v = s32(host.read32(gv_play + field));
                if (v > 0) {
                    host.guest_write(gv_play + field, 4, static_cast<uint32_t>(v - 1));
                    return;
                }
            }
            ++st->script_steps;
        },
        "func_8013B530");
    add(hud_panel,
        [](Host& host) {
            for (uint32_t i = 0; i < slot_count; ++i)
                if (host.read32(slot(i) + slot_rec::score) > score_max) host.guest_write(slot(i) + slot_rec::score, 4, score_max);
            for (uint32_t i = 0; i < slot_count; ++i) {
                const uint32_t v = host.read32(slot(i) + slot_rec::score);
                if (host.read32(gv_play + play_rec::best_score) < v) host.guest_write(gv_play + play_rec::best_score, 4, v);
            }
        },
        "func_8013B14C");
    add(clear_edge_warnings,
        [](Host& host) {
            for (uint32_t e = 0; e < 4; ++e) host.guest_write(gv_edge_warn + e, 1, 0);
        },
        "func_8013C7F0");
    add(edge_warnings,
        [](Host& host) {
            if (host.read32(gv_main + main_rec::frame_count) & 1) return;
            for (uint32_t e = 0; e < 4; ++e) {
                const int8_t t = static_cast<int8_t>(host.read8(gv_edge_warn + e));
                if (t > 0) host.guest_write(gv_edge_warn + e, 1, static_cast<uint8_t>(t - 1));
            }
        },
        "func_8013C810");
    add(time_panel,
        [st](Host& host) {
            const int32_t t = s32(host.read32(gv_play + play_rec::time_left));
            if (t < 0 || s32(host.read32(gv_play + play_rec::start_delay)) > 0) return;
            st->times_shown.push_back(t);
            if (t > 0) {
                host.guest_write(gv_play + play_rec::time_left, 4, static_cast<uint32_t>(t - 1));
                return;
            }
            host.guest_write(gv_play + play_rec::time_left, 4, 0xFFFFFFFF);
            for (uint32_t i = 0; i < slot_count; ++i)
                if (host.read8(slot(i) + slot_rec::state) != 0)
                    host.guest_write(slot(i) + slot_rec::lives, 2, (host.read16(slot(i) + slot_rec::lives) + 1) & 0xFFFF);
            for (uint32_t i = 0; i < slot_count; ++i) host.guest_write(slot(i) + slot_rec::state, 1, 0);
        },
        "func_8013CBF0");
    add(reset_end_of_play,
        [](Host& host) {
            host.guest_write(gv_end_count, 2, 0);
            host.guest_write(gv_end_sound, 4, 0xFFFFFFFF);
            host.guest_write(gv_end_count_b, 2, 0);
        },
        "func_8013E700");
    if (!h.export_at(end_of_play)) {
        auto chain = std::make_shared<CallChain>();
        add(end_of_play,
            [st, chain](Host& host) {
                chain->calls.clear();
                if (s32(host.read32(gv_play + play_rec::time_left)) > 0) host.guest_write(gv_play + play_rec::time_left, 4, 0);
                const uint32_t stored = host.read16(gv_end_count);
                uint32_t c = stored + 1;
                if (stored == 0) {
                    chain->calls.push_back({res_start_sound, {0, end_sound_id},
                                            [](Host& hh, uint32_t v0) { hh.guest_write(gv_end_sound, 4, v0); }});
                    chain->calls.push_back({burst_objects, {}, nullptr});
                }
                if (c == 119) {
                    const uint32_t handle = host.read32(gv_end_sound);
                    if (handle != 0xFFFFFFFF) chain->calls.push_back({res_stop_sound, {end_sound_id, handle}, nullptr});
                    chain->calls.push_back({res_play_sound, {end_jingle}, nullptr});
                }
                uint32_t result = 0;
                if (s16(host.read16(gv_play + play_rec::variant)) == static_cast<int16_t>(play_variant_timed)) {
                    if (c < 480) {
                        ++st->tally_resets;
                    } else {
                        c = 479;
                        if (++st->tally_steps >= st->tally_frames) result = 1;
                    }
                } else {
                    const uint32_t pressed = host.read32(gv_pad1_held) & host.read32(gv_pad1_changed);
                    if (c > 420 || (c > 150 && (pressed & (button_start | button_cross | button_circle)) != 0)) result = 1;
                }
                host.guest_write(gv_end_count, 2, c);
                chain->result = result;
                run_chain(host, *chain, end_of_play_back);
            },
            "func_8013E71C");
        h.stand_in(
            end_of_play_back, [chain](Host& host) { chain_back(host, *chain, end_of_play_back); },
            "func_8013E71C (its calls return)");
    }
    add(set_vibration,
        [](Host& host) {
            const uint32_t s = slot(host.arg(0)), m = host.arg(1);
            if (host.read16(s + slot_rec::vibration) == 0 || m > 1) return;
            host.guest_write(s + slot_rec::motor + m, 1, host.arg(2) & 0xFF);
            host.guest_write(s + slot_rec::motor_time + 2 * m, 2, host.arg(3) & 0xFFFF);
        },
        "func_8013E874");
    add(vibration_timer,
        [](Host& host) {
            for (uint32_t i = 0; i < slot_count; ++i) {
                const uint32_t s = slot(i);
                if (host.read16(s + slot_rec::vibration) == 0) {
                    host.guest_write(s + slot_rec::motor, 1, 0);
                    host.guest_write(s + slot_rec::motor + 1, 1, 0);
                    continue;
                }
                for (uint32_t m = 0; m < 2; ++m) {
                    const int16_t t = s16(host.read16(s + slot_rec::motor_time + 2 * m));
                    if (t > 0)
                        host.guest_write(s + slot_rec::motor_time + 2 * m, 2, static_cast<uint16_t>(t - 1));
                    else
                        host.guest_write(s + slot_rec::motor + m, 1, 0);
                }
            }
        },
        "func_8013E8D0");
    add(lose_ship,
        [](Host& host) {
            const uint32_t i = host.arg(0), s = slot(i), r = ship(i);
            const int16_t lives = s16(host.read16(s + slot_rec::lives));
            if (lives <= 0) {
                host.guest_write(s + slot_rec::state, 1, slot_state_out);
                return;
            }
            host.guest_write(s + slot_rec::lives, 2, static_cast<uint16_t>(lives - 1));
            host.guest_write(r + obj_rec::weapon, 4, 0);
            host.guest_write(r + obj_rec::pos + 0, 4, i == 0 ? 500 : static_cast<uint32_t>(-500));
            host.guest_write(r + obj_rec::pos + 4, 4, i == 0 ? 300 : static_cast<uint32_t>(-60));
            host.guest_write(r + obj_rec::pos + 8, 4, 984);
            const uint16_t up[3] = {0, 4096, 0}, dir[3] = {0, 0, 0xF000};
            for (uint32_t k = 0; k < 3; ++k) host.guest_write(r + obj_rec::up + 2 * k, 2, up[k]);
            for (uint32_t k = 0; k < 3; ++k) host.guest_write(r + obj_rec::dir + 2 * k, 2, dir[k]);
            host.guest_write(s + slot_rec::state, 1, slot_state_entering);
            host.guest_write(s + slot_rec::entry_phase, 1, 0);
        },
        "func_8013AE64");
    add(fly_in,
        [st](Host& host) {
            const uint32_t i = host.arg(0), s = slot(i), r = ship(i);
            const uint32_t phase = host.read8(s + slot_rec::entry_phase);
            if (phase == 0) {
                const int32_t old = s32(host.read32(r + obj_rec::pos));
                const int32_t now = approach(old, 0, 16);
                if (now == old) host.guest_write(s + slot_rec::entry_phase, 1, 1);
                host.guest_write(r + obj_rec::pos, 4, static_cast<uint32_t>(now));
            } else if (phase == 1) {
                const int32_t goals[3] = {i == 0 ? -512 : 512, 984, play_plane_z};
                for (uint32_t k = 0; k < 3; ++k) {
                    const uint32_t at = r + obj_rec::pos + 4 * k;
                    host.guest_write(at, 4, static_cast<uint32_t>(approach(s32(host.read32(at)), goals[k], 16)));
                }
                const int32_t vec_goals[6] = {0, -4096, 0, 0, 0, 4096};
                for (uint32_t k = 0; k < 6; ++k) {
                    const uint32_t at = (k < 3 ? r + obj_rec::dir + 2 * k : r + obj_rec::up + 2 * (k - 3));
                    host.guest_write(at, 2, static_cast<uint16_t>(approach(s16(host.read16(at)), vec_goals[k], 63)));
                }
                if (s32(host.read32(r + obj_rec::pos + 8)) == play_plane_z) {
                    host.guest_write(s + slot_rec::state, 1, slot_state_playing);
                    host.guest_write(r + obj_rec::guard, 2, 180);
                }
            } else {
                return;
            }
            ++st->ship_draws[i];
        },
        "func_8013AFC0");
    add(draw_ship,
        [st](Host& host) {
            const uint32_t r = host.arg(0);
            if (r == ship(0) || r == ship(1)) ++st->ship_draws[r == ship(0) ? 0 : 1];
        },
        "func_8013AF14");
    add(take_markers, [](Host&) {}, "func_8013BAC0");
    add(loop_b, [](Host& host) { host.guest_write(gv_play + play_rec::variant, 2, play_variant_loop_b); }, "func_8013DB7C");
    return st;
}

ModelPack make_model_pack(const uint32_t key_counts[3], uint32_t base) {
    ModelPack pack;
    std::vector<uint8_t>& b = pack.bytes;
    b.assign(13 * 4, 0);
    auto put16 = [&b](uint32_t at, uint32_t v) {
        b[at] = v & 0xFF;
        b[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](uint32_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    auto pattern = [&b](uint32_t n, uint32_t item) {
        for (uint32_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(item * 16 + i));
    };
    for (uint32_t n = 1; n <= 12; ++n) {
        const uint32_t at = static_cast<uint32_t>(b.size());
        put16(4 * n, at / 4);
        pack.item[n] = base + at;
        if (n == 4 || n == 6 || n == 8) {
            const uint32_t keys = key_counts[(n - 4) / 2];
            b.resize(at + 4 + 4 * keys);
            put32(at, keys);
            for (uint32_t k = 0; k < keys; ++k) {
                put16(at + 4 + 4 * k, 10 * k);
                put16(at + 6 + 4 * k, 10 * k + 9);
            }
            pattern(16, n);
        } else if (n == 9 || n == 10) {
            b.resize(at + 24);
            put16(at + 0x10, 8);
            put16(at + 0x14, 10);
            pattern(32, n);
        } else {
            pattern(32, n);
        }
    }
    return pack;
}

void provide_model_pack(LoadService& loads, const std::string& name, const ModelPack& pack, uint32_t base) {
    loads.files[name] = LoadService::File{base, pack.bytes};
}

}  // namespace psxhost
