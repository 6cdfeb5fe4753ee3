#include "host/standins/region_fighters.h"

#include <algorithm>

namespace psxhost {

namespace {

constexpr uint32_t kGp = 0x80135888;               // the region program's global pointer
constexpr uint32_t kOptions = kGp + 212;           // u32: bit 0 = stereo
constexpr uint32_t kSoundTable = 0x8012E7B8;       // u16 x 24: program << 8 | tone; bit 15 = none
constexpr uint32_t kSoundCount = 24;
constexpr uint32_t kVibPulse = kGp + 520, kVibStrength = kGp + 524, kVibRumble = kGp + 528;
constexpr uint32_t kBestForce = kGp + 446;         // s16: strongest punch so far
constexpr uint32_t kBestForceMark = kGp + 450;     // u16: frames its mark is shown
constexpr uint32_t kHitCount = kGp + 444;          // u16: hits counted
constexpr uint32_t kBestCount = kGp + 292;         // s16: best hit count, kept across runs
constexpr uint32_t kNewBest = kGp + 418;           // u16: 1 = a new best count
constexpr uint16_t kForceMarkFrames = 16;
constexpr uint32_t kEffectTable = 0x801685C8, kEffectCount = 8, kEffectSize = 40;
constexpr uint32_t kEffectVel = 8, kEffectPosFx = 16, kEffectKind = 32, kEffectLife = 33, kEffectScale = 35;
constexpr uint32_t kEffectGrowing = 3;             // the kind whose scale rises

int32_t s16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

void sound(Host& h, RegionFighterStandIns& s, bool levels) {
    RegionSound c;
    c.number = h.arg(0);
    c.levels = levels;
    const uint32_t n = c.number & 0xFFFF;
    const uint32_t entry = n < kSoundCount ? h.guest_read(kSoundTable + 2 * n, 2) : 0x8000;
    c.played = (entry & 0x8000) == 0;
    if (levels) {
        c.left = s16(h.arg(1));
        c.right = s16(h.arg(2));
        c.third = s16(h.arg(3));
        if ((h.guest_read(kOptions, 4) & 1) == 0) c.left = c.right = (c.left + c.right) >> 1;
    }
    s.sounds.push_back(c);
    h.ret(c.played ? 0 : 0xFFFFFFFF);
}

void vib_store(Host& h, uint32_t base, uint32_t at) {
    h.guest_write(at, 2, h.arg(1) & 0xFFFF);
    h.ret(base);
}

void hit_statistics(Host& h) {
    const int32_t f = s16(h.arg(0));
    if (f > s16(h.guest_read(kBestForce, 2))) {
        h.guest_write(kBestForce, 2, static_cast<uint32_t>(f) & 0xFFFF);
        h.guest_write(kBestForceMark, 2, kForceMarkFrames);
    }
    const uint32_t count = (h.guest_read(kHitCount, 2) + 1) & 0xFFFF;
    h.guest_write(kHitCount, 2, count);
    if (s16(count) > s16(h.guest_read(kBestCount, 2))) {
        h.guest_write(kBestCount, 2, count);
        h.guest_write(kNewBest, 2, 1);
    }
}

void effect_step(Host& h) {
    for (uint32_t i = 0; i < kEffectCount; ++i) {
        const uint32_t e = kEffectTable + kEffectSize * i;
        const uint32_t life = h.guest_read(e + kEffectLife, 1);
        if (life == 0) continue;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t fx = h.guest_read(e + kEffectPosFx + 4 * k, 4) + static_cast<uint32_t>(s16(h.guest_read(e + kEffectVel + 2 * k, 2)));
            h.guest_write(e + kEffectPosFx + 4 * k, 4, fx);
            h.guest_write(e + 2 * k, 2, static_cast<uint32_t>(static_cast<int32_t>(fx) >> 8) & 0xFFFF);
        }
        const uint32_t scale = h.guest_read(e + kEffectKind, 1) == kEffectGrowing ? 4 - life : life + 1;
        h.guest_write(e + kEffectScale, 1, scale & 0xFF);
        h.guest_write(e + kEffectLife, 1, life - 1);
    }
}

}  // namespace

bool RegionFighterStandIns::installed_at(uint32_t pc) const {
    return std::find(installed.begin(), installed.end(), pc) != installed.end();
}

std::shared_ptr<RegionFighterStandIns> install_region_fighter_standins(Host& h) {
    auto s = std::make_shared<RegionFighterStandIns>();
    RegionFighterStandIns* p = s.get();
    auto put = [&](uint32_t pc, Host::StandIn fn, const char* name) {
        if (h.export_at(pc) != nullptr) return;
        h.stand_in(pc, std::move(fn), name);
        s->installed.push_back(pc);
    };
    put(kRegionSoundPlay, [p](Host& host) { sound(host, *p, false); }, "region sound");
    put(kRegionSoundPlayLevels, [p](Host& host) { sound(host, *p, true); }, "region sound with levels");
    put(kRegionVibPulse, [](Host& host) { vib_store(host, kVibPulse, kVibPulse + 2 * (host.arg(0) & 1)); },
        "region vibration pulse");
    put(kRegionVibRumble, [](Host& host) { vib_store(host, kVibRumble, kVibRumble + 2 * (host.arg(0) & 1)); },
        "region vibration rumble");
    put(kRegionVibStrength,
        [](Host& host) {
            const uint32_t at = kVibStrength + 2 * static_cast<uint32_t>(s16(host.arg(0)));
            vib_store(host, at, at);
        },
        "region vibration strength");
    put(kRegionHitStatistics, hit_statistics, "region hit statistics");
    put(kRegionEffectStep, effect_step, "region effect step");
    return s;
}

}  // namespace psxhost
