// Fixture for the serial-port driver's tests: the frontend module in the reference host
// with the thread model, the interrupt chains, the overlay's guest data, the card port and
// the step-routine stand-ins; the driver installed as the front-end root installs it.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/bios.h"
#include "guest/frontend/sio.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"

namespace sio_test {

using namespace psxhost;

// Where a request's code and result words live in the tests.
constexpr uint32_t code_word = 0x80100000;
constexpr uint32_t result_word = 0x80100004;

class DriverTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_thread_services(h);
        install_vsync_services(h);
        drv = install_frontend_driver(h);
    }
    void install_driver() { h.call(fe_serial_install); }

    // Waits in the status entry (wait mode) for the request's end; returns its v0.
    uint32_t collect() {
        h.write32(code_word, 0xDEAD);
        h.write32(result_word, 0xDEAD);
        return h.call(fe_serial_sync, {0, code_word, result_word});
    }
    uint32_t result() { return h.read32(result_word); }
    std::vector<uint8_t> send_log(uint32_t n) { return h.read_bytes(sio_send_log, n); }
    std::vector<uint8_t> recv_log(uint32_t n) { return h.read_bytes(sio_recv_log, n); }

    FrontendDriver drv;
};

}  // namespace sio_test
