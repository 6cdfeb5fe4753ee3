// area07 loaded alone on the host's actor library: the base every fixture of area07's routine
// tests builds on, with the 16-bit field access they share.
#pragma once

#include <cstdint>
#include <memory>

#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area07test {

class Area07Test : public psxhost::HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area07.so");
        svc = psxhost::install_actor_services(h);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }

    const psxhost::Module* module = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
};

}  // namespace area07test
