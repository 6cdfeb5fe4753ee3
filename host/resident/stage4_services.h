// Stand-ins for the resident routines only setpiece4's set-piece mode calls, each call
// recorded with what the guest handed over, copied at the call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct Stage4Service {
    // res_draw_ring_effect: a0 = the ring effect record; its first 64 bytes at each call.
    struct RingDraw {
        uint32_t record = 0;
        std::array<uint8_t, 64> bytes{};
        int16_t s16_at(uint32_t off) const { return static_cast<int16_t>(bytes[off] | (bytes[off + 1] << 8)); }
        uint32_t u32_at(uint32_t off) const {
            return bytes[off] | (bytes[off + 1] << 8) | (bytes[off + 2] << 16) | (static_cast<uint32_t>(bytes[off + 3]) << 24);
        }
    };
    Record<RingDraw> ring_draws{"ring draws"};
    // res_play_sound_at: a0 = sound, a1 = address of s16 x, y, z (the point copied).
    struct SoundAt {
        uint32_t sound = 0, point = 0;
        int16_t x = 0, y = 0, z = 0;
    };
    Record<SoundAt> sounds_at{"sounds at a point"};
};

// Registers res_draw_ring_effect and res_play_sound_at (v0 = 0). res_audio_fade is in the
// audio group (host/resident/audio_services.h).
std::shared_ptr<Stage4Service> install_stage4_services(Host& h);

}  // namespace psxhost
