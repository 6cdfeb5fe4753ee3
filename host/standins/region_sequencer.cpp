#include "host/standins/region_sequencer.h"

#include <memory>

#include "guest/region/sound.h"

namespace psxhost {

namespace {

using namespace region;

uint32_t track_addr(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }
uint32_t state_addr(int16_t off) { return gv_snd_state + static_cast<uint32_t>(off); }

// The effect lookup without its table words: the tone's event data, or 0.
uint32_t lookup_effect(Host& h, uint32_t bank, uint32_t program, uint32_t tone) {
    const uint32_t slot = gv_snd_banks + snd_bank_slot_rec::size * (bank & 0x7F);
    const uint32_t hdr = h.read32(slot + snd_bank_slot_rec::hdr);
    h.write32(state_addr(snd_state_rec::bank_hdr), hdr);
    h.write32(gv_snd_cur_bank, hdr);
    const uint32_t index = hdr + h.read32(hdr + 28);
    h.write32(gv_snd_se_table, index);
    if (h.read32(slot + snd_bank_slot_rec::in_use) != 1 || (bank & 0x80) != 0) return 0;
    if (h.read8(state_addr(snd_state_rec::voice_limit)) == 0) return 0;
    if (h.read32(hdr + 32) == 0xFFFFFFFF) return 0;
    if (program > h.read16(index)) return 0;
    const uint32_t entry = h.read16(index + 2 + 2 * program);
    if (entry == 0xFFFF) return 0;
    const uint32_t tones = index + entry;
    if (tone > h.read16(tones)) return 0;
    h.write32(gv_seq_prog_table, hdr + h.read32(hdr + 32));
    h.write32(gv_snd_vel_table, hdr + h.read32(hdr + 20));
    return tones + h.read16(tones + 2 + 2 * tone);
}

void stand_in_unless_exported(Host& h, uint32_t pc, Host::StandIn fn, const char* name) {
    if (h.export_at(pc) == nullptr) h.stand_in(pc, std::move(fn), name);
}

constexpr uint32_t tick_frame = 16;   // below the tick caller's sp: its ra at +0

// Continues the tick with a guest call of `pc` (a0 given) that returns to `resume`.
void tick_call(Host& h, uint32_t pc, uint32_t a0, uint32_t resume) {
    h.set_reg(reg::a0, a0);
    h.set_reg(reg::ra, resume);
    h.jump(pc);
}

// The chip's words at the end of a tick.
void tick_flush(Host& h) {
    const uint32_t spu = h.read32(gv_spu_regs);
    auto pair = [&](int16_t from, int16_t to) {
        h.write16(spu + static_cast<uint32_t>(to), h.read16(state_addr(from)));
        h.write16(spu + static_cast<uint32_t>(to) + 2, h.read16(state_addr(from) + 2));
    };
    pair(snd_state_rec::noise_mask, spu_reg::noise_lo);
    pair(snd_state_rec::reverb_mask, spu_reg::reverb_on_lo);
    const uint32_t off = h.read16(state_addr(snd_state_rec::key_off)) + h.read16(state_addr(snd_state_rec::key_off) + 2);
    const uint32_t on = h.read16(state_addr(snd_state_rec::key_on)) + h.read16(state_addr(snd_state_rec::key_on) + 2);
    if (off != 0) pair(snd_state_rec::key_off, spu_reg::key_off_lo);
    if (on != 0) pair(snd_state_rec::key_on, spu_reg::key_on_lo);
    for (int16_t f : {snd_state_rec::key_on, snd_state_rec::key_off}) h.write32(state_addr(f), 0);
}

}  // namespace

std::shared_ptr<RegionSequencer> install_region_sequencer(Host& h) {
    auto seq = std::make_shared<RegionSequencer>();
    stand_in_unless_exported(h, rg_seq_delay, [seq](Host& host) {
        const uint64_t turns = uint64_t{seq_delay_turns} * host.arg(0);
        seq->delay_turns += turns;
        host.add_cycles(2 * turns);
    }, "seq_delay");
    stand_in_unless_exported(h, rg_seq_key_off, [](Host& host) {
        const uint32_t voice = host.arg(1) & 0xFF;
        if (voice >= 16) {
            host.jump(rg_seq_key_off_hi);
            return;
        }
        const uint32_t a = track_addr(host.arg(0) & 0xFF) + snd_track_rec::key_off_lo;
        host.write16(a, host.read16(a) | (1u << voice));
    }, "seq_key_off");
    stand_in_unless_exported(h, rg_seq_key_off_hi, [](Host& host) {
        const uint32_t voice = host.arg(1) & 0xFF;
        const uint32_t a = track_addr(host.arg(0) & 0xFF) + snd_track_rec::key_off_hi;
        host.write16(a, host.read16(a) | (1u << ((voice - 16) & 31)));
    }, "seq_key_off_hi");
    stand_in_unless_exported(h, rg_seq_fx_lookup, [](Host& host) {
        host.ret(lookup_effect(host, host.arg(0) & 0xFF, host.arg(1) & 0xFF, host.arg(2) & 0xFF));
    }, "seq_fx_lookup");
    stand_in_unless_exported(h, rg_seq_fx_start, [](Host& host) {
        const uint32_t bank = host.arg(0) & 0xFF, program = host.arg(1) & 0xFF, tone = host.arg(2) & 0xFF;
        const uint32_t data = lookup_effect(host, bank, program, tone);
        uint32_t t = 0;
        while (t < snd_track_count && (host.read8(track_addr(t) + snd_track_rec::in_use) != 0 ||
                                       host.read8(track_addr(t) + snd_track_rec::fx_active) != 0))
            ++t;
        if (data == 0 || t == snd_track_count) {
            host.ret(0xFFFFFFFF);
            return;
        }
        const uint32_t rec = track_addr(t);
        host.write8(rec + snd_track_rec::fx_active, 1);
        host.write8(rec + snd_track_rec::one_shot, 1);
        host.write8(rec + snd_track_rec::playing, 0);
        host.write32(rec + snd_track_rec::delta, 0);
        host.write8(rec + snd_track_rec::ended, 0);
        host.write32(rec + snd_track_rec::seq_data, data);
        host.write32(rec + snd_track_rec::read_pos, 0);
        host.write8(rec + snd_track_rec::bank, static_cast<uint8_t>(bank));
        host.write8(rec + snd_track_rec::fx_program, static_cast<uint8_t>(program));
        host.write8(rec + snd_track_rec::fx_tone, static_cast<uint8_t>(tone));
        if (host.read8(state_addr(snd_state_rec::fx_reverb)) != 0) {
            host.write8(rec + snd_track_rec::fx_reverb, 1);
            host.write8(state_addr(snd_state_rec::fx_reverb), 0);
        }
        host.write8(rec + snd_track_rec::repeat_mark, 0);
        host.write8(rec + snd_track_rec::repeat_count, 0);
        host.write8(rec + snd_track_rec::repeat_on, 0);
        host.write16(rec + snd_track_rec::vol_factor_l, 0);
        host.write16(rec + snd_track_rec::vol_factor_r, 0);
        host.write8(rec + snd_track_rec::fx_params, 0);
        if (host.read8(state_addr(snd_state_rec::fx_staged)) != 0) {
            host.write8(rec + snd_track_rec::fx_params, 1);
            host.write16(rec + snd_track_rec::vol_factor_l, host.read16(state_addr(snd_state_rec::fx_vol_l)));
            host.write16(rec + snd_track_rec::vol_factor_r, host.read16(state_addr(snd_state_rec::fx_vol_r)));
            host.write16(rec + snd_track_rec::pitch_factor, host.read16(state_addr(snd_state_rec::fx_pitch)));
            host.write8(state_addr(snd_state_rec::fx_staged), 0);
            for (int16_t f : {snd_state_rec::fx_vol_l, snd_state_rec::fx_vol_r, snd_state_rec::fx_pitch})
                host.write16(state_addr(f), 0);
        }
        host.ret(t);
    }, "seq_fx_start");
    auto free_fx = [](Host& host) {
        for (uint32_t t = 0; t < snd_track_count; ++t) {
            const uint32_t rec = track_addr(t);
            if (host.read8(rec + snd_track_rec::fx_active) != 1 || host.read8(rec + snd_track_rec::ended) != 1) continue;
            bool named = false;
            for (uint32_t v = 0; v < snd_voice_count; ++v) {
                const uint32_t voice = gv_snd_voices + snd_voice_rec::size * v;
                named = named || (host.read16(voice + snd_voice_rec::state) == 1 &&
                                  host.read16(voice + snd_voice_rec::track) == t);
            }
            if (named) continue;
            for (int16_t f : {snd_track_rec::fx_active, snd_track_rec::one_shot, snd_track_rec::ended,
                              snd_track_rec::pitch_dirty, snd_track_rec::vol_dirty})
                host.write8(rec + static_cast<uint32_t>(f), 0);
            host.write32(rec + snd_track_rec::delta, 0);
            host.write16(rec + snd_track_rec::vol_factor_l, 0);
            host.write16(rec + snd_track_rec::vol_factor_r, 0);
            host.write8(state_addr(snd_state_rec::fx_staged), 0);
        }
    };
    stand_in_unless_exported(h, rg_seq_free_fx, free_fx, "seq_free_fx");
    stand_in_unless_exported(h, rg_seq_data_end, [](Host& host) {
        const uint32_t rec = track_addr(host.arg(0) & 0xFF);
        if (host.read8(rec + snd_track_rec::one_shot) != 0) {
            host.write8(rec + snd_track_rec::ended, 1);
            host.write32(rec + snd_track_rec::delta, 0);
            for (int16_t f : {snd_track_rec::one_shot, snd_track_rec::pitch_dirty, snd_track_rec::vol_dirty,
                              snd_track_rec::fx_params, snd_track_rec::fx_reverb})
                host.write8(rec + static_cast<uint32_t>(f), 0);
        } else {
            host.write32(rec + snd_track_rec::read_pos, snd_track_rec::first_event);
            host.write8(rec + snd_track_rec::playing, 0);
        }
    }, "seq_data_end");
    stand_in_unless_exported(h, rg_seq_tempo_event, [](Host& host) {
        const uint32_t rec = track_addr(host.arg(0) & 0xFF);
        const uint32_t at = host.read32(rec + snd_track_rec::seq_data) + host.read32(rec + snd_track_rec::read_pos);
        host.write16(rec + snd_track_rec::tempo, static_cast<uint16_t>(host.read8(at + 1) | host.read8(at + 2) << 8));
        host.write32(rec + snd_track_rec::read_pos, host.read32(rec + snd_track_rec::read_pos) + 4);
    }, "seq_tempo_event");
    stand_in_unless_exported(h, rg_seq_voice_pass, [](Host&) {}, "seq_voice_pass");

    // The tick and its resume points.
    if (h.export_at(rg_seq_tick) == nullptr) {
        h.stand_in(rg_seq_tick, [](Host& host) {
            const uint32_t sp = host.reg(reg::sp) - tick_frame;
            host.set_reg(reg::sp, sp);
            host.write32(sp, host.reg(reg::ra));
            tick_call(host, rg_snd_tick_mode, 1, 0x801215E8);
        }, "seq_tick");
        h.stand_in(0x801215E8, [free_fx](Host& host) {
            free_fx(host);
            host.write8(state_addr(snd_state_rec::cur_track), 0);
            tick_call(host, rg_snd_track_ramps, 0, 0x80121A28);
        }, "seq_tick_tracks");
        h.stand_in(0x80121A28, [](Host& host) {
            const uint32_t t = host.read8(state_addr(snd_state_rec::cur_track)) + 1u;
            host.write8(state_addr(snd_state_rec::cur_track), static_cast<uint8_t>(t));
            if (t < snd_track_count) {
                tick_call(host, rg_snd_track_ramps, t, 0x80121A28);
                return;
            }
            tick_flush(host);
            tick_call(host, rg_seq_voice_pass, 0, 0x80121AF0);
        }, "seq_tick_flush");
        h.stand_in(0x80121AF0, [](Host& host) { tick_call(host, rg_snd_master_fade_step, 0, 0x80121AF8); },
                   "seq_tick_fade");
        h.stand_in(0x80121AF8, [](Host& host) { tick_call(host, rg_snd_tick_mode, 0, 0x80121B00); }, "seq_tick_end");
        h.stand_in(0x80121B00, [seq](Host& host) {
            const uint32_t sp = host.reg(reg::sp);
            host.set_reg(reg::sp, sp + tick_frame);
            ++seq->ticks;
            host.jump(host.read32(sp));
        }, "seq_tick_return");
    }
    return seq;
}

}  // namespace psxhost
