#include "host/standins/region_sequencer.h"

#include "guest/region/sound.h"

namespace psxhost {

void install_region_sequencer(Host& h) {
    if (h.export_at(region::rg_seq_voice_pass) == nullptr) h.stand_in(region::rg_seq_voice_pass, [](Host&) {}, "seq_voice_pass");
}

}  // namespace psxhost
