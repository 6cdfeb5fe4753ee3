// A fixture for the controller library's record utilities, mode machine, reply decoding,
// configuration-mode commands and actuator planning: region_main loaded, the library's image
// words, the hook table, and the two port records with their buffers as the registration
// lays them out. The record reset behind gv_port_hook_reset stands in (it clears what a
// reset clears when the record is in use), so that these routines run alone.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "guest/region/ports_modes.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/region_image.h"

namespace psxhost {

using namespace region;

class PortModesFixture : public HostTest {
protected:
    static constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
    static constexpr uint32_t kBuf1 = 0x80169FF8, kBuf2 = 0x8016A01A;   // the game's receive buffers
    static constexpr uint32_t kReset = 0x80170F00;                      // the record reset, standing in

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::write_ports(h);
        h.write32(gv_port_recs, kRec1);
        h.call(rg_port_install_hooks);
        h.write32(gv_port_hook_reset, kReset);
        h.write32(gv_port_hook_act_plan, rg_port_act_plan);
        h.stand_in(kReset, [](Host& host) { reset_record(host, host.arg(0)); }, "reset");
        const std::vector<uint8_t> zeros(2 * port_rec::size, 0);
        h.write_bytes(kRec1, zeros.data(), zeros.size());
        for (uint32_t p = 0; p < 2; ++p) {
            const uint32_t rec = kRec1 + p * port_rec::size;
            h.write32(rec + port_rec::rx_buf, p == 0 ? kBuf1 : kBuf2);
            h.write32(rec + port_rec::rx_work, gv_port_rx_work + p * port_work_size);
            h.write32(rec + port_rec::tx_buf, gv_port_tx_buf + p * port_work_size);
            for (uint32_t k = 0; k < port_act_positions; ++k) h.write8(rec + port_rec::act_map + k, 0xFF);
        }
        h.clear_records();
    }

    // What the library's record reset does: a record in use (state not 0) goes back to
    // step 0 without routines, counts, mode id or tables, its actuator map all 0xFF.
    static void reset_record(Host& host, uint32_t rec) {
        if (host.read8(rec + port_rec::state) == 0) return;
        for (uint32_t off : {port_rec::state, port_rec::mode_step, port_rec::mode_count, port_rec::mode_index,
                             port_rec::act_count, port_rec::list_count})
            host.write8(rec + off, 0);
        host.write16(rec + port_rec::mode_id, 0);
        for (uint32_t off : {port_rec::mode_ids, port_rec::act_descs, port_rec::list_table, port_rec::step_build,
                             port_rec::step_reply})
            host.write32(rec + off, 0);
        for (uint32_t k = 0; k < port_act_positions; ++k) host.write8(rec + port_rec::act_map + k, 0xFF);
    }

    static uint32_t work(uint32_t rec) { return rec == kRec1 ? gv_port_rx_work : gv_port_rx_work + port_work_size; }

    // A reply in the record's work buffer: its bytes and rx_count.
    void reply(uint32_t rec, const std::vector<uint8_t>& bytes) {
        h.write_bytes(work(rec), bytes.data(), bytes.size());
        h.write8(rec + port_rec::rx_count, static_cast<uint32_t>(bytes.size()));
    }

    uint32_t u8(uint32_t rec, uint32_t off) { return h.read8(rec + off); }
    void set8(uint32_t rec, uint32_t off, uint32_t v) { h.write8(rec + off, v); }
};

}  // namespace psxhost
