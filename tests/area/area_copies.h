// The modules that carry area01's shared routines, with the shift of each copy: a routine's
// address in a module is area01's plus that module's shift. A test of a copied routine runs
// one table of cases for every module that holds it, each module loaded alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"

#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace areatest {

struct Carrier {
    const char* module;       // the deliverable, as named in modules.tsv
    int32_t shift;            // added to area01's address of the routine
};

inline std::string module_path(const char* module) { return std::string(PSX_MODULE_DIR) + "/" + module + ".so"; }

inline std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }

// A host with one carrier loaded and the actor library installed.
class CarrierTest : public psxhost::HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        h.load(module_path(GetParam().module));
        svc = psxhost::install_actor_services(h);
    }
    void set_pos(uint32_t actor, int32_t x, int32_t y, int32_t z) {
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    // The sound ids of the res_play_actor_sound calls so far.
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    // area01's address `at` in the loaded module.
    uint32_t at(uint32_t area01_address) const {
        return static_cast<uint32_t>(static_cast<int64_t>(area01_address) + GetParam().shift);
    }
    std::shared_ptr<psxhost::ActorService> svc;
};

// A host with the carrier that GetParam().module names loaded (`mod`) and the actor library
// installed (`svc`), for a table of carriers of type P, each with its module's name in
// `module` and its own addresses beside it.
template <class P>
class ModuleCarrierTest : public psxhost::HostTest, public testing::WithParamInterface<P> {
protected:
    void SetUp() override {
        mod = &h.load(module_path(this->GetParam().module));
        svc = psxhost::install_actor_services(h);
    }
    const psxhost::Module* mod = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
};

// The test-name suffix of a carrier in such a table: its module's name.
template <class P>
std::string module_name(const testing::TestParamInfo<P>& info) { return info.param.module; }

}  // namespace areatest
