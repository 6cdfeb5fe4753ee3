// The reference host set up for the frame end, the controller poll and the vibration of the
// region program: region_main on the synthetic image, the controller library's four entries
// the poll calls answered from a script per port (the library's own tests run it on the
// serial port), and the frame wait standing in for one vertical blank at which the
// vertical-blank callback takes the frame after a set number of waits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "guest/region/pads.h"
#include "region_host.h"

namespace pads_test {

using namespace region;
using namespace region_test;

constexpr uint32_t records[2] = {0x80145FD8, 0x80146800};   // gv_region_players
constexpr uint32_t buf(uint32_t p) { return gv_region_pad_buf + region_pad_buf_size * p; }
constexpr uint32_t act(uint32_t p) { return gv_pad_actuators + pad_actuators_size * p; }
constexpr uint32_t pulse(uint32_t k) { return gv_vib_level + vib_level::pulse + 2 * k; }
constexpr uint32_t strength(uint32_t k) { return gv_vib_level + vib_level::strength + 2 * k; }
constexpr uint32_t rumble(uint32_t k) { return gv_vib_level + vib_level::rumble + 2 * k; }

// One port's reply in its receive buffer.
struct Reply {
    uint8_t status = 0, type = 0x73;          // type byte: high nibble 7 = analog
    uint16_t pressed = 0;                      // buttons pressed (stored active-low)
    std::array<uint8_t, 4> axes = {0x80, 0x80, 0x80, 0x80};   // +4..+7
};

class PadsHost : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(psxhost::reg::gp, region_gp);
        h.stand_in(rg_port_state, [this](Host& host) { host.ret(lib_state[host.arg(0) == 0 ? 0 : 1]); }, "port state");
        h.stand_in(rg_port_set_act_params, [this](Host& host) { host.ret(params_taken); }, "port act params");
        h.stand_in(rg_port_set_mode, [this](Host& host) { host.ret(mode_taken); }, "port set mode");
        h.stand_in_value(rg_port_set_act_buf, 0, "port act buf");
        // One vertical blank; the callback takes the frame (clears bit 2) at the wait
        // numbered `callback_after`.
        h.stand_in(rg_frame_sync, [this](Host& host) {
            flags_at_wait.push_back(host.read16(gv_frame_flags));
            host.advance_to_next_vblank();
            if (++waits >= callback_after) {
                host.write16(gv_frame_flags, host.read16(gv_frame_flags) & ~uint32_t{frame_flag::ready});
            }
            host.ret(0);
        }, "frame sync");
    }

    void put_reply(uint32_t p, const Reply& r) {
        h.write8(buf(p) + pad_buf::status, r.status);
        h.write8(buf(p) + pad_buf::type, r.type);
        h.write8(buf(p) + pad_buf::buttons_hi, static_cast<uint8_t>(~r.pressed >> 8));
        h.write8(buf(p) + pad_buf::buttons_lo, static_cast<uint8_t>(~r.pressed));
        for (uint32_t i = 0; i < 4; ++i) h.write8(buf(p) + pad_buf::right_x + i, r.axes[i]);
    }
    std::array<uint8_t, 4> axes(uint32_t p) {
        std::array<uint8_t, 4> a{};
        for (uint32_t i = 0; i < 4; ++i) a[i] = static_cast<uint8_t>(h.read8(buf(p) + pad_buf::right_x + i));
        return a;
    }
    // One frame end with the analog switch a0: v0 (held) and v1 (pressed).
    std::pair<uint32_t, uint32_t> frame_end(uint32_t a0 = 1) {
        waits = 0;
        flags_at_wait.clear();
        const uint32_t v0 = h.call(rg_frame_end, {a0});
        return {v0, h.reg(psxhost::reg::v1)};
    }

    std::array<uint32_t, 2> lib_state = {4, 4};   // 4: a command under way, the ports as they were
    uint32_t params_taken = 1, mode_taken = 1;
    int waits = 0, callback_after = 1;
    std::vector<uint32_t> flags_at_wait;          // gv_frame_flags at each wait
};

}  // namespace pads_test
