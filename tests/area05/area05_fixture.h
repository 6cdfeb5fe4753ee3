// area05 loaded alone on the host's actor library: the base every fixture of area05's routine
// tests builds on, with the 16-bit field access they share.
#pragma once

#include <cstdint>
#include <memory>

#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area05test {

class Area05Test : public psxhost::HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area05.so");
        svc = psxhost::install_actor_services(h);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }

    const psxhost::Module* module = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
};

}  // namespace area05test
